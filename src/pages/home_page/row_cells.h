#pragma once

#include "pages/home_page/column_fitting.h"

#include <QFont>
#include <QRectF>

class QColor;
class QPainter;

namespace quillory {

// The font of every cell, also used to measure the Title and Artist columns.
QFont cellFont(bool bold = false);

// The width of a Key column showing these texts under its bold header.
qreal keyColumnWidth(const QStringList &texts);

// What a cell `width` wide shows of its text: the whole text, or its start and an ellipsis.
// Texts stand 5 from the sides of a cell; centred ones, which keep to the middle anyway, may
// come as close as 2, so a narrowed number column still shows its numbers whole.
QString shownCellText(const QString &text, const QFont &font, qreal width, Qt::Alignment align);

// One cell: filled box, its text cut off with an ellipsis, a line on its right side and, when
// asked, on its bottom side.
void paintCell(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
               const QColor &background, const QColor &textColor, Qt::Alignment align,
               bool bottomBorder);

// A divider's or an instruction's notes after its title, in smaller italic type of the row's
// colour, in what the title leaves empty of its cell (`rect`, the cell as drawn). Nothing is
// drawn where fewer than a few letters would fit but a small corner at the cell's top right; the
// row's tool tip shows the notes.
// Gives where the notes were drawn, empty when they were not.
QRectF paintNotes(QPainter &painter, const QRectF &rect, const QString &title, const QString &notes,
                  const QColor &textColor);
QFont notesFont();

// A cell as a row draws it: where, and the column whose text and alignment it shows.
struct CellSpan
{
    QRectF rect;
    int column = 0;
};

// The cells of a row at (left, top) with these column widths: one a column, except that in a
// row that lets its texts run on (a divider, an instruction) a left-aligned text too long for
// its column runs on over the empty cells to its right, and into what the text to its left
// leaves empty of its cell.
QList<CellSpan> rowCellSpans(const QList<ColumnSpec> &columns, const QList<qreal> &widths,
                             const QStringList &texts, QPointF topLeft, bool textsRunOn,
                             const QFont &font);

// The header text a column shows in a cell `width` wide: its header, or its short header when
// the whole one does not fit.
QString shownHeader(const ColumnSpec &column, qreal width, const QFont &font);

} // namespace quillory
