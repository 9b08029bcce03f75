// Closing the window until the process has ended, against a bare Qt window with one list view,
// timed in the parent from the child's word that it closes its window to the child's end. The
// program's child is started the way main() starts it, closes its window the way the user's
// click does (a close event), and then writes its settings before it ends; the bare window has
// nothing to write. The two kinds of process take turns. The first argument is the number of
// songs in the program's library (0: no song folder is read); the second is 1 when the window
// closes once the library is read, with as many rows in the bare window's list, and 0 when it
// closes at its first paint, while the library is still being read.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app/my_app.h"
#include "core/settings.h"
#include "pages/home_page/home_page.h"

#include <benchmark/benchmark.h>

#include "against_floor.h"
#include "library_generator.h"
#include "window_process.h"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace quillory;

namespace {

// Once the window has painted (and, with a song folder, once it is read), tells the parent
// that the window closes now and closes it as the user's click would.
class CloseWhenReady : public QObject
{
public:
    CloseWhenReady(QWidget *window, bool waitForLoad) : m_window(window), m_loaded(!waitForLoad)
    {
        window->installEventFilter(this);
    }

    void loaded()
    {
        m_loaded = true;
        closeIfReady();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, &CloseWhenReady::closeIfReady);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void closeIfReady()
    {
        if (!m_painted || !m_loaded || m_closed)
            return;
        m_closed = true;
        std::fputs("closing\n", stdout);
        std::fflush(stdout);
        m_window->close();
    }

    QWidget *m_window;
    bool m_loaded;
    bool m_painted = false;
    bool m_closed = false;
};

int programWindow(int argc, char **argv, bool afterLoad)
{
    QApplication application(argc, argv);
    const std::unique_ptr<MyApp> app = startProgram(application);
    CloseWhenReady close(app.get(), afterLoad);
    QObject::connect(app->homePage(), &MyHomePage::sourceLoaded, &close, &CloseWhenReady::loaded);
    endProcess(application.exec());
}

void BM_CloseToExit(benchmark::State &state)
{
    const int songs = int(state.range(0));
    const bool afterLoad = state.range(1) != 0;
    QTemporaryDir work;
    const QString settingsPath = work.filePath(QStringLiteral("settings.ini"));
    QString library;
    if (songs > 0) {
        library = persistentBenchLibrary(songs);
        if (library.isEmpty()) {
            state.SkipWithError("the library could not be written");
            return;
        }
    }
    const QProcessEnvironment environment = childEnvironment(settingsPath);
    if (!library.isEmpty()) {
        Settings settings;
        settings.sources = {SourceEntry{QStringLiteral("Bench"), library}};
        settings.currentSource = QStringLiteral("Bench");
        QSettings store(settingsPath, QSettings::IniFormat);
        settings.save(store);
    }

    const QStringList bare{QStringLiteral("--bare-close"), QString::number(afterLoad ? songs : 0)};
    const QStringList program{QStringLiteral("--program-close"), QString::number(afterLoad ? 1 : 0)};
    std::vector<double> floorMs, programMs;
    // From the child's "closing" to its end.
    const auto run = [&](const QStringList &arguments, std::vector<double> &closeMs, bool counted) {
        const ChildTimes times = runChild(arguments, environment, "closing");
        if (counted)
            closeMs.push_back(times.endedMs - times.markedMs);
        return times.endedMs >= 0;
    };
    if (!runInTurns(state,
                    {[&](bool counted) { return run(bare, floorMs, counted); },
                     [&](bool counted) { return run(program, programMs, counted); }},
                    [&] { return programMs.back(); }))
        return;
    // Medians: on a shared machine a round now and then waits for the processor.
    const double floorMedian = median(floorMs), programMedian = median(programMs);
    state.counters["floor_ms"] = floorMedian;
    state.counters["program_ms"] = programMedian;
    state.counters["ratio"] = floorMedian > 0 ? programMedian / floorMedian : 0.0;
}
BENCHMARK(BM_CloseToExit)
    ->ArgNames({"songs", "after_load"})
    ->Args({0, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare-close") == 0) {
        QStringList titles;
        for (int i = 0; i < std::atoi(argv[2]); ++i)
            titles.append(QStringLiteral("Song %1").arg(i));
        return bareWindow(argc, argv, titles, [](QMainWindow &window) {
            (new CloseWhenReady(&window, false))->setParent(&window);
        });
    }
    if (argc == 3 && std::strcmp(argv[1], "--program-close") == 0)
        return programWindow(argc, argv, std::atoi(argv[2]) > 0);
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
