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

#include <benchmark/benchmark.h>

#include <optional>

#include <QDir>
#include <QFile>

#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using namespace quillory;

namespace {

QString libraryOf(benchmark::State &state)
{
    const QString folder = persistentBenchLibrary(int(state.range(0)));
    if (folder.isEmpty())
        state.SkipWithError("the library could not be generated");
    return folder;
}

// Loads into kept, which the caller empties outside the timed part.
qsizetype loadSongs(const QString &folder, std::optional<SourceLoad> &kept)
{
    kept = readSource(folder);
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
    qsizetype songs = loadSongs(folder, kept);

    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readFolderRaw(folder)); },
        [&] { songs = loadSongs(folder, kept); }, [&] { kept.reset(); });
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
        [&] { songs = loadSongs(folder, kept); },
        [&] {
            kept.reset();
            dropPageCache();
        });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

} // namespace

BENCHMARK(BM_LoaderWarm)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderWarm)->Arg(100000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtFloorWarm)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderCold)->Arg(10000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderCold)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Songs kept in subfolders, as many bands keep them: the same 10,000 songs spread over 14 artist
// folders of 14 album folders each (196 folders, two levels down), read with "Include
// subfolders". The floor walks the same tree with opendir/readdir and reads every file with
// open/read/close into one reused buffer, on one thread.
namespace {

constexpr int kNestedArtists = 14;
constexpr int kNestedAlbums = 14;

// Written once and kept between runs, like the flat libraries.
QString nestedLibraryOf(benchmark::State &state)
{
    const int songCount = int(state.range(0));
    const QString root =
        QDir::temp().filePath(QStringLiteral("quillory-bench-nested-%1-songs").arg(songCount));
    const QString folder = QDir(root).filePath(QStringLiteral("library"));
    const QString complete = QDir(root).filePath(QStringLiteral("complete"));
    if (QFile::exists(complete))
        return folder;
    QDir(folder).removeRecursively();
    bool written = !generateLibrary(folder, songCount, 50).isEmpty();
    const QDir dir(folder);
    const QStringList songs = dir.entryList(QDir::Files, QDir::Name);
    for (qsizetype i = 0; written && i < songs.size(); ++i) {
        const QString sub = QStringLiteral("Artist %1/Album %2")
                                .arg(i % kNestedArtists)
                                .arg(i / kNestedArtists % kNestedAlbums);
        written = dir.mkpath(sub) && QFile::rename(dir.filePath(songs[i]),
                                                    dir.filePath(sub + u'/' + songs[i]));
    }
    QFile mark(complete);
    if (!written || !mark.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the nested library could not be generated");
        return {};
    }
    return folder;
}

qint64 readTreeRaw(QByteArray &path, std::vector<char> &buffer)
{
    qint64 bytes = 0;
    DIR *dir = opendir(path.constData());
    if (!dir)
        return 0;
    const qsizetype prefix = path.size();
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        path.truncate(prefix);
        path.append('/');
        path.append(name);
        if (entry->d_type == DT_DIR) {
            bytes += readTreeRaw(path, buffer);
            continue;
        }
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t got;
        while ((got = read(fd, buffer.data(), buffer.size())) > 0)
            bytes += got;
        close(fd);
    }
    path.truncate(prefix);
    closedir(dir);
    return bytes;
}

qint64 readNestedRaw(const QString &folder)
{
    static std::vector<char> buffer(1 << 20);
    QByteArray path = QFile::encodeName(folder);
    return readTreeRaw(path, buffer);
}

qsizetype loadNestedSongs(const QString &folder)
{
    SourceLoad load = readSource(folder, nullptr, ReadOptions{true});
    benchmark::DoNotOptimize(load);
    return load.source->allSongs->items.size();
}

void BM_LoaderNestedWarm(benchmark::State &state)
{
    const QString folder = nestedLibraryOf(state);
    if (folder.isEmpty())
        return;
    benchmark::DoNotOptimize(readNestedRaw(folder));
    qsizetype songs = loadNestedSongs(folder);
    if (songs != state.range(0)) {
        state.SkipWithError("the loader did not find every song of the nested library");
        return;
    }
    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readNestedRaw(folder)); },
        [&] { songs = loadNestedSongs(folder); });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

void BM_LoaderNestedCold(benchmark::State &state)
{
    const QString folder = nestedLibraryOf(state);
    if (folder.isEmpty())
        return;
    if (!dropPageCache()) {
        state.SkipWithError("dropping the page cache needs root: cold runs skipped");
        return;
    }
    qsizetype songs = 0;
    AgainstFloor timing;
    timing.run(
        state, [&] { benchmark::DoNotOptimize(readNestedRaw(folder)); },
        [&] { songs = loadNestedSongs(folder); }, [] { dropPageCache(); });
    timing.report(state, "loader");
    state.counters["songs"] = double(songs);
}

} // namespace

BENCHMARK(BM_LoaderNestedWarm)->Arg(10000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoaderNestedCold)->Arg(10000)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
