#include "platform/pdf_export.h"

#include "core/create_html.h"
#include "core/setlist_row.h"
#include "platform/icons.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace quillory {

namespace {

// The foot of every page: the setlist's title and the page number, in type that reads at arm's
// length. The space is kept free of the setlist.
constexpr double kFootPoints = 11.0;
constexpr double kFootHeight = 30.0;

// The band's table is laid out in CSS pixels, as a browser lays out the printed page.
constexpr double kCssPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;

// Fonts carry point sizes, which the writer turns into its own units at its resolution, so the
// type is as large on paper whatever the writer's resolution and the program's own font are.
QFont pointFont(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

QFont stageFont(StageFace face, double points)
{
    QFont font = pointFont(robotoCondensedFamily(), points);
    font.setBold(face == StageFace::Heading || face == StageFace::Number
                 || face == StageFace::Title);
    font.setItalic(face == StageFace::Cue);
    return font;
}

// Draws text on the writer with its left end at x and its middle at the middle of the line box
// from top to top + height; every length in points.
class PagePainter
{
public:
    explicit PagePainter(QPdfWriter &writer)
        : m_writer(writer),
          m_painter(&writer),
          m_unit(writer.resolution() / kPointsPerInch)
    {
    }

    QPainter &painter() { return m_painter; }
    double unit() const { return m_unit; }
    // The printable area inside the margins, in points.
    QSizeF paper() const { return QSizeF(m_writer.width() / m_unit, m_writer.height() / m_unit); }

    double advance(const QFont &font, const QString &text) const
    {
        return QFontMetricsF(font, &m_writer).horizontalAdvance(text) / m_unit;
    }

    // The text shortened with "…" to the width; only type at its smallest size needs it.
    QString fitted(const QFont &font, const QString &text, double width) const
    {
        return QFontMetricsF(font, &m_writer).elidedText(text, Qt::ElideRight, width * m_unit);
    }

    void text(const QFont &font, const QColor &color, double x, double top, double height,
              const QString &text)
    {
        const QFontMetricsF metrics(font, &m_writer);
        m_painter.setFont(font);
        m_painter.setPen(color);
        const double baseline
            = (top + height / 2.0) * m_unit + (metrics.ascent() - metrics.descent()) / 2.0;
        m_painter.drawText(QPointF(x * m_unit, baseline), text);
    }

    void rightAligned(const QFont &font, const QColor &color, double right, double top,
                      double height, const QString &text)
    {
        this->text(font, color, right - advance(font, text), top, height, text);
    }

    void foot(const QString &title, int page, int pages)
    {
        const QFont font = pointFont(robotoCondensedFamily(), kFootPoints);
        const QSizeF area = paper();
        const double top = area.height() - kFootPoints * 1.5;
        const QString number = QStringLiteral("%1 / %2").arg(page).arg(pages);
        const double numberWidth = advance(font, number);
        text(font, Qt::darkGray, 0, top, kFootPoints * 1.5,
             fitted(font, title, area.width() - numberWidth - kFootPoints * 2));
        rightAligned(font, Qt::darkGray, area.width(), top, kFootPoints * 1.5, number);
    }

    void newPage() { m_writer.newPage(); }

private:
    QPdfWriter &m_writer;
    QPainter m_painter;
    double m_unit;
};

void paintStagePage(PagePainter &out, const StageLayout &layout, const StagePage &page,
                    double width)
{
    const QFont heading = stageFont(StageFace::Heading, layout.headingPoints());
    const double headingLine = layout.headingPoints() * stage::kLineHeight;
    out.text(heading, Qt::black, 0, 0, headingLine, out.fitted(heading, page.heading, width));
    const double ruleAt = headingLine + layout.points * 0.3;
    out.painter().setPen(QPen(Qt::gray, out.unit()));
    out.painter().drawLine(QPointF(0, ruleAt * out.unit()),
                           QPointF(width * out.unit(), ruleAt * out.unit()));

    const QFont number = stageFont(StageFace::Number, layout.points);
    const QFont title = stageFont(StageFace::Title, layout.points);
    const QFont key = stageFont(StageFace::Key, layout.points);
    const QFont cue = stageFont(StageFace::Cue, layout.cuePoints());
    const double gap = layout.points * stage::kGap;
    const double titleWidth
        = width - layout.titleColumn() - (layout.keyWidth > 0 ? gap + layout.keyWidth : 0);
    double top = layout.headingHeight();
    for (const StageLine &line : page.lines) {
        const double height = layout.lineHeight(line);
        if (line.isCue) {
            out.text(cue, QColor(0x40, 0x40, 0x40), layout.titleColumn(), top, height,
                     out.fitted(cue, line.text, width - layout.titleColumn()));
        } else {
            out.rightAligned(number, Qt::black, layout.numberWidth, top, height, line.number);
            out.text(title, Qt::black, layout.titleColumn(), top, height,
                     out.fitted(title, line.text, titleWidth));
            out.rightAligned(key, Qt::black, width, top, height, line.key);
        }
        top += height;
    }
}

void paintStage(QPdfWriter &writer, const SetlistOutput &setlist)
{
    PagePainter out(writer);
    const QSizeF paper = out.paper();
    const QSizeF area(paper.width(), paper.height() - kFootHeight);
    const StageTextWidth width = [&out](StageFace face, const QString &text, double points) {
        return out.advance(stageFont(face, points), text);
    };
    const StageLayout layout = layOutStage(stageSections(setlist.title, setlist.rows), area, width);
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        if (i > 0)
            out.newPage();
        paintStagePage(out, layout, layout.pages[i], area.width());
        out.foot(setlist.title, int(i + 1), int(layout.pages.size()));
    }
}

void paintBand(QPdfWriter &writer, const SetlistOutput &setlist)
{
    PagePainter out(writer);
    // A device of 96 dots an inch to lay the table out on, whatever the screen is.
    QImage cssPixels(1, 1, QImage::Format_RGB32);
    cssPixels.setDotsPerMeterX(qRound(kCssPixelsPerInch / 0.0254));
    cssPixels.setDotsPerMeterY(qRound(kCssPixelsPerInch / 0.0254));

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&cssPixels);
    QTextOption option = document.defaultTextOption();
    option.setUseDesignMetrics(true); // advances that scale with the page, not rounded to pixels
    document.setDefaultTextOption(option);
    document.setDefaultFont(pointFont(document.defaultFont().family(), 10));
    document.setDocumentMargin(0);
    document.setHtml(createHTML(setlist, PageOptions{.forPaper = true}));

    const double scale = out.unit() * kPointsPerInch / kCssPixelsPerInch;
    const QSizeF paper = out.paper();
    const QSizeF page(paper.width() * out.unit() / scale,
                      (paper.height() - kFootHeight) * out.unit() / scale);
    document.setPageSize(page);
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            out.newPage();
        QPainter &painter = out.painter();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -i * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, i * page.height()), page);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        out.foot(setlist.title, i + 1, pages);
    }
}

} // namespace

QByteArray setlistPdf(const SetlistOutput &setlist, PdfLayout layout, PaperSize paper)
{
    loadFirstScreenFonts();
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(setlist.title);
        writer.setCreator(QStringLiteral("Quillory"));
        writer.setPageLayout(
            QPageLayout(QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        if (layout == PdfLayout::Band)
            paintBand(writer, setlist);
        else
            paintStage(writer, setlist);
    }
    return buffer.data();
}

} // namespace quillory
