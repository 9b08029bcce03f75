/*
 * Gathers what a printed or exported setlist needs into one value. One overload takes the figures
 * a document already holds, the other works out the totals from the rows it is given.
 */
#include "core/setlist_output.h"

#include "core/setlist_document.h"

namespace quillory {

SetlistOutput outputOf(const SetlistDocument &document, const OutputLook &look)
{
    return SetlistOutput{document.displayName(),
                         document.rows(),
                         document.figures(),
                         document.plan(),
                         document.figureRules().timeBetween,
                         look};
}

SetlistOutput outputOf(const QString &title, const QList<ListViewItem> &rows, qint64 timeBetween,
                       const OutputLook &look, const SetPlan &plan)
{
    FigureRules rules;
    rules.timeBetween = timeBetween;
    return SetlistOutput{title, rows, setlistTotals(rows, rules, plan), plan, timeBetween, look};
}

QString notesLine(const SetlistItem &item)
{
    // Blanks inside a line shrink too: "Tune  down", an empty line and " capo 2" become "Tune down
    // / capo 2".
    QStringList lines;
    for (const QString &line : item.details().split(u'\n')) {
        const QString shown = line.simplified();
        if (!shown.isEmpty())
            lines.append(shown);
    }
    return lines.join(QStringLiteral(" / "));
}

} // namespace quillory
