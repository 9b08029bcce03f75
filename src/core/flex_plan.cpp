/*
 * Works out how long a setlist may run and which flex songs to leave out when it runs longer.
 * flexTotalsText joins the steps: plannedLength gives the limit, the running time less that limit
 * is the overrun, and flexToDrop picks rows to cover it. The other functions handle the flex mark
 * on a single song and in a setlist file.
 */
#include "core/flex_plan.h"

#include "core/text_rules.h"

#include <algorithm>

namespace quillory {

SetlistItemPtr withFlex(const SetlistItemPtr &song, bool flex)
{
    auto copy = SetlistItemPtr::make(*song);
    copy->setFlex(flex);
    return copy;
}

QString flexDetail()
{
    return QStringLiteral("{flex}");
}

bool isFlexDetail(QStringView detail)
{
    return trimmedView(detail) == u"{flex}";
}

std::optional<qint64> plannedLength(const SetPlan &plan)
{
    std::optional<qint64> length;
    if (plan.target > 0)
        length = plan.target;
    if (plan.curfew && plan.startTime) {
        // A start at 20:00 and a curfew at 01:00 give 3600 - 72000 = -68400, and adding a day
        // makes 18000 seconds, five hours.
        qint64 untilCurfew = *plan.curfew - *plan.startTime;
        if (untilCurfew <= 0)
            untilCurfew += kSecondsPerDay;
        length = length ? std::min(*length, untilCurfew) : untilCurfew;
    }
    return length;
}

FlexAdvice flexToDrop(const QList<ListViewItem> &rows, qint64 timeBetween, qint64 overrun,
                      qsizetype fromRow)
{
    FlexAdvice advice;
    // With an overrun of 300, flex songs of 200 seconds and 20 between songs, two are dropped:
    // saved is 440 and stillOver 0.
    for (qsizetype i = rows.size() - 1; i >= std::max<qsizetype>(fromRow, 0) && overrun > 0; --i) {
        const SetlistItem &item = *rows[i].item;
        if (!item.isSong() || !item.isFlex())
            continue;
        const qint64 length = addClamped(item.duration(), timeBetween);
        advice.drop.append(i);
        advice.saved = addClamped(advice.saved, length);
        overrun -= length;
    }
    // The last song dropped may save more than was needed, which leaves overrun negative.
    advice.stillOver = std::max<qint64>(overrun, 0);
    return advice;
}

QString flexTotalsText(const QList<ListViewItem> &rows, const SetlistFigures &figures,
                       const SetPlan &plan, qint64 timeBetween)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    QString text;
    if (figures.flexTime > 0)
        text += dot + int2Duration(figures.runningTime - figures.flexTime)
            + QStringLiteral(" without flex");
    const std::optional<qint64> length = plannedLength(plan);
    if (!length)
        return text;
    const qint64 overrun = figures.runningTime - *length;
    // Over the target, or under it, the target's own figure says so; only a curfew needs saying.
    const bool curfewFirst = plan.target <= 0 || *length < plan.target;
    // Ending exactly on the limit counts as fitting.
    if (overrun <= 0)
        return curfewFirst ? text + dot + int2Duration(-overrun) + QStringLiteral(" to spare")
                           : text;
    const FlexAdvice advice = flexToDrop(rows, timeBetween, overrun);
    // The overrun is above 0 here, so an empty list means that the rows hold no flex song.
    if (advice.drop.isEmpty()) {
        return curfewFirst ? text + dot + int2Duration(overrun) + QStringLiteral(" past the curfew")
                           : text;
    }
    if (advice.stillOver > 0)
        return text + dot + int2Duration(advice.stillOver)
            + QStringLiteral(" over, even without flex");
    QStringList titles;
    for (qsizetype row : advice.drop)
        titles.append(rows[row].item->title());
    return text + dot + QStringLiteral("drop ") + titles.join(QStringLiteral(", "))
        + QStringLiteral(" to finish on time");
}

} // namespace quillory
