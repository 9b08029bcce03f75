#pragma once

// The setlist document as the user sees it, and edits written as short steps, for the tests of
// the document.

#include "core/setlist_document.h"

#include <QHash>
#include <QStringList>
#include <QTest>

using namespace quillory;

// Rows as text: "C#1@20:00" a song with its number and clock time, "[Set 1|note|600/2700|2]" a
// divider with its details, break, target and section's song count, "(Thanks|)" an instruction.
inline QString describeRow(const ListViewItem &row)
{
    const SetlistItem &item = *row.item;
    const SetlistRowFacts &facts = row.facts();
    if (item.isDivider) {
        return QStringLiteral("[%1|%2|%3/%4|%5]")
            .arg(item.title(), item.details())
            .arg(item.breakLength())
            .arg(item.target())
            .arg(facts.sectionSongCount);
    }
    if (item.isInstruction)
        return u'(' + item.title() + u'|' + item.details() + u')';
    QString text = item.title() + u'#' + QString::number(facts.number.value_or(0));
    if (facts.clockTime)
        text += u'@' + clockText(*facts.clockTime);
    return text;
}

struct Shown
{
    QStringList rows;
    QString title;
    SetPlan plan;
    SetlistFigures figures;

    static Shown of(const SetlistDocument &document)
    {
        Shown shown{{}, document.title(), document.plan(), document.figures()};
        for (const ListViewItem &row : document.rows())
            shown.rows.append(describeRow(row));
        return shown;
    }
    bool operator==(const Shown &) const = default;
};

namespace QTest {
template<>
inline char *toString(const Shown &shown)
{
    const QString plan = QStringLiteral("start %1 target %2")
                             .arg(shown.plan.startTime ? clockText(*shown.plan.startTime) : "-")
                             .arg(shown.plan.target);
    const QString figures = QStringLiteral("%1 songs, %2 s, net %3 s, breaks %4 s")
                                .arg(shown.figures.songCount)
                                .arg(shown.figures.runningTime)
                                .arg(shown.figures.netTime)
                                .arg(shown.figures.breaks);
    return qstrdup(QStringLiteral("%1 [%2] %3; %4")
                       .arg(shown.title, shown.rows.join(QStringLiteral(", ")), plan, figures)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

// Runs one edit written as fields joined by '|':
//   add|A,B            append songs            drop|1|C,D          insert songs at a gap
//   remove|0,2         remove those rows       move|3|0            move row 3 to gap 0
//   block|0,2|4        rows 0 and 2 selected, moved as one block to gap 4
//   up|1,2  down|0     rows selected, moved one place up or down
//   divider|1|Set 2|600|2700   insert a divider with details "note\n", its break and target
//   instruction|0|Hello        insert an instruction
//   edit|1|Encore|900|0        new title (details "") and plan for a divider or instruction
//   start|21:00  start|none    target|2700     clear     load|Gig     saved|Gig
// Gives what the edit returned.
inline bool runStep(SetlistDocument &document, const Source &library, const QString &step)
{
    const QStringList f = step.split(u'|');
    const auto songs = [&](const QString &titles) {
        QList<SetlistItemPtr> found;
        for (const QString &title : titles.split(u',', Qt::SkipEmptyParts)) {
            for (const SetlistItemPtr &song : std::as_const(library.allSongs->items)) {
                if (song->title() == title)
                    found.append(song);
            }
        }
        return found;
    };
    const QString &op = f[0];
    if (op == u"add")
        return document.appendSongs(songs(f.value(1)));
    if (op == u"drop")
        return document.insertSongs(f[1].toInt(), songs(f[2]));
    const auto select = [&](const QString &rows) {
        document.unselectAll();
        for (const QString &row : rows.split(u',', Qt::SkipEmptyParts))
            document.setSelected(row.toInt(), true);
    };
    if (op == u"remove") {
        select(f[1]);
        return document.removeSelected();
    }
    if (op == u"block") {
        select(f[1]);
        return document.moveSelectedTo(f[2].toInt());
    }
    if (op == u"up" || op == u"down") {
        select(f[1]);
        return document.moveSelected(op == u"up" ? -1 : 1);
    }
    if (op == u"move")
        return document.moveRow(f[1].toInt(), f[2].toInt());
    if (op == u"divider" || op == u"instruction") {
        return document.insertEntry(f[1].toInt(), op == u"divider",
                                    EntryContent{f[2], QStringLiteral("note\n"),
                                                 f.value(3).toLongLong(), f.value(4).toLongLong()});
    }
    if (op == u"edit") {
        return document.editEntry(
            f[1].toInt(), EntryContent{f[2], QString(), f[3].toLongLong(), f[4].toLongLong()});
    }
    if (op == u"start") {
        if (f[1] == u"none")
            return document.setStartTime(std::nullopt);
        // "24:00" stands for a time past the end of the day.
        return document.setStartTime(f[1] == u"24:00" ? kSecondsPerDay : *parseClockText(f[1]));
    }
    if (op == u"target")
        return document.setTarget(f[1].toLongLong());
    if (op == u"clear")
        return document.clear();
    if (op == u"load") {
        const SetlistPtr setlist = library.findSetlist(f[1]);
        return document.replace(setlist ? *setlist : Setlist());
    }
    if (op == u"saved")
        return document.markSaved(f[1]);
    QTest::qFail(qPrintable(QStringLiteral("unknown step ") + step), __FILE__, __LINE__);
    return false;
}
