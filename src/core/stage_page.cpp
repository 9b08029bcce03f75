#include "core/stage_page.h"

#include "core/musical_key.h"

#include "core/create_html.h"
#include "core/text_rules.h"
#include "core/home_page_logic.h"

#include <algorithm>

namespace quillory {

PaperSize paperSizeFor(const QLocale &locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return PaperSize::Letter;
    static const QList<QLocale::Territory> letter = {
        QLocale::Canada,   QLocale::Mexico,     QLocale::Philippines, QLocale::Chile,
        QLocale::Colombia, QLocale::Venezuela,  QLocale::PuertoRico,  QLocale::Guatemala,
        QLocale::CostaRica, QLocale::Panama,    QLocale::DominicanRepublic, QLocale::ElSalvador,
        QLocale::Nicaragua, QLocale::Honduras};
    return letter.contains(locale.territory()) ? PaperSize::Letter : PaperSize::A4;
}

namespace {

// The height of one row of the stage copy, in font sizes (type, cell padding and spacing).
constexpr double kLineHeight = 1.6;

// The songs of each section, the ones above the first divider included when there are any.
QList<qsizetype> sectionSizes(const QList<ListViewItem> &rows)
{
    QList<qsizetype> sizes{0};
    for (const ListViewItem &row : rows) {
        if (row.item->isDivider)
            sizes.append(0);
        else if (row.item->isSong())
            ++sizes.last();
    }
    return sizes;
}

} // namespace

double stageFontPoints(const QList<ListViewItem> &rows, double pageHeightPoints)
{
    const QList<qsizetype> sizes = sectionSizes(rows);
    const qsizetype longest = *std::max_element(sizes.cbegin(), sizes.cend());
    // The heading takes about two lines.
    const double lines = double(longest) + 2.0;
    const double fitting = pageHeightPoints / (lines * kLineHeight);
    return std::clamp(fitting, 18.0, 40.0);
}

QString stagePageHtml(const QString &title, const QList<ListViewItem> &rows, double fontPoints)
{
    const QString size = QString::number(fontPoints, 'f', 1);
    QString page = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>")
                   + escapeHtml(title) + QStringLiteral("</title></head>\n<body style=\"font-family:Arial, Helvetica, sans-serif;\">\n");
    // A section opens with its first song, so a divider without songs prints no empty page.
    QString heading = title;
    bool open = false;
    bool first = true;
    for (const ListViewItem &row : rows) {
        const SetlistItem &item = *row.item;
        if (item.isDivider) {
            heading = item.title;
            if (open)
                page += QStringLiteral("</table>\n");
            open = false;
            continue;
        }
        if (!item.isSong())
            continue;
        if (!open) {
            page += QStringLiteral("<p style=\"font-size:%1pt;font-weight:bold;%2\">%3</p>\n")
                        .arg(QString::number(fontPoints * 0.8, 'f', 1),
                             first ? QString() : QStringLiteral("page-break-before:always;"),
                             escapeHtml(heading));
            page += QStringLiteral("<table cellpadding=\"4\" style=\"font-size:%1pt;\">\n").arg(size);
            open = true;
            first = false;
        }
        page += QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td><td>%3</td></tr>\n")
                    .arg(row.facts().number ? QString::number(*row.facts().number) : QString(),
                         escapeHtml(item.title), escapeHtml(keyText(item)));
    }
    if (open)
        page += QStringLiteral("</table>\n");
    page += QStringLiteral("</body></html>\n");
    return page;
}

} // namespace quillory
