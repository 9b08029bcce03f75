#include "pages/home_page/setlist_panel.h"

#include "pages/home_page/clickable_label.h"
#include "pages/home_page/column_fitting.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/row_list_view.h"
#include "platform/icons.h"
#include "platform/theme.h"
#include "core/global_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

SetlistPanel::SetlistPanel(HomePageManager &hpm, GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent), m_hpm(hpm), m_gdm(gdm)
{
    setObjectName(QStringLiteral("setlistPanel"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    const struct
    {
        const char *name, *label, *icon;
        int labelSize;
        void (SetlistPanel::*signal)();
        QToolButton *SetlistPanel::*member;
    } entries[] = {
        {"clearButton", "Clear", "delete", 10, &SetlistPanel::clearClicked, &SetlistPanel::m_clearButton},
        {"loadButton", "Load", "file_open", 10, &SetlistPanel::loadClicked, &SetlistPanel::m_loadButton},
        {"saveButton", "Save", "save", 10, &SetlistPanel::saveClicked, &SetlistPanel::m_saveButton},
        {"saveAsButton", "Save as", "save_as", 9, &SetlistPanel::saveAsClicked,
         &SetlistPanel::m_saveAsButton},
        {"printButton", "Print", "print", 10, &SetlistPanel::printClicked, &SetlistPanel::m_printButton},
    };
    for (const auto &entry : entries) {
        QToolButton *button = makeButton(QString::fromLatin1(entry.name), QString::fromLatin1(entry.label),
                                         QString::fromLatin1(entry.icon), entry.labelSize);
        connect(button, &QToolButton::clicked, this, entry.signal);
        buttons->addWidget(button, 1);
        this->*entry.member = button;
    }

    m_list = new RowListView(this);
    m_list->setObjectName(QStringLiteral("setlistList"));
    m_list->setRowsMovable(true);
    m_list->columnLayout().columns = {
        {QStringLiteral("#"), kNumberWidth, Qt::AlignHCenter, false, true},
        {QStringLiteral("Title"), 100, Qt::AlignLeft, true, false},
        {QStringLiteral("Artist"), 100, Qt::AlignLeft, true, false},
        {QStringLiteral("Duration"), kDurationWidth, Qt::AlignHCenter, false, false},
        {QStringLiteral("Tempo"), kTempoWidth, Qt::AlignHCenter, false, false},
        {QStringLiteral("Energy"), kEnergyWidth, Qt::AlignHCenter, false, false},
    };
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

    // Small and beside the totals, where the eye goes after a change.
    const auto historyButton = [this](const QString &name, const QString &icon) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(materialIcon(icon, theme::scheme().onSurfaceVariant));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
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
    layout->addLayout(buttons);
    layout->addSpacing(15);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_hint);
    layout->addLayout(foot);

    updateTotals();
}

QToolButton *SetlistPanel::makeButton(const QString &objectName, const QString &label,
                                      const QString &icon, int labelSize)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(label);
    button->setIcon(materialIcon(icon, Qt::white));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = theme::bodyFont(labelSize);
    button->setFont(font);
    // 120 × 50 is what a button asks for; in a narrow window the five share what there is.
    button->setMinimumHeight(50);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setStyleSheet(theme::setlistButtonSheet());
    return button;
}

void SetlistPanel::setMeasuredWidths(qreal title, qreal artist)
{
    m_list->columnLayout().setMeasuredWidths(title, artist);
    m_header->update();
    m_list->viewport()->update();
}

QString SetlistPanel::totalsText(qint64 songCount, qint64 runningTime, qint64 netTime,
                                 qint64 timeBetween)
{
    QString text = QString::number(songCount) + QStringLiteral(" songs; running time: ")
                   + int2Duration(runningTime);
    if (timeBetween > 0)
        text += u'(' + int2Duration(netTime) + u')';
    return text;
}

void SetlistPanel::updateTotals()
{
    m_totals->setText(totalsText(m_hpm.songCount, m_hpm.runningTime, m_hpm.netTime,
                                 m_gdm.settings.timeBetween));
    m_undoButton->setEnabled(m_hpm.canUndo());
    m_redoButton->setEnabled(m_hpm.canRedo());
}

} // namespace quillory
