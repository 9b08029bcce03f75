// Reads a chart from arbitrary file bytes: nothing crashes, chords stand within their lines in
// order, and a lyric line loses no character: each is lyrics or inside its chord's brackets.
#include "core/chart.h"
#include "core/text_rules.h"

#include <cstdint>
#include <cstdlib>

using namespace quillory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Chart chart = readChart(bytes);
    for (const ChartSection &section : chart.sections) {
        for (const ChartLine &line : section.lines) {
            qsizetype last = 0;
            for (const PlacedChord &chord : line.chords) {
                if (chord.position < last || chord.position > line.text.size()
                    || chord.chord.isEmpty())
                    std::abort();
                last = chord.position;
            }
        }
    }
    const QString text = decodeUtf8(bytes);
    forEachLine(text, [](QStringView line) {
        const ChartLine read = readLyricLine(line);
        qsizetype accounted = read.text.size();
        for (const PlacedChord &chord : read.chords)
            accounted += chord.chord.size() + 2;
        if (accounted != line.size())
            std::abort();
    });
    return 0;
}
