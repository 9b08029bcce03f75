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

// Finds the song that a line of a setlist file names. Built once per load from the songs in
// title order: the song whose file name without its last extension, trimmed, equals the line wins,
// else the first song in title order whose file name begins with the line.
class SongLookup
{
public:
    explicit SongLookup(const Source &library);
    SetlistItemPtr find(const QString &line) const;

private:
    QList<SetlistItemPtr> m_songs; // in title order; the lookup's views point into their names
    QHash<QStringView, qsizetype> m_byBaseName;
    // Positions in m_songs sorted by file name, for the prefix search; made when first needed,
    // since the lines of most setlists name their songs exactly.
    mutable std::vector<qsizetype> m_byFileName;
    mutable std::once_flag m_sorted;
};

// Reads the rest of a setlist file into entries resolved against the songs of a library.
QList<SetlistItemPtr> readSetlist(QIODevice &device, const SongLookup &songs);
// The same over a file's bytes already read.
QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs);
// The same with the night's plan: the setlist's goes to plan, each divider's onto the divider,
// and each song's key for the gig onto a copy of the song (see tonight_key.h).
// The overloads without it read by the rules of a reader that knows neither.
QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs, SetPlan *plan);

// Writes the setlist file's text, with its plan when it has one (see plan_format.h); false when
// the device took less than all of it.
bool writeSetlist(QIODevice &device, const Setlist &setlist);
// The setlist file's text, byte for byte, as writeSetlist writes it.
QByteArray setlistFileContent(const Setlist &setlist);

} // namespace quillory
