// Builds a song from arbitrary file bytes, as the loader does for every song file, and holds the
// result against the rules applied the slow way: split, trim, the seven patterns in order.
#include "core/song_reader.h"
#include "core/text_rules.h"
#include "reference.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace quillory;

namespace {

struct Expected
{
    QString title, artist, color;
    qint64 duration = 0, tempo = 0, energy = 0;
    QStringList books;
};

Expected expectedSong(const QStringList &lines)
{
    Expected song;
    for (const QString &rawLine : lines) {
        const QString line = reference::trim(rawLine);
        for (const reference::DirectivePattern &pattern : reference::directivePatterns()) {
            const QRegularExpressionMatch match = pattern.regex.match(line);
            if (!match.hasMatch())
                continue;
            const QString value = match.captured(1);
            // A value of nothing but white space says nothing, in every field.
            if (reference::trim(value).isEmpty())
                continue;
            switch (pattern.kind) {
            case reference::Kind::Title:
                song.title = value;
                break;
            case reference::Kind::Artist:
                song.artist = value;
                break;
            case reference::Kind::Duration:
                song.duration = reference::toDuration(value);
                break;
            case reference::Kind::Color:
                song.color = value;
                break;
            case reference::Kind::Tempo:
                song.tempo = reference::toInt(value);
                break;
            case reference::Kind::Energy:
                song.energy = reference::toInt(value);
                break;
            case reference::Kind::Book:
                song.books.append(value);
                break;
            }
        }
    }
    if (song.title.isEmpty())
        song.title = QStringLiteral("Fuzzed Song");
    return song;
}

// A song never lasts less than nothing: a negative length counts as none.
bool same(const SetlistItemPtr &song, const QStringList &books, const Expected &expected)
{
    return song && song->isSong() && song->fileName() == QStringLiteral("Fuzzed Song.cho")
        && song->details().isEmpty() && song->title() == expected.title
        && song->artist() == expected.artist && song->color() == expected.color
        && song->duration() == std::max<qint64>(expected.duration, 0)
        && song->tempo() == expected.tempo && song->energy() == expected.energy
        && books == expected.books;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeUtf8(bytes);

    // Decoding never leaves a broken surrogate, and well-formed bytes come back unchanged apart
    // from a leading byte-order mark.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            std::abort();
    }
    if (!text.contains(QChar::ReplacementCharacter)) {
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        if (text.toUtf8() != body)
            std::abort();
    }

    // A song file is read as UTF-8 only when it is well-formed or says so; else as UTF-16 or
    // Windows-1252.
    const QString fileText = decodeFileText(bytes);
    if (fileEncoding(bytes) == FileEncoding::Utf8 && fileText != text)
        std::abort();
    const QStringList lines = splitLines(fileText);
    if (lines != reference::lines(fileText))
        std::abort();

    const Expected expected = expectedSong(lines);
    QStringList books;
    const SetlistItemPtr song = buildSong(QStringLiteral("Fuzzed Song.cho"), fileText, &books);
    if (!same(song, books, expected))
        std::abort();
    // The folder loader builds them from the raw bytes, decoding only the lines that may count.
    QStringList byteBooks;
    const SetlistItemPtr fromBytes
        = buildSongFromBytes(QStringLiteral("Fuzzed Song.cho"), bytes, &byteBooks);
    if (!same(fromBytes, byteBooks, expected))
        std::abort();
    // And as it reads a whole folder, with the texts that songs repeat shared from song to song.
    static SongReading reading;
    QStringList sharedBooks;
    const SetlistItemPtr shared
        = buildSongFromBytes(QStringLiteral("Fuzzed Song.cho"), bytes, &sharedBooks, &reading);
    if (!same(shared, sharedBooks, expected))
        std::abort();
    return 0;
}
