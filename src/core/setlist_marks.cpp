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
        const FlexAdvice advice
            = flexToDrop(rows, context.timeBetween, totals.runningTime - *length);
        for (qsizetype row : advice.drop) {
            marks[row].marks.append(QStringLiteral("drop"));
            marks[row].tips.append(QStringLiteral("Drop it to finish on time"));
        }
    }
    return marks;
}

QString marksSuffix(const RowMarks &marks)
{
    return marks.isEmpty() ? QString()
                           : QStringLiteral(" [") + marks.marks.join(QStringLiteral(", ")) + u']';
}

} // namespace quillory
