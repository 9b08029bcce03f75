#include "pages/home_page/home_page.h"
#include "app/my_app.h"
#include "core/global_data.h"
#include "core/service_locator.h"

#include <QApplication>
#include <QTextStream>

using namespace quillory;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const std::unique_ptr<MyApp> app = startProgram(application);
    GlobalDataManager &globalData = getService<GlobalDataManager>();

    // For scripted checks of a build: once the active source is read, print how many songs it
    // holds and end.
    if (QCoreApplication::arguments().contains(QStringLiteral("--self-test-exit"))) {
        QObject::connect(
            app->homePage(), &MyHomePage::sourceLoaded, &application,
            [&globalData] {
                QTextStream(stdout) << globalData.getAllSongs()->items.size() << Qt::endl;
                QCoreApplication::exit(0);
            },
            Qt::SingleShotConnection);
    }
    endProcess(application.exec());
}
