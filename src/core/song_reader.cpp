#include "core/song_reader.h"

#include "core/text_rules.h"

#include <algorithm>

namespace quillory {

namespace {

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

SetlistItemPtr buildSong(const QString &fileName, QStringView text, QStringList *books)
{
    SongFields fields;
    forEachLine(text, [&](QStringView line) { applyLine(line, fields, books); });
    return makeSong(fileName, fields);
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

} // namespace quillory
