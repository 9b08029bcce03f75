#pragma once

#include <QList>

#include <optional>

namespace quillory {

struct ListViewItem;

// Where the night stands at each row: a song starts once the songs above it, the time around
// each of them and the breaks of the dividers above it have passed.
struct Timeline
{
    QList<std::optional<qint64>> clockTimes; // per row: a song's start, with a start time only
    qint64 breaks = 0;                       // the dividers' break lengths together
    qint64 runningTime = 0;                  // songs, the time around them, and breaks
    std::optional<qint64> endTime;           // when the last song is over, with a start time
};

Timeline computeTimeline(const QList<ListViewItem> &rows, qint64 timeBetween,
                         std::optional<qint64> startTime);

} // namespace quillory
