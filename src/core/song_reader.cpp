#include "core/song_reader.h"

#include "core/text_rules.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillory {

namespace {

constexpr const char *kSongFileExtensions[]
    = {".cho", ".chordpro", ".chopro", ".pro", ".chord", ".crd", ".txt"};

// A line is read unit by unit: the UTF-16 of a decoded line, or the bytes of a line that is all
// ASCII, which are its code units as they stand. The directive rules below are written once for
// both.
template<typename Char>
using Units = std::basic_string_view<Char>;

template<typename Char>
char16_t unitOf(Char c)
{
    return char16_t(std::make_unsigned_t<Char>(c));
}

// White space of the directive patterns: what "\s" matches in ECMAScript (U+0085 is not part of it).
bool isPatternSpace(char16_t c)
{
    return c != 0x85 && isSpaceChar(c);
}

// What "." matches in ECMAScript: anything but a line terminator.
bool isPatternAny(char16_t c)
{
    return !isLineTerminator(c);
}

template<typename Char>
Units<Char> trimmedUnits(Units<Char> text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpaceChar(unitOf(text[begin])))
        ++begin;
    while (end > begin && isSpaceChar(unitOf(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Keyword comparison of a non-unicode ECMAScript pattern: only ASCII letters fold.
template<typename Char>
bool equalsKeyword(Units<Char> text, std::string_view keyword)
{
    if (text.size() != keyword.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = unitOf(text[i]);
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != char16_t(keyword[i]))
            return false;
    }
    return true;
}

template<typename Char>
Directive keywordDirective(Units<Char> keyword)
{
    const auto is = [keyword](std::string_view name) {
        return equalsKeyword(keyword, name);
    };
    switch (keyword.size()) {
    case 1:
        return is("t") ? Directive::Title : Directive::None;
    case 2:
        return is("st") ? Directive::Artist : Directive::None;
    case 3:
        if (is("key"))
            return Directive::Key;
        // Bands tag songs by the line-up that plays them: a tag is a book.
        return is("tag") ? Directive::Book : Directive::None;
    case 4:
        if (is("book"))
            return Directive::Book;
        if (is("capo"))
            return Directive::Capo;
        return is("time") ? Directive::Time : Directive::None;
    case 5:
        if (is("title"))
            return Directive::Title;
        if (is("color"))
            return Directive::Color;
        if (is("music"))
            return Directive::Music;
        if (is("words"))
            return Directive::Words;
        return is("tempo") ? Directive::Tempo : Directive::None;
    case 6:
        if (is("artist"))
            return Directive::Artist;
        return is("energy") ? Directive::Energy : Directive::None;
    case 8:
        if (is("subtitle"))
            return Directive::Artist;
        if (is("composer"))
            return Directive::Composer;
        if (is("lyricist"))
            return Directive::Lyricist;
        return is("duration") ? Directive::Duration : Directive::None;
    case 9:
        return is("metronome") ? Directive::Metronome : Directive::None;
    default:
        return Directive::None;
    }
}

// The capture of "\s*(.+?)\s*" over the whole of rest, as the backtracking matcher finds it.
template<typename Char>
bool matchValue(Units<Char> rest, Units<Char> *value)
{
    const size_t size = rest.size();
    size_t lead = 0;
    while (lead < size && isPatternSpace(unitOf(rest[lead])))
        ++lead;
    if (lead == size) {
        // All white space: the value is the last character that "." accepts, the rest being
        // taken by the two "\s*".
        for (size_t i = size; i-- > 0;) {
            if (isPatternAny(unitOf(rest[i]))) {
                *value = rest.substr(i, 1);
                return true;
            }
        }
        return false;
    }
    size_t end = size;
    while (isPatternSpace(unitOf(rest[end - 1])))
        --end;
    // The value must span from the first to the last non-space character, and "." cannot
    // cross a line separator. A line of ASCII holds none: it ends at its CR or LF.
    if constexpr (sizeof(Char) > 1) {
        for (size_t i = lead; i < end; ++i) {
            if (!isPatternAny(unitOf(rest[i])))
                return false;
        }
    }
    *value = rest.substr(lead, end - lead);
    return true;
}

// The value of {meta: NAME VALUE} read as {NAME: VALUE}; `text` is the captured meta value,
// already without blanks at either end.
template<typename Char>
Directive metaDirective(Units<Char> text, Units<Char> *value)
{
    size_t end = 0;
    while (end < text.size() && !isPatternSpace(unitOf(text[end])))
        ++end;
    size_t start = end;
    while (start < text.size() && isPatternSpace(unitOf(text[start])))
        ++start;
    if (end == 0 || start == end || start == text.size())
        return Directive::None;
    const Directive directive = keywordDirective(text.substr(0, end));
    if (directive != Directive::None)
        *value = text.substr(start);
    return directive;
}

template<typename Char>
Directive matchLine(Units<Char> line, Units<Char> *value)
{
    const size_t size = line.size();
    if (size < 4 || unitOf(line[0]) != u'{' || unitOf(line[size - 1]) != u'}')
        return Directive::None;
    // Keywords are at most nine letters and hold no colon, so the first colon ends the keyword.
    const size_t colon = line.substr(0, std::min<size_t>(size - 1, 11)).find(Char(':'), 1);
    if (colon == Units<Char>::npos)
        return Directive::None;
    const Units<Char> keyword = line.substr(1, colon - 1);
    const bool meta = equalsKeyword(keyword, "meta");
    const Directive directive = meta ? Directive::None : keywordDirective(keyword);
    if (!meta && directive == Directive::None)
        return Directive::None;
    Units<Char> captured;
    if (!matchValue(line.substr(colon + 1, size - colon - 2), &captured))
        return Directive::None;
    if (meta)
        return metaDirective(captured, value);
    *value = captured;
    return directive;
}

Units<char16_t> unitsOf(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

} // namespace

Directive matchDirective(QStringView line, QStringView *value)
{
    Units<char16_t> found;
    const Directive directive = matchLine(unitsOf(line), &found);
    if (directive != Directive::None)
        *value = QStringView(found.data(), qsizetype(found.size()));
    return directive;
}

namespace {

struct SongFields
{
    QString title;
    // A title from an ASCII line, as it stands in the file's bytes, in place of title.
    Units<char> asciiTitle;
    TextId artist{}, color{}, composer{}, lyricist{}, music{}, words{}, key{}, time{};
    qint64 duration = 0, tempo = 0, energy = 0, capo = 0, metronome = 0;
    bool hasTempo = false;
    // Where the song's books go, by name or by the pool's number of the name, when asked for.
    QStringList *bookNames = nullptr;
    std::vector<TextId> *bookIds = nullptr;
};

// The value of a directive as a text of the song's own, a shared text or a number.
QString textOf(Units<char16_t> value)
{
    return QString(reinterpret_cast<const QChar *>(value.data()), qsizetype(value.size()));
}

QString textOf(Units<char> value)
{
    return QString::fromLatin1(value.data(), qsizetype(value.size()));
}

TextId sharedTextOf(Units<char16_t> value, SharedTexts *shared)
{
    const QStringView text(value.data(), qsizetype(value.size()));
    return shared ? shared->take(text) : text_pool::idOf(text);
}

TextId sharedTextOf(Units<char> value, SharedTexts *shared)
{
    const QLatin1StringView text(value.data(), qsizetype(value.size()));
    return shared ? shared->take(text) : text_pool::idOf(QString(text));
}

qint64 numberOf(Units<char16_t> value, qint64 (*read)(QStringView))
{
    return read(QStringView(value.data(), qsizetype(value.size())));
}

qint64 numberOf(Units<char> value, qint64 (*read)(QStringView))
{
    // Numbers are short: widened on the stack, a long value through a string.
    constexpr size_t kShort = 64;
    if (value.size() > kShort)
        return read(textOf(value));
    char16_t units[kShort];
    std::copy(value.begin(), value.end(), units);
    return read(QStringView(units, qsizetype(value.size())));
}

template<typename Char>
void applyLine(Units<Char> rawLine, SongFields &fields, SharedTexts *shared = nullptr)
{
    const Units<Char> line = trimmedUnits(rawLine);
    Units<Char> value;
    // Titles are the song's own; the other texts repeat from song to song.
    auto text = [&value, shared] {
        return sharedTextOf(value, shared);
    };
    const Directive directive = matchLine(line, &value);
    // A value of nothing but white space ("{subtitle: }") says nothing, in every field: it
    // neither sets the field nor keeps a fallback from standing in.
    if (directive == Directive::None || trimmedUnits(value).empty())
        return;
    switch (directive) {
    case Directive::None:
        return;
    case Directive::Title:
        if constexpr (std::is_same_v<Char, char>) {
            fields.asciiTitle = value;
            fields.title.clear();
        } else {
            fields.title = textOf(value);
            fields.asciiTitle = {};
        }
        return;
    case Directive::Artist:
        fields.artist = text();
        return;
    case Directive::Duration:
        fields.duration = numberOf(value, toDuration);
        return;
    case Directive::Color:
        fields.color = text();
        return;
    case Directive::Tempo:
        fields.tempo = numberOf(value, toInt);
        fields.hasTempo = true;
        return;
    case Directive::Energy:
        fields.energy = numberOf(value, toInt);
        return;
    case Directive::Book:
        if (fields.bookNames || fields.bookIds) {
            const TextId book = text();
            if (fields.bookNames)
                fields.bookNames->append(text_pool::textOf(book));
            if (fields.bookIds)
                fields.bookIds->push_back(book);
        }
        return;
    case Directive::Composer:
        fields.composer = text();
        return;
    case Directive::Lyricist:
        fields.lyricist = text();
        return;
    case Directive::Music:
        fields.music = text();
        return;
    case Directive::Words:
        fields.words = text();
        return;
    case Directive::Key:
        fields.key = text();
        return;
    case Directive::Capo:
        fields.capo = numberOf(value, toInt);
        return;
    case Directive::Time:
        fields.time = text();
        return;
    case Directive::Metronome:
        fields.metronome = numberOf(value, toInt);
        return;
    }
}

void applyLine(QStringView line, SongFields &fields, SharedTexts *shared = nullptr)
{
    applyLine(unitsOf(line), fields, shared);
}

// spare holds the units of a title from an ASCII line until the song has them.
SetlistItemPtr makeSong(const QString &fileName, SongFields &fields, QString *spare = nullptr)
{
    if (!fields.asciiTitle.empty()) {
        spare->resize(qsizetype(fields.asciiTitle.size()));
        std::copy(fields.asciiTitle.begin(), fields.asciiTitle.end(),
                  reinterpret_cast<char16_t *>(spare->data()));
        fields.title = QString::fromRawData(spare->constData(), spare->size());
    }
    // A song in a subfolder is named by its path below the source folder; its title is still
    // only its own file name.
    if (fields.title.isEmpty())
        fields.title = withoutExtension(fileName.sliced(fileName.lastIndexOf(u'/') + 1));
    // Song books name the writers where a band's files name the performer: the composer, then
    // the lyricist, the writer of the music and of the words stand in for a missing artist, and
    // the metronome's click for a missing tempo.
    for (const TextId writer : {fields.composer, fields.lyricist, fields.music, fields.words}) {
        if (fields.artist != TextId::Empty)
            break;
        fields.artist = writer;
    }
    if (!fields.hasTempo)
        fields.tempo = fields.metronome;
    SetlistItemPtr song = SetlistItem::song(fileName, fields.title, {}, {}, fields.duration,
                                            fields.tempo, fields.energy);
    song->setArtist(fields.artist);
    song->setColor(fields.color);
    song->setKey(fields.key);
    song->setCapo(std::max<qint64>(fields.capo, 0));
    song->setTime(fields.time);
    return song;
}

} // namespace

SetlistItemPtr buildSong(const QString &fileName, QStringView text, QStringList *books)
{
    SongFields fields;
    fields.bookNames = books;
    forEachLine(text, [&](QStringView line) {
        applyLine(line, fields);
    });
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

bool isAscii(const char *begin, const char *end)
{
    for (; end - begin >= 8; begin += 8) {
        quint64 word;
        std::memcpy(&word, begin, 8);
        if (word & 0x8080808080808080u)
            return false;
    }
    for (; begin < end; ++begin) {
        if (uchar(*begin) >= 0x80)
            return false;
    }
    return true;
}

const char *find(const char *from, const char *end, char c)
{
    const void *at = std::memchr(from, c, size_t(end - from));
    return at ? static_cast<const char *>(at) : end;
}

} // namespace

TextId SharedTexts::take(QStringView text)
{
    if (const auto it = m_ids.constFind(text); it != m_ids.cend())
        return it.value();
    const TextId id = text_pool::idOf(text);
    m_ids.insert(QStringView(text_pool::textOf(id)), id);
    return id;
}

namespace {

// A hash of a text's bytes, eight at a time; the texts are those of the user's own files.
quint64 hashOfBytes(const char *bytes, qsizetype size)
{
    quint64 hash = 0x9E3779B97F4A7C15u ^ quint64(size);
    for (; size >= 8; bytes += 8, size -= 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    }
    quint64 word = 0;
    if (size > 0)
        std::memcpy(&word, bytes, size_t(size));
    hash = (hash ^ word) * 0xC4CEB9FE1A85EC53u;
    return hash ^ hash >> 29;
}

} // namespace

TextId SharedTexts::take(QLatin1StringView text)
{
    const quint64 hash = hashOfBytes(text.data(), text.size());
    if (2 * (m_latin1Used + 1) > qsizetype(m_latin1.size()))
        growLatin1();
    const size_t mask = m_latin1.size() - 1;
    size_t at = size_t(hash) & mask;
    for (; m_latin1[at].size >= 0; at = (at + 1) & mask) {
        const Latin1Slot &slot = m_latin1[at];
        if (slot.hash == hash && slot.size == text.size()
            && std::memcmp(m_latin1Bytes.constData() + slot.start, text.data(), size_t(text.size()))
                == 0) {
            return slot.id;
        }
    }
    const TextId id = take(QStringView(QString(text)));
    m_latin1[at] = {hash, m_latin1Bytes.size(), text.size(), id};
    m_latin1Bytes.append(text.data(), text.size());
    ++m_latin1Used;
    return id;
}

void SharedTexts::growLatin1()
{
    std::vector<Latin1Slot> slots(std::max<size_t>(64, 2 * m_latin1.size()));
    const size_t mask = slots.size() - 1;
    for (const Latin1Slot &slot : m_latin1) {
        if (slot.size < 0)
            continue;
        size_t at = size_t(slot.hash) & mask;
        while (slots[at].size >= 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    m_latin1 = std::move(slots);
}

namespace {

SetlistItemPtr songFromBytes(const QString &fileName, QByteArrayView bytes, SongFields &fields,
                             SongReading *reading)
{
    SharedTexts *shared = reading ? &reading->texts : nullptr;
    // A file in UTF-16 is told by its byte-order mark and read whole.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const QString text = decodeFileText(bytes);
        forEachLine(text, [&](QStringView line) {
            applyLine(line, fields, shared);
        });
        return makeSong(fileName, fields);
    }
    // Any other file is read line by line. A line of ASCII reads the same in UTF-8 and in
    // Windows-1252 and is read from its bytes; only a line with other bytes needs to know which
    // of the two the file is in, which one look at all its bytes tells, so most files, whose
    // directives are ASCII, never need that look.
    std::optional<bool> utf8;
    const char *const data = bytes.data();
    const char *const end = data + bytes.size();
    QString ownLine;
    QString &decoded = reading ? reading->line : ownLine;
    auto take = [&](const char *begin, const char *stop) {
        if (!mayHoldDirective(begin, stop))
            return;
        if (isAscii(begin, stop)) {
            applyLine(Units<char>(begin, size_t(stop - begin)), fields, shared);
            return;
        }
        if (!utf8)
            utf8 = fileEncoding(bytes) == FileEncoding::Utf8;
        // Decoded together with its terminator, so that malformed bytes at its end (in a file
        // marked as UTF-8) turn out as they do in the whole file's text; the terminator is then
        // dropped.
        const qsizetype size = (stop < end ? stop + 1 : end) - begin;
        decoded = *utf8 ? QString::fromUtf8(begin, size)
                        : decodeWindows1252(QByteArrayView(begin, size));
        QStringView line(decoded);
        if (stop < end)
            line.chop(1);
        applyLine(line, fields, shared);
    };
    // A directive's line holds a "{" byte, the first of the line but for blanks before it, and
    // most lines of a song hold none: the lines are found from their braces. Lines end at LF, CR
    // LF and a lone CR; the next of each is looked for again only once it is passed, as most
    // files have no CR.
    const char *lf = find(data, end, '\n');
    const char *cr = find(data, end, '\r');
    for (const char *at = data; at < end;) {
        const char *const brace = find(at, end, '{');
        if (brace == end)
            break;
        const char *start = brace;
        bool blanksBefore = true;
        for (; start > data && start[-1] != '\n' && start[-1] != '\r'; --start) {
            if (uchar(start[-1]) < 0x80 && !isAsciiBlank(uchar(start[-1]))) {
                blanksBefore = false;
                break;
            }
        }
        if (lf < brace)
            lf = find(brace, end, '\n');
        if (cr < brace)
            cr = find(brace, end, '\r');
        const char *const stop = std::min(lf, cr);
        if (blanksBefore)
            take(start, stop);
        if (stop == end)
            break;
        at = stop + 1;
    }
    return makeSong(fileName, fields, &decoded);
}

} // namespace

SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes, QStringList *books,
                                  SongReading *reading)
{
    SongFields fields;
    fields.bookNames = books;
    return songFromBytes(fileName, bytes, fields, reading);
}

SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes,
                                  std::vector<TextId> *books, SongReading &reading)
{
    SongFields fields;
    fields.bookIds = books;
    return songFromBytes(fileName, bytes, fields, &reading);
}

QStringList songFileExtensions()
{
    QStringList list;
    for (const char *known : kSongFileExtensions)
        list.append(QLatin1StringView(known));
    return list;
}

bool isSongFileName(const QString &fileName)
{
    const QStringView ext = fileExtension(fileName);
    for (const char *known : kSongFileExtensions) {
        if (ext.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace quillory
