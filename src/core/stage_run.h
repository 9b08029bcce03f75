#pragma once

#include "core/flex_plan.h"
#include "core/played_log.h"
#include "core/set_plan.h"
#include "core/setlist_row.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillory {

// A gig as the stage view plays it through, song by song. Its records carry the day the first
// song started, or the plan's date when that is the day before or after (a night that goes
// past midnight). Times are seconds since the epoch, so such a night counts on.
//
// Before the first song nothing has started. Moving on starts the next song at that moment and
// ends the one before, which is then played: it comes back as the record for the played log,
// with the time it started and how long it was played. Moving back goes to the song before,
// which plays on from when it started; moving on from it again gives its record once more, with
// the longer time, and the log keeps the later record (see readPlayedLog's users).
//
// Ahead or behind: each song's planned start is the plan's start time (on the day nearest to
// when the first song really started), or without one the first song's real start, plus the
// songs, the time around them and the breaks above it. A song that started late puts the band
// behind by as much; a song that runs past its planned end puts it further behind as it goes on.
class StageRun
{
public:
    StageRun(const QList<ListViewItem> &rows, const SetPlan &plan, qint64 timeBetween,
             const QString &setlistName);

    const QList<ListViewItem> &rows() const { return m_rows; }
    // The song rows, in order.
    const QList<qsizetype> &songRows() const { return m_songRows; }
    // Which of them plays: -1 before the first, songRows().size() after the last.
    qsizetype position() const { return m_position; }
    bool started() const { return m_position >= 0; }
    bool over() const { return m_position >= m_songRows.size(); }
    // The song now, and the one after; null where there is none.
    const ListViewItem *current() const;
    const ListViewItem *next() const;
    // The instructions between the song before and the song now (before the first song: those
    // above it), each its title and its details: what the band is to do or say.
    QStringList cues() const;
    // The instructions before the next song, for the screen to show ahead.
    QStringList nextCues() const;

    // Ends the song now (its record is given back) and starts the next one at `now`.
    std::optional<PlayedSong> moveOn(qint64 now);
    // Back to the song before; nothing before the first song.
    bool moveBack();
    // The record of the song now as if it ended at `now`, for leaving in the middle of it.
    std::optional<PlayedSong> recordOfCurrent(qint64 now) const;

    // Seconds behind the plan (negative: ahead) at `now`; nothing before the first song.
    std::optional<qint64> offset(qint64 now) const;
    // The flex songs still to come to drop so that the night ends within its target or curfew,
    // latest first; none when on time or without either.
    FlexAdvice advice(qint64 now) const;
    // When the song now started; nothing before the first song.
    std::optional<qint64> currentStart() const;

private:
    qint64 plannedStart(qsizetype position) const; // seconds since the epoch
    QStringList cuesBefore(qsizetype position) const;

    QList<ListViewItem> m_rows;
    SetPlan m_plan;
    qint64 m_timeBetween = 0;
    QString m_setlistName;
    QList<qsizetype> m_songRows;
    QList<qint64> m_plannedOffsets; // per song row: from the start of the night
    qint64 m_plannedRunningTime = 0;
    QList<std::optional<qint64>> m_starts; // per song row: when it really started
    qsizetype m_position = -1;
    qint64 m_anchor = 0; // when the night was planned to start, once started
    QDate m_gigDate;
};

// "2:40 behind", "1:05 ahead", or "on time" within half a minute either way.
QString offsetText(qint64 offset);

} // namespace quillory
