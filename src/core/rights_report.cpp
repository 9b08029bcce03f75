/*
 * Picks plays out of the played log and writes them as a CSV report. gigsOf lists the gigs,
 * playsAt and playsBetween select records by gig or by day, and rightsReportCsv formats the
 * result. gigKey decides throughout which records share a gig, and oncePerGig folds repeats within
 * one.
 */
#include "core/rights_report.h"

#include "core/csv.h"
#include "core/set_plan.h"
#include "core/text_rules.h"

#include <QHash>

#include <algorithm>

namespace quillory {

namespace {

QString gigKey(const PlayedSong &song)
{
    return song.date.toString(Qt::ISODate) + u'\n' + trimmed(song.venue).toCaseFolded() + u'\n'
        + song.setlist;
}

// One record per song per gig: the later record of a song stands in the place of the first.
QList<PlayedSong> oncePerGig(const QList<PlayedSong> &songs)
{
    QList<PlayedSong> once;
    // Maps each key to its position in "once". Records A 3:00, B 4:00, A 1:00 give A 1:00, B 4:00:
    // the place of the first A with the data of the second.
    QHash<QString, qsizetype> at;
    for (const PlayedSong &song : songs) {
        const QString key = gigKey(song) + u'\n' + song.fileName;
        if (const auto it = at.constFind(key); it != at.cend()) {
            once[*it] = song;
        } else {
            at.insert(key, once.size());
            once.append(song);
        }
    }
    return once;
}

} // namespace

QList<PlayedGig> gigsOf(const QList<PlayedSong> &log)
{
    QList<PlayedGig> gigs;
    QHash<QString, bool> seen;
    for (const PlayedSong &song : log) {
        const QString key = gigKey(song);
        if (seen.contains(key))
            continue;
        seen.insert(key, true);
        // The venue keeps the spelling of the gig's first record, even if later ones differ in
        // case.
        gigs.append({song.date, song.venue, song.setlist});
    }
    // The sort is stable, so gigs of one day stay in the log's order.
    std::stable_sort(gigs.begin(), gigs.end(), [](const PlayedGig &a, const PlayedGig &b) {
        return a.date > b.date;
    });
    return gigs;
}

QList<PlayedSong> playsAt(const QList<PlayedSong> &log, const PlayedGig &gig)
{
    // Only date, venue and setlist enter the key, so the other fields can stay empty.
    const QString key = gigKey({gig.date, gig.venue, gig.setlist, {}, 0, 0});
    QList<PlayedSong> plays;
    for (const PlayedSong &song : log) {
        if (gigKey(song) == key)
            plays.append(song);
    }
    return oncePerGig(plays);
}

QList<PlayedSong> playsBetween(const QList<PlayedSong> &log, const QDate &from, const QDate &to)
{
    QList<PlayedSong> plays;
    for (const PlayedSong &song : log) {
        if (song.date >= from && song.date <= to)
            plays.append(song);
    }
    // The gig is part of the key, so a song played at two gigs in the period stays in twice.
    return oncePerGig(plays);
}

QByteArray rightsReportCsv(const QList<PlayedSong> &plays,
                           const std::function<ReportedSong(const QString &fileName)> &songOf)
{
    QByteArray csv = csvRecord(
        {QStringLiteral("Title"), QStringLiteral("Composer"), QStringLiteral("Lyricist"),
         QStringLiteral("Duration"), QStringLiteral("Date"), QStringLiteral("Venue"),
         QStringLiteral("Start"), QStringLiteral("Setlist"), QStringLiteral("File")});
    for (const PlayedSong &play : plays) {
        // Without a lookup function the writers stay empty and the title falls back to the file
        // name.
        const ReportedSong song = songOf ? songOf(play.fileName) : ReportedSong();
        csv += csvRecord({song.title.isEmpty() ? withoutExtension(play.fileName) : song.title,
                          song.composer, song.lyricist, int2Duration(play.duration),
                          play.date.toString(Qt::ISODate), play.venue, clockText(play.start),
                          play.setlist, play.fileName});
    }
    return csv;
}

} // namespace quillory
