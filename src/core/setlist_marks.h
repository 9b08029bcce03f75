#pragma once

#include "core/played_log.h"
#include "core/set_plan.h"
#include "core/setlist_row.h"
#include "core/transitions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillory {

// What the setlist says about a song row beside its title, each with a short mark and a line of
// its tooltip: a flex song, one to drop to finish on time, one played at this venue on the last
// visit, and what the band stumbles over coming from the song before (see transitions.h).
struct RowMarks
{
    QStringList marks; // short, shown after the title: "flex", "drop"
    QStringList tips;  // one line each, for the tooltip
    bool isEmpty() const { return marks.isEmpty(); }
};

// What the marks of a setlist are worked out from.
struct MarkContext
{
    const QList<ListViewItem> *rows = nullptr;
    SetPlan plan;
    qint64 timeBetween = 0;
    const QList<PlayedSong> *played = nullptr; // the played log; none: no venue marks
    TransitionRules transitions;
};

// The marks of every row, worked out together (the flex songs to drop depend on all rows).
QList<RowMarks> setlistMarks(const MarkContext &context);
// " [flex, drop]" after a title; "" without marks.
QString marksSuffix(const RowMarks &marks);

} // namespace quillory
