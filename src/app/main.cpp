/*
 * Starts the program: it names the application, sets up the services and global data, applies the
 * theme, and then places the window and builds the home screen before entering the event loop. The
 * names come first because Qt derives default settings and data locations from them.
 */
#include "pages/home_page/home_page.h"
#include "app/my_app.h"
#include "platform/theme.h"
#include "core/global_data.h"
#include "core/service_locator.h"

#include <QApplication>
#include <QLocale>
#include <QTextStream>

using namespace quillory;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    setupServiceRegistry();
    GlobalDataManager &globalData = getService<GlobalDataManager>();
    globalData.initGlobals(QStringLiteral(QUILLORY_VERSION), QStringLiteral(QUILLORY_BUILD_NUMBER));

    theme::applyTheme(application, theme::shadeFor(globalData.settings.darkTheme));
    MyApp app;
    globalData.setWindowManager(&app.windowManager());
    getService<HomePageManager>().setUrlLauncher(&app.urlLauncher());
    app.placeWindow(globalData.settings);
    app.windowManager().whenReadyToShow([&app] {
        app.windowManager().show();
        app.windowManager().focus();
    });
    app.start();

    // For scripted checks of a build: once the active source is read, print how many songs it
    // holds and end.
    if (QCoreApplication::arguments().contains(QStringLiteral("--self-test-exit"))) {
        // Connected after app.start(), as homePage() is null until then, and before exec(), so
        // that a load ending in the event loop is caught. exit() has an effect only while that
        // loop runs.
        QObject::connect(
            app.homePage(), &MyHomePage::sourceLoaded, &application,
            [&globalData] {
                QTextStream(stdout) << globalData.getAllSongs()->items.size() << Qt::endl;
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
    return application.exec();
}
