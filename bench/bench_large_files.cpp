// Loading very large files against the floor of the same run: reading the same bytes whole, which
// no loader can beat. Time must grow with the size, not faster: "loader_ms_per_MB" stays flat
// across the sizes of one case, and "ratio" is loader time / floor time.
//   song lyrics: one song file of many short lines with its directives at the end (up to 50 MB)
//   song line:   one song file that is a single title directive line (up to 5 MB)
//   blank line:  one song file "{title:" + blanks + "}", the worst case for a backtracking matcher
//   setlist line: one setlist file that is a single instruction line (up to 5 MB)
#include "against_floor.h"
#include "library_generator.h"
#include "core/data_layer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillory;

namespace {

constexpr qsizetype kMB = 1024 * 1024;

QByteArray lyrics(qsizetype size)
{
    const QByteArray line = "[C]Hello darkness [G]my old friend, I've come to [Am]talk with you again\n";
    QByteArray text;
    text.reserve(size + line.size() + 64);
    while (text.size() < size)
        text += line;
    return text + "{title: Big}\n{artist: Band}\n{duration: 3:45}\n{book: Long}\n";
}

QByteArray songLine(qsizetype size)
{
    return "{title: " + QByteArray(size, 'x') + '}';
}

QByteArray blankLine(qsizetype size)
{
    return "{title:" + QByteArray(size, ' ') + '}';
}

QByteArray setlistLine(qsizetype size)
{
    return "- " + QByteArray(size, 'y') + " -\n";
}

// A folder holding the one large file; the setlist case gets a song beside it, as a folder has.
std::unique_ptr<QTemporaryDir> makeFolder(const QString &fileName, const QByteArray &content)
{
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid() || !QDir(dir->path()).mkpath(QStringLiteral("Setlists")))
        return nullptr;
    QFile file(dir->filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return nullptr;
    if (fileName.startsWith(QLatin1String("Setlists/"))) {
        QFile song(dir->filePath(QStringLiteral("Song.cho")));
        if (!song.open(QIODevice::WriteOnly) || song.write("{title: Song}\n") < 0)
            return nullptr;
    }
    return dir;
}

void measure(benchmark::State &state, const QString &fileName, QByteArray (*content)(qsizetype))
{
    const qsizetype size = state.range(0) * kMB / 10;
    const QByteArray bytes = content(size);
    const auto dir = makeFolder(fileName, bytes);
    if (!dir) {
        state.SkipWithError("the folder could not be written");
        return;
    }
    const QString folder = dir->path();
    // Warm the page cache for both, so that neither pays for the first read from disk.
    benchmark::DoNotOptimize(readFolderWhole(folder));
    benchmark::DoNotOptimize(readSource(folder));

    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderWhole(folder)); },
        [&] {
            SourceLoad load = readSource(folder);
            benchmark::DoNotOptimize(load);
        });
    timing.report(state, "loader");
    const double iterations = double(state.iterations());
    const double megabytes = double(bytes.size()) / double(kMB);
    state.counters["MB"] = megabytes;
    state.counters["loader_ms_per_MB"] = timing.opTotal / iterations * 1000 / megabytes;
}

// Sizes are given in tenths of a megabyte.
void BM_SongLyrics(benchmark::State &state)
{
    measure(state, QStringLiteral("Big.cho"), lyrics);
}

void BM_SongSingleLine(benchmark::State &state)
{
    measure(state, QStringLiteral("Big.cho"), songLine);
}

void BM_SongBlankDirective(benchmark::State &state)
{
    measure(state, QStringLiteral("Big.cho"), blankLine);
}

void BM_SetlistSingleLine(benchmark::State &state)
{
    measure(state, QStringLiteral("Setlists/Long.txt"), setlistLine);
}

} // namespace

BENCHMARK(BM_SongLyrics)->Arg(50)->Arg(125)->Arg(250)->Arg(500)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SongSingleLine)->Arg(5)->Arg(10)->Arg(25)->Arg(50)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SongBlankDirective)->Arg(5)->Arg(10)->Arg(25)->Arg(50)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SetlistSingleLine)->Arg(5)->Arg(10)->Arg(25)->Arg(50)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
