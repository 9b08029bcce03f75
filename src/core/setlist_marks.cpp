/*
 * Collects short marks and matching tooltip lines for the rows of a setlist, and joins a row's
 * marks into text to follow its title. The result has one entry per row at the row's own index,
 * and the passes append to it in turn: flex, drop, played here, then transitions. That order is
 * the order in which the marks are shown.
 */
#include "core/setlist_marks.h"

#include "core/flex_plan.h"
#include "core/setlist_figures.h"

namespace quillory {

QList<RowMarks> setlistMarks(const MarkContext &context)
{
    const QList<ListViewItem> &rows = *context.rows;
    QList<RowMarks> marks(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].item->isSong() && rows[i].item->isFlex()) {
            marks[i].marks.append(QStringLiteral("flex"));
            marks[i].tips.append(QStringLiteral("Flex: may be dropped when the night runs late"));
        }
    }
    if (const std::optional<qint64> length = plannedLength(context.plan)) {
        const SetlistFigures totals
            = setlistTotals(rows, FigureRules{context.timeBetween, false}, context.plan);
        // The last argument is the overrun: 7500 seconds of running time against a planned 7200
        // gives 300 to save, while a setlist that fits gives zero or less.
        const FlexAdvice advice
            = flexToDrop(rows, context.timeBetween, totals.runningTime - *length);
        for (qsizetype row : advice.drop) {
            marks[row].marks.append(QStringLiteral("drop"));
            marks[row].tips.append(QStringLiteral("Drop it to finish on time"));
        }
    }
    if (context.played && !context.plan.venue.isEmpty()) {
        const LastVisit visit = lastVisit(*context.played, context.plan.venue, context.plan.date);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].item->isSong() && visit.fileNames.contains(rows[i].item->fileName())) {
                marks[i].marks.append(QStringLiteral("played here"));
                marks[i].tips.append(QStringLiteral("Played at ") + context.plan.venue
                                     + QStringLiteral(" on the last visit, ")
                                     + visit.date.toString(Qt::ISODate));
            }
        }
    }
    // The outer list is read by row index, so it has to hold an entry for every row, if only an
    // empty one.
    const QList<QList<TransitionMark>> transitions = transitionMarks(rows, context.transitions);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (const TransitionMark &mark : transitions[i]) {
            marks[i].marks.append(shortText(mark));
            marks[i].tips.append(mark.tip);
        }
    }
    return marks;
}

QString marksSuffix(const RowMarks &marks)
{
    // The leading blank is part of the suffix, so a title without marks gains no trailing blank.
    return marks.isEmpty() ? QString()
                           : QStringLiteral(" [") + marks.marks.join(QStringLiteral(", ")) + u']';
}

} // namespace quillory
