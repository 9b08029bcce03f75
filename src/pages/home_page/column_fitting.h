#pragma once

#include "core/text_rules.h"

#include <QFontMetricsF>
#include <QStringList>

#include <utility>

namespace quillory {

// Width of a Title or Artist column: the widest text plus 25, at least 100.
qreal measureColumn(const QStringList &texts, const QFontMetricsF &metrics);
// The same, laying out every text; measureColumn gives the same width, only faster.
qreal measureColumnOneByOne(const QStringList &texts, const QFontMetricsF &metrics);

// The fixed columns beside Title and Artist.
inline constexpr qreal kNumberWidth = 35;
inline constexpr qreal kDurationWidth = 65;
inline constexpr qreal kTempoWidth = 55;
inline constexpr qreal kEnergyWidth = 55;
inline constexpr qreal kRowHeight = 22;

// What a header line and a row take off their width beyond the fixed columns.
enum class LineKind { Header, Row };

// The Title and Artist widths that a line of width `width` uses: the measured widths scaled by
// one factor so that together they fill the room the fixed columns leave, shrunk in a narrow
// line and widened in a wide one, so that no blank strip is left at the right of the line.
std::pair<qreal, qreal> fitColumns(qreal width, qreal fixedColumns, LineKind kind,
                                   qreal titleWidth, qreal artistWidth);

} // namespace quillory
