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
// showKeys adds a Key column at the right, for a library where some song has a key.
QString createHTML(const QString &title, const QList<ListViewItem> &rows, bool showColors,
                   qint64 timeBetween, bool showKeys = false);
// The same, reading showColors and timeBetween from the global data, and showing keys when the
// loaded library has some.
QString createHTML(const QString &title, const QList<ListViewItem> &rows);

} // namespace quillory
