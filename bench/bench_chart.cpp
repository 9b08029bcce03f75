// A song's chart shown in tonight's key: read, moved by two semitones, laid out for the pane and
// its first screenful painted (the pane draws only the rows in view), against a floor of reading
// the file's lines. The chart must stay well under a frame (16 ms) for a 300-line song;
// "frame_share" is its time over 16 ms.
#include "against_floor.h"
#include "core/chart.h"
#include "core/text_rules.h"
#include "core/transpose.h"
#include "platform/chart_painter.h"
#include "platform/icons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace quillory;

namespace {

// 300 lines as real files hold them: sections of four lines with two to four chords each,
// comments, a chorus repeated by reference, blank lines between.
QByteArray longSong()
{
    static const char *const lines[] = {
        "[G]Down the lantern [C]road where the [G]willows lean,",
        "The [Em]river keeps the [C]secrets that the [D]night has seen,",
        "[G]Every window [Bm7]glows like a [C]harvest [Am7]moon,",
        "And I'll be [D/F#]home to you [G]soon.",
    };
    QByteArray text = "{title: Long Road}\n{key: G}\n{capo: 2}\n";
    int count = 3;
    for (int verse = 1; count < 300; ++verse) {
        const bool chorus = verse % 3 == 0;
        text += chorus ? "{soc}\n" : "{sov: Verse " + QByteArray::number(verse) + "}\n";
        for (const char *line : lines)
            text += QByteArray(line) + '\n';
        text += chorus ? "{eoc}\n{c: Softly now}\n" : "{eov}\n";
        text += verse % 4 == 0 ? "{chorus}\n\n" : "\n";
        count += 8;
    }
    return text;
}

void BM_chartInTonightsKey(benchmark::State &state)
{
    const QByteArray file = longSong();
    QImage canvas(800, 1080, QImage::Format_ARGB32_Premultiplied);
    const ChartStyle style = ChartStyle::scaled(18);
    qsizetype sink = 0;
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            // Floor: the file decoded and split into lines, every code unit looked at once.
            forEachLine(decodeUtf8(file), [&sink](QStringView line) {
                for (QChar c : line)
                    sink += c.unicode();
            });
        },
        [&] {
            const Chart read = readChart(file);
            const PlayedKey played = playedKey(read.key, read.capo, u"B");
            const Chart chart = transposeChart(read, played.semitones, played.spelling);
            const QList<ChartRow> rows = layoutChart(chart, style, 760, &canvas);
            QPainter painter(&canvas);
            double top = 0;
            for (const ChartRow &row : rows) {
                if (top > canvas.height())
                    break;
                paintChartRow(painter, row, style, 20, top, 760);
                top += row.height;
            }
            sink += rows.size();
        });
    benchmark::DoNotOptimize(sink);
    timing.report(state, "chart");
    state.counters["frame_share"] = timing.opTotal / double(state.iterations()) * 1000 / 16.0;
}

} // namespace

BENCHMARK(BM_chartInTonightsKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    // Text measurement and painting need the GUI side of Qt, but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadBundledFonts();
    return runBenchmarks(argc, argv);
}
