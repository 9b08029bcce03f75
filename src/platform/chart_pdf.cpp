/*
 * Turns a set into PDF bytes by running the same layout twice: a first pass moves down the pages
 * without drawing, to learn how many there are, and a second draws them with that total in each
 * foot. Both passes go through Book, which keeps the page number and gives a text's height whether
 * or not it draws. The cover and song functions carry a running top position in points and ask
 * Book for a new page when the next row does not fit. The passes agree only as long as no layout
 * decision depends on drawing.
 */
#include "platform/chart_pdf.h"

#include "core/chart.h"
#include "core/musical_key.h"
#include "core/text_rules.h"
#include "core/transpose.h"
#include "platform/chart_painter.h"
#include "platform/icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace quillory {

namespace {

// Everything on the page is measured in points: the painter is scaled to them and the fonts
// are sized in its units.
constexpr double kPointsPerInch = 72.0;
constexpr double kLyricPoints = 11.5;
constexpr double kFootPoints = 9.0;
constexpr double kFootHeight = 24.0;

// Sized in pixels, as the scaled painter makes one pixel of the font one point on paper; a point
// size would be converted by the device's resolution and then scaled again. Sizes become whole
// numbers, halves rounding up: 11.5 gives 12. The floor of 1 is there because Qt rejects a pixel
// size of zero.
QFont font(const QString &family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(points + 0.5)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// One page after another, each with its foot; pages are counted first, drawn after.
class Book
{
public:
    // m_unit is device dots per point: at 1200 dots an inch it is 1200 / 72, about 16.7. The
    // writer must outlive the book, which keeps a reference to it and, when drawing, an open
    // painter on it.
    Book(QPdfWriter &writer, bool draw)
        : m_writer(writer),
          m_draw(draw),
          m_unit(writer.resolution() / kPointsPerInch)
    {
        if (m_draw) {
            m_painter.begin(&writer);
            m_painter.scale(m_unit, m_unit);
        }
    }

    QSizeF area() const
    {
        // The writer's width and height leave out the margins. A4 is 210 by 297 mm, so margins of
        // 15 mm give about 510 by 757 points, less 24 in height for the foot: content that ends
        // above 733 does not meet it.
        return QSizeF(m_writer.width() / m_unit, m_writer.height() / m_unit - kFootHeight);
    }
    // Null in the counting pass, so callers test it before they paint.
    QPainter *painter() { return m_draw ? &m_painter : nullptr; }
    QPaintDevice *device() { return &m_writer; }
    int pages() const { return m_page; }
    void setPageCount(int count) { m_pageCount = count; }

    // Starts a page; the first one is there already.
    void page(const QString &footTitle)
    {
        // A newPage while m_page is 0 would leave a blank sheet in front of the cover.
        if (m_page > 0 && m_draw)
            m_writer.newPage();
        // Counted before the early return, as this number is all that the counting pass is for.
        ++m_page;
        if (!m_draw)
            return;
        const QFont foot = font(robotoCondensedFamily(), kFootPoints);
        const QFontMetricsF metrics(foot, &m_writer);
        const QString number = QStringLiteral("%1 / %2").arg(m_page).arg(m_pageCount);
        const double baseline = area().height() + kFootHeight - metrics.descent();
        m_painter.setFont(foot);
        m_painter.setPen(Qt::darkGray);
        // The title gives way to the number: it is cut to the page's width less the number and a
        // gap of two foot sizes, 18 points.
        m_painter.drawText(QPointF(0, baseline),
                           metrics.elidedText(footTitle, Qt::ElideRight,
                                              area().width() - metrics.horizontalAdvance(number)
                                                  - kFootPoints * 2));
        m_painter.drawText(QPointF(area().width() - metrics.horizontalAdvance(number), baseline),
                           number);
    }

    // Text in the font at its top, giving the height it took.
    double text(const QFont &f, const QColor &color, double x, double top, const QString &text)
    {
        // Measured for the writer in both passes, so that a height, and with it a page break,
        // comes out the same with or without drawing.
        const QFontMetricsF metrics(f, &m_writer);
        if (m_draw) {
            m_painter.setFont(f);
            m_painter.setPen(color);
            // drawText takes a baseline, hence the ascent added to top. Text too long for the rest
            // of the line is elided, not wrapped, so one call takes one line's height.
            m_painter.drawText(QPointF(x, top + metrics.ascent()),
                               metrics.elidedText(text, Qt::ElideRight, area().width() - x));
        }
        return metrics.height();
    }

    // An instruction: its text and details in a box the width of the page.
    double note(const SetlistItem &instruction, double top)
    {
        const QFont f = font(robotoCondensedFamily(), kLyricPoints, false, true);
        const QFontMetricsF metrics(f, &m_writer);
        QStringList lines{instruction.title()};
        lines += splitLines(instruction.details());
        const double pad = kLyricPoints * 0.6;
        // Three lines make a box of three line heights plus 13.8 points: the padding of 6.9 above
        // and below.
        const double height = lines.size() * metrics.height() + 2 * pad;
        if (m_draw) {
            m_painter.setPen(QPen(Qt::darkGray, 0.8));
            m_painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
            m_painter.drawRect(QRectF(0, top, area().width(), height));
        }
        // Comes after the box, whose fill would cover the text.
        for (qsizetype i = 0; i < lines.size(); ++i)
            text(f, Qt::black, pad, top + pad + i * metrics.height(), lines[i]);
        // The gap below is part of the result, so callers stack notes by adding up what this
        // returns.
        return height + kLyricPoints;
    }

private:
    QPdfWriter &m_writer;
    bool m_draw;
    double m_unit;
    QPainter m_painter;
    int m_page = 0;
    int m_pageCount = 0;
};

QString coverLine(const ListViewItem &row)
{
    const SetlistItem &song = *row.item;
    QString line;
    if (row.facts().number)
        line += QString::number(*row.facts().number) + QStringLiteral(". ");
    line += song.title();
    const QString key = keyText(song);
    if (!key.isEmpty())
        line += QStringLiteral("  \u2013  ") + key;
    return line;
}

void cover(Book &book, const ChartBook &charts)
{
    book.page(charts.title);
    const QColor muted(0x61, 0x61, 0x61);
    double top = book.text(font(robotoFamily(), 24, true), Qt::black, 0, 0, charts.title) + 12;
    const QFont plain = font(robotoFamily(), 12);
    const QFont heading = font(robotoCondensedFamily(), 13, true);
    const QFont cue = font(robotoCondensedFamily(), 12, false, true);
    const QFontMetricsF metrics(plain, book.device());
    for (const ListViewItem &row : charts.rows) {
        // The 1.4 lines allow for the 0.4 that a divider adds above its heading, so one check
        // serves whichever kind of row follows.
        if (top + metrics.height() * 1.4 > book.area().height()) {
            book.page(charts.title);
            top = 0;
        }
        const SetlistItem &item = *row.item;
        if (item.isDivider) {
            top += metrics.height() * 0.4;
            top += book.text(heading, Qt::black, 0, top, item.title());
            continue;
        }
        if (item.isInstruction) {
            top += book.text(cue, muted, 24, top, item.title());
            continue;
        }
        // The time shares the title's line, so its height is not added to top. When the plan has a
        // start, even a song without a clock time is indented by 48, which keeps the titles in one
        // column.
        if (row.facts().clockTime)
            book.text(plain, muted, 0, top, int2Duration(*row.facts().clockTime, true).left(5));
        top += book.text(plain, Qt::black, charts.plan.startTime ? 48 : 0, top, coverLine(row))
            * 1.15;
    }
}

void songPages(Book &book, const ChartBook &charts, const SetlistItem &song,
               const QList<const SetlistItem *> &notes, const ChartStyle &style)
{
    // When the file does not open, an empty Chart takes its place and the heading is built as
    // usual: the song still gets its page, with a message where the chart would be.
    QFile file(QDir(charts.songFolder).filePath(song.fileName()));
    const bool readable = file.open(QIODevice::ReadOnly);
    const Chart read = readable ? readChart(file.readAll()) : Chart();
    // Worked out from the chart as read, since the semitones and spelling found here drive the
    // transposition. The key line below uses the same result, so it agrees with the chords.
    const PlayedKey played = playedKey(read.key, read.capo, song.tonightKey());
    const Chart chart = transposeChart(read, played.semitones, played.spelling);
    const QString title = read.title.isEmpty() ? song.title() : read.title;

    book.page(title);
    double top = 0;
    for (const SetlistItem *note : notes)
        top += book.note(*note, top);
    top += book.text(font(robotoFamily(), 18, true), Qt::black, 0, top, title);
    const QString artist = read.artist.isEmpty() ? song.artist() : read.artist;
    if (!artist.isEmpty())
        top += book.text(font(robotoFamily(), 11), QColor(0x61, 0x61, 0x61), 0, top, artist);
    const QString keyLine = playedKeyText(played, song.tonightKey());
    if (!keyLine.isEmpty())
        top += book.text(font(robotoCondensedFamily(), 11, true), style.headingColor, 0, top,
                         keyLine);
    top += kLyricPoints * 0.8;
    if (!readable) {
        book.text(font(robotoCondensedFamily(), 11, false, true), Qt::darkGray, 0, top,
                  QStringLiteral("The song's file cannot be read."));
        return;
    }
    const double width = book.area().width();
    for (const ChartRow &row : layoutChart(chart, style, width, book.device())) {
        // A row moves whole to the next page. On A4, with 733 points to fill, a row 20 high at top
        // 720 would end at 740, so it goes to the top of a new page.
        if (top + row.height > book.area().height()) {
            book.page(title);
            top = 0;
        }
        if (QPainter *painter = book.painter())
            paintChartRow(*painter, row, style, 0, top, width);
        // Added in both passes, or the counting one would miss the page breaks.
        top += row.height;
    }
}

void sectionPage(Book &book, const SetlistItem &divider)
{
    book.page(divider.title());
    // On A4 the title starts about 256 points down; the details follow 8 points below it, one
    // every 18 points.
    const double top = book.area().height() * 0.35;
    const double height
        = book.text(font(robotoFamily(), 30, true), Qt::black, 0, top, divider.title());
    const QStringList lines = splitLines(divider.details());
    for (qsizetype i = 0; i < lines.size(); ++i)
        book.text(font(robotoCondensedFamily(), 13), Qt::darkGray, 0, top + height + 8 + i * 18,
                  lines[i]);
}

void paintBook(Book &book, const ChartBook &charts)
{
    ChartStyle style = ChartStyle::scaled(kLyricPoints);
    style.textColor = Qt::black;
    style.barColor = QColor(0xBB, 0xDE, 0xFB);
    cover(book, charts);
    // Instructions wait here for the next song's page. These are pointers to the items of
    // charts.rows, so charts must stay alive and unchanged during the pass.
    QList<const SetlistItem *> notes;
    for (const ListViewItem &row : charts.rows) {
        const SetlistItem &item = *row.item;
        if (item.isInstruction) {
            notes.append(&item);
        } else if (item.isDivider) {
            sectionPage(book, item);
            notes.clear();
        } else {
            songPages(book, charts, item, notes, style);
            // Emptied so that the following song does not box the same instructions again.
            notes.clear();
        }
    }
}

} // namespace

QByteArray chartsPdf(const ChartBook &charts, PaperSize paper)
{
    // Has to come before any layout: the family names and the metrics of both passes depend on the
    // registered fonts.
    loadFirstScreenFonts();
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    // Both writers share this layout; another paper or margin in one of them would move the page
    // breaks and make the total wrong.
    const QPageLayout layout(
        QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
        QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    int pages = 0;
    {
        // The first pass counts the pages, so that the feet can say "3 / 12".
        QBuffer counting;
        counting.open(QIODevice::WriteOnly);
        QPdfWriter writer(&counting);
        writer.setPageLayout(layout);
        Book counter(writer, false);
        paintBook(counter, charts);
        pages = counter.pages();
    }
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(charts.title);
        writer.setCreator(QStringLiteral("Quillory"));
        writer.setPageLayout(layout);
        Book out(writer, true);
        // Must be set before painting, as a foot is drawn when its page starts and is not
        // revisited.
        out.setPageCount(pages);
        paintBook(out, charts);
    }
    // Read after the block has closed: the book is destroyed first and ends its painter, which
    // completes the PDF, and the writer goes after it.
    return buffer.data();
}

} // namespace quillory
