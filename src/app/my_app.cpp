/*
 * Builds the main window, brings the program up in a fixed order and ends its process.
 * startProgram names the application, sets up the services and globals, then makes the window,
 * hands its window manager and launcher to the services, places it from the settings and starts
 * the home screen. The services must be ready before the window is made, since the settings come
 * from them.
 */
#include "app/my_app.h"

#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/settings.h"
#include "pages/home_page/home_page.h"
#include "platform/theme.h"

#include <QApplication>
#include <QLocale>
#include <QMenuBar>
#include <QStackedWidget>

#include <cstdio>
#include <cstdlib>

namespace quillory {

MyApp::MyApp()
    : m_windowManager(this),
      m_pages(new QStackedWidget(this))
{
    setWindowTitle(QStringLiteral("Quillory"));
    setCentralWidget(m_pages);
}

void MyApp::placeWindow(const Settings &settings)
{
    const QSizeF size(settings.winWidth, settings.winHeight);
    m_windowManager.setPosition(
        visibleWindowPosition(QRectF(QPointF(settings.winX, settings.winY), size)));
    m_windowManager.setSize(size);
    m_windowManager.setMinimumSize(QSizeF(800, 600));
}

void MyApp::start()
{
    m_homePage = new MyHomePage(&m_windowManager, m_pages);
    m_homePage->setPages(m_pages);
    m_homePage->setUrlLauncher(&m_urlLauncher);
    m_pages->addWidget(m_homePage);
    m_pages->setCurrentWidget(m_homePage);
    m_homePage->fillMenuBar(menuBar());
    // The menus act on the home screen: not while the settings screen is over it.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        // Connected after the home page became current, so this first runs on a later page change;
        // until then the menu bar keeps its default, enabled.
        menuBar()->setEnabled(m_pages->currentWidget() == m_homePage);
    });
}

std::unique_ptr<MyApp> startProgram(QApplication &application)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    setupServiceRegistry();
    GlobalDataManager &globalData = getService<GlobalDataManager>();
    globalData.initGlobals(QStringLiteral(QUILLORY_VERSION), QStringLiteral(QUILLORY_BUILD_NUMBER));

    theme::applyTheme(application, theme::shadeFor(globalData.settings.darkTheme));
    auto app = std::make_unique<MyApp>();
    // This pointer and the launcher's below point into members of the window, so they hold only as
    // long as app lives.
    globalData.setWindowManager(&app->windowManager());
    getService<HomePageManager>().setUrlLauncher(&app->urlLauncher());
    app->placeWindow(globalData.settings);
    app->windowManager().whenReadyToShow([window = app.get()] {
        window->windowManager().show();
        window->windowManager().focus();
    });
    app->start();
    return app;
}

void endProcess(int exitCode)
{
    // std::_Exit runs no destructors or atexit handlers and need not flush stdio, so buffered
    // output is written out here first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace quillory
