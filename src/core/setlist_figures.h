#pragma once

#include "core/set_plan.h"
#include "core/setlist_row.h"

#include <QList>

#include <optional>

namespace quillory {

class Settings;

// The user's options that enter the figures of a setlist.
struct FigureRules
{
    qint64 timeBetween = 0;             // seconds added once per song, for the pause around it
    bool resetNumbersPerSection = true; // numbering starts again at 1 after each divider
};

FigureRules figureRulesOf(const Settings &settings);

// The totals of a setlist. The figures of single rows (song numbers, clock times, each divider's
// section) are on the rows' facts.
struct SetlistFigures
{
    qint64 songCount = 0;
    qint64 runningTime = 0;        // songs, the time around each of them, and the breaks
    qint64 netTime = 0;            // the songs alone
    qint64 breaks = 0;             // the dividers' break lengths together
    std::optional<qint64> endTime; // when the last song is over, with a start time
    qint64 flexTime = 0;           // the flex songs with the time around each of them

    bool operator==(const SetlistFigures &) const = default;
};

// Works out every figure of the setlist in rows: numbers the songs (again from 1 after each
// divider when the rules say so), gives each song its clock time when the plan has a start time,
// sums up each divider's section (the songs between it and the next divider), and gives the
// totals. Every row's facts are written whole, so rows that were moved or reused carry nothing
// stale.
SetlistFigures computeFigures(QList<ListViewItem> &rows, const FigureRules &rules,
                              const SetPlan &plan);
// The same totals, leaving the rows' facts as they are.
SetlistFigures setlistTotals(const QList<ListViewItem> &rows, const FigureRules &rules,
                             const SetPlan &plan);

} // namespace quillory
