#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace quillory {

struct ListViewItem;

// Paper for the band's printouts: Letter where it is the usual paper, A4 everywhere else.
enum class PaperSize { A4, Letter };
PaperSize paperSizeFor(const QLocale &locale);

// The stage copy: number, title and key of each song in large type, every section on a new
// page. Songs above the first divider form a section of their own, headed by the title.
QString stagePageHtml(const QString &title, const QList<ListViewItem> &rows, double fontPoints);

// The largest type (between 18 and 40 points) at which the longest section still fits on one
// page of the given height in points, headed by its title.
double stageFontPoints(const QList<ListViewItem> &rows, double pageHeightPoints);

} // namespace quillory
