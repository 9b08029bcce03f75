#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quillory {

// One song played at a gig, as the played log keeps it.
struct PlayedSong
{
    QDate date;          // the day of the gig
    QString venue;       // "" when the setlist names none
    QString setlist;     // the setlist's name, "" for one never saved
    QString fileName;    // the song's file name in the source folder
    qint64 start = 0;    // seconds after midnight when it started
    qint64 duration = 0; // seconds it was played for
    bool operator==(const PlayedSong &) const = default;
};

// The played log lies beside the setlists: "played.csv" in the Setlists folder of a source. It
// is a CSV file (RFC 4180) with a header row and one record per song per gig:
//
//   date,venue,setlist,song,start,duration
//   2026-12-19,The Anchor,Gig,Song A.cho,21:04:10,3:52
//
// Records are only ever appended, each with one write, and flushed to the disk before the next
// song is told to, so a program killed during a gig loses no record already written.
QString playedLogPath(const QString &sourceFolder);
QByteArray playedLogHeader();
QByteArray playedLogRecord(const PlayedSong &song);

// Appends one record, and the header first when the log is new or empty. "" on success, else
// the reason.
QString appendPlayed(const QString &path, const PlayedSong &song);

// The songs of a log's text, in the order they were played. The header, records that are not
// one song (another column count, no date, no song) and a last record cut short are left out.
QList<PlayedSong> readPlayedLog(const QByteArray &bytes);
// The same for the file at path; none when there is no such file.
QList<PlayedSong> readPlayedLogFile(const QString &path);

// What the log says about one song: the last day it was played and at how many gigs (a gig is
// one date, venue and setlist; a song moved on to twice at one gig counts once).
struct PlaySums
{
    QDate lastPlayed;
    int plays = 0;
    bool operator==(const PlaySums &) const = default;
};
// By song file name.
using PlayedIndex = QHash<QString, PlaySums>;
PlayedIndex sumPlayed(const QList<PlayedSong> &songs);

// Whether a song was played in the last `weeks` weeks up to `today`: on a day after today minus
// that many weeks. A song never played was not.
bool playedWithin(const PlayedIndex &index, const QString &fileName, int weeks, const QDate &today);

// The songs played at a venue on the last visit there before `date` (a day with a gig at that
// venue), with that day. A venue is matched without case and outer blanks. Nothing for "".
struct LastVisit
{
    QDate date;
    QSet<QString> fileNames;
};
LastVisit lastVisit(const QList<PlayedSong> &songs, const QString &venue, const QDate &date);

// The played log of the loaded source, read once per load and added to as songs are played;
// what the Last played and Plays columns, the search and the setlist's marks read.
class PlayedHistory
{
public:
    // Reads the log of this source folder; "" forgets it.
    void load(const QString &sourceFolder);
    const QString &path() const { return m_path; }
    // Appends the record to the log and takes it in; "" on success, else the reason.
    QString append(const PlayedSong &song);
    const QList<PlayedSong> &songs() const { return m_songs; }
    const PlayedIndex &index() const { return m_index; }

private:
    QString m_path;
    QList<PlayedSong> m_songs;
    PlayedIndex m_index;
};

} // namespace quillory
