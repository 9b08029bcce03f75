#include "core/song_reader.h"

#include "core/text_rules.h"

#include <algorithm>
#include <cstring>

namespace quillory {

namespace {

constexpr const char *kSongFileExtensions[]
    = {".cho", ".chordpro", ".chopro", ".pro", ".chord", ".crd", ".txt"};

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
    case 3:
        if (equalsKeyword(keyword, "key"_L1))
            return Directive::Key;
        // Bands tag songs by the line-up that plays them: a tag is a book.
        return equalsKeyword(keyword, "tag"_L1) ? Directive::Book : Directive::None;
    case 4:
        if (equalsKeyword(keyword, "book"_L1))
            return Directive::Book;
        if (equalsKeyword(keyword, "capo"_L1))
            return Directive::Capo;
        return equalsKeyword(keyword, "time"_L1) ? Directive::Time : Directive::None;
    case 5:
        if (equalsKeyword(keyword, "title"_L1))
            return Directive::Title;
        if (equalsKeyword(keyword, "color"_L1))
            return Directive::Color;
        if (equalsKeyword(keyword, "music"_L1))
            return Directive::Music;
        if (equalsKeyword(keyword, "words"_L1))
            return Directive::Words;
        return equalsKeyword(keyword, "tempo"_L1) ? Directive::Tempo : Directive::None;
    case 6:
        if (equalsKeyword(keyword, "artist"_L1))
            return Directive::Artist;
        return equalsKeyword(keyword, "energy"_L1) ? Directive::Energy : Directive::None;
    case 8:
        if (equalsKeyword(keyword, "subtitle"_L1))
            return Directive::Artist;
        if (equalsKeyword(keyword, "composer"_L1))
            return Directive::Composer;
        if (equalsKeyword(keyword, "lyricist"_L1))
            return Directive::Lyricist;
        return equalsKeyword(keyword, "duration"_L1) ? Directive::Duration : Directive::None;
    case 9:
        return equalsKeyword(keyword, "metronome"_L1) ? Directive::Metronome : Directive::None;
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

// The value of {meta: NAME VALUE} read as {NAME: VALUE}; `text` is the captured meta value,
// already without blanks at either end.
Directive metaDirective(QStringView text, QStringView *value)
{
    qsizetype end = 0;
    while (end < text.size() && !isPatternSpace(text[end].unicode()))
        ++end;
    qsizetype start = end;
    while (start < text.size() && isPatternSpace(text[start].unicode()))
        ++start;
    if (end == 0 || start == end || start == text.size())
        return Directive::None;
    const Directive directive = keywordDirective(text.first(end));
    if (directive != Directive::None)
        *value = text.sliced(start);
    return directive;
}

bool isMetaKeyword(QStringView keyword)
{
    using namespace Qt::Literals::StringLiterals;
    return equalsKeyword(keyword, "meta"_L1);
}

} // namespace

Directive matchDirective(QStringView line, QStringView *value)
{
    const qsizetype size = line.size();
    if (size < 4 || line[0] != u'{' || line[size - 1] != u'}')
        return Directive::None;
    // Keywords are at most nine letters and hold no colon, so the first colon ends the keyword.
    const qsizetype colon = line.first(std::min<qsizetype>(size - 1, 11)).indexOf(u':', 1);
    if (colon < 0)
        return Directive::None;
    const QStringView keyword = line.sliced(1, colon - 1);
    const bool meta = isMetaKeyword(keyword);
    const Directive directive = meta ? Directive::None : keywordDirective(keyword);
    if (!meta && directive == Directive::None)
        return Directive::None;
    QStringView captured;
    if (!matchValue(line.sliced(colon + 1, size - colon - 2), &captured))
        return Directive::None;
    if (meta)
        return metaDirective(captured, value);
    *value = captured;
    return directive;
}

namespace {

struct SongFields
{
    QString title;
    TextId artist{}, color{}, composer{}, lyricist{}, music{}, words{}, key{}, time{};
    qint64 duration = 0, tempo = 0, energy = 0, capo = 0, metronome = 0;
    bool hasTempo = false;
};

void applyLine(QStringView rawLine, SongFields &fields, QStringList *books,
               SharedTexts *shared = nullptr)
{
    const QStringView line = trimmedView(rawLine);
    QStringView value;
    // Titles are the song's own; the other texts repeat from song to song.
    auto text = [&value, shared] {
        return shared ? shared->take(value) : text_pool::idOf(value);
    };
    const Directive directive = matchDirective(line, &value);
    // A value of nothing but white space ("{subtitle: }") says nothing, in every field: it
    // neither sets the field nor keeps a fallback from standing in.
    if (directive == Directive::None || trimmedView(value).isEmpty())
        return;
    switch (directive) {
    case Directive::None:
        return;
    case Directive::Title:
        fields.title = value.toString();
        return;
    case Directive::Artist:
        fields.artist = text();
        return;
    case Directive::Duration:
        fields.duration = toDuration(value);
        return;
    case Directive::Color:
        fields.color = text();
        return;
    case Directive::Tempo:
        fields.tempo = toInt(value);
        fields.hasTempo = true;
        return;
    case Directive::Energy:
        fields.energy = toInt(value);
        return;
    case Directive::Book:
        if (books)
            books->append(text_pool::textOf(text()));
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
        fields.capo = toInt(value);
        return;
    case Directive::Time:
        fields.time = text();
        return;
    case Directive::Metronome:
        fields.metronome = toInt(value);
        return;
    }
}

SetlistItemPtr makeSong(const QString &fileName, SongFields &fields)
{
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
    forEachLine(text, [&](QStringView line) {
        applyLine(line, fields, books);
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

TextId SharedTexts::take(QStringView text)
{
    if (const auto it = m_ids.constFind(text); it != m_ids.cend())
        return it.value();
    const TextId id = text_pool::idOf(text);
    m_ids.insert(QStringView(text_pool::textOf(id)), id);
    return id;
}

SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes, QStringList *books,
                                  SongReading *reading)
{
    SongFields fields;
    SharedTexts *shared = reading ? &reading->texts : nullptr;
    // Most files are well-formed UTF-8 and are read line by line below; a file in another
    // encoding is told by one look at all its bytes.
    const FileEncoding encoding = fileEncoding(bytes);
    if (encoding == FileEncoding::Utf16LE || encoding == FileEncoding::Utf16BE) {
        const QString text = decodeFileText(bytes);
        forEachLine(text, [&](QStringView line) {
            applyLine(line, fields, books, shared);
        });
        return makeSong(fileName, fields);
    }
    const bool utf8 = encoding == FileEncoding::Utf8;
    const char *const data = bytes.data();
    const char *const end = data + bytes.size();
    QString ownLine;
    QString &decoded = reading ? reading->line : ownLine;
    auto take = [&](const char *begin, const char *stop) {
        if (!mayHoldDirective(begin, stop))
            return;
        // Decoded together with its terminator, so that malformed bytes at its end (in a file
        // marked as UTF-8) turn out as they do in the whole file's text; the terminator is then
        // dropped.
        const qsizetype size = (stop < end ? stop + 1 : end) - begin;
        if (!widenAscii(begin, size, decoded)) {
            decoded = utf8 ? QString::fromUtf8(begin, size)
                           : decodeWindows1252(QByteArrayView(begin, size));
        }
        QStringView line(decoded);
        if (stop < end)
            line.chop(1);
        applyLine(line, fields, books, shared);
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
