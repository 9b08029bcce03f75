#include "core/setlist_export.h"

#include "core/musical_key.h"

#include "core/create_html.h"
#include "core/set_plan.h"
#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quillory {

namespace {

// Folder names compare as the file system compares them.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// With every link resolved where the folder exists, so that one folder reached by two spellings
// is seen as one; ends with "/".
QString folderKey(const QString &path)
{
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = QDir::cleanPath(info.absoluteFilePath());
    return key.endsWith(u'/') ? key : key + u'/';
}

QString durationOrEmpty(qint64 seconds)
{
    return seconds > 0 ? int2Duration(seconds) : QString();
}

// The key as the lists show it, with the capo: "G (capo 2)".
QString keyOf(const SetlistItem &item)
{
    return keyText(item);
}

// A message to the band has one line per entry, whatever breaks a text holds.
QString oneLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    bool lastWasBreak = false;
    for (QChar c : text) {
        const bool isBreak = c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
        if (isBreak) {
            if (!lastWasBreak)
                line += u' ';
        } else {
            line += c;
        }
        lastWasBreak = isBreak;
    }
    return line;
}

} // namespace

QString exportFileName(const QString &title, ExportFormat format)
{
    QString base;
    for (QChar c : title) {
        const bool refused
            = c.category() == QChar::Other_Control || QStringView(u"/\\<>:\"|?*").contains(c);
        base += refused ? QChar(u'_') : c;
    }
    base = base.trimmed();
    if (base.isEmpty() || base == u"." || base == u"..")
        base = QStringLiteral("Setlist");
    switch (format) {
    case ExportFormat::StagePdf:
        return base + QStringLiteral(" (stage).pdf");
    case ExportFormat::BandPdf:
        return base + QStringLiteral(" (band).pdf");
    case ExportFormat::ChartsPdf:
        return base + QStringLiteral(" (charts).pdf");
    case ExportFormat::Csv:
        return base + QStringLiteral(".csv");
    case ExportFormat::RightsReport:
        return base + QStringLiteral(" (performing rights).csv");
    case ExportFormat::PlainText:
        break;
    }
    return base + QStringLiteral(".txt");
}

std::optional<ExportClash> exportClash(const QString &path, const QList<SourceEntry> &sources)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    const bool songName = isSongFileName(name);
    const bool setlistName
        = fileExtension(name).compare(QLatin1StringView(".txt"), Qt::CaseInsensitive) == 0;
    if (!songName && !setlistName)
        return std::nullopt;
    const QString folder = folderKey(file.absolutePath());
    for (const SourceEntry &source : sources) {
        if (source.path.isEmpty())
            continue;
        const QString top = folderKey(source.path);
        const QString setlists = top + QStringLiteral("Setlists/");
        if (setlistName && folder.compare(setlists, kPathCase) == 0)
            return ExportClash{source.name, true};
        if (!songName)
            continue;
        // The Setlists folder and what lies under it never hold songs.
        const bool inside
            = folder.startsWith(top, kPathCase) && !folder.startsWith(setlists, kPathCase);
        if (folder.compare(top, kPathCase) == 0 || (source.includeSubfolders && inside))
            return ExportClash{source.name, false};
    }
    return std::nullopt;
}

QString csvField(const QString &text)
{
    const bool needsQuotes = text.contains(u',') || text.contains(u'"') || text.contains(u'\n')
        || text.contains(u'\r');
    if (!needsQuotes)
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// What a cue says in one line: an instruction's text, then its notes after a colon.
QString cueText(const SetlistItem &item)
{
    const QString notes = notesLine(item);
    if (item.isDivider)
        return notes;
    const QString title = item.title().simplified();
    return notes.isEmpty() ? title : title + QStringLiteral(": ") + notes;
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',') + QStringLiteral("\r\n");
}

} // namespace

QByteArray setlistCsv(const SetlistOutput &setlist)
{
    QString csv
        = QStringLiteral("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n");
    QString section;
    // The cues met since the last song: a section's notes and the instructions, with theirs.
    QStringList cues;
    for (const ListViewItem &row : setlist.rows) {
        const SetlistItem &item = *row.item;
        if (item.isDivider)
            section = item.title();
        if (!item.isSong()) {
            if (const QString cue = cueText(item); !cue.isEmpty())
                cues.append(cue);
            continue;
        }
        csv += csvLine({
            item.title(),
            item.artist(),
            durationOrEmpty(item.duration()),
            keyOf(item),
            positiveOrEmpty(item.tempo()),
            positiveOrEmpty(item.energy()),
            row.facts().clockTime ? clockText(*row.facts().clockTime) : QString(),
            section,
            cues.join(QStringLiteral(" / ")),
        });
        cues.clear();
    }
    // Cues after the last song still reach the band, on a line of their own.
    if (!cues.isEmpty())
        csv += csvLine({{}, {}, {}, {}, {}, {}, {}, section, cues.join(QStringLiteral(" / "))});
    return csv.toUtf8();
}

QByteArray setlistPlainText(const SetlistOutput &setlist)
{
    QString text = oneLine(setlist.title) + u'\n';
    for (const ListViewItem &row : setlist.rows) {
        const SetlistItem &item = *row.item;
        if (item.isDivider) {
            text += QStringLiteral("--- ") + oneLine(item.title()) + QStringLiteral(" ---");
            if (item.breakLength() > 0)
                text += QStringLiteral(" (break ") + int2Duration(item.breakLength()) + u')';
        } else if (item.isInstruction) {
            text += u'[' + oneLine(item.title()) + u']';
        } else {
            if (row.facts().clockTime)
                text += clockText(*row.facts().clockTime) + QStringLiteral("  ");
            const std::optional<qint64> &number = row.facts().number;
            text += (number ? QString::number(*number) : QString()) + QStringLiteral(". ")
                + oneLine(item.title());
            if (item.duration() > 0)
                text += QStringLiteral(" (") + int2Duration(item.duration()) + u')';
        }
        text += u'\n';
        // The notes of a divider or an instruction follow it as an indented cue line.
        if (const QString notes = item.isSong() ? QString() : notesLine(item); !notes.isEmpty())
            text += QStringLiteral("    ") + notes + u'\n';
    }
    text += QString::number(setlist.figures.songCount) + QStringLiteral(" songs; running time: ")
        + int2Duration(setlist.figures.runningTime) + u'\n';
    return text.toUtf8();
}

} // namespace quillory
