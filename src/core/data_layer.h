#pragma once

#include "core/set_plan.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>

namespace quillory {

// One entry of a song list or setlist: a song, a section divider or an instruction.
// Song objects are shared: the same object stands in all songs, its books, saved setlists
// and the rows of both lists on screen.
struct SetlistItem
{
    QString artist;
    QString title;
    QString fileName;
    QString details;
    QString color;
    qint64 duration = 0;
    qint64 tempo = 0;
    qint64 energy = 0;
    bool isDivider = false;
    bool isInstruction = false;
    qint64 breakLength = 0; // dividers: the pause before their section, in seconds
    qint64 target = 0;      // dividers: the length their section should have; 0 for none

    static std::shared_ptr<SetlistItem> song(const QString &fileName, const QString &title,
                                             const QString &artist, const QString &color,
                                             qint64 duration, qint64 tempo, qint64 energy);
    static std::shared_ptr<SetlistItem> divider(const QString &title, const QString &details = {});
    static std::shared_ptr<SetlistItem> instruction(const QString &title,
                                                    const QString &details = {});

    bool isSong() const { return !isDivider && !isInstruction; }
};
using SetlistItemPtr = std::shared_ptr<SetlistItem>;

// A named, ordered list of entries: all songs, one book or one setlist.
struct Setlist
{
    QString name;
    QList<SetlistItemPtr> items;
    // A setlist's files in the Setlists folder, in the order they were read: several when their
    // names differ only in the case of ".txt" (Gig.TXT and Gig.txt are one setlist), none for a
    // setlist that was never read or saved. Saving replaces these files.
    QStringList files;
    SetPlan plan;
};
using SetlistPtr = std::shared_ptr<Setlist>;

// The loaded content of one song folder.
class Source
{
public:
    Source();

    SetlistPtr allSongs;        // sorted by title
    QList<SetlistPtr> setlists; // in the order the files were read
    QList<SetlistPtr> books;    // in the order the names were first met, each sorted by title

    void addSong(const SetlistItemPtr &item);
    void addToBook(const QString &name, const SetlistItemPtr &item);
    void addToSetlist(const QString &name, const SetlistItemPtr &item);
    // Puts every list in title order; the loader appends first and sorts once at the end.
    void sortByTitle();
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
    void updateSetlist(const SetlistPtr &setlist);
    bool setlistExists(const QString &name) const;
    SetlistPtr findSetlist(const QString &name) const; // nullptr when missing
    SetlistPtr findBook(const QString &name) const;    // nullptr when missing
};

// What reading a folder gave: the new library, the result code (0, or -1 when the folder does
// not exist), the full paths of the files that could not be read and were skipped, and of the
// folders that could not be listed. A read that was told to stop is cancelled and its library
// is incomplete.
struct SourceLoad
{
    std::shared_ptr<Source> source = std::make_shared<Source>();
    int code = 0;
    QStringList skippedFiles;
    QStringList skippedFolders;
    bool cancelled = false;
};

// Owns the library of the active source.
class DataLayer
{
public:
    DataLayer();

    std::shared_ptr<Source> source;

    // Reads a folder into a new library without touching any shared state: safe on a worker
    // thread. When stop becomes true the read ends before the next file, cancelled.
    static SourceLoad readSource(const QString &path, const std::atomic<bool> *stop = nullptr);
    // Replaces the library by a finished load.
    void installSource(const std::shared_ptr<Source> &loaded);
    // Reads the folder and installs it; gives 0, or -1 when the folder does not exist.
    int loadSource(const QString &path);

    SetlistPtr getSetlist(const QString &name) const; // empty Setlist named "" when missing
    SetlistPtr getBook(const QString &name) const;    // likewise
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
    void saveSetlist(const SetlistPtr &setlist);
    bool setlistExists(const QString &name) const;
};

// The lines of a file: UTF-8, a leading byte-order mark dropped, malformed bytes as U+FFFD,
// split at LF, CR LF and lone CR. Lines are not trimmed. ok is false when the file cannot be read.
QStringList _readFile(const QString &path, bool *ok = nullptr);
QStringList splitLines(QStringView text);
QString decodeUtf8(const QByteArray &bytes);

// For tests only: called with the path of every file that the loader and _readFile are about to
// read, and of every folder that the loader is about to list, on the thread that reads it.
// Returning false fails that read or listing, the way a file without read permission, one locked
// by another program or a folder that may not be listed would fail it for any user, root
// included. The hook may also change the folder, to take files away under a running load. Set it
// while no load runs; an empty function restores plain reading.
using ReadHook = std::function<bool(const QString &path)>;
void setReadHookForTests(ReadHook hook);

// Trims the white space that song files may hold, U+FEFF included.
QString trimmed(QStringView text);
bool isSpaceChar(char16_t c);

// Integer by the number rule: optional sign, decimal or 0x hex, 0 for anything else or overflow.
qint64 toInt(QStringView text);
// Seconds by the duration rule: m:s, h:m:s, or plain seconds; 0 when it does not fit in 64 bits.
qint64 toDuration(QStringView text);

// The directives a song file may hold; at most one can match a line.
enum class Directive { None, Title, Artist, Duration, Color, Tempo, Energy, Book };
// Tells which directive the trimmed line is, and its value, exactly as the patterns
// "^{(?:title|t):\s*(.+?)\s*}$" and the like would match it in ECMAScript, case-insensitively.
Directive matchDirective(QStringView line, QStringView *value);

// Builds one song from its file name and lines; the book names it gives go to books.
SetlistItemPtr buildSong(const QString &fileName, const QStringList &lines, QStringList *books);
// The same over the decoded text, without making a list of lines (what the loader uses).
SetlistItemPtr buildSongFromText(const QString &fileName, QStringView text, QStringList *books);

// True when the name (without folder) has one of the song file extensions.
bool isSongFileName(const QString &fileName);

// Finds the song that a line of a setlist file names. Built once per load from the songs in
// title order: the song whose file name without its last extension, trimmed, equals the line wins,
// else the first song in title order whose file name begins with the line.
class SongLookup
{
public:
    explicit SongLookup(const Source &library);
    SetlistItemPtr find(const QString &line) const;

private:
    QHash<QString, SetlistItemPtr> m_byBaseName;
    struct Entry
    {
        QString fileName;
        qsizetype titleRank;
        SetlistItemPtr song;
    };
    QList<Entry> m_byFileName; // sorted by file name, for the prefix search
};

// Reads one setlist file's lines into entries resolved against the songs of a library.
QList<SetlistItemPtr> readSetlistLines(const QStringList &lines, const Source &library);
QList<SetlistItemPtr> readSetlistLines(const QStringList &lines, const SongLookup &songs);

// The file name without its last extension ("Song A.cho" gives "Song A").
QString withoutExtension(const QString &fileName);
// The extension from the last dot on, "" when there is none (a lone leading dot is no extension).
QStringView fileExtension(QStringView fileName);

// Whether two setlist names name the same file: without case on Windows and macOS, exactly elsewhere.
bool sameSetlistName(const QString &a, const QString &b);

} // namespace quillory
