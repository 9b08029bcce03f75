/*
 * Keeps the log of played songs as a CSV file and sums it up. appendPlayed puts a record on the
 * disk, readPlayedLog turns the text back into songs, and sumPlayed and lastVisit work on that
 * list. PlayedHistory holds the path, the songs and their index together: load must have been
 * given a folder before append can write.
 */
#include "core/played_log.h"

#include "core/csv.h"
#include "core/set_plan.h"
#include "core/text_rules.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quillory {

namespace {

// This order is also that of the values in playedLogRecord and of the indexes in readPlayedLog, so
// the three must change together.
const QStringList kColumns{QStringLiteral("date"),    QStringLiteral("venue"),
                           QStringLiteral("setlist"), QStringLiteral("song"),
                           QStringLiteral("start"),   QStringLiteral("duration")};

// Whether the bytes written so far reached the disk, not only the system's cache.
bool syncToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

QString venueKey(const QString &venue)
{
    return trimmed(venue).toCaseFolded();
}

} // namespace

QString playedLogPath(const QString &sourceFolder)
{
    return QDir(sourceFolder).filePath(QStringLiteral("Setlists/played.csv"));
}

QByteArray playedLogHeader()
{
    return csvRecord(kColumns);
}

QByteArray playedLogRecord(const PlayedSong &song)
{
    return csvRecord({song.date.toString(Qt::ISODate), song.venue, song.setlist, song.fileName,
                      exactClockText(song.start), int2Duration(song.duration)});
}

QString appendPlayed(const QString &path, const PlayedSong &song)
{
    // The result is not looked at: if the folder could not be made, opening the file fails and
    // gives the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Unbuffered, so that a record goes to the file in one write: appended whole or not at all.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    // Opening has already created a missing file, so size 0 covers both a new and an empty log.
    const QByteArray record
        = (file.size() == 0 ? playedLogHeader() : QByteArray()) + playedLogRecord(song);
    if (file.write(record) != record.size())
        return file.errorString();
    if (!syncToDisk(file))
        return QStringLiteral("The played log could not be written to the disk.");
    return QString();
}

QList<PlayedSong> readPlayedLog(const QByteArray &bytes)
{
    QList<PlayedSong> songs;
    for (const QStringList &record : readCsv(bytes, true)) {
        if (record.size() != kColumns.size())
            continue;
        PlayedSong song;
        song.date = QDate::fromString(record[0], Qt::ISODate);
        song.venue = record[1];
        song.setlist = record[2];
        song.fileName = record[3];
        const std::optional<qint64> start = parseClockText(record[4]);
        if (!song.date.isValid() || song.fileName.isEmpty() || !start)
            continue; // the header, or a record that is not one song
        song.start = *start;
        // A length below zero becomes 0 and the record still counts as a play.
        song.duration = std::max<qint64>(toDuration(record[5]), 0);
        songs.append(song);
    }
    return songs;
}

QList<PlayedSong> readPlayedLogFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readPlayedLog(file.readAll());
}

PlayedIndex sumPlayed(const QList<PlayedSong> &songs)
{
    PlayedIndex index;
    QSet<QString> gigsOfSong; // song, date, venue and setlist, once each
    for (const PlayedSong &song : songs) {
        // The venue is compared without case and outer blanks, the setlist exactly as written.
        const QString gig = song.fileName + u'\n' + song.date.toString(Qt::ISODate) + u'\n'
            + venueKey(song.venue) + u'\n' + song.setlist;
        if (gigsOfSong.contains(gig))
            continue;
        gigsOfSong.insert(gig);
        PlaySums &sums = index[song.fileName];
        ++sums.plays;
        // Keeps the latest date whatever order the records come in.
        if (!sums.lastPlayed.isValid() || song.date > sums.lastPlayed)
            sums.lastPlayed = song.date;
    }
    return index;
}

bool playedWithin(const PlayedIndex &index, const QString &fileName, int weeks, const QDate &today)
{
    const auto it = index.constFind(fileName);
    // The limit day itself is outside: with 4 weeks and today 2026-12-29 the limit is 2026-12-01,
    // so a song played on 2 December counts and one played on the 1st does not.
    return it != index.cend() && it->lastPlayed > today.addDays(-7 * qint64(weeks));
}

LastVisit lastVisit(const QList<PlayedSong> &songs, const QString &venue, const QDate &date)
{
    LastVisit visit;
    const QString key = venueKey(venue);
    if (key.isEmpty())
        return visit;
    for (const PlayedSong &song : songs) {
        // The day asked about is left out too, so a gig does not find itself as the last visit. An
        // invalid date sets no limit.
        if (venueKey(song.venue) != key || (date.isValid() && song.date >= date))
            continue;
        if (!visit.date.isValid() || song.date > visit.date) {
            visit.date = song.date;
            // A later day has turned up, so the songs gathered for the earlier one no longer
            // belong to the last visit. One pass is enough and the log need not be sorted.
            visit.fileNames.clear();
        }
        if (song.date == visit.date)
            visit.fileNames.insert(song.fileName);
    }
    return visit;
}

void PlayedHistory::load(const QString &sourceFolder)
{
    m_path = sourceFolder.isEmpty() ? QString() : playedLogPath(sourceFolder);
    m_songs = m_path.isEmpty() ? QList<PlayedSong>() : readPlayedLogFile(m_path);
    m_index = sumPlayed(m_songs);
}

QString PlayedHistory::append(const PlayedSong &song)
{
    if (m_path.isEmpty())
        return QStringLiteral("No song folder is open.");
    const QString error = appendPlayed(m_path, song);
    // A record that failed to reach the disk is not taken into memory. The index is summed afresh
    // because it cannot tell whether the song was already counted for this gig.
    if (error.isEmpty()) {
        m_songs.append(song);
        m_index = sumPlayed(m_songs);
    }
    return error;
}

} // namespace quillory
