#pragma once

#include "platform/qt_url_launcher.h"
#include "platform/qt_window_manager.h"

#include <QMainWindow>

#include <memory>

class QApplication;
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

// The program as main() starts it: the settings read, the theme applied, the window built and
// placed from the settings and shown once the event loop runs. The benchmarks and the tests
// that run the program as a child process start it through here too.
std::unique_ptr<MyApp> startProgram(QApplication &application);

// Ends the process once its event loop is over, without taking the window and the library apart
// piece by piece: with a hundred thousand songs that alone would keep a closed program's process
// alive for tens of milliseconds. Everything the program keeps is on the disk by then: the
// settings and the recovery file are waited for when the event loop ends, setlists and the
// played log are written as they change.
[[noreturn]] void endProcess(int exitCode);

} // namespace quillory
