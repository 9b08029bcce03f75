#pragma once

#include "core/library.h"
#include "core/text_pool.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLatin1StringView>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quillory {

// The directives a song file may hold; at most one can match a line. {tag:} is read as {book:}.
enum class Directive {
    None,
    Title,
    Artist,
    Duration,
    Color,
    Tempo,
    Energy,
    Book,
    Composer,
    Key,
    Capo,
    Time,
    Metronome,
    Lyricist,
    Music,
    Words
};
// Tells which directive the trimmed line is, and its value, exactly as the patterns
// "^{(?:title|t):\s*(.+?)\s*}$" and the like would match it in ECMAScript, case-insensitively.
// The same holds for {composer:}, {lyricist:}, {music:}, {words:}, {key:}, {capo:}, {time:},
// {metronome:} and {tag:}. A line
// {meta: NAME VALUE} is read as {NAME: VALUE}: NAME is any of those keywords, in any case, and
// the value is everything after the first run of blanks that follows it.
// This is the one place where a line becomes a directive; every reader of song files calls it.
Directive matchDirective(QStringView line, QStringView *value);

// The pool's number of each text that many songs repeat (artists, colours, keys, book names),
// so that a text met again is found without asking the pool, which all threads share. For the
// songs of one thread; not safe on two at once.
class SharedTexts
{
public:
    TextId take(QStringView text);
    // The same for a text of Latin-1 characters, as the ASCII line of a file's bytes gives it.
    TextId take(QLatin1StringView text);

private:
    // A text met as Latin-1: where its bytes stand in m_latin1Bytes, and its number.
    struct Latin1Slot
    {
        quint64 hash = 0;
        qsizetype start = 0;
        qsizetype size = -1; // -1 for a free slot
        TextId id = TextId::Empty;
    };
    void growLatin1();

    QHash<QStringView, TextId> m_ids; // each key views the pool's own text
    // The same texts met as Latin-1, in a table of their own: nearly every text a song file
    // gives is looked up here, with the plain hash that a few short texts need.
    std::vector<Latin1Slot> m_latin1; // open addressing, a power of two in size
    qsizetype m_latin1Used = 0;
    QByteArray m_latin1Bytes;
};

// What one thread reading many song files keeps from one file to the next.
struct SongReading
{
    SharedTexts texts;
    QString line; // the line being decoded, then the title being kept
};

// Builds one song from its file name and decoded text; the book names it gives go to books.
// A song in a subfolder has its path below the source folder as its file name, with '/' between
// the folders ("works/amazing-grace/lead-sheet.pro").
SetlistItemPtr buildSong(const QString &fileName, QStringView text, QStringList *books);
// The same from the file's raw bytes: only lines that can hold a directive (in braces, see
// matchDirective) are decoded and read by the same rules, so the result is the same as building
// from the whole decoded text. With reading, the texts that songs repeat are shared with the
// songs read before.
SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes, QStringList *books,
                                  SongReading *reading = nullptr);
// The same as a folder's load reads many files: the books come as the pool's numbers of their
// names.
SetlistItemPtr buildSongFromBytes(const QString &fileName, QByteArrayView bytes,
                                  std::vector<TextId> *books, SongReading &reading);

// True when the name (without folder) has one of the song file extensions.
bool isSongFileName(const QString &fileName);
// The song file extensions with their dots, lower case, as the user is told them.
QStringList songFileExtensions();

} // namespace quillory
