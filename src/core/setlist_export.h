#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillory {

struct ListViewItem;

// What "Export…" can write.
enum class ExportFormat { StagePdf, BandPdf, Csv, PlainText };

// The file name the save dialog suggests: the setlist's title with the format's extension;
// characters that no file name may hold become "_".
QString exportFileName(const QString &title, ExportFormat format);

// The setlist for the sound engineer: one record per song (title, artist, duration, key, tempo,
// energy, clock time, section) after a header record, UTF-8, fields quoted where RFC 4180 needs
// it, records ended by CR LF. Clock times are filled in only when the setlist has a start time.
QByteArray setlistCsv(const QList<ListViewItem> &rows);
// One CSV field, quoted and with doubled quotes when it holds a comma, a quote or a line break.
QString csvField(const QString &text);

// The setlist as a message to the band: the title, one line per entry, and the totals.
// runningTime includes the time around songs and the breaks.
QByteArray setlistPlainText(const QString &title, const QList<ListViewItem> &rows,
                            qint64 runningTime);

} // namespace quillory
