#pragma once

#include "core/chart.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QPainter;
class QPaintDevice;

namespace quillory {

// The faces and colours of a chart, all scaled from one size of the lyrics.
struct ChartStyle
{
    QFont lyrics, chords, heading, comment, fixed;
    QColor textColor, chordColor, headingColor, commentColor, barColor;
    double size = 14; // of the lyrics, in the device's units

    // Sizes in the units of the painter: pixels on screen, points on a page scaled to them.
    static ChartStyle scaled(double size);
};

// One line of a laid-out chart: a section's heading, a chord line over its lyrics, a comment,
// a tab or grid line, or the gap of a blank line.
struct ChartRow
{
    enum class Kind { Heading, Lyrics, Comment, CommentItalic, CommentBox, Fixed, Gap };
    struct Piece
    {
        double x = 0;
        QString chord;
        QString text;
    };
    Kind kind = Kind::Lyrics;
    double height = 0;
    double indent = 0;
    bool chorusBar = false; // drawn with the bar that marks a chorus
    bool hasChords = false;
    bool hasText = false;
    QString text; // headings, comments, tab and grid lines
    QList<Piece> pieces;
};

// Lays the chart out for a width: every chord over the syllable it belongs to, pushed right
// where chords stand closer than they are wide, and lines wrapped between words where they are
// longer than the width. Measured on the device, so a PDF is laid out in its own units.
QList<ChartRow> layoutChart(const Chart &chart, const ChartStyle &style, double width,
                            QPaintDevice *device);
// The height the rows take together.
double rowsHeight(const QList<ChartRow> &rows);
// Draws one row with its top left corner at x, top.
void paintChartRow(QPainter &painter, const ChartRow &row, const ChartStyle &style, double x,
                   double top, double width);

} // namespace quillory
