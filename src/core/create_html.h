#pragma once

#include "core/set_plan.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillory {

struct ListViewItem;

// Colour code (lower case) to the class of the page's table row.
const QHash<QString, QString> &colorMap();

// A tempo or energy as the page and the exports show it: "" for none (0 or less).
QString positiveOrEmpty(qint64 value);

// Escapes & " ' < > / for the page.
QString escapeHtml(const QString &text);

// The whole page, byte for byte. showColors and timeBetween are the global values.
// showKeys adds a Key column at the right, for a library where some song has a key.
QString createHTML(const QString &title, const QList<ListViewItem> &rows, bool showColors,
                   qint64 timeBetween, bool showKeys = false);
// What the page shows of the night's plan. Without a start time, targets, breaks or the curve
// the page is the same as without a plan.
struct PagePlan
{
    SetPlan plan;
    bool energyCurve = false; // the energy curve as an inline image under the table
    bool showKeys = false;    // a key cell on song and divider rows
    bool forPaper = false;    // the table across the page, under a row naming its columns
};
QString createHTML(const QString &title, const QList<ListViewItem> &rows, bool showColors,
                   qint64 timeBetween, const PagePlan &pagePlan);
// The same, reading showColors and timeBetween from the global data, and showing keys when the
// loaded library has some.
QString createHTML(const QString &title, const QList<ListViewItem> &rows);

} // namespace quillory
