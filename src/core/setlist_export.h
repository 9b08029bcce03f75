#pragma once

#include "core/setlist_output.h"
#include "core/settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quillory {

// What "Export…" can write.
enum class ExportFormat { StagePdf, BandPdf, Csv, PlainText, ChartsPdf, RightsReport };

// The file name the save dialog suggests: the setlist's title with the format's extension;
// characters that no file name may hold become "_".
QString exportFileName(const QString &title, ExportFormat format);

// An export written at a place where a source's next load would take it for its own: a song (a
// song file name in the source's folder, or in a subfolder when the source reads them) or a
// setlist (a ".txt" in its Setlists folder).
struct ExportClash
{
    QString sourceName;
    bool asSetlist = false;
    bool operator==(const ExportClash &) const = default;
};
std::optional<ExportClash> exportClash(const QString &path, const QList<SourceEntry> &sources);

// The setlist for the sound engineer: one record per song (title, artist, duration, key, tempo,
// energy, clock time, section) after a header record, UTF-8, fields quoted where RFC 4180 needs
// it, records ended by CR LF. Clock times are filled in only when the setlist has a start time.
QByteArray setlistCsv(const SetlistOutput &setlist);
// One CSV field, quoted and with doubled quotes when it holds a comma, a quote or a line break.
QString csvField(const QString &text);

// The setlist as a message to the band: the title, one line per entry, and the totals.
QByteArray setlistPlainText(const SetlistOutput &setlist);

} // namespace quillory
