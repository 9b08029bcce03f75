#include "platform/pdf_export.h"

#include "core/create_html.h"
#include "core/home_page_logic.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace quillory {

QByteArray setlistPdf(const PdfSetlist &setlist, PdfLayout layout, PaperSize paper)
{
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(setlist.title);
        writer.setCreator(QStringLiteral("Quillory"));
        writer.setPageLayout(QPageLayout(
            QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4),
            QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));

        QString html;
        if (layout == PdfLayout::Band) {
            // The curve is an image of the browser's page only; the paper copy is the table.
            html = createHTML(setlist.title, setlist.rows, setlist.showColors, setlist.timeBetween,
                              PagePlan{setlist.plan, false});
        } else {
            // Page numbers take a line at the foot of each page.
            const double pageHeight = writer.pageLayout().paintRect(QPageLayout::Point).height() - 40;
            html = stagePageHtml(setlist.title, setlist.rows,
                                 stageFontPoints(setlist.rows, pageHeight));
        }
        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    return buffer.data();
}

} // namespace quillory
