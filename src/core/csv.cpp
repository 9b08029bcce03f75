/*
 * Writes and reads CSV records. csvRecord makes one line from a list of fields; readCsv walks the
 * decoded text once, and whether it is inside quotes decides if commas and line breaks separate
 * fields and records or belong to the field.
 */
#include "core/csv.h"

#include "core/setlist_export.h"
#include "core/text_rules.h"

namespace quillory {

QByteArray csvRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return (quoted.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QList<QStringList> readCsv(const QByteArray &bytes, bool completeOnly)
{
    const QString text = decodeFileText(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool anything = false; // the record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            // The doubled quote is tested before the single one, which ends the quoting: "a""b"
            // reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
            anything = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
            anything = true;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is one line end; read as two, it would add a record with one empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            record.append(field);
            field.clear();
            records.append(record);
            record.clear();
            anything = false;
        } else {
            field += c;
            anything = true;
        }
    }
    // False right after a line end, so a finished last line adds no extra record.
    if (anything && !completeOnly) {
        record.append(field);
        records.append(record);
    }
    return records;
}

} // namespace quillory
