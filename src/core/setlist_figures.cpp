#include "core/setlist_figures.h"

#include "core/settings.h"
#include "core/text_rules.h"
#include "core/timeline.h"

#include <vector>

namespace quillory {

namespace {

bool sameFacts(const SetlistRowFacts &a, const SetlistRowFacts &b)
{
    return a.number == b.number && a.clockTime == b.clockTime && a.sectionEnergy == b.sectionEnergy
        && a.sectionSongCount == b.sectionSongCount && a.sectionDuration == b.sectionDuration;
}

// Walking upwards, each divider collects the songs between itself and the next divider below.
// Songs above the first divider belong to no section.
void sumUpSections(const QList<ListViewItem> &rows, qint64 timeBetween,
                   std::vector<SetlistRowFacts> &facts)
{
    qint64 songs = 0;
    qint64 songsWithEnergy = 0;
    qint64 energySum = 0;
    qint64 timeSum = 0;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        const SetlistItem &item = *rows[i].item;
        if (item.isSong()) {
            ++songs;
            // Songs without an energy do not pull the section's average down.
            if (item.energy() > 0)
                ++songsWithEnergy;
            energySum = addClamped(energySum, item.energy());
            timeSum = addClamped(timeSum, addClamped(item.duration(), timeBetween));
        } else if (item.isDivider) {
            SetlistRowFacts &divider = facts[size_t(i)];
            divider.sectionEnergy
                = songsWithEnergy > 0 ? double(energySum) / double(songsWithEnergy) : 0.0;
            divider.sectionSongCount = songs;
            divider.sectionDuration = timeSum;
            songs = 0;
            songsWithEnergy = 0;
            energySum = 0;
            timeSum = 0;
        }
    }
}

// The totals of rows whose clock has been worked out.
SetlistFigures totalsOf(const QList<ListViewItem> &rows, const Timeline &timeline,
                        qint64 timeBetween)
{
    SetlistFigures figures;
    for (const ListViewItem &row : rows) {
        if (row.item->isSong()) {
            ++figures.songCount;
            figures.netTime = addClamped(figures.netTime, row.item->duration());
            if (row.item->isFlex())
                figures.flexTime
                    = addClamped(figures.flexTime, addClamped(row.item->duration(), timeBetween));
        }
    }
    figures.runningTime = timeline.runningTime;
    figures.breaks = timeline.breaks;
    figures.endTime = timeline.endTime;
    return figures;
}

} // namespace

FigureRules figureRulesOf(const Settings &settings)
{
    return FigureRules{settings.timeBetween, settings.resetNumbersPerSection};
}

SetlistFigures computeFigures(QList<ListViewItem> &rows, const FigureRules &rules,
                              const SetPlan &plan)
{
    std::vector<SetlistRowFacts> facts(size_t(rows.size()));

    qint64 nextNumber = 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SetlistItem &item = *rows[i].item;
        if (item.isSong())
            facts[size_t(i)].number = nextNumber++;
        else if (item.isDivider && rules.resetNumbersPerSection)
            nextNumber = 1;
    }
    sumUpSections(rows, rules.timeBetween, facts);

    // The clock: breaks before sections add to the running time, and with a start time each
    // song gets the time it starts at.
    const Timeline timeline = computeTimeline(rows, rules.timeBetween, plan.startTime);

    // A row gets facts of its own only when it has any, so instructions stay without.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SetlistRowFacts &row = facts[size_t(i)];
        row.clockTime = timeline.clockTimes[i];
        row.sharedName = rows[i].facts().sharedName; // not a figure: the row keeps it
        if (!sameFacts(rows[i].facts(), row))
            rows[i].editFacts() = row;
    }
    return totalsOf(rows, timeline, rules.timeBetween);
}

SetlistFigures setlistTotals(const QList<ListViewItem> &rows, const FigureRules &rules,
                             const SetPlan &plan)
{
    return totalsOf(rows, computeTimeline(rows, rules.timeBetween, plan.startTime),
                    rules.timeBetween);
}

} // namespace quillory
