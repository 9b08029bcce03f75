#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quillory {

// Comma-separated values as RFC 4180 gives them: a field with a comma, a double quote or a line
// break stands in double quotes, a quote in it doubled; every record ends with CR LF.
QByteArray csvRecord(const QStringList &fields);

// The records of a CSV text (UTF-8, a leading byte-order mark skipped). Records end at CR LF or
// LF outside quotes. A last record without its line end is left out when completeOnly: a writer
// that was stopped in the middle of it may have left it cut short.
QList<QStringList> readCsv(const QByteArray &bytes, bool completeOnly = false);

} // namespace quillory
