// Start-up until the main window is shown, against a bare Qt window with one list view, both
// timed from starting the process to the window's first paint, which the child reports on its
// standard output. Each child process builds its window the way it would for a user, quits at
// the first paint, and the two kinds of process take turns. The program's window is built by
// startProgram, as main() builds it, with an empty settings file, so no source is read. The time
// to the end of each process (its shutdown included) is shown beside it as process_ratio. The bare
// window's list is empty, so it never sets up a font: text_ratio measures against the same window
// showing one line, which any window with words in it pays for.
#include <QTemporaryDir>

#include "app/my_app.h"

#include <benchmark/benchmark.h>

#include "against_floor.h"
#include "window_process.h"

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

int programWindow(int argc, char **argv)
{
    QApplication application(argc, argv);
    QuitOnPaint quit;
    const std::unique_ptr<MyApp> app = startProgram(application);
    app->installEventFilter(&quit);
    endProcess(application.exec());
}

void BM_StartupToWindowShown(benchmark::State &state)
{
    QTemporaryDir work;
    const QProcessEnvironment environment
        = childEnvironment(work.filePath(QStringLiteral("settings.ini")));
    std::vector<double> floorMs, textFloorMs, programMs, floorEndMs, programEndMs;
    const auto run = [&](const char *mode, std::vector<double> &shown, std::vector<double> *ended,
                         bool counted) {
        const ChildTimes times = runChild({QString::fromLatin1(mode)}, environment, "painted");
        if (counted) {
            shown.push_back(times.markedMs);
            if (ended)
                ended->push_back(times.endedMs);
        }
        return times.endedMs >= 0;
    };
    if (!runInTurns(
            state,
            {[&](bool counted) { return run("--bare-window", floorMs, &floorEndMs, counted); },
             [&](bool counted) { return run("--text-window", textFloorMs, nullptr, counted); },
             [&](bool counted) {
                 return run("--program-window", programMs, &programEndMs, counted);
             }},
            [&] { return programMs.back(); }))
        return;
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
    // The bare window's list is empty, so it never sets up a font; the text window's shows one
    // line.
    const auto watch = [](QMainWindow &window) {
        auto *quit = new QuitOnPaint;
        quit->setParent(&window);
        window.installEventFilter(quit);
    };
    if (argc == 2 && std::strcmp(argv[1], "--bare-window") == 0)
        return bareWindow(argc, argv, {}, watch);
    if (argc == 2 && std::strcmp(argv[1], "--text-window") == 0)
        return bareWindow(argc, argv, {QStringLiteral("Amazing Grace")}, watch);
    if (argc == 2 && std::strcmp(argv[1], "--program-window") == 0)
        return programWindow(argc, argv);
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
