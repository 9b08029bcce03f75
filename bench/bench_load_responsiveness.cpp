// How long the window stops handling events while a large song folder is read and the lists are
// filled. A 1 ms timer runs on the UI thread during Refresh Data in the real main window; the
// longest gap between two of its ticks is the longest stall a user could feel. The floor is the
// longest gap of the same timer while the window is idle, measured in the same run.
//
// QUILLORY_BENCH_SONGS sets the library size (default 100,000 songs), QUILLORY_BENCH_SPREAD spreads
// the songs over spread × spread album folders (default 0: all in one folder; 32 gives a library in
// about 1,000 folders, read with its subfolders). The longest gap is the worst
// of five refreshes. Beside it, longest_busy_ms is the most processor time the UI thread itself
// spent between two ticks (idle_busy_ms the same while idle).
//
// The argument says how the source list stands during the refreshes: 0 as it opens, 1 with a word
// typed into the search field, 2 with "Hide used songs" on and 1,000 songs in the setlist (both
// of those take the filter path).

#include "app/my_app.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "library_generator.h"
#include "pages/home_page/home_page.h"
#include "platform/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

using namespace quillory;

namespace {

struct Stalls
{
    double longestGapMs = 0;
    // The most processor time the UI thread spent between two ticks: the part of a gap that is
    // the program's own work, without the time the thread waited for a processor on a busy
    // machine.
    double longestBusyMs = 0;
    double elapsedMs = 0;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the event loop until `done` says so (or the limit passes) and measures the gaps between
// ticks of a 1 ms timer.
template<typename Done>
Stalls measureGaps(Done done, int limitMs)
{
    Stalls stalls;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    double lastCpu = threadCpuMs();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = threadCpuMs();
        stalls.longestGapMs = std::max(stalls.longestGapMs, double(now - lastTick) / 1e6);
        stalls.longestBusyMs = std::max(stalls.longestBusyMs, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
    });
    ticker.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    stalls.elapsedMs = double(clock.nsecsElapsed()) / 1e6;
    return stalls;
}

MyApp *g_app = nullptr;

void BM_RefreshLargeFolder(benchmark::State &state)
{
    MyHomePage *page = g_app->homePage();
    auto *search = page->findChild<QLineEdit *>(QStringLiteral("sourceSearch"));
    auto *hideUsed = page->findChild<QCheckBox *>(QStringLiteral("hideUsedSongs"));
    if (!search || !hideUsed) {
        state.SkipWithError("the search field or the switch is missing");
        return;
    }
    if (state.range(0) == 1)
        search->setText(QStringLiteral("e"));
    if (state.range(0) == 2) {
        HomePageManager &manager = getService<HomePageManager>();
        if (manager.setlistItems().isEmpty()) {
            manager.sourceSelectBetween(0, 999);
            manager.addSelectedToList();
        }
        hideUsed->setChecked(true);
    }
    measureGaps(
        [] {
            return false;
        },
        200);
    double longestGap = 0, idleGap = 0, loadMs = 0, longestBusy = 0, idleBusy = 0;
    for (auto _ : state) {
        const Stalls idle = measureGaps(
            [] {
                return false;
            },
            300);
        QFuture<void> load = page->refreshSource();
        const Stalls busy = measureGaps(
            [&load] {
                return load.isFinished();
            },
            120000);
        // Let the rebuild that follows the load run and count its stall too.
        const Stalls after = measureGaps(
            [] {
                return false;
            },
            100);
        longestGap = std::max({longestGap, busy.longestGapMs, after.longestGapMs});
        idleGap = std::max(idleGap, idle.longestGapMs);
        longestBusy = std::max({longestBusy, busy.longestBusyMs, after.longestBusyMs});
        idleBusy = std::max(idleBusy, idle.longestBusyMs);
        loadMs += busy.elapsedMs;
        state.SetIterationTime(busy.elapsedMs / 1e3);
    }
    state.counters["shown"] = double(getService<HomePageManager>().sourceItems().size());
    search->clear();
    hideUsed->setChecked(false);
    state.counters["songs"] = double(getService<GlobalDataManager>().getAllSongs()->items.size());
    state.counters["load_ms"] = loadMs / double(state.iterations());
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["idle_gap_ms"] = idleGap;
    state.counters["ratio"] = idleGap > 0 ? longestGap / idleGap : 0.0;
    state.counters["longest_busy_ms"] = longestBusy;
    state.counters["idle_busy_ms"] = idleBusy;
}
BENCHMARK(BM_RefreshLargeFolder)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int songs = qEnvironmentVariableIsSet("QUILLORY_BENCH_SONGS")
        ? qEnvironmentVariableIntValue("QUILLORY_BENCH_SONGS")
        : 100000;
    const int spread = qEnvironmentVariableIntValue("QUILLORY_BENCH_SPREAD");
    QTemporaryDir work;
    const QString folder = persistentBenchLibrary(songs, spread);
    if (folder.isEmpty())
        return 1;
    const QString ini = work.filePath(QStringLiteral("settings.ini"));
    qputenv("QUILLORY_SETTINGS", ini.toLocal8Bit());

    QApplication application(argc, argv);
    setupServiceRegistry();
    GlobalDataManager &globalData = getService<GlobalDataManager>();
    globalData.initGlobals(QStringLiteral("bench"), QStringLiteral("0"));
    SourceEntry entry{QStringLiteral("Bench"), folder};
    entry.includeSubfolders = spread > 0;
    globalData.settings.sources = {entry};
    globalData.settings.currentSource = QStringLiteral("Bench");
    theme::applyTheme(application);

    auto app = std::make_unique<MyApp>();
    g_app = app.get();
    app->start();
    // The home screen exists once the application has started.
    bool firstLoadDone = false;
    QObject::connect(app->homePage(), &MyHomePage::sourceLoaded, [&firstLoadDone] {
        firstLoadDone = true;
    });
    app->show();
    // The first load after the first frame, with the screen's follow-up; the measured loads are
    // refreshes after it.
    measureGaps(
        [&firstLoadDone] {
            return firstLoadDone;
        },
        120000);
    if (globalData.getAllSongs()->items.isEmpty())
        return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.reset();
    return 0;
}
