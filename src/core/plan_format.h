#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QStringList>

namespace quillory {

// The plan inside a setlist file. It is kept in detail lines, which a reader without plans
// passes over:
//
//   /{date: 2026-12-19}    before the first entry: the day of the gig
//   /{venue: The Anchor}   before the first entry: where it is
//   /{start: 21:00}        before the first entry: the start time (hh:mm or hh:mm:ss)
//   /{target: 1:30:00}     before the first entry: the target of the whole setlist
//   /{curfew: 23:00}       before the first entry: when the last song must be over
//   --- Set 2 ---
//   /{break: 15:00}        first detail lines of a divider: the break before its section
//   /{target: 45:00}       and the target of its section
//   /Bring capo            the divider's own details follow
//
// A reader that knows no plans drops detail lines before the first entry and keeps those of a
// divider as part of its details, so every song and every entry is still read. A setlist
// without a plan is written exactly as before.

// The lines that stand before the first entry, each with its "/" and LF; empty without a plan.
QByteArray setPlanHeader(const SetPlan &plan);
// The plan of a file: the plan lines before its first entry.
SetPlan readSetPlan(const QStringList &lines);

// A gig's day as the file and the header field write it, "2026-12-19"; an invalid date for
// anything else.
QDate readGigDate(QStringView text);
QString gigDateText(const QDate &date); // "" for an invalid date
// A typed venue as the file keeps it: one line, trimmed.
QString venueLine(QStringView typed);

// The detail lines (without "/") that carry a divider's break and target.
QStringList sectionPlanLines(const SetlistItem &divider);
// A copy of the setlist whose dividers have their plan lines at the top of their details, for
// the writer of today's entries. Songs and instructions stay the shared objects.
Setlist withSectionPlansInDetails(const Setlist &setlist);
// Takes the plan lines from the top of a divider's details, as the reader left them there, into
// its break length and target. Details without plan lines are left as they are.
void takeSectionPlan(SetlistItem &divider);

} // namespace quillory
