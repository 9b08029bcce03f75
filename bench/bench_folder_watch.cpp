// How long watching a nested song folder holds up the UI thread, against walking the same folder
// tree once on one thread (listing every folder, what any watch over it must at least do). The
// counter "ratio" is the UI thread's time in FolderWatch::watch over that floor; the watches
// themselves are then waited for outside the timed part, and their count is checked.
#include "against_floor.h"
#include "core/folder_watch.h"
#include "library_generator.h"

#include <QCoreApplication>
#include <QDirIterator>

#include <benchmark/benchmark.h>

using namespace quillory;

namespace {

int countFolders(const QString &folder)
{
    int folders = 0;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++folders;
    }
    return folders;
}

void BM_WatchNestedFolder(benchmark::State &state)
{
    const QString folder = persistentBenchLibrary(int(state.range(0)), int(state.range(1)));
    if (folder.isEmpty()) {
        state.SkipWithError("the library could not be generated");
        return;
    }
    const int folders = countFolders(folder) + 1;
    int watched = 0;
    auto watch = std::make_unique<FolderWatch>();
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            benchmark::DoNotOptimize(countFolders(folder));
        },
        [&] {
            watch->watch(folder, true);
        },
        [&] {
            if (!watch->folder().isEmpty())
                watched = watch->watchedFolders();
            watch = std::make_unique<FolderWatch>();
        });
    if (watched != folders) {
        state.SkipWithError("not every folder was watched");
        return;
    }
    timing.report(state, "watch");
    state.counters["folders"] = folders;
}

} // namespace

// {songs, spread}: spread × spread album folders two levels down.
BENCHMARK(BM_WatchNestedFolder)
    ->Args({10000, 14})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchNestedFolder)
    ->Args({100000, 32})
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
