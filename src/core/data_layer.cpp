#include "core/data_layer.h"

#include "core/folder_reader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace quillory {

// ---------------------------------------------------------------------------------------------
// Entries and lists

std::shared_ptr<SetlistItem> SetlistItem::song(const QString &fileName, const QString &title,
                                               const QString &artist, const QString &color,
                                               qint64 duration, qint64 tempo, qint64 energy)
{
    auto item = std::make_shared<SetlistItem>();
    item->fileName = fileName;
    item->title = title;
    item->artist = artist;
    item->color = color;
    // A song cannot last less than nothing: a negative length ("-90", "-1:30") counts as none.
    item->duration = std::max<qint64>(duration, 0);
    item->tempo = tempo;
    item->energy = energy;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::divider(const QString &title, const QString &details)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isDivider = true;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::instruction(const QString &title, const QString &details)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isInstruction = true;
    return item;
}

namespace {

bool titleBefore(const SetlistItemPtr &a, const SetlistItemPtr &b)
{
    return QString::compare(a->title, b->title, Qt::CaseSensitive) < 0;
}

// Inserts after every entry with a title that is not greater, so the list stays in title order.
void insertByTitle(QList<SetlistItemPtr> &items, const SetlistItemPtr &item)
{
    auto at = std::upper_bound(items.begin(), items.end(), item, titleBefore);
    items.insert(at, item);
}

SetlistPtr findByName(const QList<SetlistPtr> &lists, const QString &name)
{
    for (const SetlistPtr &list : lists) {
        if (list->name == name)
            return list;
    }
    return nullptr;
}

SetlistPtr emptySetlist()
{
    return std::make_shared<Setlist>();
}

QStringList sortedNames(const QList<SetlistPtr> &lists)
{
    QStringList names;
    names.reserve(lists.size());
    for (const SetlistPtr &list : lists)
        names.append(list->name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

Source::Source()
    : allSongs(std::make_shared<Setlist>())
{
}

void Source::addSong(const SetlistItemPtr &item)
{
    insertByTitle(allSongs->items, item);
}

void Source::addToBook(const QString &name, const SetlistItemPtr &item)
{
    if (SetlistPtr book = findBook(name)) {
        insertByTitle(book->items, item);
        return;
    }
    auto book = std::make_shared<Setlist>();
    book->name = name;
    book->items.append(item);
    books.append(book);
}

void Source::addToSetlist(const QString &name, const SetlistItemPtr &item)
{
    if (SetlistPtr setlist = findSetlist(name)) {
        setlist->items.append(item);
        return;
    }
    auto setlist = std::make_shared<Setlist>();
    setlist->name = name;
    setlist->items.append(item);
    setlists.append(setlist);
}

void Source::sortByTitle()
{
    std::stable_sort(allSongs->items.begin(), allSongs->items.end(), titleBefore);
    for (const SetlistPtr &book : std::as_const(books))
        std::stable_sort(book->items.begin(), book->items.end(), titleBefore);
}

QStringList Source::getSetlistNames() const
{
    return sortedNames(setlists);
}

QStringList Source::getBookNames() const
{
    return sortedNames(books);
}

void Source::updateSetlist(const SetlistPtr &setlist)
{
    for (SetlistPtr &existing : setlists) {
        if (sameSetlistName(existing->name, setlist->name)) {
            existing = setlist;
            return;
        }
    }
}

bool Source::setlistExists(const QString &name) const
{
    return std::any_of(setlists.cbegin(), setlists.cend(), [&name](const SetlistPtr &s) {
        return sameSetlistName(s->name, name);
    });
}

SetlistPtr Source::findSetlist(const QString &name) const
{
    return findByName(setlists, name);
}

SetlistPtr Source::findBook(const QString &name) const
{
    return findByName(books, name);
}

bool sameSetlistName(const QString &a, const QString &b)
{
    // Setlists are files: where the file system ignores case, "Gig" and "gig" are one setlist.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

// ---------------------------------------------------------------------------------------------
// Text of a file

bool isSpaceChar(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85)
        return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

namespace {

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceChar(text[begin].unicode()))
        ++begin;
    while (end > begin && isSpaceChar(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

// Calls f for every line of text; a terminator at the very end adds no empty line.
template<typename F>
void forEachLine(QStringView text, F &&f)
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        f(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        f(text.sliced(start));
}

} // namespace

QString trimmed(QStringView text)
{
    return trimmedView(text).toString();
}

QString decodeUtf8(const QByteArray &bytes)
{
    // fromUtf8 drops a leading byte-order mark and turns every malformed byte, a truncated
    // sequence at the end included, into U+FFFD.
    return QString::fromUtf8(bytes);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

namespace {

std::atomic<bool> g_readHookSet{false};

ReadHook &readHook()
{
    static ReadHook hook;
    return hook;
}

bool readBytes(const QString &path, QByteArray *bytes)
{
    if (g_readHookSet.load(std::memory_order_acquire) && !readHook()(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

void setReadHookForTests(ReadHook hook)
{
    g_readHookSet.store(false, std::memory_order_release);
    readHook() = std::move(hook);
    g_readHookSet.store(bool(readHook()), std::memory_order_release);
}

QStringList _readFile(const QString &path, bool *ok)
{
    QByteArray bytes;
    const bool read = readBytes(path, &bytes);
    if (ok)
        *ok = read;
    return read ? splitLines(decodeUtf8(bytes)) : QStringList();
}

// ---------------------------------------------------------------------------------------------
// Numbers

qint64 toInt(QStringView text)
{
    QStringView s = trimmedView(text);
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s = s.sliced(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.sliced(2);
    }
    if (s.isEmpty())
        return 0;

    // The magnitude may reach 2^63 for the most negative number.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return 0;
        if (value > (limit - digit) / base)
            return 0;
        value = value * base + digit;
    }
    if (!negative)
        return qint64(value);
    return value == quint64(std::numeric_limits<qint64>::max()) + 1
        ? std::numeric_limits<qint64>::min()
        : -qint64(value);
}

namespace {

// a * factor + b, or false when it does not fit in 64 bits.
bool mulAdd(qint64 a, qint64 factor, qint64 b, qint64 *result)
{
    qint64 product;
    return !qMulOverflow(a, factor, &product) && !qAddOverflow(product, b, result);
}

} // namespace

qint64 toDuration(QStringView text)
{
    const qsizetype first = text.indexOf(u':');
    if (first < 0)
        return toInt(text);
    const qsizetype second = text.indexOf(u':', first + 1);
    const bool hms = second >= 0 && text.indexOf(u':', second + 1) < 0;

    qint64 result = 0;
    if (hms) {
        qint64 minutes = 0;
        if (!mulAdd(toInt(text.first(first)), 60, toInt(text.sliced(first + 1, second - first - 1)),
                    &minutes)
            || !mulAdd(minutes, 60, toInt(text.sliced(second + 1)), &result)) {
            return 0;
        }
        return result;
    }
    // One colon is m:s; with three or more the seconds text is no number and counts as 0.
    if (!mulAdd(toInt(text.first(first)), 60, toInt(text.sliced(first + 1)), &result))
        return 0;
    return result;
}

// ---------------------------------------------------------------------------------------------
// Directives

namespace {

// White space of the directive patterns: what "\s" matches in ECMAScript (U+0085 is not part of it).
bool isPatternSpace(char16_t c)
{
    return c != 0x85 && isSpaceChar(c);
}

// What "." matches in ECMAScript: anything but a line terminator.
bool isPatternAny(char16_t c)
{
    return c != u'\n' && c != u'\r' && c != 0x2028 && c != 0x2029;
}

// Keyword comparison of a non-unicode ECMAScript pattern: only ASCII letters fold.
bool equalsKeyword(QStringView text, QLatin1StringView keyword)
{
    if (text.size() != keyword.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(keyword[i].unicode()))
            return false;
    }
    return true;
}

Directive keywordDirective(QStringView keyword)
{
    using namespace Qt::Literals::StringLiterals;
    switch (keyword.size()) {
    case 1:
        return equalsKeyword(keyword, "t"_L1) ? Directive::Title : Directive::None;
    case 2:
        return equalsKeyword(keyword, "st"_L1) ? Directive::Artist : Directive::None;
    case 4:
        return equalsKeyword(keyword, "book"_L1) ? Directive::Book : Directive::None;
    case 5:
        if (equalsKeyword(keyword, "title"_L1))
            return Directive::Title;
        if (equalsKeyword(keyword, "color"_L1))
            return Directive::Color;
        return equalsKeyword(keyword, "tempo"_L1) ? Directive::Tempo : Directive::None;
    case 6:
        if (equalsKeyword(keyword, "artist"_L1))
            return Directive::Artist;
        return equalsKeyword(keyword, "energy"_L1) ? Directive::Energy : Directive::None;
    case 8:
        if (equalsKeyword(keyword, "subtitle"_L1))
            return Directive::Artist;
        return equalsKeyword(keyword, "duration"_L1) ? Directive::Duration : Directive::None;
    default:
        return Directive::None;
    }
}

// The capture of "\s*(.+?)\s*" over the whole of rest, as the backtracking matcher finds it.
bool matchValue(QStringView rest, QStringView *value)
{
    const qsizetype size = rest.size();
    qsizetype lead = 0;
    while (lead < size && isPatternSpace(rest[lead].unicode()))
        ++lead;
    if (lead == size) {
        // All white space: the value is the last character that "." accepts, the rest being
        // taken by the two "\s*".
        for (qsizetype i = size - 1; i >= 0; --i) {
            if (isPatternAny(rest[i].unicode())) {
                *value = rest.sliced(i, 1);
                return true;
            }
        }
        return false;
    }
    qsizetype end = size;
    while (isPatternSpace(rest[end - 1].unicode()))
        --end;
    // The value must span from the first to the last non-space character, and "." cannot
    // cross a line separator.
    for (qsizetype i = lead; i < end; ++i) {
        if (!isPatternAny(rest[i].unicode()))
            return false;
    }
    *value = rest.sliced(lead, end - lead);
    return true;
}

} // namespace

Directive matchDirective(QStringView line, QStringView *value)
{
    const qsizetype size = line.size();
    if (size < 4 || line[0] != u'{' || line[size - 1] != u'}')
        return Directive::None;
    // Keywords are at most eight letters and hold no colon, so the first colon ends the keyword.
    const qsizetype colon = line.first(std::min<qsizetype>(size - 1, 10)).indexOf(u':', 1);
    if (colon < 0)
        return Directive::None;
    const Directive directive = keywordDirective(line.sliced(1, colon - 1));
    if (directive == Directive::None)
        return Directive::None;
    QStringView captured;
    if (!matchValue(line.sliced(colon + 1, size - colon - 2), &captured))
        return Directive::None;
    *value = captured;
    return directive;
}

// ---------------------------------------------------------------------------------------------
// Songs

namespace {

struct SongFields
{
    QString title, artist, color;
    qint64 duration = 0, tempo = 0, energy = 0;
};

void applyLine(QStringView rawLine, SongFields &fields, QStringList *books)
{
    const QStringView line = trimmedView(rawLine);
    QStringView value;
    switch (matchDirective(line, &value)) {
    case Directive::None:
        return;
    case Directive::Title:
        fields.title = value.toString();
        return;
    case Directive::Artist:
        fields.artist = value.toString();
        return;
    case Directive::Duration:
        fields.duration = toDuration(value);
        return;
    case Directive::Color:
        fields.color = value.toString();
        return;
    case Directive::Tempo:
        fields.tempo = toInt(value);
        return;
    case Directive::Energy:
        fields.energy = toInt(value);
        return;
    case Directive::Book:
        if (books)
            books->append(value.toString());
        return;
    }
}

SetlistItemPtr makeSong(const QString &fileName, SongFields &fields)
{
    if (fields.title.isEmpty())
        fields.title = withoutExtension(fileName);
    return SetlistItem::song(fileName, fields.title, fields.artist, fields.color, fields.duration,
                             fields.tempo, fields.energy);
}

} // namespace

SetlistItemPtr buildSong(const QString &fileName, const QStringList &lines, QStringList *books)
{
    SongFields fields;
    for (const QString &line : lines)
        applyLine(line, fields, books);
    return makeSong(fileName, fields);
}

SetlistItemPtr buildSongFromText(const QString &fileName, QStringView text, QStringList *books)
{
    SongFields fields;
    forEachLine(text, [&](QStringView line) { applyLine(line, fields, books); });
    return makeSong(fileName, fields);
}

namespace {

bool isAsciiBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Every directive fills its trimmed line from "{" to "}". In a file's bytes, such a line has "{"
// as its first byte after ASCII white space and "}" as its last before it, or a non-ASCII byte
// there that may be white space of its own (U+00A0, U+3000, a byte-order mark) or a malformed
// byte. No other line can hold a directive, so no other line needs decoding.
bool mayHoldDirective(const char *begin, const char *end)
{
    while (begin < end && isAsciiBlank(uchar(*begin)))
        ++begin;
    if (begin == end || (*begin != '{' && uchar(*begin) < 0x80))
        return false;
    while (isAsciiBlank(uchar(end[-1])))
        --end;
    return end[-1] == '}' || uchar(end[-1]) >= 0x80;
}

// ASCII bytes decode to the same code units; gives false at the first other byte.
bool widenAscii(const char *from, qsizetype size, QString &out)
{
    out.resize(size);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = uchar(from[i]);
        if (c >= 0x80)
            return false;
        to[i] = c;
    }
    return true;
}

} // namespace

SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes, QStringList *books)
{
    SongFields fields;
    const char *const data = bytes.data();
    const char *const end = data + bytes.size();
    QString decoded;
    auto take = [&](const char *begin, const char *stop) {
        if (!mayHoldDirective(begin, stop))
            return;
        // Decoded together with its terminator, so that malformed bytes at its end turn out as
        // they do in the whole file's text; the terminator is then dropped.
        const qsizetype size = (stop < end ? stop + 1 : end) - begin;
        if (!widenAscii(begin, size, decoded))
            decoded = QString::fromUtf8(begin, size);
        QStringView line(decoded);
        if (stop < end)
            line.chop(1);
        applyLine(line, fields, books);
    };
    // Lines end at LF, CR LF and a lone CR; a terminator at the very end adds no line.
    const char *at = data;
    while (at < end) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', end - at));
        const char *segmentEnd = lf ? lf : end;
        while (true) {
            const char *cr = static_cast<const char *>(std::memchr(at, '\r', segmentEnd - at));
            const char *lineEnd = cr ? cr : segmentEnd;
            take(at, lineEnd);
            if (!cr)
                break;
            at = cr + 1;
            if (at == segmentEnd)
                break;
        }
        if (!lf)
            break;
        at = lf + 1;
    }
    return makeSong(fileName, fields);
}

QStringView fileExtension(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return fileName.sliced(dot);
}

QString withoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? fileName : fileName.first(dot);
}

bool isSongFileName(const QString &fileName)
{
    const QStringView ext = fileExtension(fileName);
    for (const char *known : {".txt", ".cho", ".pro", ".chopro"}) {
        if (ext.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Setlist files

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
        if (!isPatternAny(c.unicode()))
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

} // namespace

QList<SetlistItemPtr> readSetlistLines(const QStringList &lines, const SongLookup &songs)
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

QList<SetlistItemPtr> readSetlistLines(const QStringList &lines, const Source &library)
{
    return readSetlistLines(lines, SongLookup(library));
}

// ---------------------------------------------------------------------------------------------
// Loading a folder

namespace {

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Whether the folder's entries may be listed. QDirIterator shows a folder that may not be listed
// as an empty one, which would pass for a folder without songs.
bool canList(const QString &folder)
{
    if (g_readHookSet.load(std::memory_order_acquire) && !readHook()(folder))
        return false;
    std::error_code error;
    const std::filesystem::directory_iterator probe(QFileInfo(folder).filesystemFilePath(), error);
    return !error;
}

// The direct entries of a folder that can hold text: files, links to files, and links whose
// target is gone (those are listed so that the load can say they could not be read). A folder
// that cannot be listed is added to skippedFolders and gives no names.
QStringList listFileNames(const QString &folder, bool (*wanted)(const QString &),
                          QStringList &skippedFolders)
{
    QStringList names;
    if (!canList(folder)) {
        skippedFolders.append(folder);
        return names;
    }
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!wanted(info.fileName()))
            continue;
        if (info.isFile() || (info.isSymbolicLink() && !info.exists()))
            names.append(info.fileName());
    }
    return names;
}

bool isSetlistFileName(const QString &fileName)
{
    return fileExtension(fileName).compare(QLatin1StringView(".txt"), Qt::CaseInsensitive) == 0;
}

// One song file as its reading thread left it.
struct ReadSong
{
    SetlistItemPtr song; // null when the file could not be read
    QStringList books;
};

// Many songs name the same artist and all of them one of a few colours: one copy of each text
// serves them all.
void share(QSet<QString> &pool, QString &text)
{
    if (text.isEmpty())
        return;
    if (const auto it = pool.constFind(text); it != pool.cend())
        text = *it;
    else
        pool.insert(text);
}

// Gives false when told to stop before the last file.
bool readSongs(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop)
{
    Source &source = *load.source;
    bool listed = canList(folder);
    const QStringList names =
        listed ? listFolderFiles(folder, isSongFileName, &listed) : QStringList();
    if (!listed) {
        load.skippedFolders.append(folder);
        return true;
    }
    const QDir dir(folder);
    std::vector<ReadSong> songs(size_t(names.size()));
    QSet<QString> shared[2];
    // A test's hook need not be safe on two threads, and it sees the files in listing order.
    const bool hooked = g_readHookSet.load(std::memory_order_acquire);
    std::function<bool(qsizetype)> mayRead;
    if (hooked)
        mayRead = [&](qsizetype i) { return readHook()(dir.filePath(names[i])); };
    const bool complete = readFolderFiles(
        folder, names, hooked ? 1 : 2,
        [&](int worker, qsizetype i, const QByteArrayView *bytes) {
            if (!bytes)
                return;
            ReadSong &read = songs[size_t(i)];
            read.song = buildSongFromBytes(names[i], *bytes, &read.books);
            share(shared[worker], read.song->artist);
            share(shared[worker], read.song->color);
        },
        mayRead, stop);
    if (!complete)
        return false;

    // Songs and books in the order of the listing, as one thread reading file by file would
    // meet them; then every list is put in title order once.
    source.allSongs->items.reserve(names.size());
    QHash<QString, SetlistPtr> booksByName;
    for (size_t i = 0; i < songs.size(); ++i) {
        const ReadSong &read = songs[i];
        if (!read.song) {
            load.skippedFiles.append(dir.filePath(names[qsizetype(i)]));
            continue;
        }
        source.allSongs->items.append(read.song);
        for (const QString &name : read.books) {
            SetlistPtr &book = booksByName[name];
            if (!book) {
                book = std::make_shared<Setlist>();
                book->name = name;
                source.books.append(book);
            }
            book->items.append(read.song);
        }
    }
    for (const SetlistPtr &book : std::as_const(source.books))
        book->items.squeeze();
    source.sortByTitle();
    return true;
}

bool readSetlists(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop)
{
    Source &source = *load.source;
    const QString setlistFolder = QDir(folder).filePath(QStringLiteral("Setlists"));
    if (!QFileInfo(setlistFolder).isDir())
        return true;
    const QDir dir(setlistFolder);
    const SongLookup songs(source);
    for (const QString &fileName :
         listFileNames(setlistFolder, isSetlistFileName, load.skippedFolders)) {
        if (stopped(stop))
            return false;
        const QString path = dir.filePath(fileName);
        bool ok = false;
        const QStringList lines = _readFile(path, &ok);
        if (!ok) {
            load.skippedFiles.append(path);
            continue;
        }
        const QString name = withoutExtension(fileName);
        const QList<SetlistItemPtr> entries = readSetlistLines(lines, songs);
        for (const SetlistItemPtr &entry : entries)
            source.addToSetlist(name, entry);
        // Only a file that gave entries is part of the setlist; an empty one beside it is not.
        if (!entries.isEmpty())
            source.findSetlist(name)->files.append(fileName);
    }
    return true;
}

} // namespace

SourceLoad DataLayer::readSource(const QString &path, const std::atomic<bool> *stop)
{
    SourceLoad load;
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        load.code = -1;
        return load;
    }
    load.cancelled = !readSongs(path, load, stop) || !readSetlists(path, load, stop);
    return load;
}

// ---------------------------------------------------------------------------------------------
// The library of the active source

DataLayer::DataLayer()
    : source(std::make_shared<Source>())
{
}

void DataLayer::installSource(const std::shared_ptr<Source> &loaded)
{
    // The Source object itself stays the same for the whole run, so whoever holds it sees the
    // new content; the lists are shared, not copied.
    *source = loaded ? *loaded : Source();
}

int DataLayer::loadSource(const QString &path)
{
    SourceLoad load = readSource(path);
    installSource(load.source);
    return load.code;
}

SetlistPtr DataLayer::getSetlist(const QString &name) const
{
    SetlistPtr setlist = source->findSetlist(name);
    return setlist ? setlist : emptySetlist();
}

SetlistPtr DataLayer::getBook(const QString &name) const
{
    SetlistPtr book = source->findBook(name);
    return book ? book : emptySetlist();
}

QStringList DataLayer::getSetlistNames() const
{
    return source->getSetlistNames();
}

QStringList DataLayer::getBookNames() const
{
    return source->getBookNames();
}

void DataLayer::saveSetlist(const SetlistPtr &setlist)
{
    if (source->setlistExists(setlist->name))
        source->updateSetlist(setlist);
    else
        source->setlists.append(setlist);
}

bool DataLayer::setlistExists(const QString &name) const
{
    return source->setlistExists(name);
}

} // namespace quillory
