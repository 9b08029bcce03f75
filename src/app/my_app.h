#pragma once

#include "platform/qt_url_launcher.h"
#include "platform/qt_window_manager.h"

#include <QMainWindow>

class QStackedWidget;

namespace quillory {

class MyHomePage;
class Settings;

// The application shell: the main window with its title, the Material look, and the pages.
// The home screen is the first page; full-page screens such as the settings go on top of it.
class MyApp : public QMainWindow
{
    Q_OBJECT
public:
    MyApp();

    QtWindowManager &windowManager() { return m_windowManager; }
    UrlLauncher &urlLauncher() { return m_urlLauncher; }
    QStackedWidget *pages() const { return m_pages; }
    MyHomePage *homePage() const { return m_homePage; }

    // Places and sizes the window from the settings, never smaller than 800 × 600 and never
    // wholly outside the screens.
    void placeWindow(const Settings &settings);
    // Builds the home screen, which pushes the settings screen onto the pages.
    void start();

private:
    QtWindowManager m_windowManager;
    QtUrlLauncher m_urlLauncher;
    QStackedWidget *m_pages;
    MyHomePage *m_homePage = nullptr;
};

} // namespace quillory
