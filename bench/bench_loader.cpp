// Reading a large song folder against the floor of the same run: listing the folder and reading
// every file whole, which no loader can beat. The counter "ratio" is loader time / floor time.
#include "library_generator.h"
#include "services/data_layer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

qint64 readEveryFile(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            bytes += content.size();
        }
    }
    return bytes;
}

// The floor: the same files the loader reads, with nothing done to them.
qint64 floorRead(const QString &folder)
{
    return readEveryFile(folder) + readEveryFile(QDir(folder).filePath(QStringLiteral("Setlists")));
}

double secondsOf(auto &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoaderAgainstFloor(benchmark::State &state)
{
    const QString folder = sharedBenchLibrary();
    if (folder.isEmpty()) {
        state.SkipWithError("the library could not be generated");
        return;
    }
    // Warm the page cache for both, so that neither pays for the first read from disk.
    benchmark::DoNotOptimize(floorRead(folder));
    benchmark::DoNotOptimize(DataLayer::readSource(folder));

    double floorTotal = 0;
    double loaderTotal = 0;
    qsizetype songs = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double floorTime = 0;
        double loaderTime = 0;
        const auto runFloor = [&] {
            floorTime = secondsOf([&] { benchmark::DoNotOptimize(floorRead(folder)); });
        };
        const auto runLoader = [&] {
            loaderTime = secondsOf([&] {
                SourceLoad load = DataLayer::readSource(folder);
                songs = load.source->allSongs->items.size();
                benchmark::DoNotOptimize(load);
            });
        };
        // Interleaved, in alternating order, so that neither profits from running second.
        if (floorFirst) {
            runFloor();
            runLoader();
        } else {
            runLoader();
            runFloor();
        }
        floorFirst = !floorFirst;
        floorTotal += floorTime;
        loaderTotal += loaderTime;
        state.SetIterationTime(loaderTime);
    }
    const double iterations = double(state.iterations());
    state.counters["floor_ms"] = floorTotal / iterations * 1000;
    state.counters["loader_ms"] = loaderTotal / iterations * 1000;
    state.counters["ratio"] = loaderTotal / floorTotal;
    state.counters["songs"] = double(songs);
}

} // namespace

BENCHMARK(BM_LoaderAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
