// Reading a large song folder against the least work any loader must do in the same run: listing
// the folder with opendir/readdir and reading every file with open/read/close into one reused
// buffer, on one thread. The counter "ratio" is loader time / that floor. The Qt floor (the same
// listing and reading through QDirIterator and QFile::readAll) is measured against the raw floor
// beside it, to show what the Qt file path costs by itself.
//
// The library a load gives is freed outside the timed parts: the program keeps it until the next
// load replaces it, so freeing it is no part of reading a folder.
//
// The cold runs drop the page cache before every read (the floor's and the loader's), which needs
// root; without it they are skipped with a note.
#include "against_floor.h"
#include "library_generator.h"
#include "core/data_layer.h"
#include "core/in_parallel.h"

#include <benchmark/benchmark.h>

#include <optional>

using namespace quillory;

namespace {

// The library of a case: range(0) songs, flat, or with range(1) > 0 spread over range(1) ×
// range(1) folders two levels down, as many bands keep them, and read with "Include subfolders".
QString libraryOf(benchmark::State &state)
{
    const QString folder = persistentBenchLibrary(int(state.range(0)), int(state.range(1)));
    if (folder.isEmpty())
        state.SkipWithError("the library could not be generated");
    return folder;
}

// Loads into kept, which the caller empties outside the timed part.
qsizetype loadSongs(benchmark::State &state, const QString &folder,
                    std::optional<SourceLoad> &kept)
{
    kept = readSource(folder, nullptr, ReadOptions{state.range(1) > 0});
    benchmark::DoNotOptimize(*kept);
    return kept->source->allSongs->items.size();
}

void BM_LoaderWarm(benchmark::State &state)
{
    const QString folder = libraryOf(state);
    if (folder.isEmpty())
        return;
    // Warm the page cache for both, so that neither pays for the first read from disk.
    benchmark::DoNotOptimize(readFolderRaw(folder));
    std::optional<SourceLoad> kept;
    qsizetype songs = loadSongs(state, folder, kept);
    if (songs != state.range(0)) {
        state.SkipWithError("the loader did not find every song of the library");
        return;
    }

    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderRaw(folder)); },
        [&] { songs = loadSongs(state, folder, kept); }, [&] { kept.reset(); });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

void BM_QtFloorWarm(benchmark::State &state)
{
    const QString folder = libraryOf(state);
    if (folder.isEmpty())
        return;
    benchmark::DoNotOptimize(readFolderRaw(folder));
    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderRaw(folder)); },
        [&] { benchmark::DoNotOptimize(readFolderWhole(folder)); });
    timing.report(state, "qt_floor");
}

// What the system alone allows on the loader's threads: the raw floor's reading spread over them,
// with nothing done with the bytes. The loader's ratio cannot go below this one.
void BM_RawOnLoadThreads(benchmark::State &state)
{
    const QString folder = libraryOf(state);
    if (folder.isEmpty())
        return;
    benchmark::DoNotOptimize(readFolderRaw(folder));
    const int threads = loadThreads();
    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderRaw(folder)); },
        [&] { benchmark::DoNotOptimize(readFolderRawOnThreads(folder, threads)); });
    timing.report(state, "raw_threads");
    state.counters["threads"] = threads;
}

void BM_LoaderCold(benchmark::State &state)
{
    const QString folder = libraryOf(state);
    if (folder.isEmpty())
        return;
    if (!dropPageCache()) {
        state.SkipWithError("dropping the page cache needs root: cold runs skipped");
        return;
    }
    qsizetype songs = 0;
    std::optional<SourceLoad> kept;
    AgainstFloor timing;
    // The cache is dropped outside the timed parts, before each of the two reads.
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderRaw(folder)); },
        [&] { songs = loadSongs(state, folder, kept); },
        [&] {
            kept.reset();
            dropPageCache();
        });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

} // namespace

// {songs, spread}: flat libraries, and the same songs in spread × spread nested folders.
BENCHMARK(BM_LoaderWarm)->Args({10000, 0})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderWarm)->Args({100000, 0})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
// A million songs: load time should grow with the songs, as from 10,000 to 100,000.
BENCHMARK(BM_LoaderWarm)->Args({1000000, 0})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderWarm)->Args({10000, 14})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderWarm)->Args({100000, 32})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
// A million songs in 32 × 32 folders.
BENCHMARK(BM_LoaderWarm)->Args({1000000, 32})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtFloorWarm)->Args({10000, 0})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOnLoadThreads)->Args({100000, 0})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOnLoadThreads)->Args({100000, 32})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderCold)->Args({10000, 0})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderCold)->Args({100000, 0})->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderCold)->Args({10000, 14})->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
