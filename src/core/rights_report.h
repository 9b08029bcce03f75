#pragma once

#include "core/played_log.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace quillory {

// The report of what was played that a performing-rights society asks for, from the played log:
// one record per song per gig, with its title, writers, the time it was played for, the date and
// the venue.

// One gig of the log: the songs of one date, venue and setlist.
struct PlayedGig
{
    QDate date;
    QString venue;
    QString setlist;
    bool operator==(const PlayedGig &) const = default;
};
// The gigs of the log, latest first.
QList<PlayedGig> gigsOf(const QList<PlayedSong> &log);

// The songs of the log played at one gig, or on a day between from and to (both included), in
// the order they were played. A song moved on from twice at one gig (the band went back to it)
// is one play, as long as its later record says.
QList<PlayedSong> playsAt(const QList<PlayedSong> &log, const PlayedGig &gig);
QList<PlayedSong> playsBetween(const QList<PlayedSong> &log, const QDate &from, const QDate &to);

// What the report needs of a song beyond the log: its title and writers.
struct ReportedSong
{
    QString title; // "" when the library no longer has the song: its file name stands instead
    QString composer;
    QString lyricist;
};

// The CSV (RFC 4180, UTF-8, CR LF) with a header row:
//   Title,Composer,Lyricist,Duration,Date,Venue,Start,Setlist,File
QByteArray rightsReportCsv(const QList<PlayedSong> &plays,
                           const std::function<ReportedSong(const QString &fileName)> &songOf);

} // namespace quillory
