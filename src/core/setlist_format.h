#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QStringView>

#include <mutex>
#include <vector>

namespace quillory {

// What a line of a setlist file names: the song, and when the line gave only the base name of a
// song in a subfolder that other songs share, those others.
struct SongMatch
{
    SetlistItemPtr song; // null when the line names no song
    SharedName shared;
};

// Finds the song that a line of a setlist file names. Built once per load from the songs in
// title order. A song is named by its file name without its last extension, trimmed, with the
// subfolders it lies in ("works/amazing-grace/lead-sheet"); a song of the top folder by its plain
// name. A line that names no song so but gives the base name of songs in subfolders finds the
// first of them in title order; otherwise the first song in title order whose own file name
// begins with the line is found.
class SongLookup
{
public:
    // With threads > 1 the tables are made on that many threads, and the order of the file
    // names, which only a line that names no song exactly needs, is made with them.
    explicit SongLookup(const Source &library, int threads = 1);
    // The same from the songs' file names in any order, each with the place of its song in the
    // library's title order (ranks[i] for fileNames[i]). A load gives them in the order it read
    // the files, which is the order their names lie in memory, so that making the tables does
    // not wait on the memory for every song.
    SongLookup(const Source &library, std::vector<qsizetype> ranks,
               std::vector<QStringView> fileNames, int threads);
    SetlistItemPtr find(const QString &line) const { return match(line).song; }
    SongMatch match(const QString &line) const;
    // How many other names a match lists at most.
    static constexpr qsizetype kSharedShown = 8;

private:
    // The names of one run of m_names.
    struct Part
    {
        QHash<QStringView, qsizetype> byName; // the first song's place in title order + 1
        // Base names of the songs in subfolders, each with the last of its names in m_names + 1;
        // the others follow through m_sameBase.
        QHash<QStringView, qsizetype> byBaseName;
    };
    void index(int threads);
    void indexNames(size_t part);
    void sortFileNames(int threads) const;

    QList<SetlistItemPtr> m_songs;    // in title order; the lookup's views point into their names
    std::vector<qsizetype> m_ranks;   // of each name, its song's place in m_songs
    std::vector<QStringView> m_names; // the songs' file names
    std::vector<Part> m_parts;        // runs of m_names, in order
    // For each name of a song in a subfolder, the one before it in its part with the same base
    // name, or -1: a list for every base name would be a block for nearly every song.
    std::vector<qsizetype> m_sameBase;
    // Places in m_songs sorted by own file name, for the prefix search: sorted beside the
    // indexing where threads are left for it, else when first needed, since the lines of most
    // setlists name their songs exactly.
    mutable std::vector<qsizetype> m_byFileName;
    mutable std::once_flag m_sorted;
};

// Reads the rest of a setlist file into entries resolved against the songs of a library.
QList<SetlistItemPtr> readSetlist(QIODevice &device, const SongLookup &songs);
// The same over a file's bytes already read.
QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs);
// The same with the night's plan: the setlist's goes to plan, each divider's onto the divider,
// and each song's key for the gig and its flex mark onto a copy of the song (see tonight_key.h
// and flex_plan.h). The overloads
// without it read by the rules of a reader that knows neither. Songs named by a shared base name
// go to shared, when given.
QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs, SetPlan *plan,
                                  SharedNames *shared = nullptr);

// Writes the setlist file's text, with its plan when it has one (see plan_format.h); false when
// the device took less than all of it.
bool writeSetlist(QIODevice &device, const Setlist &setlist);
// The setlist file's text, byte for byte, as writeSetlist writes it.
QByteArray setlistFileContent(const Setlist &setlist);

} // namespace quillory
