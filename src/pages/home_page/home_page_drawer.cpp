// The drawer and what its entries start: the settings screen, the colour switch, reading the
// active source again and switching to another source.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "pages/home_page/drawer.h"
#include "pages/settings_page/settings_page.h"
#include "platform/icons.h"
#include "platform/keyboard_reach.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace quillory {

// Builds the drawer afresh at every opening, so its entries show the settings of that moment. A
// click closes the drawer, then runs the entry's action, which triggers a command or calls
// switchSource(). Reading a source goes through loadSourceThen(), which gets the steps to follow
// as a callback. The settings screen lives in the stack handed to setPages(), so that call has to
// come before openSettings() can do anything.
void MyHomePage::setPages(QStackedWidget *pages)
{
    m_pages = pages;
}

Drawer *MyHomePage::drawer() const
{
    return m_drawer;
}

SettingsPage *MyHomePage::settingsPage() const
{
    return m_settingsPage;
}

void MyHomePage::openDrawer()
{
    // A drawer that is still open is dismissed first, so m_drawer stands for one drawer at a time.
    closeDrawer();
    m_drawer = buildDrawer();
    m_drawer->open();
}

void MyHomePage::closeDrawer()
{
    if (m_drawer)
        m_drawer->dismiss();
    // Cleared here too, whether or not the dismissed handler has already done it.
    m_drawer = nullptr;
}

Drawer *MyHomePage::buildDrawer()
{
    auto *drawer = new Drawer(window());
    // The handler knows its own drawer: a signal from an older one, arriving once a newer drawer
    // is in m_drawer, must not clear the newer pointer. The keyboard goes back to the home screen
    // in either case.
    connect(drawer, &Drawer::dismissed, this, [this, drawer] {
        if (m_drawer == drawer)
            m_drawer = nullptr;
        setFocus();
    });

    auto *header = new QLabel(QStringLiteral("Quillory"), drawer->panel());
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(80);
    header->setFont(theme::titleFont(24));
    header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setContentsMargins(16, 0, 16, 0);
    theme::follow(header, [header] {
        header->setStyleSheet(theme::drawerHeaderSheet());
    });
    drawer->entries()->addWidget(header);
    drawer->entries()->addSpacing(8);

    const QColor iconColor = theme::scheme().onSurface;
    _createDDivider(drawer, QStringLiteral("Manage"));
    _createDItem(drawer, QStringLiteral("Settings"),
                 materialIcon(QStringLiteral("settings"), iconColor), [this] {
                     command(Command::Settings)->trigger();
                 });
    // Label, icon and action all use this one value, so the entry does what it said when the
    // drawer was built.
    const bool colors = m_gdm.showColors;
    _createDItem(drawer, colors ? QStringLiteral("Hide Colors") : QStringLiteral("Show Colors"),
                 colors ? materialIcon(QStringLiteral("palette"), iconColor)
                        : materialIconOutline(QStringLiteral("palette"), iconColor),
                 [this, colors] {
                     QAction *action = command(Command::Colors);
                     // trigger() flips a checkable action, so its state is first set to what the
                     // entry showed. With colours shown it is set to checked and the trigger
                     // unchecks it; from a stale unchecked state the trigger would turn them on
                     // again.
                     action->setChecked(colors);
                     action->trigger(); // turns them the other way
                 });
    _createDItem(drawer, QStringLiteral("Refresh Data"),
                 materialIcon(QStringLiteral("sync"), iconColor), [this] {
                     command(Command::Refresh)->trigger();
                 });

    _createDDivider(drawer, QStringLiteral("Sources"));
    const QString current = m_gdm.settings.currentSource;
    // Read as const, so that the loop does not detach a shared list and copy it.
    for (const SourceEntry &source : std::as_const(m_gdm.settings.sources)) {
        const bool active = source.name == current;
        // A long name is cut, never the mark of the active source.
        _createDItem(
            drawer, source.name,
            active ? materialIcon(QStringLiteral("inventory_2"), iconColor)
                   : materialIconOutline(QStringLiteral("inventory_2"), iconColor),
            [this, name = source.name] {
                // The name is a copy, since the loop's reference is gone by the time of the click.
                // The active source takes the same path: picking it reads it again and empties the
                // setlist.
                switchSource(name);
            },
            active ? QStringLiteral(" (active)") : QString());
    }
    return drawer;
}

void MyHomePage::_createDItem(Drawer *drawer, const QString &text, const QIcon &icon,
                              std::function<void()> action, const QString &suffix)
{
    auto *entry = new ElidedButton(icon, text, suffix, drawer->panel());
    entry->setObjectName(QStringLiteral("drawerItem"));
    entry->setIconSize(QSize(24, 24));
    entry->setFont(theme::titleFont(14));
    makeKeyboardReachable(entry, 4);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setMinimumHeight(40);
    theme::follow(entry, [entry] {
        entry->setStyleSheet(theme::drawerEntrySheet());
    });
    // The drawer goes first; the action then runs without it, and is not waited for.
    connect(entry, &QPushButton::clicked, this, [this, action = std::move(action)] {
        closeDrawer();
        action();
    });
    drawer->entries()->addWidget(entry);
}

void MyHomePage::_createDDivider(Drawer *drawer, const QString &text)
{
    auto *caption = new QLabel(text.toUpper(), drawer->panel());
    caption->setObjectName(QStringLiteral("drawerCaption"));
    caption->setFont(theme::titleFont(12));
    caption->setContentsMargins(16, 8, 16, 4);
    theme::follow(caption, [caption] {
        caption->setStyleSheet(theme::textColorSheet(theme::scheme().onSurfaceVariant));
    });
    drawer->entries()->addWidget(caption);
}

// The setlist stays, so nothing is asked about unsaved changes. Only the selection among the
// source's songs is dropped and the used marks are worked out again.
QFuture<void> MyHomePage::refreshSource()
{
    return loadSourceThen(m_gdm.settings.currentSource, [this] {
        m_hpm.sourceUnselectAll();
        m_hpm.checkUsed();
    });
}

// When the user keeps the setlist, nothing is loaded and the future returned is already finished,
// so it does not tell a caller whether the switch took place.
QFuture<void> MyHomePage::switchSource(const QString &name)
{
    // A switch empties the setlist, so unsaved changes are asked about first; the history holds
    // songs of the old source and goes too.
    if (!mayDropSetlistChanges())
        return QtFuture::makeReadyFuture();
    return loadSourceThen(name, [this] {
        // Cleared before the history is forgotten, so that a step recorded by the clearing would
        // go as well.
        m_hpm.clearSetlist();
        m_hpm.forgetSetlistHistory();
    });
}

void MyHomePage::openSettings()
{
    // Without a stack there is nowhere to show the screen, and a second one is not opened over the
    // first.
    if (!m_pages || m_settingsPage)
        return;
    auto *settings = new SettingsPage(m_gdm, m_pages);
    settings->setUrlLauncher(m_urlLauncher);
    settings->setLinks(QStringLiteral(QUILLORY_WEBSITE), QStringLiteral(QUILLORY_DONATION_URL));
    m_settingsPage = settings;
    // The stack can only make a page current that it already holds, so adding comes first.
    m_pages->addWidget(settings);
    m_pages->setCurrentWidget(settings);

    connect(settings, &SettingsPage::closed, this, [this, settings] {
        if (m_settingsPage != settings)
            return; // a second press of the back arrow
        if (m_pages) {
            // The home screen becomes current before the page leaves, so the stack does not pick a
            // page itself. removeWidget() does not delete the page, hence the deletion below.
            m_pages->setCurrentWidget(this);
            m_pages->removeWidget(settings);
        }
        // Deleted later, because this runs inside a signal of that very page.
        settings->deleteLater();
        m_settingsPage = nullptr;
        setFocus();
        // The screen changed the settings in place: keep them, then read the active source,
        // whose name or folder may have changed, and number the setlist by the new options.
        m_gdm.settings.save();
        // The setlist is kept, unlike in switchSource(), but both selections go, and with them the
        // setlist's anchor row.
        loadSourceThen(m_gdm.settings.currentSource, [this] {
            m_hpm.sourceUnselectAll();
            m_hpm.songUnselectAll();
            m_setlistAnchor = -1;
            m_hpm.updateSetlistContent();
        });
    });
}

} // namespace quillory
