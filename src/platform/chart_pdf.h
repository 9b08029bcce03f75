#pragma once

#include "core/set_plan.h"
#include "core/setlist_row.h"
#include "core/stage_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillory {

// The book of a night's set: what the Charts PDF is made of.
struct ChartBook
{
    QString title;
    QList<ListViewItem> rows; // the setlist's rows with their numbers and clock times
    QString songFolder;       // where the songs' files are
    SetPlan plan;
};

// A cover with the setlist (numbers, titles, keys, clock times when the plan has a start), then
// every song's chart in set order, each from a new page, played in tonight's key. A divider
// opens its section with a title page; an instruction stands boxed before the next chart. Every
// page has its song's title and its number at the foot. Empty when it could not be made.
QByteArray chartsPdf(const ChartBook &charts, PaperSize paper);

} // namespace quillory
