/*
 * Builds the setlist's half of the home screen and keeps it in step with HomePageManager. Button
 * clicks leave as signals for others to act on, but the two plan fields act here: takeStartTime
 * and takeTarget write to the manager and emit planEdited when the value differs. In the other
 * direction updateTotals reads the manager and refreshes the totals, the undo buttons and, through
 * syncPlan, the fields, the Time column, the energy curve and the gig bar. The panel connects to
 * no signal of the manager, so updateTotals has to be called after a change.
 */
#include "pages/home_page/setlist_panel.h"

#include "core/flex_plan.h"
#include "core/global_data.h"
#include "core/set_plan.h"
#include "pages/home_page/clickable_label.h"
#include "pages/home_page/column_fitting.h"
#include "pages/home_page/energy_curve_view.h"
#include "pages/home_page/gig_bar.h"
#include "pages/home_page/late_clear_button.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/row_list_view.h"
#include "platform/alert_bar.h"
#include "platform/icons.h"
#include "platform/keyboard_reach.h"
#include "platform/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

// The order of creation matters: the header needs the list, makePlanBar needs the curve, and
// updateTotals at the end reaches into nearly all of them. The manager and the global data are
// kept as references, so both must outlive the panel.
SetlistPanel::SetlistPanel(HomePageManager &hpm, GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent),
      m_hpm(hpm),
      m_gdm(gdm)
{
    setObjectName(QStringLiteral("setlistPanel"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Each entry pairs a button's looks with the signal it sends and the member that holds it, so
    // a new button needs one entry here besides its signal and member, and a place in
    // keyboardOrder.
    const struct
    {
        const char *name, *label, *icon;
        int labelSize;
        void (SetlistPanel::*signal)();
        QToolButton *SetlistPanel::*member;
    } entries[] = {
        {"clearButton", "Clear", "delete", 10, &SetlistPanel::clearClicked,
         &SetlistPanel::m_clearButton},
        {"loadButton", "Load", "file_open", 10, &SetlistPanel::loadClicked,
         &SetlistPanel::m_loadButton},
        {"importButton", "Import\u2026", "playlist_add", 10, &SetlistPanel::importClicked,
         &SetlistPanel::m_importButton},
        {"saveButton", "Save", "save", 10, &SetlistPanel::saveClicked, &SetlistPanel::m_saveButton},
        {"saveAsButton", "Save as", "save_as", 9, &SetlistPanel::saveAsClicked,
         &SetlistPanel::m_saveAsButton},
        {"printButton", "Print", "print", 10, &SetlistPanel::printClicked,
         &SetlistPanel::m_printButton},
        {"exportButton", "Export\u2026", "share", 10, &SetlistPanel::exportClicked,
         &SetlistPanel::m_exportButton},
    };
    for (const auto &entry : entries) {
        QToolButton *button
            = makeButton(QString::fromLatin1(entry.name), QString::fromUtf8(entry.label),
                         QString::fromLatin1(entry.icon), entry.labelSize);
        // Signal to signal: the panel passes the click on without a slot of its own.
        connect(button, &QToolButton::clicked, this, entry.signal);
        buttons->addWidget(button, 1);
        this->*entry.member = button;
    }

    m_list = new RowListView(this);
    m_list->setObjectName(QStringLiteral("setlistList"));
    m_list->setRowsMovable(true);
    // The columns stand in the order in which setlistRowCells fills its cells: these three, then
    // Duration, Tempo and Energy. Changing one order without the other puts texts under the wrong
    // header. Key and Time join later, through setKeyColumn and syncPlan.
    m_list->columnLayout().columns = {
        {QStringLiteral("#"), kNumberWidth, Qt::AlignHCenter, false, true},
        {QStringLiteral("Title"), 100, Qt::AlignLeft, true, false},
        {QStringLiteral("Artist"), 100, Qt::AlignLeft, true, false},
    };
    m_list->columnLayout().columns.append(numberColumns());
    // A view does not own its model, so the panel is given as the parent that deletes it.
    m_model = new SetlistModel(hpm, gdm, this);
    m_list->setModel(m_model);

    // The setlist keeps the order the user gives it, so its header is not clickable.
    m_header = new RowHeader(m_list, this);
    m_header->setObjectName(QStringLiteral("setlistHeader"));

    m_hint = hintLine(QStringLiteral("--- move songs by dragging, remove with DEL ---"), this);
    m_hint->setObjectName(QStringLiteral("setlistHint"));
    connect(m_hint, &ClickableLabel::clicked, this, &SetlistPanel::hintClicked);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totalsLine"));
    m_totals->setFont(theme::bodyFont(14));
    m_totals->setContentsMargins(0, 8, 0, 8);
    // Only a starting value; updateTotals chooses plain or rich text each time it runs.
    m_totals->setTextFormat(Qt::AutoText);
    // A long line with a plan goes on in a second line rather than widening the panel or
    // losing its end, where the over or under stands.
    m_totals->setWordWrap(true);
    m_totals->setMinimumWidth(1);
    // Ignored makes the layout disregard the width the text asks for; the stretch in the foot row
    // decides it instead.
    m_totals->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_curve = new EnergyCurveView(this);
    m_curve->setObjectName(QStringLiteral("energyCurve"));
    m_curve->setFixedHeight(96);

    // Small and beside the totals, where the eye goes after a change.
    const auto historyButton = [this](const QString &name, const QString &icon) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        // The icon is captured by value because the callback can run after this lambda's arguments
        // are gone.
        theme::follow(button, [button, icon] {
            button->setIcon(materialIcon(icon, theme::scheme().onSurfaceVariant));
        });
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        makeKeyboardReachable(button);
        // Stays off until updateTotals finds something to undo or redo.
        button->setEnabled(false);
        return button;
    };
    m_undoButton = historyButton(QStringLiteral("undoButton"), QStringLiteral("undo"));
    m_redoButton = historyButton(QStringLiteral("redoButton"), QStringLiteral("redo"));
    connect(m_undoButton, &QToolButton::clicked, this, &SetlistPanel::undoClicked);
    connect(m_redoButton, &QToolButton::clicked, this, &SetlistPanel::redoClicked);
    auto *foot = new QHBoxLayout;
    foot->setSpacing(2);
    foot->addWidget(m_totals, 1);
    foot->addWidget(m_undoButton);
    foot->addWidget(m_redoButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    // The button row, the plan bar and the foot are made without a parent; addLayout hands them to
    // this layout, which then owns them.
    layout->addLayout(buttons);
    layout->addSpacing(15);
    // Must come after the curve is created, since the plan bar sets its visibility.
    layout->addLayout(makePlanBar());
    layout->addSpacing(4);
    m_gigBar = new GigBar(hpm.document(), this);
    layout->addWidget(m_gigBar);
    layout->addSpacing(6);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_hint);
    layout->addWidget(m_curve);
    layout->addLayout(foot);

    // Has to be last: it uses the plan fields, the list, the header, the curve and the gig bar.
    updateTotals();
}

// The child widgets are deleted by the base class after this body, so both fields still exist
// here. Only their connections to this panel are cut.
SetlistPanel::~SetlistPanel()
{
    // A plan field that has the focus when the window goes reports its edit as it loses the
    // focus, which is after this panel's own part is gone.
    m_startField->disconnect(this);
    m_targetField->disconnect(this);
}

// Makes and styles the button only; the constructor's loop connects it, places it and stores it in
// its member.
QToolButton *SetlistPanel::makeButton(const QString &objectName, const QString &label,
                                      const QString &icon, int labelSize)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(label);
    // The icon is white whatever the theme, so the style sheet below has to supply a background on
    // which white can be read.
    button->setIcon(materialIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    makeKeyboardReachable(button);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = theme::bodyFont(labelSize);
    button->setFont(font);
    // 120 × 50 is what a button asks for; in a narrow window the five share what there is.
    button->setMinimumHeight(50);
    // Ignored drops the width each label asks for, so with the equal stretch given in the
    // constructor the buttons come out equally wide.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    theme::follow(button, [button] {
        button->setStyleSheet(theme::setlistButtonSheet());
    });
    return button;
}

// Written by hand to follow the layout from top to bottom: button row, plan bar, foot. A new
// control does not appear here by itself.
QList<QWidget *> SetlistPanel::keyboardOrder() const
{
    return {m_clearButton,  m_loadButton,  m_importButton, m_saveButton,
            m_saveAsButton, m_printButton, m_exportButton, m_startField,
            m_targetField,  m_curveToggle, m_undoButton,   m_redoButton};
}

// The model and the column layout each keep their own Key setting, and both are told so that cells
// and columns stay matched. The early return saves a repaint when the layout reports no change.
void SetlistPanel::setKeyColumn(bool shown, qreal width)
{
    m_model->setKeyColumn(shown);
    if (!m_list->columnLayout().setKeyColumn(shown, width))
        return;
    m_header->update();
    m_list->viewport()->update();
}

void SetlistPanel::setMeasuredWidths(qreal title, qreal artist)
{
    m_list->columnLayout().setMeasuredWidths(title, artist);
    // The column layout sends no signals, so the header and the rows must both be asked to
    // repaint, or they would stand at different widths.
    m_header->update();
    m_list->viewport()->update();
}

QString SetlistPanel::totalsText(qint64 songCount, qint64 runningTime, qint64 netTime,
                                 qint64 timeBetween)
{
    QString text = QString::number(songCount) + QStringLiteral(" songs; running time: ")
        + int2Duration(runningTime);
    // The setting decides about the bracket, not the difference of the times. For 12 songs, 3060
    // seconds running, 2700 net and 30 between songs, the line is "12 songs; running time:
    // 51:00(45:00)"; with 0 between songs it ends after 51:00.
    if (timeBetween > 0)
        text += u'(' + int2Duration(netTime) + u')';
    return text;
}

QString SetlistPanel::planTotalsHtml(const SetPlan &plan, qint64 runningTime)
{
    QString text;
    // The end is the start plus the running time: 75600 (21:00) and 3060 seconds give 78660
    // (21:51).
    if (plan.startTime) {
        text += QStringLiteral(" \u00B7 ") + clockText(*plan.startTime) + QStringLiteral(" to ")
            + clockText(addClamped(*plan.startTime, runningTime));
    }
    if (plan.target > 0) {
        text += QStringLiteral(" \u00B7 ")
            + targetHtml(plan.target, runningTime, theme::colors().overTargetText.name());
    }
    return text;
}

void SetlistPanel::updateTotals()
{
    // Rich text only with a plan, so the line of a setlist without one reads exactly as before.
    const QString plain = totalsText(m_hpm.songCount(), m_hpm.runningTime(), m_hpm.netTime(),
                                     m_gdm.settings.timeBetween);
    const QString plan = planTotalsHtml(m_hpm.plan(), m_hpm.runningTime());
    // Markup in the plan text is the sign that rich text is needed; a plan without a tag stays
    // plain.
    const bool rich = plan.contains(u'<');
    const QString flex = flexTotalsText(m_hpm.setlistItems(), m_hpm.document().figures(),
                                        m_hpm.plan(), m_gdm.settings.timeBetween);
    m_totals->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    // The flex text is escaped only for rich text; in plain text the escapes themselves would be
    // seen.
    m_totals->setText(plain + plan + (rich ? flex.toHtmlEscaped() : flex));
    m_undoButton->setEnabled(m_hpm.canUndo());
    m_redoButton->setEnabled(m_hpm.canRedo());
    syncPlan();
}

// Returns a layout without a parent, which the caller must add to its own. Expects m_curve to
// exist.
QLayout *SetlistPanel::makePlanBar()
{
    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    const auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFont(theme::bodyFont(14));
        return l;
    };
    // Return takes the typed time; it never also adds the selected songs.
    m_startField = new TypingField(this);
    m_startField->setObjectName(QStringLiteral("startTimeField"));
    m_startField->setPlaceholderText(QStringLiteral("hh:mm"));
    m_startField->setToolTip(QStringLiteral("When the setlist starts; empty for no clock times"));
    m_startField->setFixedWidth(96);
    enableClearButtonAfterFirstPaint(m_startField);
    // This signal comes on Return and also when the field loses the focus, so the slot can run
    // with nothing new typed; it therefore compares before it reports an edit.
    connect(m_startField, &QLineEdit::editingFinished, this, &SetlistPanel::takeStartTime);

    m_targetField = new TypingField(this);
    m_targetField->setObjectName(QStringLiteral("setlistTargetField"));
    m_targetField->setPlaceholderText(QStringLiteral("h:mm:ss"));
    m_targetField->setToolTip(
        QStringLiteral("How long the whole setlist should last; empty for no target"));
    m_targetField->setFixedWidth(104);
    enableClearButtonAfterFirstPaint(m_targetField);
    connect(m_targetField, &QLineEdit::editingFinished, this, &SetlistPanel::takeTarget);

    m_curveToggle = new QToolButton(this);
    m_curveToggle->setObjectName(QStringLiteral("energyCurveToggle"));
    m_curveToggle->setText(QStringLiteral("Energy curve"));
    m_curveToggle->setCheckable(true);
    m_curveToggle->setChecked(m_gdm.settings.showEnergyCurve);
    makeKeyboardReachable(m_curveToggle);
    // The toggle was set before its signal is connected, so the handler does not run for the
    // stored setting and the curve is shown or hidden here.
    m_curve->setVisible(m_gdm.settings.showEnergyCurve);
    connect(m_curveToggle, &QToolButton::toggled, this, [this](bool on) {
        m_gdm.settings.showEnergyCurve = on;
        m_curve->setVisible(on);
    });

    bar->addWidget(label(QStringLiteral("Start")));
    bar->addWidget(m_startField);
    bar->addSpacing(10);
    bar->addWidget(label(QStringLiteral("Target")));
    bar->addWidget(m_targetField);
    bar->addStretch(1);
    bar->addWidget(m_curveToggle);
    return bar;
}

void SetlistPanel::takeStartTime()
{
    const QString text = m_startField->text().trimmed();
    const TypedClockTime typed = readTypedClockTime(text);
    if (text.isEmpty() || typed.seconds) {
        // Compared before the manager is changed, as afterwards the two would be equal. No start
        // time differs from 0, so midnight counts as a real start.
        const bool changed = m_hpm.plan().startTime != typed.seconds;
        m_hpm.setStartTime(typed.seconds);
        if (changed)
            Q_EMIT planEdited();
    } else {
        refuseTyped(typed.refusal);
    }
    // The field shows the start as the setlist keeps it ("9pm" as 21:00); a text that is no
    // time goes back to what the setlist has.
    m_startField->setText(m_hpm.plan().startTime ? exactClockText(*m_hpm.plan().startTime)
                                                 : QString());
}

void SetlistPanel::takeTarget()
{
    const QString text = m_targetField->text().trimmed();
    const qint64 target = toDuration(text);
    // A text that toDuration reads as 0 or less is refused, so a target is removed by emptying the
    // field, not by typing a zero length.
    if (text.isEmpty() || target > 0) {
        const bool changed = m_hpm.plan().target != target;
        m_hpm.setSetlistTarget(target);
        if (changed)
            Q_EMIT planEdited();
    } else {
        refuseTyped(u'\u201C' + text
                    + QStringLiteral("\u201D is not a length. Type it as 45:00 or 1:30:00."));
    }
    // After a refusal this puts the old target back. Setting the text from code does not emit
    // editingFinished, so the slot is not called again.
    m_targetField->setText(m_hpm.plan().target > 0 ? int2Duration(m_hpm.plan().target) : QString());
}

void SetlistPanel::refuseTyped(const QString &why)
{
    // Said where the other messages of the screen are; typing goes on meanwhile.
    AlertBar::showAlert(this, why, AlertBar::warningColor(), 6000);
}

void SetlistPanel::syncPlan()
{
    // A field with the focus is left alone, or a refresh would wipe out a half-typed time. It is
    // rewritten when its edit is taken or refused.
    if (!m_startField->hasFocus())
        m_startField->setText(m_hpm.plan().startTime ? exactClockText(*m_hpm.plan().startTime)
                                                     : QString());
    if (!m_targetField->hasFocus())
        m_targetField->setText(m_hpm.plan().target > 0 ? int2Duration(m_hpm.plan().target)
                                                       : QString());

    // The Time column stands at the end of the line (after Key), only while the setlist has a
    // start time.
    QList<ColumnSpec> &columns = m_list->columnLayout().columns;
    const bool wanted = m_hpm.plan().startTime.has_value();
    qsizetype timeAt = -1;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // The header text is the column's only mark, so it must stay the same as in the append
        // below.
        if (columns[i].header == QStringLiteral("Time"))
            timeAt = i;
    }
    // Acts only when the column's presence is wrong, so repeated calls never add a second one, and
    // removeAt is reached only with a valid index. Appending matches setlistRowCells, which puts
    // the time last.
    if (wanted != (timeAt >= 0)) {
        if (wanted)
            columns.append({QStringLiteral("Time"), kTimeWidth, Qt::AlignHCenter, false, false,
                            kTimeMinWidth});
        else
            columns.removeAt(timeAt);
        m_header->update();
        m_list->viewport()->update();
    }
    // The curve follows the rows only; the screen is built again for far more than their changes.
    if (m_curveOf != m_hpm.document().revision()) {
        // The namespace is written out because the panel's own energyCurve() would hide the
        // function. m_curveOf starts at the largest value, so the first call fills the curve;
        // later calls do so when the revision differs, in either direction.
        m_curve->setCurve(quillory::energyCurve(m_hpm.setlistItems()));
        m_curveOf = m_hpm.document().revision();
    }
    // Outside the revision check, so the gig bar is refreshed on each call.
    m_gigBar->sync();
}

} // namespace quillory
