// Measuring the Title and Artist columns of 100,000 rows in Roboto Condensed 14, as the home
// screen does after every load, against the floor of one pass over the same strings that only
// adds up their lengths. The counter "ratio" is measuring time / floor time.
#include "against_floor.h"
#include "pages/home_page/column_fitting.h"
#include "pages/home_page/row_list_view.h"
#include "platform/icons.h"

#include <QGuiApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace quillory;

namespace {

constexpr int kRows = 100'000;

// Titles of two to five words and artists from a few thousand bands; the same every run.
struct Columns
{
    QStringList titles;
    QStringList artists;
};

const Columns &columns()
{
    static const Columns made = [] {
        const QStringList words{"Harbour", "Lights",  "Copper",   "Wire",     "River",    "Waltz",
                                "Neon",    "Orchard", "Paper",    "Lanterns", "Midnight", "Tram",
                                "Quiet",   "Harvest", "Brass",    "Compass",  "Sunday",   "Static",
                                "Velvet",  "Thunder", "Keeper's", "Daughter", "Tin",      "Roof",
                                "Rain",    "Encore",  "Machine",  "of",       "the",      "Blue",
                                "Long",    "Road",    "Home",     "Ballad",   "Señorita", "Zürich",
                                "Night",   "Morning", "Dance",    "Fire"};
        quint32 seed = 12345;
        auto next = [&seed](quint32 bound) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % bound;
        };
        Columns c;
        c.titles.reserve(kRows);
        c.artists.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            QStringList title;
            for (quint32 n = 2 + next(4); n > 0; --n)
                title.append(words[int(next(quint32(words.size())))]);
            c.titles.append(title.join(u' '));
            const quint32 band = next(3000);
            c.artists.append(QStringLiteral("The %1 %2 %3")
                                 .arg(words[int(band % 40)], words[int(band / 40 % 40)])
                                 .arg(band));
        }
        return c;
    }();
    return made;
}

// The floor: every string visited once, its length added up.
qsizetype floorPass(const Columns &c)
{
    qsizetype total = 0;
    for (const QString &title : c.titles)
        total += title.size();
    for (const QString &artist : c.artists)
        total += artist.size();
    return total;
}

void BM_MeasureColumnsAgainstFloor(benchmark::State &state)
{
    const Columns &c = columns();
    const QFontMetricsF metrics(cellFont());
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            benchmark::DoNotOptimize(floorPass(c));
        },
        [&] {
            benchmark::DoNotOptimize(measureColumn(c.titles, metrics));
            benchmark::DoNotOptimize(measureColumn(c.artists, metrics));
        });
    timing.report(state, "measure");
    state.counters["rows"] = kRows;
}

// For comparison: laying out every one of the 200,000 texts.
void BM_MeasureOneByOne(benchmark::State &state)
{
    const Columns &c = columns();
    const QFontMetricsF metrics(cellFont());
    for (auto _ : state) {
        benchmark::DoNotOptimize(measureColumnOneByOne(c.titles, metrics));
        benchmark::DoNotOptimize(measureColumnOneByOne(c.artists, metrics));
    }
}

} // namespace

BENCHMARK(BM_MeasureColumnsAgainstFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_MeasureOneByOne)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    // Text measurement needs the GUI side of Qt, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadBundledFonts();
    return runBenchmarks(argc, argv);
}
