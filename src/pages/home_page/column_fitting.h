#pragma once

#include "core/text_rules.h"

#include <QFontMetricsF>
#include <QList>
#include <QString>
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

// The fixed columns beside Title and Artist, as wide as they are when there is room.
inline constexpr qreal kNumberWidth = 35;
inline constexpr qreal kDurationWidth = 65;
inline constexpr qreal kTempoWidth = 55;
inline constexpr qreal kEnergyWidth = 55;
// The Key column is as wide as its widest text, between these: a plain key needs little room,
// a key with its capo ("F#m (capo 3)") the most; a longer text is cut with an ellipsis.
inline constexpr qreal kKeyMinWidth = 45;
inline constexpr qreal kKeyWidth = 90;
// The Time column holds a clock time ("21:04") and nothing more.
inline constexpr qreal kTimeWidth = 42;
inline constexpr qreal kRowHeight = 22;

// How narrow the number columns get in a narrow line: their values ("59:59", "200", "6.5",
// "21:04") still show whole, under a short header ("Dur.", "BPM", "En.").
inline constexpr qreal kDurationMinWidth = 40;
inline constexpr qreal kTempoMinWidth = 32;
inline constexpr qreal kEnergyMinWidth = 28;
inline constexpr qreal kTimeMinWidth = 36;

// The Title column keeps at least this share of its line (or its measured width, when that is
// less), so that a song can be told by its name however narrow the window is.
inline constexpr qreal kTitleShare = 0.4;
// An Artist column left narrower than this would show not even a letter and the ellipsis; its
// room goes to Title instead.
inline constexpr qreal kNarrowestArtist = 30;

// One column of a list. The Title and Artist columns are measured and fitted to the line; the
// others keep their width while there is room and give way down to minWidth when there is not.
struct ColumnSpec
{
    QString header;
    qreal width = 100;
    Qt::Alignment align = Qt::AlignLeft;
    bool fitted = false;      // Title or Artist
    bool plainColors = false; // always white with black text, whatever the row's colours
    qreal minWidth = -1;      // -1: never narrower than width
    QString shortHeader;      // shown when the header does not fit the column
    bool hidden = false;      // the user chose not to see it: no width, no cell
};

// What a header line and a row take off their width beyond the fixed columns.
enum class LineKind { Header, Row };

// The Title and Artist widths that a line of width `width` uses: the measured widths scaled by
// one factor so that together they fill the room the fixed columns leave, shrunk in a narrow
// line and widened in a wide one, so that no blank strip is left at the right of the line.
std::pair<qreal, qreal> fitColumns(qreal width, qreal fixedColumns, LineKind kind,
                                   qreal titleWidth, qreal artistWidth);

// The width of every column in a line `lineWidth` wide. While the Title column gets its share
// (kTitleShare) that way, Title and Artist are fitted as fitColumns does. In a narrower line
// the other columns give way first, each by the same part of what it can give, until Title has
// its share or they are at their narrowest; then Artist gives way, and goes when it would be
// narrower than kNarrowestArtist; Title gets less than its share only when nothing else is left.
QList<qreal> fitLine(const QList<ColumnSpec> &columns, qreal lineWidth, LineKind kind);

} // namespace quillory
