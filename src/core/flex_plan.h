#pragma once

#include "core/library.h"
#include "core/set_plan.h"
#include "core/setlist_figures.h"
#include "core/setlist_row.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillory {

// A flex song of a setlist: one the band may drop when the night runs late. A new entry, a copy
// of the song with the mark, so that the library's song and every other setlist keep theirs.
SetlistItemPtr withFlex(const SetlistItemPtr &song, bool flex);

// The detail line after a song's line in a setlist file, without its "/": "{flex}". A reader of
// today passes over detail lines after a song, so it still reads every song.
QString flexDetail();
bool isFlexDetail(QStringView detail);

// How long the night may last from its start: the setlist's target, or the time from the start
// to the curfew, whichever is less. A curfew counts only with a start time; a curfew at or
// before the start is on the next day. Nothing without a target or curfew.
std::optional<qint64> plannedLength(const SetPlan &plan);

// The flex songs to drop so that a night `overrun` seconds too long fits: from the last flex
// song at or after fromRow upwards, each taking its length and the time around it off, until
// the night fits. None when it fits already.
struct FlexAdvice
{
    QList<qsizetype> drop; // rows, latest first
    qint64 stillOver = 0;  // what is left over when dropping every flex song is not enough
    qint64 saved = 0;      // what dropping them saves
    bool operator==(const FlexAdvice &) const = default;
};
FlexAdvice flexToDrop(const QList<ListViewItem> &rows, qint64 timeBetween, qint64 overrun,
                      qsizetype fromRow = 0);

// What the setlist's totals line adds for flex songs and the planned length, as plain text:
// " · 1:02:00 without flex", then " · 4:00 to spare", or " · drop Golf, Echo to finish on
// time" (latest first), or " · 3:00 over, even without flex", or without flex songs to drop
// " · 3:00 past the curfew" when the curfew is what the night runs over. "" when none applies.
QString flexTotalsText(const QList<ListViewItem> &rows, const SetlistFigures &figures,
                       const SetPlan &plan, qint64 timeBetween);

} // namespace quillory
