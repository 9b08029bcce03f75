/*
 * Turns the plan of a gig into "{key: value}" text lines and back. For the whole setlist,
 * setPlanHeader writes the lines and readSetPlan parses them, trying readGigLine for the day and
 * venue before matchPlanLine for times and lengths. For a divider, withSectionPlansInDetails puts
 * the lines above its details and takeSectionPlan moves them back into its fields. Both directions
 * must agree on the keys and on planLine's layout, because a line that doesn't match is treated as
 * ordinary text.
 */
#include "core/plan_format.h"

#include "core/text_rules.h"

namespace quillory {

namespace {

enum class PlanKey { None, Start, Target, Break, Curfew };

// "{key: value}" with one of the plan's keys and a value that is a clock time (start) or a length
// above zero (target, break). Anything else is an ordinary detail line.
PlanKey matchPlanLine(QStringView line, qint64 *value)
{
    line = trimmedView(line);
    if (!line.startsWith(u'{') || !line.endsWith(u'}'))
        return PlanKey::None;
    // A line that starts with "{" and ends with "}" has at least two characters, so the length
    // here can't be negative; "{}" gives an empty text, which has no colon.
    const QStringView inner = line.sliced(1, line.size() - 2);
    // The first colon ends the key, so the colons of the value stay in it: "start: 21:00" splits
    // into "start" and " 21:00". The key isn't trimmed, so "{ start: 21:00}" is no plan line.
    const qsizetype colon = inner.indexOf(u':');
    if (colon < 0)
        return PlanKey::None;
    const QStringView key = inner.first(colon);
    const QStringView text = trimmedView(inner.sliced(colon + 1));
    if (key == u"start" || key == u"curfew") {
        const std::optional<qint64> clock = parseClockText(text);
        if (!clock)
            return PlanKey::None;
        *value = *clock;
        return key == u"start" ? PlanKey::Start : PlanKey::Curfew;
    }
    const PlanKey kind = key == u"target" ? PlanKey::Target
                         : key == u"break" ? PlanKey::Break
                                           : PlanKey::None;
    if (kind == PlanKey::None)
        return PlanKey::None;
    const qint64 length = toDuration(text);
    if (length <= 0)
        return PlanKey::None;
    *value = length;
    return kind;
}

QString planLine(QLatin1StringView key, const QString &value)
{
    return u'{' + key + QStringLiteral(": ") + value + u'}';
}

// The day and the place of the gig: "{date: 2026-12-19}" and "{venue: The Anchor}". A date that
// is no day of the calendar and an empty venue are ordinary detail lines.
bool readGigLine(QStringView line, SetPlan &plan)
{
    using namespace Qt::Literals::StringLiterals;
    line = trimmedView(line);
    if (!line.startsWith(u'{') || !line.endsWith(u'}'))
        return false;
    const QStringView inner = line.sliced(1, line.size() - 2);
    if (inner.startsWith("date:"_L1)) {
        const QDate date = readGigDate(inner.sliced(5));
        if (!date.isValid())
            return false;
        // Set only once the value has proved valid, so a bad later line leaves an earlier date in
        // place.
        plan.date = date;
        return true;
    }
    if (inner.startsWith("venue:"_L1)) {
        const QStringView venue = trimmedView(inner.sliced(6));
        if (venue.isEmpty())
            return false;
        plan.venue = venue.toString();
        return true;
    }
    return false;
}

} // namespace

QDate readGigDate(QStringView text)
{
    text = trimmedView(text);
    // Only the ten characters of yyyy-MM-dd: the file keeps one spelling of a day.
    if (text.size() != 10)
        return {};
    return QDate::fromString(text.toString(), Qt::ISODate);
}

QString gigDateText(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString venueLine(QStringView typed)
{
    QString venue = typed.toString();
    // A line break inside the venue would split its header line in two when the file is written.
    for (QChar &c : venue) {
        if (isLineTerminator(c.unicode()))
            c = u' ';
    }
    return trimmed(venue);
}

QByteArray setPlanHeader(const SetPlan &plan)
{
    QString text;
    if (plan.date.isValid())
        text += u'/' + planLine(QLatin1StringView("date"), gigDateText(plan.date)) + u'\n';
    if (!plan.venue.isEmpty())
        text += u'/' + planLine(QLatin1StringView("venue"), plan.venue) + u'\n';
    // Tests whether a time is present, not its value: a start at midnight is 0 and must still be
    // written. A target of 0 means none and is left out.
    if (plan.startTime)
        text += u'/' + planLine(QLatin1StringView("start"), exactClockText(*plan.startTime)) + u'\n';
    if (plan.target > 0)
        text += u'/' + planLine(QLatin1StringView("target"), int2Duration(plan.target)) + u'\n';
    if (plan.curfew)
        text += u'/' + planLine(QLatin1StringView("curfew"), exactClockText(*plan.curfew)) + u'\n';
    return text.toUtf8();
}

SetPlan readSetPlan(const QStringList &lines)
{
    SetPlan plan;
    for (const QString &raw : lines) {
        // Blank lines are skipped and don't end the plan; this also makes line[0] below valid.
        const QStringView line = trimmedView(raw);
        if (line.isEmpty())
            continue;
        if (line[0] != u'/')
            break; // the first entry: the setlist's plan stands above it
        if (readGigLine(line.sliced(1), plan))
            continue;
        qint64 value = 0;
        switch (matchPlanLine(line.sliced(1), &value)) {
        case PlanKey::Start:
            // A key given twice keeps its last valid value, unlike in takeSectionPlan, where a
            // repeat ends the plan.
            plan.startTime = value;
            break;
        case PlanKey::Curfew:
            plan.curfew = value;
            break;
        case PlanKey::Target:
            plan.target = value;
            break;
        // A break belongs to a divider; SetPlan has no field for it, so before the first entry it
        // is passed over.
        case PlanKey::Break:
        case PlanKey::None:
            break;
        }
    }
    return plan;
}

QStringList sectionPlanLines(const SetlistItem &divider)
{
    QStringList lines;
    if (divider.breakLength() > 0)
        lines.append(planLine(QLatin1StringView("break"), int2Duration(divider.breakLength())));
    if (divider.target() > 0)
        lines.append(planLine(QLatin1StringView("target"), int2Duration(divider.target())));
    return lines;
}

Setlist withSectionPlansInDetails(const Setlist &setlist)
{
    Setlist copy = setlist;
    for (SetlistItemPtr &item : copy.items) {
        if (!item->isDivider)
            continue;
        const QStringList lines = sectionPlanLines(*item);
        if (lines.isEmpty())
            continue;
        // The copied list still points to the same entries as the original, so the divider is
        // duplicated before its details change; otherwise the caller's setlist would change too.
        auto divider = SetlistItemPtr::make(*item);
        divider->setDetails(lines.join(u'\n') + (item->details().isEmpty() ? QString() : u'\n' + item->details()));
        item = divider;
    }
    return copy;
}

void takeSectionPlan(SetlistItem &divider)
{
    // The plan lines come first, each key once; the first other line starts the own details.
    bool seenBreak = false;
    bool seenTarget = false;
    qsizetype taken = 0;
    while (taken < divider.details().size()) {
        qsizetype end = divider.details().indexOf(u'\n', taken);
        if (end < 0)
            end = divider.details().size();
        qint64 value = 0;
        const PlanKey key = matchPlanLine(QStringView(divider.details()).sliced(taken, end - taken), &value);
        if (key == PlanKey::Break && !seenBreak) {
            seenBreak = true;
            divider.setBreakLength(value);
        } else if (key == PlanKey::Target && !seenTarget) {
            seenTarget = true;
            divider.setTarget(value);
        } else {
            break;
        }
        // Steps past the line feed, but not past the end when the last line has none. With
        // "{break: 15:00}", "{target: 45:00}" and "Bring capo" on three lines, taken goes from 0
        // to 15 to 31, and "Bring capo" remains.
        taken = std::min(end + 1, divider.details().size());
    }
    divider.editDetails().remove(0, taken);
}

} // namespace quillory
