#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillory {

// What a song file says beyond what the library keeps of every song, read from the file when it
// is needed for a few songs (the setlist's transitions, a report): who wrote it and its tuning.
struct SongCredits
{
    QString composer; // {composer: ...}
    QString lyricist; // {lyricist: ...}
    QString tuning;   // {tuning: ...} or {meta: tuning ...}
    bool operator==(const SongCredits &) const = default;
};

SongCredits readSongCredits(QStringView text);
// The credits of the files of one folder, by file name; a file that cannot be read has none.
// Touches nothing shared, so it may run on a worker thread.
QHash<QString, SongCredits> readSongCreditsOf(const QString &folder, const QStringList &fileNames);

// The credits of songs of one folder, each file read once.
class SongCreditsCache
{
public:
    // The songs of this folder from now on; the files are read again after clear().
    void setFolder(const QString &folder);
    void clear() { m_read.clear(); }
    // Credits read elsewhere (readSongCreditsOf) for the songs of folder, in place of all before.
    void take(const QString &folder, QHash<QString, SongCredits> read);
    const SongCredits &of(const QString &fileName);

private:
    QString m_folder;
    QHash<QString, SongCredits> m_read;
};

} // namespace quillory
