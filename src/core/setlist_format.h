#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>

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
    QHash<QString, SetlistItemPtr> m_byBaseName;
    struct Entry
    {
        QString fileName;
        qsizetype titleRank;
        SetlistItemPtr song;
    };
    QList<Entry> m_byFileName; // sorted by file name, for the prefix search
};

// Reads the rest of a setlist file into entries resolved against the songs of a library.
QList<SetlistItemPtr> readSetlist(QIODevice &device, const SongLookup &songs);
// The same over a file's bytes already read.
QList<SetlistItemPtr> readSetlist(const QByteArray &bytes, const SongLookup &songs);

// Writes the setlist file's text; false when the device took less than all of it.
bool writeSetlist(QIODevice &device, const Setlist &setlist);
// The setlist file's text, byte for byte, as writeSetlist writes it.
QByteArray setlistFileContent(const Setlist &setlist);

} // namespace quillory
