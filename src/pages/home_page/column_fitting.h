#pragma once

#include "core/text_rules.h"

#include <QFontMetricsF>
#include <QStringList>

#include <utility>
#include <vector>

namespace quillory {

// Width of a Title or Artist column: the widest text plus 25, at least 100.
qreal measureColumn(const QStringList &texts, const QFontMetricsF &metrics);
// The same, laying out every text; measureColumn gives the same width, only faster.
qreal measureColumnOneByOne(const QStringList &texts, const QFontMetricsF &metrics);

// The same in two steps, so that a large list's texts are gone through on a worker thread and
// only a few of them laid out on the UI thread, where the font is: the advances of the characters
// that estimates use (taken on the UI thread), the texts that could be the widest (anywhere), and
// the width (on the UI thread). Gives what measureColumn gives.
class CharAdvances
{
public:
    explicit CharAdvances(const QFontMetricsF &metrics);
    qreal at(int slot) const { return m_advances[slot]; }

private:
    std::vector<qreal> m_advances;
};
struct ColumnCandidates
{
    QList<std::pair<qreal, qsizetype>> likely; // estimate and index, widest estimate first
    qreal nextEstimate = -1;                   // the widest estimate left out, -1 for none
    QList<qsizetype> others;                   // texts that cannot be estimated
};
ColumnCandidates columnCandidates(const QStringList &texts, const CharAdvances &advances);
qreal measureCandidates(const QStringList &texts, const ColumnCandidates &candidates,
                        const QFontMetricsF &metrics);

// The fixed columns beside Title and Artist.
inline constexpr qreal kNumberWidth = 35;
inline constexpr qreal kDurationWidth = 65;
inline constexpr qreal kTempoWidth = 55;
inline constexpr qreal kEnergyWidth = 55;
// The Key column is as wide as its widest text, between these: a plain key needs little room,
// a key with its capo ("F#m (capo 3)") the most; a longer text is cut with an ellipsis.
inline constexpr qreal kKeyMinWidth = 45;
inline constexpr qreal kKeyWidth = 90;
inline constexpr qreal kTimeWidth = 55;
inline constexpr qreal kRowHeight = 22;

// What a header line and a row take off their width beyond the fixed columns.
enum class LineKind { Header, Row };

// The Title and Artist widths that a line of width `width` uses: the measured widths scaled by
// one factor so that together they fill the room the fixed columns leave, shrunk in a narrow
// line and widened in a wide one, so that no blank strip is left at the right of the line.
std::pair<qreal, qreal> fitColumns(qreal width, qreal fixedColumns, LineKind kind,
                                   qreal titleWidth, qreal artistWidth);

} // namespace quillory
