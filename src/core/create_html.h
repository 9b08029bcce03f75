#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace quillory {

struct ListViewItem;

// Colour code (lower case) to the class of the page's table row.
const QHash<QString, QString> &colorMap();

// Escapes & " ' < > / for the page.
QString escapeHtml(const QString &text);

// The whole page, byte for byte. showColors and timeBetween are the global values.
QString createHTML(const QString &title, const QList<ListViewItem> &rows, bool showColors,
                   qint64 timeBetween);
// The same, reading showColors and timeBetween from the global data.
QString createHTML(const QString &title, const QList<ListViewItem> &rows);

} // namespace quillory
