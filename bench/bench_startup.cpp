// Start-up until the main window is shown, against a bare Qt window with one list view, both
// timed from starting the process to the window's first paint, which the child reports on its
// standard output. Each child process builds its window the way it would for a user, quits at
// the first paint, and the two kinds of process take turns. The program's window is built by
// startProgram, as main() builds it, with an empty settings file, so no source is read. The time
// to the end of each process (its shutdown included) is shown beside it as process_ratio. The bare
// window's list is empty, so it never sets up a font: text_ratio measures against the same window
// showing one line, which any window with words in it pays for.
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QStringListModel>
#include <QTemporaryDir>

#include "app/my_app.h"

#include <benchmark/benchmark.h>

#include "against_floor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace quillory;

namespace {

// Tells the parent about the first paint of the watched window, then ends the process.
class QuitOnPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

// With `oneRow`, the list shows one line of text.
int bareWindow(int argc, char **argv, bool oneRow)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *list = new QListView(&window);
    const QStringList rows = oneRow ? QStringList{QStringLiteral("Amazing Grace")} : QStringList{};
    list->setModel(new QStringListModel(rows, &window));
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
    QuitOnPaint quit;
    const std::unique_ptr<MyApp> app = startProgram(application);
    app->installEventFilter(&quit);
    endProcess(application.exec());
}

struct ChildTimes
{
    double shownMs = -1; // to the first paint
    double endedMs = -1; // to the end of the process
};

ChildTimes runChild(const char *mode, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    ChildTimes times;
    while (!child.canReadLine() && child.waitForReadyRead(60000)) { }
    if (child.canReadLine() && child.readLine().startsWith("painted"))
        times.shownMs = double(clock.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {};
    times.endedMs = double(clock.nsecsElapsed()) / 1e6;
    return times;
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
    runChild("--bare-window", environment);
    runChild("--text-window", environment);
    runChild("--program-window", environment);

    std::vector<double> floorMs, textFloorMs, programMs, floorEndMs, programEndMs;
    bool floorFirst = true;
    for (auto _ : state) {
        ChildTimes bare, text, program;
        if (floorFirst) {
            bare = runChild("--bare-window", environment);
            text = runChild("--text-window", environment);
            program = runChild("--program-window", environment);
        } else {
            program = runChild("--program-window", environment);
            text = runChild("--text-window", environment);
            bare = runChild("--bare-window", environment);
        }
        floorFirst = !floorFirst;
        if (bare.shownMs < 0 || text.shownMs < 0 || program.shownMs < 0 || bare.endedMs < 0
            || program.endedMs < 0) {
            state.SkipWithError("a window process failed");
            return;
        }
        floorMs.push_back(bare.shownMs);
        textFloorMs.push_back(text.shownMs);
        programMs.push_back(program.shownMs);
        floorEndMs.push_back(bare.endedMs);
        programEndMs.push_back(program.endedMs);
        state.SetIterationTime(program.shownMs / 1e3);
    }
    // Medians: on a shared machine a round now and then waits for the processor.
    const double floorMedian = median(floorMs), programMedian = median(programMs);
    state.counters["floor_ms"] = floorMedian;
    state.counters["program_ms"] = programMedian;
    state.counters["ratio"] = floorMedian > 0 ? programMedian / floorMedian : 0.0;
    // Against the bare window that shows one line of text: what is left once both set up fonts.
    const double textFloorMedian = median(textFloorMs);
    state.counters["text_floor_ms"] = textFloorMedian;
    state.counters["text_ratio"] = textFloorMedian > 0 ? programMedian / textFloorMedian : 0.0;
    const double floorEnd = median(floorEndMs);
    state.counters["process_ratio"] = floorEnd > 0 ? median(programEndMs) / floorEnd : 0.0;
}
BENCHMARK(BM_StartupToWindowShown)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "--text-window") == 0)
        return bareWindow(argc, argv, true);
    if (argc == 2 && std::strcmp(argv[1], "--program-window") == 0)
        return programWindow(argc, argv);
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
