/*
 * Steps through a set list song by song and measures the night against its plan. The constructor
 * lays out the rows once with computeTimeline and keeps, for each song, its row index, planned
 * offset and a real start that is empty at first; these lists share one index, the position.
 * moveOn and moveBack change the position and the real starts, and the const methods derive cues,
 * records, lateness and flex advice from them. The present time comes in as an argument
 * throughout, so callers decide what now is.
 */
#include "core/stage_run.h"

#include "core/text_rules.h"
#include "core/timeline.h"

#include <QDateTime>

#include <cstdlib>

namespace quillory {

namespace {

constexpr qint64 kOnTime = 30;

QDateTime localAt(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
}

// The plan's start time on the day that puts it nearest to when the night really started.
qint64 nearestPlannedStart(qint64 clock, qint64 realStart)
{
    const QDateTime real = localAt(realStart);
    qint64 best = realStart;
    qint64 bestGap = -1;
    // Three days are tried because the start may lie across midnight from the plan: with 20:00
    // planned and a real start at 00:10, the 20:00 of the day before is 4:10 away and that of the
    // same day 19:50, so the day before wins.
    for (int day = -1; day <= 1; ++day) {
        const QDateTime candidate(real.date().addDays(day), QTime(0, 0).addSecs(int(clock)));
        const qint64 at = candidate.toSecsSinceEpoch();
        const qint64 gap = std::llabs(at - realStart);
        if (bestGap < 0 || gap < bestGap) {
            best = at;
            bestGap = gap;
        }
    }
    return best;
}

} // namespace

StageRun::StageRun(const QList<ListViewItem> &rows, const SetPlan &plan, qint64 timeBetween,
                   const QString &setlistName)
    : m_rows(rows),
      m_plan(plan),
      m_timeBetween(timeBetween),
      m_setlistName(setlistName)
{
    // A start time of 0 turns the clock times into offsets from the start of the night; with no
    // start time the songs would get no clock time at all.
    const Timeline timeline = computeTimeline(m_rows, timeBetween, qint64(0));
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].item->isSong())
            continue;
        m_songRows.append(i);
        m_plannedOffsets.append(timeline.clockTimes[i].value_or(0));
    }
    m_plannedRunningTime = timeline.runningTime;
    m_starts.resize(m_songRows.size());
}

const ListViewItem *StageRun::current() const
{
    return started() && !over() ? &m_rows[m_songRows[m_position]] : nullptr;
}

const ListViewItem *StageRun::next() const
{
    const qsizetype at = m_position + 1;
    return at < m_songRows.size() ? &m_rows[m_songRows[at]] : nullptr;
}

QStringList StageRun::cuesBefore(qsizetype position) const
{
    if (position < 0 || position >= m_songRows.size())
        return {};
    // Begins just below the song before, or at the top row for the first song, so each instruction
    // belongs to one song only.
    const qsizetype from = position == 0 ? 0 : m_songRows[position - 1] + 1;
    QStringList cues;
    for (qsizetype i = from; i < m_songRows[position]; ++i) {
        const SetlistItem &item = *m_rows[i].item;
        if (!item.isInstruction)
            continue;
        QString cue = item.title();
        const QString details = trimmed(item.details());
        if (!details.isEmpty())
            cue += QStringLiteral(" \u2013 ") + QString(details).replace(u'\n', u' ');
        cues.append(cue);
    }
    return cues;
}

QStringList StageRun::cues() const
{
    return cuesBefore(m_position);
}

QStringList StageRun::nextCues() const
{
    return cuesBefore(m_position + 1);
}

std::optional<qint64> StageRun::currentStart() const
{
    if (!started() || over())
        return std::nullopt;
    return m_starts[m_position];
}

std::optional<PlayedSong> StageRun::recordOfCurrent(qint64 now) const
{
    const ListViewItem *song = current();
    const std::optional<qint64> start = currentStart();
    if (!song || !start)
        return std::nullopt;
    PlayedSong record;
    record.date = m_gigDate;
    record.venue = m_plan.venue;
    record.setlist = m_setlistName;
    record.fileName = song->item->fileName();
    // Seconds since local midnight: a start at 20:15 gives 72900.
    record.start = localAt(*start).time().msecsSinceStartOfDay() / 1000;
    // A clock set back during the song gives 0, not a negative length.
    record.duration = std::max<qint64>(now - *start, 0);
    return record;
}

std::optional<PlayedSong> StageRun::moveOn(qint64 now)
{
    if (over())
        return std::nullopt;
    if (!started()) {
        // The day the night is really played: a setlist used again keeps the date of its first
        // gig, but a night past midnight is still the gig of the day its plan names.
        const QDate today = localAt(now).date();
        m_gigDate = m_plan.date.isValid() && std::llabs(m_plan.date.daysTo(today)) <= 1
            ? m_plan.date
            : today;
        // Set once per run: moveBack stops at position 0, so started() stays true and later
        // lateness is measured from the same anchor.
        m_anchor = m_plan.startTime ? nearestPlannedStart(*m_plan.startTime, now) : now;
    }
    // Taken before the position moves, since it reads the song now; on the first call there is
    // none, and nothing is returned.
    std::optional<PlayedSong> record = recordOfCurrent(now);
    ++m_position;
    if (!over())
        m_starts[m_position] = now;
    return record;
}

bool StageRun::moveBack()
{
    if (m_position <= 0)
        return false;
    // After the last song the position lies past the end of m_starts, so there is no start to
    // clear.
    if (!over())
        m_starts[m_position].reset(); // it had not really started
    --m_position;
    return true;
}

qint64 StageRun::plannedStart(qsizetype position) const
{
    return m_anchor + m_plannedOffsets[position];
}

std::optional<qint64> StageRun::offset(qint64 now) const
{
    if (!started() || m_songRows.isEmpty())
        return std::nullopt;
    if (over()) {
        // The running time counts the time between songs after the last song too.
        const qint64 plannedEnd = m_anchor + m_plannedRunningTime;
        return now - plannedEnd;
    }
    const qsizetype at = m_position;
    const SetlistItem &song = *m_rows[m_songRows[at]].item;
    const qint64 late = m_starts[at].value_or(now) - plannedStart(at);
    const qint64 overrunning = now - (plannedStart(at) + song.duration() + m_timeBetween);
    // With a planned start of 1000, a song of 200 seconds, 30 between and a real start at 1020,
    // the late start decides at 1100 (20 against -130) and the overrun at 1300 (70 against 20).
    return std::max(late, overrunning);
}

FlexAdvice StageRun::advice(qint64 now) const
{
    const std::optional<qint64> length = plannedLength(m_plan);
    const std::optional<qint64> late = offset(now);
    if (!length)
        return {};
    // The night as planned, put off by how far behind the band is; the songs played or playing
    // are not dropped.
    const qint64 overrun = m_plannedRunningTime - *length + late.value_or(0);
    // A row index, not a song position: the top before the start, the row below the song playing,
    // or past the end when over.
    const qsizetype firstLeft
        = started() ? (over() ? m_rows.size() : m_songRows[m_position] + 1) : 0;
    return flexToDrop(m_rows, m_timeBetween, overrun, firstLeft);
}

QString offsetText(qint64 offset)
{
    // 29 seconds is still on time, 30 is not; int2Duration writes negatives as 0:00, so the word
    // carries the sign.
    if (std::llabs(offset) < kOnTime)
        return QStringLiteral("on time");
    return int2Duration(std::llabs(offset))
        + (offset > 0 ? QStringLiteral(" behind") : QStringLiteral(" ahead"));
}

} // namespace quillory
