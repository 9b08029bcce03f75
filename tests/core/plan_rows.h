/*
 * Builds setlist rows for tests from compact strings, so that a test table can state a whole
 * setlist in one line. planRows() parses the tokens and numbers the songs; timedRows() runs the
 * result through computeTimeline() and copies the clock times back into the rows.
 */
#pragma once

#include "core/home_page_logic.h"
#include "core/timeline.h"

#include <QStringList>

using namespace quillory;

// Setlist rows from short tokens: "S:<title>:<seconds>:<energy>" a song,
// "D:<title>:<break seconds>:<target seconds>[:<notes>]" a divider, "I:<text>[:<notes>]" an
// instruction.
inline QList<ListViewItem> planRows(const QStringList &tokens)
{
    QList<ListViewItem> rows;
    qint64 number = 0;
    for (const QString &token : tokens) {
        const QStringList f = token.split(u':');
        if (f[0] == u"S") {
            // Fields left out at the end read as 0 or empty: "S:Opener:200" has energy 0. The
            // title must be there, and no field can contain a colon.
            auto song
                = SetlistItem::song(f[1] + QStringLiteral(".cho"), f[1], QStringLiteral("Band"), {},
                                    f.value(2).toLongLong(), 0, f.value(3).toLongLong());
            rows.append(ListViewItem(song));
            // Only songs count: a song, a divider and a song get 1, no number and 2.
            rows.last().editFacts().number = ++number;
        } else if (f[0] == u"D") {
            auto divider = SetlistItem::divider(f[1], f.value(4));
            divider->setBreakLength(f.value(2).toLongLong());
            divider->setTarget(f.value(3).toLongLong());
            rows.append(ListViewItem(divider));
        } else {
            rows.append(ListViewItem(SetlistItem::instruction(f[1], f.value(2))));
        }
    }
    return rows;
}

// The rows with their clock times filled in, as the setlist model fills them.
inline QList<ListViewItem> timedRows(const QStringList &tokens, qint64 timeBetween,
                                     std::optional<qint64> start)
{
    QList<ListViewItem> rows = planRows(tokens);
    const Timeline timeline = computeTimeline(rows, timeBetween, start);
    // Times are matched to rows by index, dividers and instructions included.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].editFacts().clockTime = timeline.clockTimes[i];
    return rows;
}
