#include "core/setlist_format.h"

#include "core/text_rules.h"

#include <QBuffer>

#include <algorithm>

namespace quillory {

SongLookup::SongLookup(const Source &library)
{
    const QList<SetlistItemPtr> &songs = library.allSongs->items;
    m_byBaseName.reserve(songs.size());
    m_byFileName.reserve(songs.size());
    for (qsizetype rank = 0; rank < songs.size(); ++rank) {
        const SetlistItemPtr &song = songs[rank];
        // Two files with one base name (Intro.cho, Intro.txt): the first in title order wins.
        // Lines are trimmed when read, so "Song .cho", saved as "Song ", is found again as
        // "Song" and not by prefix as whichever "Song..." file comes first in title order.
        const QString baseName = trimmed(withoutExtension(song->fileName));
        if (!m_byBaseName.contains(baseName))
            m_byBaseName.insert(baseName, song);
        m_byFileName.append({song->fileName, rank, song});
    }
    std::sort(m_byFileName.begin(), m_byFileName.end(),
              [](const Entry &a, const Entry &b) { return a.fileName < b.fileName; });
}

SetlistItemPtr SongLookup::find(const QString &line) const
{
    if (auto it = m_byBaseName.constFind(line); it != m_byBaseName.cend())
        return it.value();
    // Every file name that begins with line sorts at or after it, next to each other.
    auto it = std::lower_bound(m_byFileName.cbegin(), m_byFileName.cend(), line,
                               [](const Entry &e, const QString &l) { return e.fileName < l; });
    const Entry *best = nullptr;
    for (; it != m_byFileName.cend() && it->fileName.startsWith(line); ++it) {
        if (!best || it->titleRank < best->titleRank)
            best = &*it;
    }
    return best ? best->song : nullptr;
}

namespace {

// The text between two markers that fill the whole line, as "^<open>(.*)<close>$" captures it.
bool matchMarked(QStringView line, QLatin1StringView open, QLatin1StringView close, QString *text)
{
    if (line.size() < open.size() + close.size() || !line.startsWith(open) || !line.endsWith(close))
        return false;
    const QStringView inner = line.sliced(open.size(), line.size() - open.size() - close.size());
    for (QChar c : inner) {
        if (isLineTerminator(c.unicode()))
            return false;
    }
    *text = inner.toString();
    return true;
}

SetlistItemPtr makeNote(QStringView line)
{
    using namespace Qt::Literals::StringLiterals;
    QString text;
    if (matchMarked(line, "--- "_L1, " ---"_L1, &text))
        return SetlistItem::divider(text);
    if (matchMarked(line, "- "_L1, " -"_L1, &text))
        return SetlistItem::instruction(text);
    return SetlistItem::instruction(line.toString());
}

QList<SetlistItemPtr> readLines(const QStringList &lines, const SongLookup &songs)
{
    QList<SetlistItemPtr> entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = trimmedView(lines[i]);
        // Empty lines carry nothing (the writer never makes them); "/" lines are details, taken
        // only right after a divider or instruction.
        if (line.isEmpty() || line[0] == u'/')
            continue;
        if (SetlistItemPtr song = songs.find(line.toString())) {
            entries.append(song);
            continue;
        }
        SetlistItemPtr note = makeNote(line);
        while (i + 1 < lines.size()) {
            const QStringView next = trimmedView(lines[i + 1]);
            if (next.isEmpty() || next[0] != u'/')
                break;
            note->details += trimmedView(next.sliced(1));
            note->details += u'\n';
            ++i;
        }
        entries.append(note);
    }
    return entries;
}

} // namespace

QList<SetlistItemPtr> readSetlist(QIODevice &device, const SongLookup &songs)
{
    return readLines(splitLines(decodeUtf8(device.readAll())), songs);
}

QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readSetlist(buffer, songs);
}

namespace {

QByteArray setlistText(const Setlist &setlist)
{
    QString text;
    for (const SetlistItemPtr &item : setlist.items) {
        if (item->isDivider) {
            text += QStringLiteral("--- ") + item->title + QStringLiteral(" ---\n");
        } else if (item->isInstruction) {
            text += QStringLiteral("- ") + item->title + QStringLiteral(" -\n");
        } else {
            text += withoutExtension(item->fileName) + u'\n';
            continue;
        }
        for (const QString &line : splitLines(item->details))
            text += u'/' + line + u'\n';
    }
    return text.toUtf8();
}

} // namespace

bool writeSetlist(QIODevice &device, const Setlist &setlist)
{
    const QByteArray data = setlistText(setlist);
    return device.write(data) == data.size();
}

QByteArray setlistFileContent(const Setlist &setlist)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSetlist(buffer, setlist);
    return buffer.data();
}

} // namespace quillory
