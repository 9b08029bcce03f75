/*
 * Lays out the settings screen from a title bar, a scrolling left column with the options and
 * sources, and an information panel on the right, and leaves the work to those child widgets.
 * DisplayOptions gets the settings inside the GlobalDataManager and SourcesSection gets the
 * manager itself, so both work on the same data; the manager is held by reference and must outlive
 * the page. rebuild() carries the present state into the children, at the end of construction and
 * again at each show event. Most other public methods only pass their call on to one child.
 */
#include "pages/settings_page/settings_page.h"

#include "core/global_data.h"
#include "core/service_locator.h"
#include "pages/settings_page/display_options.h"
#include "pages/settings_page/info_panel.h"
#include "pages/settings_page/settings_widgets.h"
#include "pages/settings_page/sources_section.h"
#include "platform/icons.h"
#include "platform/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

namespace {

// The left side keeps this width in pixels; the stretch of 1 on the right side gives the
// information panel the rest.
constexpr int kLeftWidth = 380;

} // namespace

SettingsPage::SettingsPage(QWidget *parent)
    : SettingsPage(getService<GlobalDataManager>(), parent)
{
}

SettingsPage::SettingsPage(GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent),
      m_gdm(gdm)
{
    setObjectName(QStringLiteral("settingsPage"));
    // Comes before the children are built, because the title bar and the information panel ask for
    // their title fonts during construction.
    loadBundledFonts();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildTitleBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_buildLeftSide());
    body->addWidget(_buildRightSide(), 1);
    layout->addLayout(body, 1);

    // Must stay last: it uses m_options, m_sources and m_info, which the build methods above have
    // just set.
    rebuild();
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setUrlLauncher(UrlLauncher *launcher)
{
    m_info->setUrlLauncher(launcher);
}

void SettingsPage::setLinks(const QString &website, const QString &donationUrl)
{
    m_info->setLinks(website, donationUrl);
}

void SettingsPage::setAlertDuration(int milliseconds)
{
    m_sources->setAlertDuration(milliseconds);
}

// Qt delivers this event before the page appears, so changes made while it was hidden are in place
// at first sight. It also arrives when a minimised window is restored, so rebuild() must be
// harmless to repeat.
void SettingsPage::showEvent(QShowEvent *event)
{
    rebuild();
    QWidget::showEvent(event);
}

QWidget *SettingsPage::_buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("settingsTitleBar"));
    bar->setFixedHeight(56);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 16, 0);
    layout->setSpacing(8);

    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    theme::follow(back, [back] {
        back->setIcon(materialIcon(QStringLiteral("arrow_back")));
    });
    back->setIconSize(QSize(settings_widgets::kIconSize, settings_widgets::kIconSize));
    back->setFixedSize(48, 48);
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    // The button's signal is joined straight to closed(). The page does not hide itself, so
    // whoever listens has to take it off the screen.
    connect(back, &QToolButton::clicked, this, &SettingsPage::closed);
    layout->addWidget(back);

    auto *title = new QLabel(QStringLiteral("Settings"), bar);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(theme::titleFont(22));
    layout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return bar;
}

// The options above, the sources below a rule; the column scrolls when the window is low.
QWidget *SettingsPage::_buildLeftSide()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsLeftSide"));
    scroll->setFixedWidth(kLeftWidth);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column take the width of the visible area; otherwise it would keep the size of its
    // own hint.
    scroll->setWidgetResizable(true);
    // Nothing can be scrolled sideways, so a row that is too wide is cut off. With the margins of
    // 16 on each side, rows have 380 - 32 = 348 pixels, and less when the vertical scroll bar
    // takes up room.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);

    m_options = new DisplayOptions(m_gdm.settings, column);
    layout->addWidget(m_options);

    auto *rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    // A plain line frame is drawn in the widget's text colour, which is why a text colour sheet
    // colours the rule.
    theme::follow(rule, [rule] {
        rule->setStyleSheet(theme::textColorSheet(theme::colors().divider));
    });
    layout->addSpacing(4);
    layout->addWidget(rule);
    layout->addSpacing(4);

    m_sources = new SourcesSection(m_gdm, column);
    layout->addWidget(m_sources);

    layout->addStretch(1);
    // The column needs its layout before this call, or it would not be shown. The scroll area
    // takes ownership of it.
    scroll->setWidget(column);
    return scroll;
}

QWidget *SettingsPage::_buildRightSide()
{
    m_info = new InfoPanel(this);
    return m_info;
}

// The version is read from the manager each time, so a text set there after construction appears
// at the next rebuild.
void SettingsPage::rebuild()
{
    m_options->rebuild();
    m_info->setVersionText(m_gdm.versionText);
    m_sources->rebuild();
}

void SettingsPage::_createSource()
{
    m_sources->createSource();
}

void SettingsPage::_editSource(const QString &name, const QString &path, bool includeSubfolders)
{
    m_sources->editSource(name, path, includeSubfolders);
}

void SettingsPage::_deleteSource(const QString &name)
{
    m_sources->deleteSource(name);
}

std::optional<SourceEntry> SettingsPage::_getSourceInfo(const QString &title, const QString &name,
                                                        const QString &path, bool includeSubfolders)
{
    return m_sources->sourceInfo(title, name, path, includeSubfolders);
}

// The alert shown is the one for a refused deletion, which the method's name does not tell.
void SettingsPage::_showSnackAlert()
{
    m_sources->showDeleteRefused();
}

} // namespace quillory
