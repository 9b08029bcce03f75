/*
 * Shows the sources of the settings as rows in a scrolling box and lets the user add, edit and
 * delete them. The constructor builds the frame with an empty list, so rows appear once rebuild()
 * has run. A click leads from a row's button to editSource() or deleteSource(), and from the
 * heading's button to createSource(); these change the shared GlobalDataManager first and then
 * call rebuild(), which discards the rows and builds new ones. The rows hold copies of names and
 * paths, so a change made elsewhere shows after another rebuild().
 */
#include "pages/settings_page/sources_section.h"

#include "core/global_data.h"
#include "pages/settings_page/settings_widgets.h"
#include "platform/alert_bar.h"
#include "platform/icons.h"
#include "platform/prompts.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

using settings_widgets::kIconSize;

namespace {

constexpr int kBoxHeight = 200;

// The box of a source row: filled for the active source, drawn in outline for the others.
QIcon boxIcon(bool filled)
{
    const QString box = QStringLiteral("inventory_2");
    return filled ? materialIcon(box, theme::colors().icon)
                  : materialIconOutline(box, theme::colors().icon);
}

QToolButton *rowButton(const QString &objectName, const QString &icon, const QString &toolTip,
                       QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    theme::follow(button, [button, icon] {
        button->setIcon(materialIcon(icon, theme::colors().icon));
    });
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

SourcesSection::SourcesSection(GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent),
      m_gdm(gdm),
      m_alertDuration(AlertBar::kDefaultDuration)
{
    setObjectName(QStringLiteral("sourcesSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *headingRow = new QHBoxLayout;
    headingRow->addWidget(settings_widgets::heading(QStringLiteral("Sources"), this));
    headingRow->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("Add new..."), this);
    add->setObjectName(QStringLiteral("addSourceButton"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    theme::follow(add, [add] {
        add->setStyleSheet(theme::addButtonSheet());
    });
    connect(add, &QPushButton::clicked, this, &SourcesSection::createSource);
    headingRow->addWidget(add);
    layout->addLayout(headingRow);

    auto *box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("sourcesBox"));
    box->setFixedHeight(kBoxHeight);
    box->setFrameShape(QFrame::NoFrame);
    theme::follow(box, [box] {
        box->setStyleSheet(theme::framedBoxSheet(box->objectName()));
    });
    // The list takes the width of the viewport, and without a horizontal scroll bar a row has to
    // fit into it; the eliding labels of buildRow() give way for that.
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(box);
    m_list->setObjectName(QStringLiteral("sourcesList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The stretch stays the last item: it keeps a few rows at the top of the box, and rebuild()
    // inserts the rows before it.
    m_listLayout->addStretch(1);
    box->setWidget(m_list);
    layout->addWidget(box);
}

void SourcesSection::setAlertDuration(int milliseconds)
{
    m_alertDuration = milliseconds;
}

void SourcesSection::rebuild()
{
    // The old rows go at once from the list (a button of one of them may be the sender that
    // brought us here, so they are deleted later).
    for (QWidget *row :
         m_list->findChildren<QWidget *>(QStringLiteral("sourceRow"), Qt::FindDirectChildrenOnly)) {
        m_listLayout->removeWidget(row);
        row->hide();
        // Without its parent the row is not found again by another rebuild() that runs before the
        // deferred deletion.
        row->setParent(nullptr);
        row->deleteLater();
    }
    const QList<SourceEntry> &sources = m_gdm.getSources();
    const QString active = m_gdm.settings.currentSource;
    // Rows take the layout positions 0, 1, 2 and so on, which pushes the stretch down: with three
    // sources it ends at position 3.
    int position = 0;
    for (const SourceEntry &source : sources)
        m_listLayout->insertWidget(position++, buildRow(source, source.name == active));
}

// Builds one row as a child of m_list, not yet in its layout. The object name "sourceRow" is what
// rebuild() searches for when it clears the list, so the two have to change together.
QWidget *SourcesSection::buildRow(const SourceEntry &source, bool active)
{
    auto *row = new QWidget(m_list);
    row->setObjectName(QStringLiteral("sourceRow"));
    row->setProperty("sourceName", source.name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 4, 6);
    layout->setSpacing(12);

    QLabel *icon = settings_widgets::iconLabel(boxIcon(active), row);
    icon->setObjectName(QStringLiteral("sourceIcon"));
    icon->setProperty("filled", active);
    layout->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // A long name is cut, never the mark of the active source.
    auto *title = new ElidedLabel(row);
    title->setText(source.name, active ? QStringLiteral(" (active)") : QString());
    title->setObjectName(QStringLiteral("sourceTitle"));
    title->setFont(theme::titleFont(15));
    texts->addWidget(title);
    auto *subtitle = new ElidedLabel(
        source.path.isEmpty() ? QStringLiteral("<path not set>") : source.path, row);
    subtitle->setObjectName(QStringLiteral("sourceSubtitle"));
    // Paths of sources often share their start; the last folder tells them apart.
    subtitle->setPathMode(true);
    QPalette subtle = subtitle->palette();
    subtle.setColor(QPalette::WindowText, theme::colors().statusText);
    subtitle->setPalette(subtle);
    texts->addWidget(subtitle);
    // The texts take the spare width, which keeps the two buttons at the right edge of the row.
    layout->addLayout(texts, 1);

    QToolButton *edit = rowButton(QStringLiteral("editSourceButton"), QStringLiteral("edit"),
                                  QStringLiteral("Edit"), row);
    // The lambda keeps its own copy of the source, because the reference points into the list that
    // an edit changes. The copy lives as long as the button, and rebuild() only defers the
    // button's deletion, so the arguments stay valid during editSource().
    connect(edit, &QToolButton::clicked, this, [this, source] {
        editSource(source.name, source.path, source.includeSubfolders);
    });
    layout->addWidget(edit);

    QToolButton *remove = rowButton(QStringLiteral("deleteSourceButton"), QStringLiteral("delete"),
                                    QStringLiteral("Delete"), row);
    // Off for the active source and for the one that a running load is about to make active;
    // it follows the load as it ends.
    remove->setEnabled(m_gdm.canDeleteSource(source.name));
    // The button is the context object, so the connection ends with it and the lambda is not
    // called for a deleted button after a rebuild().
    connect(&m_gdm, &GlobalDataManager::loadingChanged, remove,
            [gdm = &m_gdm, remove, name = source.name] {
                remove->setEnabled(gdm->canDeleteSource(name));
            });
    connect(remove, &QToolButton::clicked, this, [this, name = source.name] {
        deleteSource(name);
    });
    layout->addWidget(remove);
    return row;
}

void SourcesSection::createSource()
{
    const std::optional<SourceEntry> answer
        = sourceInfo(QStringLiteral("Create new Source"), QString(), QString());
    // A cancelled dialog and an empty name both end here without a change.
    if (!answer || answer->name.isEmpty())
        return;
    // A name that is already taken updates that source instead of adding a second entry of the
    // same name.
    if (m_gdm.sourceExists(answer->name))
        m_gdm.updateSource(answer->name, *answer);
    else
        m_gdm.settings.sources.append(*answer);
    rebuild();
}

void SourcesSection::editSource(const QString &name, const QString &path, bool includeSubfolders)
{
    const std::optional<SourceEntry> answer
        = sourceInfo(QStringLiteral("Edit Source properties"), name, path, includeSubfolders);
    if (!answer || answer->name.isEmpty())
        return;
    // The old name says which source to update, while the answer may carry a new one.
    m_gdm.updateSource(name, *answer);
    // The active source stays active under its new name.
    if (name == m_gdm.settings.currentSource)
        m_gdm.settings.currentSource = answer->name;
    rebuild();
}

void SourcesSection::deleteSource(const QString &name)
{
    // The test is repeated here because the method is public and can be called without the row's
    // button, which is disabled in the same case.
    if (!m_gdm.canDeleteSource(name)) {
        showDeleteRefused();
        return;
    }
    m_gdm.deleteSource(name);
    rebuild();
}

// createSource() and editSource() both ask through here. An empty optional means that the user
// cancelled, which they treat as no change.
std::optional<SourceEntry> SourcesSection::sourceInfo(const QString &title, const QString &name,
                                                      const QString &path, bool includeSubfolders)
{
    return Prompts::instance().editSource(title, name, path, this, includeSubfolders);
}

void SourcesSection::showDeleteRefused()
{
    AlertBar::showAlert(this, QStringLiteral("Can't delete active source!"),
                        AlertBar::warningColor(), m_alertDuration);
}

} // namespace quillory
