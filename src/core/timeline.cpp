/*
 * Walks the rows once with a running sum of seconds, from which it takes each song's start, the
 * total length and the end.
 */
#include "core/timeline.h"

#include "core/set_plan.h"
#include "core/setlist_row.h"
#include "core/text_rules.h"

namespace quillory {

Timeline computeTimeline(const QList<ListViewItem> &rows, qint64 timeBetween,
                         std::optional<qint64> startTime)
{
    Timeline timeline;
    timeline.clockTimes.reserve(rows.size());
    qint64 elapsed = 0;
    for (const ListViewItem &row : rows) {
        const SetlistItem &item = *row.item;
        std::optional<qint64> clock;
        if (item.isDivider) {
            // A break stands before the section its divider opens.
            const qint64 pause = std::max<qint64>(item.breakLength(), 0);
            timeline.breaks = addClamped(timeline.breaks, pause);
            elapsed = addClamped(elapsed, pause);
        } else if (item.isSong()) {
            // Read before the song's own length is added: from 72000, with songs of 180 and 200
            // seconds and 30 between, the starts are 72000 and 72210.
            if (startTime)
                clock = addClamped(*startTime, elapsed);
            elapsed = addClamped(elapsed, addClamped(item.duration(), timeBetween));
        }
        // Added for rows without a time as well, so that indexes match those of rows.
        timeline.clockTimes.append(clock);
    }
    timeline.runningTime = elapsed;
    if (startTime)
        timeline.endTime = addClamped(*startTime, elapsed);
    return timeline;
}

} // namespace quillory
