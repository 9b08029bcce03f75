// Start-up until the main window is shown, against a bare Qt window with one list view, both
// timed from starting the process to its end. Each child process builds its window the way it
// would for a user, ends at the window's first paint, and the two kinds of process take turns.
// The program's window is built the way main() builds it, with an empty settings file, so no
// source is read.
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>

#include "app/my_app.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "platform/theme.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace quillory;

namespace {

// Ends the process at the first paint of the watched window.
class QuitOnPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

int bareWindow(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *list = new QListView(&window);
    list->setModel(new QStringListModel(&window));
    window.setCentralWidget(list);
    window.resize(1000, 700);
    QuitOnPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return application.exec();
}

int programWindow(int argc, char **argv)
{
    QApplication application(argc, argv);
    setupServiceRegistry();
    GlobalDataManager &globalData = getService<GlobalDataManager>();
    globalData.initGlobals(QStringLiteral("bench"), QStringLiteral("0"));
    theme::applyTheme(application);
    MyApp app;
    globalData.setWindowManager(&app.windowManager());
    getService<HomePageManager>().setUrlLauncher(&app.urlLauncher());
    app.placeWindow(globalData.settings);
    QuitOnPaint quit;
    app.installEventFilter(&quit);
    app.windowManager().whenReadyToShow([&app] {
        app.windowManager().show();
        app.windowManager().focus();
    });
    app.start();
    return application.exec();
}

double runChildMs(const char *mode, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_StartupToWindowShown(benchmark::State &state)
{
    QTemporaryDir work;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORY_SETTINGS"),
                       work.filePath(QStringLiteral("settings.ini")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // One start of each first, so that neither pays for reading its libraries from disk.
    runChildMs("--bare-window", environment);
    runChildMs("--program-window", environment);

    double floorMs = 0, programMs = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double bare = 0, program = 0;
        if (floorFirst) {
            bare = runChildMs("--bare-window", environment);
            program = runChildMs("--program-window", environment);
        } else {
            program = runChildMs("--program-window", environment);
            bare = runChildMs("--bare-window", environment);
        }
        floorFirst = !floorFirst;
        if (bare < 0 || program < 0) {
            state.SkipWithError("a window process failed");
            return;
        }
        floorMs += bare;
        programMs += program;
        state.SetIterationTime(program / 1e3);
    }
    const double rounds = double(state.iterations());
    state.counters["floor_ms"] = floorMs / rounds;
    state.counters["program_ms"] = programMs / rounds;
    state.counters["ratio"] = floorMs > 0 ? programMs / floorMs : 0.0;
}
BENCHMARK(BM_StartupToWindowShown)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--program-window") == 0)
        return programWindow(argc, argv);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
