#pragma once

#include "core/setlist_output.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillory {

// Colour code (lower case) to the class of the page's table row.
const QHash<QString, QString> &colorMap();

// A tempo or energy as the page and the exports show it: "" for none (0 or less).
QString positiveOrEmpty(qint64 value);

// Escapes & " ' < > / for the page.
QString escapeHtml(const QString &text);

// What the page adds to the setlist's rows and totals.
struct PageOptions
{
    bool energyCurve = false; // the energy curve as an inline image under the table
    bool forPaper = false;    // the table across the page, under a row naming its columns
};

// The whole page, byte for byte. With a start time the clock times stand in a first column and
// the totals say when the night ends; breaks and targets are named under the table. A Key column
// at the right when the look asks for it.
QString createHTML(const SetlistOutput &setlist, const PageOptions &options = {});

} // namespace quillory
