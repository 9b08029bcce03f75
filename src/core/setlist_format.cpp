#include "core/setlist_format.h"

#include "core/flex_plan.h"
#include "core/in_parallel.h"
#include "core/plan_format.h"
#include "core/text_rules.h"
#include "core/tonight_key.h"

#include <QBuffer>

#include <algorithm>

namespace quillory {

namespace {

qsizetype ownNameStart(QStringView fileName)
{
    return fileName.lastIndexOf(u'/') + 1;
}

// The name without its last extension and trimmed: lines are trimmed when read, so "Song .cho",
// saved as "Song ", is found again as "Song" and not by prefix as whichever "Song..." file comes
// first in title order. The dot of an extension stands after the first character of the file's
// own name, which begins at own.
QStringView nameWithoutExtension(QStringView name, qsizetype own = 0)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return trimmedView(dot <= own ? name : name.first(dot));
}

} // namespace

SongLookup::SongLookup(const Source &library, int threads)
    : m_songs(library.allSongs->items)
{
    m_ranks.reserve(size_t(m_songs.size()));
    m_names.reserve(size_t(m_songs.size()));
    for (qsizetype rank = 0; rank < m_songs.size(); ++rank) {
        m_ranks.push_back(rank);
        m_names.push_back(m_songs.at(rank)->fileNameView());
    }
    index(threads);
}

SongLookup::SongLookup(const Source &library, std::vector<qsizetype> ranks,
                       std::vector<QStringView> fileNames, int threads)
    : m_songs(library.allSongs->items),
      m_ranks(std::move(ranks)),
      m_names(std::move(fileNames))
{
    index(threads);
}

void SongLookup::index(int threads)
{
    // The names are cut into runs, each indexed on a thread of its own; the order of the file
    // names, which only a line that names no song exactly needs, is sorted beside them on the
    // threads left.
    const size_t parts = partsFor(m_names.size(), 16384, threads / 2);
    m_parts.resize(parts);
    m_sameBase.assign(m_names.size(), -1);
    const int sortThreads = threads - int(parts);
    inParallel(sortThreads > 0 ? parts + 1 : parts, [&](size_t job) {
        if (job < parts)
            indexNames(job);
        else
            std::call_once(m_sorted, [&] {
                sortFileNames(sortThreads);
            });
    });
}

void SongLookup::indexNames(size_t part)
{
    const size_t first = m_names.size() * part / m_parts.size();
    const size_t end = m_names.size() * (part + 1) / m_parts.size();
    Part &names = m_parts[part];
    names.byName.reserve(qsizetype(end - first));
    for (size_t i = first; i < end; ++i) {
        const QStringView fileName = m_names[i];
        const qsizetype rank = m_ranks[i];
        // Two files with one name (Intro.cho, Intro.txt): the first in title order wins.
        const qsizetype own = ownNameStart(fileName);
        const QStringView whole = nameWithoutExtension(fileName, own);
        qsizetype &known = names.byName[whole];
        if (known == 0 || rank + 1 < known)
            known = rank + 1;
        if (own > 0) {
            qsizetype &last = names.byBaseName[nameWithoutExtension(fileName.sliced(own))];
            m_sameBase[i] = last - 1;
            last = qsizetype(i) + 1;
        }
    }
}

void SongLookup::sortFileNames(int threads) const
{
    std::vector<QStringView> names;
    names.reserve(m_names.size());
    for (const QStringView fileName : m_names)
        names.push_back(fileName.sliced(ownNameStart(fileName)));
    // Songs of one own file name may stand in any order: the prefix search takes the first in
    // title order of all the names it finds.
    std::vector<qsizetype> byName = textOrder(names, threads);
    for (qsizetype &at : byName)
        at = m_ranks[size_t(at)];
    m_byFileName = std::move(byName);
}

SongMatch SongLookup::match(const QString &line) const
{
    SongMatch found;
    qsizetype first = 0;
    for (const Part &part : m_parts) {
        if (auto it = part.byName.constFind(QStringView(line)); it != part.byName.cend()) {
            if (first == 0 || it.value() < first)
                first = it.value();
        }
    }
    if (first > 0) {
        found.song = m_songs[first - 1];
        return found;
    }
    QList<qsizetype> ranks;
    for (const Part &part : m_parts) {
        if (auto it = part.byBaseName.constFind(QStringView(line)); it != part.byBaseName.cend()) {
            for (qsizetype at = it.value() - 1; at >= 0; at = m_sameBase[size_t(at)])
                ranks.append(m_ranks[size_t(at)]);
        }
    }
    if (!ranks.isEmpty()) {
        // The names came in any order.
        std::sort(ranks.begin(), ranks.end());
        found.song = m_songs[ranks.first()];
        found.shared.count = ranks.size() - 1;
        for (qsizetype i = 1; i < std::min(ranks.size(), kSharedShown + 1); ++i)
            found.shared.others.append(withoutExtension(m_songs[ranks[i]]->fileName()));
        return found;
    }
    std::call_once(m_sorted, [this] {
        sortFileNames(loadThreads());
    });
    auto ownName = [this](qsizetype rank) {
        const QStringView fileName = m_songs[rank]->fileNameView();
        return fileName.sliced(ownNameStart(fileName));
    };
    // Every file name that begins with line sorts at or after it, next to each other.
    auto it = std::lower_bound(m_byFileName.cbegin(), m_byFileName.cend(), line,
                               [&](qsizetype rank, const QString &l) {
                                   return ownName(rank) < l;
                               });
    qsizetype best = -1;
    for (; it != m_byFileName.cend() && ownName(*it).startsWith(line); ++it) {
        if (best < 0 || *it < best)
            best = *it;
    }
    if (best >= 0)
        found.song = m_songs[best];
    return found;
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

// With tonightKeys, a song's "/{key: ...}" detail line gives its key for the gig; a reader
// without them passes over every detail line after a song, as readers always have. Songs named
// by a shared base name go to shared, when given.
QList<SetlistItemPtr> readLines(const QStringList &lines, const SongLookup &songs,
                                bool tonightKeys = false, SharedNames *shared = nullptr)
{
    QList<SetlistItemPtr> entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = trimmedView(lines[i]);
        // Empty lines carry nothing (the writer never makes them); "/" lines are details, taken
        // only right after a divider or instruction.
        if (line.isEmpty() || line[0] == u'/')
            continue;
        if (SongMatch found = songs.match(line.toString()); found.song) {
            if (shared && found.shared.count > 0)
                shared->insert(entries.size(), found.shared);
            QString key;
            bool flex = false;
            for (; tonightKeys && i + 1 < lines.size(); ++i) {
                const QStringView next = trimmedView(lines[i + 1]);
                if (next.isEmpty() || next[0] != u'/')
                    break;
                if (const std::optional<QString> detail = readTonightKeyDetail(next.sliced(1)))
                    key = *detail;
                else if (isFlexDetail(next.sliced(1)))
                    flex = true;
            }
            SetlistItemPtr song
                = key.isEmpty() ? std::move(found.song) : withTonightKey(found.song, key);
            entries.append(flex ? withFlex(song, true) : std::move(song));
            continue;
        }
        SetlistItemPtr note = makeNote(line);
        while (i + 1 < lines.size()) {
            const QStringView next = trimmedView(lines[i + 1]);
            if (next.isEmpty() || next[0] != u'/')
                break;
            note->editDetails() += trimmedView(next.sliced(1));
            note->editDetails() += u'\n';
            ++i;
        }
        entries.append(note);
    }
    return entries;
}

} // namespace

QList<SetlistItemPtr> readSetlist(QIODevice &device, const SongLookup &songs)
{
    return readLines(splitLines(decodeFileText(device.readAll())), songs);
}

QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readSetlist(buffer, songs);
}

QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs, SetPlan *plan,
                                  SharedNames *shared)
{
    const QStringList lines = splitLines(decodeFileText(bytes));
    *plan = readSetPlan(lines);
    const QList<SetlistItemPtr> entries = readLines(lines, songs, true, shared);
    for (const SetlistItemPtr &entry : entries) {
        if (entry->isDivider)
            takeSectionPlan(*entry);
    }
    return entries;
}

namespace {

QByteArray setlistText(const Setlist &setlist)
{
    QString text;
    for (const SetlistItemPtr &item : setlist.items) {
        if (item->isDivider) {
            text += QStringLiteral("--- ") + item->title() + QStringLiteral(" ---\n");
        } else if (item->isInstruction) {
            text += QStringLiteral("- ") + item->title() + QStringLiteral(" -\n");
        } else {
            text += withoutExtension(item->fileName()) + u'\n';
            if (!item->tonightKey().isEmpty())
                text += u'/' + tonightKeyDetail(item->tonightKey()) + u'\n';
            if (item->isFlex())
                text += u'/' + flexDetail() + u'\n';
            continue;
        }
        for (const QString &line : splitLines(item->details()))
            text += u'/' + line + u'\n';
    }
    return text.toUtf8();
}

} // namespace

bool writeSetlist(QIODevice &device, const Setlist &setlist)
{
    // Without a plan this is the text of a setlist as it has always been written.
    const QByteArray data
        = setPlanHeader(setlist.plan) + setlistText(withSectionPlansInDetails(setlist));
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
