#pragma once

#include <QHash>
#include <QString>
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

// The credits of songs of one folder, each file read once.
class SongCreditsCache
{
public:
    // The songs of this folder from now on; the files are read again after clear().
    void setFolder(const QString &folder);
    void clear() { m_read.clear(); }
    const SongCredits &of(const QString &fileName);

private:
    QString m_folder;
    QHash<QString, SongCredits> m_read;
};

} // namespace quillory
