// The home screen's list operations on large libraries. Each benchmark times the operation and a
// floor in the same iteration and reports op_ms, floor_ms and their ratio.
#include "core/global_data.h"
#include "core/home_page_logic.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace quillory;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int sourceRows = 100000;
constexpr int setlistRows = 1000;
constexpr int editedRows = 5000;

// The steady clock never steps back when the system time is changed, so a difference can't come
// out negative.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Titles in mixed case, in random order, as a large library gives them.
QList<ListViewItem> makeRows(int count, unsigned seed)
{
    // A fixed seed per caller gives the same rows on every run, so that figures from two runs can
    // be compared.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> word(0, 25);
    QList<ListViewItem> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString title;
        // Rows 0, 3, 6 and so on start with a capital, the others with a small letter: a draw of 2
        // gives 'C' or 'c'.
        for (int c = 0; c < 12; ++c)
            title.append(QChar((c == 0 && i % 3 == 0 ? 'A' : 'a') + word(random)));
        // Twelve letters always come first, so the appended row number makes each title distinct
        // even if two rows draw the same letters. A sort by title therefore meets no equal titles.
        title.append(QString::number(i));
        rows.append(ListViewItem(SetlistItem::song(
            QStringLiteral("song %1.cho").arg(i), title, QStringLiteral("Artist %1").arg(i % 500),
            QString(), 120 + i % 240, 60 + i % 120, i % 11)));
    }
    return rows;
}

// Takes totals in seconds over all iterations. With 50 iterations, 0.5 s for the operation and
// 0.25 s for the floor give 10 ms, 5 ms and a ratio of 2. A floor total of zero reports 0 instead
// of dividing by it.
void reportRatio(benchmark::State &state, double opSeconds, double floorSeconds)
{
    const double iterations = double(state.iterations());
    state.counters["op_ms"] = opSeconds / iterations * 1e3;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["ratio"] = floorSeconds > 0 ? opSeconds / floorSeconds : 0.0;
}

// checkUsed over 100,000 source rows and 1,000 setlist rows. Floor: one pass over both lists
// that reads every item's file name and writes every source row.
void BM_checkUsed(benchmark::State &state)
{
    GlobalDataManager global;
    HomePageManager manager(global);
    manager.sourceList().rowsForTests() = makeRows(sourceRows, 1);
    QList<SetlistItemPtr> setlist;
    // Takes every 97th source row, so the setlist's songs lie spread over the source list. The
    // last index is 999 × 97 = 96,903; raising setlistRows or the step must keep it below
    // sourceRows.
    for (int i = 0; i < setlistRows; ++i)
        setlist.append(manager.sourceItems()[i * 97].item);
    manager.restoreSetlist(setlist, QString(), false);

    double opSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        qsizetype touched = 0;
        for (const ListViewItem &row : std::as_const(manager.setlistItems()))
            touched += row.item->fileNameView().size();
        for (ListViewItem &row : manager.sourceList().rowsForTests()) {
            touched += row.item->fileNameView().size();
            // Storing a bit of the running sum ties each write to the reads before it, so the
            // compiler can't drop them. It also overwrites the flags of the previous round before
            // checkUsed runs.
            row.used = (touched & 1) != 0;
        }
        benchmark::DoNotOptimize(touched);
        floorSeconds += secondsSince(start);

        start = Clock::now();
        manager.checkUsed();
        // Taken once, so that the total and the iteration time hold the same figure.
        const double elapsed = secondsSince(start);
        opSeconds += elapsed;
        state.SetIterationTime(elapsed);
        benchmark::DoNotOptimize(manager.sourceItems().constData());
    }
    reportRatio(state, opSeconds, floorSeconds);
}
// Manual time counts only what SetIterationTime is given; otherwise the floor pass would be part
// of the reported time.
BENCHMARK(BM_checkUsed)->UseManualTime()->Unit(benchmark::kMillisecond);

// sourceSort by title of 100,000 rows in random order. Floor: std::sort of the same 100,000
// titles as plain QStrings.
void BM_sourceSortTitle(benchmark::State &state)
{
    GlobalDataManager global;
    HomePageManager manager(global);
    const QList<ListViewItem> shuffled = makeRows(sourceRows, 2);
    std::vector<QString> titles;
    titles.reserve(shuffled.size());

    double opSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        // The last round left these sorted, so they are refilled in random order before the clock
        // starts.
        titles.clear();
        for (const ListViewItem &row : shuffled)
            titles.push_back(row.item->title());
        auto start = Clock::now();
        std::sort(titles.begin(), titles.end());
        floorSeconds += secondsSince(start);
        benchmark::DoNotOptimize(titles.data());

        // Every round must start from the random order again. The assignment only shares the
        // QList's data, so detach() makes the copy here, untimed; otherwise the first write during
        // the sort would pay for copying 100,000 rows.
        manager.sourceList().rowsForTests() = shuffled;
        manager.sourceList().rowsForTests().detach();
        manager.sourceList().forgetSortForTests();
        start = Clock::now();
        manager.sourceSort(Sort::title);
        const double elapsed = secondsSince(start);
        opSeconds += elapsed;
        state.SetIterationTime(elapsed);
        benchmark::DoNotOptimize(manager.sourceItems().constData());
    }
    reportRatio(state, opSeconds, floorSeconds);
}
BENCHMARK(BM_sourceSortTitle)->UseManualTime()->Unit(benchmark::kMillisecond);

// updateSetlistContent over 5,000 rows: songs with a divider every 20 rows and an instruction
// every 50. Floor: one pass that reads every item's duration and energy and writes every row.
void BM_updateSetlistContent(benchmark::State &state)
{
    GlobalDataManager global;
    global.settings.timeBetween = 30;
    HomePageManager manager(global);
    const QList<ListViewItem> songs = makeRows(editedRows, 3);
    QList<SetlistItemPtr> setlist;
    for (int i = 0; i < editedRows; ++i) {
        // The two cases never meet, since i % 50 == 1 means a last digit of 1. The 5,000 rows
        // become 250 dividers, 100 instructions and 4,650 songs.
        if (i % 20 == 0)
            setlist.append(SetlistItem::divider(QStringLiteral("Set")));
        else if (i % 50 == 1)
            setlist.append(SetlistItem::instruction(QStringLiteral("Talk")));
        else
            setlist.append(songs[i].item);
    }
    manager.restoreSetlist(setlist, QString(), false);
    QList<ListViewItem> floorRows = manager.setlistItems();

    double opSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        qint64 sum = 0;
        for (ListViewItem &row : floorRows) {
            sum += row.item->duration() + row.item->energy();
            // Each row stores the sum so far, so no read can be left out.
            row.editFacts().sectionDuration = sum;
        }
        benchmark::DoNotOptimize(sum);
        floorSeconds += secondsSince(start);

        start = Clock::now();
        manager.updateSetlistContent();
        const double elapsed = secondsSince(start);
        opSeconds += elapsed;
        state.SetIterationTime(elapsed);
        benchmark::DoNotOptimize(manager.runningTime());
    }
    reportRatio(state, opSeconds, floorSeconds);
}
BENCHMARK(BM_updateSetlistContent)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// This main creates no Qt application object, so benchmarks added here can't count on an event
// loop.
BENCHMARK_MAIN();
