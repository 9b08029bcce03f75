/*
 * Turns a song chart into rows of known height and paints them one at a time. layoutChart() runs
 * each section through a Layout, which wraps lyric lines to the width and stores each piece's
 * position; rowsHeight() adds up the heights, and paintChartRow() draws a row at the top it is
 * given. Layout and painting measure fonts separately, so both need the same style, width and a
 * matching device, or the text will not fit the stored positions.
 */
#include "platform/chart_painter.h"

#include "platform/icons.h"
#include "platform/theme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>

namespace quillory {

namespace {

QFont sizedFont(const QString &family, double size)
{
    QFont font(family);
    // Rounds to the nearest pixel, 12.75 to 13 for example, and keeps at least 1, because QFont
    // does not accept a pixel size of zero or less.
    font.setPixelSize(std::max(1, int(size + 0.5)));
    return font;
}

// The words of a lyric piece, each with the blanks after it, so that a wrapped line starts with
// a word.
QStringList words(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A word ends at the last blank of a run, so "Oh  my love" gives "Oh  ", "my " and "love".
        // Joined together the parts are the text again, and an empty text gives an empty list.
        if (text[i].isSpace() && (i + 1 == text.size() || !text[i + 1].isSpace())) {
            out.append(text.sliced(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        out.append(text.sliced(start));
    return out;
}

// Widths of text as the sum of its characters' advances, each measured once: a song repeats
// its few dozen letters thousands of times. Kerning is left out; the chords keep a blank's
// room between them, which covers it.
class Advances
{
public:
    // Keeps a reference to the metrics, which must outlive this object.
    explicit Advances(const QFontMetricsF &metrics)
        : m_metrics(metrics)
    {
        // A negative width marks a character as not yet measured; zero would not do, since it can
        // be a real advance.
        m_ascii.fill(-1);
    }

    double of(QStringView text)
    {
        double width = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 128) {
                if (m_ascii[u] < 0)
                    m_ascii[u] = m_metrics.horizontalAdvance(c);
                width += m_ascii[u];
                continue;
            }
            // Characters outside ASCII go through a hash, while the common ones above take the
            // faster array.
            auto it = m_other.constFind(u);
            if (it == m_other.cend())
                it = m_other.insert(u, m_metrics.horizontalAdvance(c));
            width += it.value();
        }
        return width;
    }

private:
    const QFontMetricsF &m_metrics;
    std::array<double, 128> m_ascii;
    QHash<char16_t, double> m_other;
};

class Layout
{
public:
    Layout(const ChartStyle &style, double width, QPaintDevice *device)
        : m_style(style),
          m_width(width),
          m_lyrics(style.lyrics, device),
          m_chords(style.chords, device),
          m_heading(style.heading, device),
          m_comment(style.comment, device),
          m_fixed(style.fixed, device),
          m_lyricWidths(m_lyrics),
          m_chordWidths(m_chords)
    {
    }

    void section(const ChartSection &section);
    QList<ChartRow> rows;

private:
    void lyrics(const ChartLine &line, double indent, bool bar);
    void endRow(ChartRow &row);

    const ChartStyle &m_style;
    double m_width;
    QFontMetricsF m_lyrics, m_chords, m_heading, m_comment, m_fixed;
    // These refer to m_lyrics and m_chords of the same object, so a copied Layout would go on
    // measuring through the metrics of the first one.
    Advances m_lyricWidths, m_chordWidths;
};

// Appends the rows of one section. A section that is not Plain gets a heading row before its
// lines, an indent of one font size and a gap after them; the bar is for a chorus only.
void Layout::section(const ChartSection &section)
{
    const bool marked = section.kind != ChartSection::Kind::Plain;
    const double indent = marked ? m_style.size : 0;
    const bool bar = section.kind == ChartSection::Kind::Chorus;
    if (marked) {
        ChartRow heading;
        heading.kind = ChartRow::Kind::Heading;
        heading.text = section.label;
        heading.height = m_heading.height() * 1.4;
        rows.append(heading);
    }
    for (const ChartLine &line : section.lines) {
        ChartRow row;
        row.indent = indent;
        row.chorusBar = bar;
        row.text = line.text;
        switch (line.kind) {
        case ChartLine::Kind::Lyrics:
            lyrics(line, indent, bar);
            // lyrics() has appended its own rows, perhaps several for one line, so the append
            // below must be skipped.
            continue;
        case ChartLine::Kind::Blank:
            row.kind = ChartRow::Kind::Gap;
            row.height = m_lyrics.height() * 0.6;
            break;
        case ChartLine::Kind::Comment:
        case ChartLine::Kind::CommentItalic:
        case ChartLine::Kind::CommentBox:
            row.kind = line.kind == ChartLine::Kind::Comment  ? ChartRow::Kind::Comment
                : line.kind == ChartLine::Kind::CommentItalic ? ChartRow::Kind::CommentItalic
                                                              : ChartRow::Kind::CommentBox;
            row.height = m_comment.height() * 1.5;
            break;
        case ChartLine::Kind::Tab:
        case ChartLine::Kind::Grid:
            // Tabs and grids are never wrapped, as their columns have to line up with those of the
            // lines around them.
            row.kind = ChartRow::Kind::Fixed;
            row.height = m_fixed.height() * 1.1;
            break;
        }
        rows.append(row);
    }
    // A little air after each section.
    if (marked) {
        ChartRow gap;
        gap.kind = ChartRow::Kind::Gap;
        gap.height = m_lyrics.height() * 0.5;
        rows.append(gap);
    }
}

void Layout::endRow(ChartRow &row)
{
    // Counts only the lines that the row shows. With a chord height of 22 and a lyric height of
    // 20, a row with both is 22 + 20 + 3 = 45 high, one with chords alone 25, and an empty one 23,
    // so that a line without content still takes room.
    row.height = (row.hasChords ? m_chords.height() : 0.0)
        + (row.hasText || !row.hasChords ? m_lyrics.height() : 0.0) + m_lyrics.height() * 0.15;
    rows.append(row);
    // The next row starts without pieces or flags but keeps the indent and the bar, so a wrapped
    // line stays aligned with its first row.
    const ChartRow fresh{ChartRow::Kind::Lyrics, 0, row.indent, row.chorusBar};
    row = fresh;
}

// Places a lyric line word by word and starts a new row when the next word does not fit. A chord
// belongs to the first word of its chunk, and a word is as wide as the wider of the two, so
// neighbouring chords do not overlap. Chord positions are offsets into the text and must not lie
// beyond its end, because sliced() requires a valid range.
void Layout::lyrics(const ChartLine &line, double indent, bool bar)
{
    ChartRow row{ChartRow::Kind::Lyrics, 0, indent, bar};
    const double gap = m_chords.horizontalAdvance(u' ') * 1.2;
    // At least four font sizes are kept for the text, however narrow the column: at size 16, a
    // width of 50 less an indent of 16 would leave 34, and 64 is used instead.
    const double right = std::max(m_width - indent, m_style.size * 4);
    double x = 0;
    // Chunks: the text before the first chord, then each chord with the text up to the next.
    qsizetype start = 0;
    // For "Amazing grace" with G at 0 and C at 8, round -1 yields an empty chunk, round 0 "Amazing
    // " under G and round 1 "grace" under C.
    for (qsizetype c = -1; c < line.chords.size(); ++c) {
        const qsizetype end
            = c + 1 < line.chords.size() ? line.chords[c + 1].position : line.text.size();
        QString chord = c >= 0 ? line.chords[c].chord : QString();
        const QString piece = line.text.sliced(start, std::max<qsizetype>(end - start, 0));
        // Never moves back, so a chord placed before the previous one gets an empty piece and no
        // text is repeated.
        start = std::max(start, end);
        QStringList parts = words(piece);
        // A chord without text after it still needs one round of the loop to be placed.
        if (parts.isEmpty())
            parts.append(QString());
        for (const QString &part : parts) {
            const double chordWidth = chord.isEmpty() ? 0 : m_chordWidths.of(chord) + gap;
            const double width = std::max(chordWidth, m_lyricWidths.of(part));
            // The test for x > 0 lets a word wider than the whole row stand at its start; without
            // it an empty row would be added before such a word.
            if (x > 0 && x + width > right) {
                endRow(row);
                x = 0;
            }
            // This is the empty chunk before a chord at position 0, which has nothing to draw.
            if (part.isEmpty() && chord.isEmpty())
                continue;
            row.pieces.append({x, chord, part});
            row.hasChords = row.hasChords || !chord.isEmpty();
            // Blanks alone do not count as text, so a line of chords over blanks gets no height
            // for lyrics.
            row.hasText = row.hasText || !part.trimmed().isEmpty();
            x += width;
            // Later words of the chunk stand without a chord, otherwise each would repeat it.
            chord.clear();
        }
    }
    // Ends the last row, and also gives a line without text or chords its single row.
    endRow(row);
}

} // namespace

ChartStyle ChartStyle::scaled(double size)
{
    ChartStyle style;
    style.size = size;
    style.lyrics = sizedFont(robotoFamily(), size);
    style.chords = sizedFont(robotoCondensedFamily(), size);
    style.chords.setBold(true);
    style.heading = sizedFont(robotoCondensedFamily(), size * 0.95);
    style.heading.setBold(true);
    style.comment = sizedFont(robotoCondensedFamily(), size * 0.95);
    style.comment.setItalic(true);
    style.fixed = sizedFont(QStringLiteral("DejaVu Sans Mono"), size * 0.85);
    // If the named font is not installed, the hint steers Qt to another monospaced one, which tabs
    // and grids need to keep their columns.
    style.fixed.setStyleHint(QFont::Monospace);
    style.fixed.setFixedPitch(true);
    const theme::Scheme &scheme = theme::scheme();
    style.textColor = scheme.onSurface;
    style.chordColor = theme::colors().link;
    style.headingColor = scheme.primary;
    style.commentColor = theme::colors().mutedText;
    style.barColor = scheme.primaryContainer;
    return style;
}

QList<ChartRow> layoutChart(const Chart &chart, const ChartStyle &style, double width,
                            QPaintDevice *device)
{
    Layout layout(style, width, device);
    for (const ChartSection &section : chart.sections)
        layout.section(section);
    return layout.rows;
}

double rowsHeight(const QList<ChartRow> &rows)
{
    double height = 0;
    for (const ChartRow &row : rows)
        height += row.height;
    return height;
}

// Draws one row with its upper left corner at x and top. It sets the painter's font, pen and brush
// without restoring them, so a caller that relies on its own has to save them.
void paintChartRow(QPainter &painter, const ChartRow &row, const ChartStyle &style, double x,
                   double top, double width)
{
    const QFontMetricsF lyrics(style.lyrics, painter.device());
    const QFontMetricsF chords(style.chords, painter.device());
    if (row.chorusBar) {
        // At size 20 the bar runs from 6 to 10, inside the indent of 20 and clear of the text. It
        // fills the full row height, so the bars of rows stacked without a space join into one
        // line.
        const double barWidth = std::max(2.0, style.size * 0.2);
        painter.fillRect(QRectF(x + style.size * 0.3, top, barWidth, row.height), style.barColor);
    }
    const double left = x + row.indent;
    const double right = x + width;
    auto drawText = [&](const QFont &font, const QColor &color, double at, double baseline,
                        const QString &text) {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPointF(at, baseline), text);
    };
    switch (row.kind) {
    case ChartRow::Kind::Heading: {
        const QFontMetricsF metrics(style.heading, painter.device());
        // With a font height of 20 the row is 28 high; 4.2 stays free below the text and 3.8 above
        // it.
        drawText(style.heading, style.headingColor, x,
                 top + row.height - metrics.descent() - row.height * 0.15, row.text);
        return;
    }
    case ChartRow::Kind::Lyrics: {
        const double chordBase = top + chords.ascent();
        // The lyrics move down by a chord line only if the row has chords, in step with the height
        // set in endRow().
        const double lyricBase = top + (row.hasChords ? chords.height() : 0.0) + lyrics.ascent();
        for (const ChartRow::Piece &piece : row.pieces) {
            if (!piece.chord.isEmpty())
                drawText(style.chords, style.chordColor, left + piece.x, chordBase, piece.chord);
            // In a row of chords alone the blanks are skipped, as endRow() reserved no line for
            // them.
            if (!piece.text.isEmpty() && (row.hasText || !row.hasChords))
                drawText(style.lyrics, style.textColor, left + piece.x, lyricBase, piece.text);
        }
        return;
    }
    case ChartRow::Kind::Comment:
    case ChartRow::Kind::CommentItalic:
    case ChartRow::Kind::CommentBox: {
        const QFontMetricsF metrics(style.comment, painter.device());
        QFont font = style.comment;
        // ChartStyle::scaled() makes this font italic, so a plain comment has to switch that off;
        // the other two kinds keep it.
        font.setItalic(row.kind != ChartRow::Kind::Comment);
        const double pad = style.size * 0.3;
        const double baseline = top + (row.height - metrics.height()) / 2 + metrics.ascent();
        if (row.kind == ChartRow::Kind::Comment) {
            // The band fits the text plus a pad on each side but stops at the right edge. It takes
            // the middle 80 percent of the height: 3 to 27 in a row of 30.
            const QRectF band(left, top + row.height * 0.1,
                              std::min(metrics.horizontalAdvance(row.text) + 2 * pad, right - left),
                              row.height * 0.8);
            painter.fillRect(band, theme::scheme().surfaceContainerHigh);
        } else if (row.kind == ChartRow::Kind::CommentBox) {
            painter.setPen(style.commentColor);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                QRectF(left, top + row.height * 0.1,
                       std::min(metrics.horizontalAdvance(row.text) + 2 * pad, right - left),
                       row.height * 0.8));
        }
        drawText(font, style.commentColor, left + pad, baseline, row.text);
        return;
    }
    case ChartRow::Kind::Fixed: {
        const QFontMetricsF metrics(style.fixed, painter.device());
        drawText(style.fixed, style.textColor, left, top + metrics.ascent(), row.text);
        return;
    }
    case ChartRow::Kind::Gap:
        return;
    }
}

} // namespace quillory
