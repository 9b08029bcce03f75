/*
 * Measures and paints the cells of one list row. Everything that asks whether a text fits goes
 * through shownCellText(), so the layout and the painting agree on where a text is cut.
 * rowCellSpans() first gives each visible column its rectangle, letting long texts of dividers and
 * instructions spread into empty room, and paintCell() then draws one such rectangle. paintNotes()
 * comes after the cell's own painting, since that fills the whole background.
 */
#include "pages/home_page/row_cells.h"

#include "pages/home_page/row_style.h"
#include "platform/icons.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

qreal textMargin(Qt::Alignment align)
{
    // A cell 40 wide leaves a centred text 36 and any other text 30.
    return align & Qt::AlignHCenter ? 2 : 5;
}

} // namespace

QFont cellFont(bool bold)
{
    QFont font(robotoCondensedFamily());
    font.setPixelSize(14);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont notesFont()
{
    QFont font = cellFont();
    font.setPixelSize(12);
    font.setItalic(true);
    return font;
}

QRectF paintNotes(QPainter &painter, const QRectF &rect, const QString &title, const QString &notes,
                  const QColor &textColor)
{
    constexpr qreal kGap = 12, kLeast = 40;
    if (notes.isEmpty())
        return {};
    const qreal margin = textMargin(Qt::AlignLeft);
    const qreal left = rect.left() + margin
        + std::ceil(QFontMetricsF(cellFont()).horizontalAdvance(title)) + kGap;
    // In a cell from 0 to 300, a title 100 wide puts the notes at 5 + 100 + 12 = 117 and leaves
    // them 178 up to the right margin. A title 250 wide leaves 28, less than kLeast, so only the
    // corner is drawn.
    const QRectF area(left, rect.top(), rect.right() - margin - left, rect.height());
    if (area.width() < kLeast) {
        // No room: a small corner, as on a note stuck to the cell, says the tool tip has them.
        constexpr qreal kCorner = 6;
        // One to the left, so the corner does not cover the cell's right line.
        const QPointF corner = rect.topRight() + QPointF(-1, 0);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(textColor);
        painter.drawPolygon(
            QPolygonF{corner, corner + QPointF(-kCorner, 0), corner + QPointF(0, kCorner)});
        painter.restore();
        return {};
    }
    const QFont font = notesFont();
    const QString shown = QFontMetricsF(font).elidedText(notes, Qt::ElideRight, area.width());
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.restore();
    // The whole room the notes had, even when their text is shorter.
    return area;
}

qreal keyColumnWidth(const QStringList &texts)
{
    // The bold header sets the least width, so it fits even over an empty column, as far as the
    // upper limit allows.
    qreal widest = QFontMetricsF(cellFont(true)).horizontalAdvance(QStringLiteral("Key"));
    const QFontMetricsF metrics(cellFont());
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // The cell's margins of 5 on each side and its line.
    return std::clamp(std::ceil(widest) + 12, kKeyMinWidth, kKeyWidth);
}

QString shownCellText(const QString &text, const QFont &font, qreal width, Qt::Alignment align)
{
    const qreal room = width - 2 * textMargin(align);
    if (room <= 0 || text.isEmpty())
        return QString();
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, room);
}

void paintCell(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
               const QColor &background, const QColor &textColor, Qt::Alignment align,
               bool bottomBorder)
{
    painter.fillRect(rect, background);
    // The lines go over the background and lie inside the rectangle, so neighbouring cells need no
    // gap between them.
    painter.fillRect(QRectF(rect.right() - 1, rect.top(), 1, rect.height()),
                     theme::colors().cellLine);
    if (bottomBorder)
        painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1),
                         theme::colors().cellLine);
    const QString shown = shownCellText(text, font, rect.width(), align);
    if (shown.isEmpty())
        return;
    const qreal margin = textMargin(align);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(rect.adjusted(margin, 0, -margin, 0),
                     int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

QList<CellSpan> rowCellSpans(const QList<ColumnSpec> &columns, const QList<qreal> &widths,
                             const QStringList &texts, QPointF topLeft, bool textsRunOn,
                             const QFont &font)
{
    const auto textOf = [&texts](qsizetype i) {
        // `texts` may be shorter than the columns; what is missing counts as empty and can be run
        // over.
        return i < texts.size() ? texts[i] : QString();
    };
    QList<CellSpan> spans;
    qreal x = topLeft.x();
    for (qsizetype i = 0; i < widths.size(); ++i) {
        qreal width = widths[i];
        if (columns[i].hidden)
            continue;
        const QString text = textOf(i);
        const Qt::Alignment align = columns[i].align;
        qsizetype last = i;
        // An empty text never counts as cut, so an empty cell does not spread.
        if (textsRunOn && !(align & Qt::AlignHCenter)
            && shownCellText(text, font, width, align) != text) {
            // Takes whole columns until one has a text or plain colours. With widths 100, 30 and
            // 40 and a text only in the first, the cell becomes 170 wide.
            while (last + 1 < widths.size() && textOf(last + 1).isEmpty()
                   && !columns[last + 1].plainColors) {
                ++last;
                width += widths[last];
            }
        }
        spans.append({QRectF(x, topLeft.y(), width, kRowHeight), int(i)});
        x += width;
        // The columns run over get no span of their own.
        i = last;
    }
    if (!textsRunOn)
        return spans;
    // A text still cut may also take what the text to its left leaves empty of its cell: a
    // divider's short name leaves room for the figures of its section.
    const QFontMetricsF metrics(font);
    const auto isLeftText = [&columns](const CellSpan &cell) {
        const ColumnSpec &column = columns[cell.column];
        return !(column.align & Qt::AlignHCenter) && !column.plainColors;
    };
    for (qsizetype k = 1; k < spans.size(); ++k) {
        CellSpan &left = spans[k - 1];
        CellSpan &right = spans[k];
        const QString text = textOf(right.column);
        if (!isLeftText(left) || !isLeftText(right)
            || shownCellText(text, font, right.rect.width(), Qt::AlignLeft) == text) {
            continue;
        }
        // Say the right cell is 80 wide with a text of 150, and the left one 200 with a text of
        // 60. The right wants 150 + 10 - 80 = 80 more, the left can spare 200 - 70 = 130, so the
        // border moves 80 to the left: 120 and 160.
        const qreal wanted = std::ceil(metrics.horizontalAdvance(text))
            + 2 * textMargin(Qt::AlignLeft) - right.rect.width();
        const QString leftText = textOf(left.column);
        const qreal leftNeeds = leftText.isEmpty()
            ? 0
            : std::ceil(metrics.horizontalAdvance(leftText)) + 2 * textMargin(Qt::AlignLeft);
        const qreal shift = std::min(wanted, left.rect.width() - leftNeeds);
        // The left text has nothing to spare, or is itself cut.
        if (shift <= 0)
            continue;
        // Both edges move by the same amount, so the cells still meet and the row keeps its width.
        left.rect.setRight(left.rect.right() - shift);
        right.rect.setLeft(right.rect.left() - shift);
    }
    return spans;
}

QString shownHeader(const ColumnSpec &column, qreal width, const QFont &font)
{
    const QString whole = shownCellText(column.header, font, width, column.align);
    // Without a short header the cut whole one has to do; a short one that does not fit either is
    // cut in turn.
    if (whole == column.header || column.shortHeader.isEmpty())
        return whole;
    return shownCellText(column.shortHeader, font, width, column.align);
}

} // namespace quillory
