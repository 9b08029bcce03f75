// Resident memory that a loaded library of 100,000 songs takes, from the process's own resident
// size (/proc/self/statm). Every round starts a fresh copy of this program that measures itself
// before and after the load, so nothing left over from another round or from writing the library
// counts. Reported per song: the library alone, the library with the rows of the source list
// that the window holds, and all of that once a word is typed into the search field (the search
// texts of every song are then made and kept). The floor is the text the songs carry: the UTF-16
// bytes of their file names, titles, artists and colours.
//
// A first load also pays once for what no song needs: the loader's code read in from the program
// file and the stacks of its threads. warm_*_bytes_per_song count from after a load of a folder of
// one song and one setlist instead, as a program that has loaded before would.
//
// QUILLORY_BENCH_SONGS sets the library size (default 100,000 songs).
#include "core/data_layer.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "library_generator.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "against_floor.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace quillory;

namespace {

qint64 residentBytes()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}

int songCount()
{
    return qEnvironmentVariableIsSet("QUILLORY_BENCH_SONGS")
        ? qEnvironmentVariableIntValue("QUILLORY_BENCH_SONGS")
        : 100000;
}

// The child: prints "<before> <library> <with rows> <songs> <text bytes> <with search>
// <before, after a load of one song>".
int measureChild(int argc, char **argv, const char *folder)
{
    QCoreApplication application(argc, argv);
    GlobalDataManager global;
    HomePageManager manager(global);
    QTemporaryDir small;
    if (!small.isValid() || generateLibrary(small.path(), 1, 1).isEmpty())
        return 1;
    const qint64 before = residentBytes();
    global.dataLayer.loadSource(small.path());
    manager.loadSourceAll();
    manager.setSourceFilterText(QStringLiteral("e"));
    manager.setSourceFilterText(QString());
    const qint64 warm = residentBytes();
    global.dataLayer.loadSource(QString::fromLocal8Bit(folder));
    const qint64 library = residentBytes();
    manager.loadSourceAll();
    const qint64 withRows = residentBytes();
    // A word that most songs hold leaves most rows shown.
    manager.setSourceFilterText(QStringLiteral("e"));
    const qint64 withSearch = residentBytes();

    qint64 textBytes = 0;
    const QList<SetlistItemPtr> &songs = global.dataLayer.source->allSongs->items;
    for (const SetlistItemPtr &song : songs) {
        textBytes += 2
            * (song->fileNameView().size() + song->title().size() + song->artist().size()
               + song->color().size());
    }
    std::printf("%lld %lld %lld %lld %lld %lld %lld\n", (long long)before, (long long)library,
                (long long)withRows, (long long)songs.size(), (long long)textBytes,
                (long long)withSearch, (long long)warm);
    return 0;
}

void BM_ResidentPerSong(benchmark::State &state)
{
    const QString folder = persistentBenchLibrary(songCount());
    if (folder.isEmpty()) {
        state.SkipWithError("the library could not be generated");
        return;
    }
    double library = 0, withRows = 0, withSearch = 0, text = 0, songs = 0;
    double warmLibrary = 0, warmWithRows = 0, warmWithSearch = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--measure-child"), folder});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
        if (figures.size() != 7 || figures[3].toLongLong() == 0) {
            state.SkipWithError("the measuring process gave no figures");
            return;
        }
        songs = double(figures[3].toLongLong());
        library += double(figures[1].toLongLong() - figures[0].toLongLong()) / songs;
        withRows += double(figures[2].toLongLong() - figures[0].toLongLong()) / songs;
        text += double(figures[4].toLongLong()) / songs;
        withSearch += double(figures[5].toLongLong() - figures[0].toLongLong()) / songs;
        const qint64 warm = figures[6].toLongLong();
        warmLibrary += double(figures[1].toLongLong() - warm) / songs;
        warmWithRows += double(figures[2].toLongLong() - warm) / songs;
        warmWithSearch += double(figures[5].toLongLong() - warm) / songs;
    }
    const double rounds = double(state.iterations());
    state.counters["songs"] = songs;
    state.counters["library_bytes_per_song"] = library / rounds;
    state.counters["with_rows_bytes_per_song"] = withRows / rounds;
    state.counters["with_search_bytes_per_song"] = withSearch / rounds;
    state.counters["warm_library_bytes_per_song"] = warmLibrary / rounds;
    state.counters["warm_with_rows_bytes_per_song"] = warmWithRows / rounds;
    state.counters["warm_with_search_bytes_per_song"] = warmWithSearch / rounds;
    state.counters["text_bytes_per_song"] = text / rounds;
    state.counters["ratio"] = text > 0 ? library / text : 0.0;
}
BENCHMARK(BM_ResidentPerSong)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--measure-child") == 0)
        return measureChild(argc, argv, argv[2]);
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
