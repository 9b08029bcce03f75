// Reading a large song folder against the floor of the same run: listing the folder and reading
// every file whole, which no loader can beat. The counter "ratio" is loader time / floor time.
#include "against_floor.h"
#include "library_generator.h"
#include "core/data_layer.h"

#include <benchmark/benchmark.h>

using namespace quillory;

namespace {

void BM_LoaderAgainstFloor(benchmark::State &state)
{
    const QString folder = sharedBenchLibrary();
    if (folder.isEmpty()) {
        state.SkipWithError("the library could not be generated");
        return;
    }
    // Warm the page cache for both, so that neither pays for the first read from disk.
    benchmark::DoNotOptimize(readFolderWhole(folder));
    benchmark::DoNotOptimize(readSource(folder));

    qsizetype songs = 0;
    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderWhole(folder)); },
        [&] {
            SourceLoad load = readSource(folder);
            songs = load.source->allSongs->items.size();
            benchmark::DoNotOptimize(load);
        });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

} // namespace

BENCHMARK(BM_LoaderAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
