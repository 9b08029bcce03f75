/*
 * Converts between text and times of day held as seconds after midnight, and compares a length
 * with its target. parseClockText is strict and reads back what exactClockText writes, while
 * readTypedClockTime takes looser spellings and returns a message when it refuses one. targetState
 * decides between over, under and on time for both targetText and targetHtml, so wording and
 * colour agree.
 */
#include "core/set_plan.h"

#include "core/text_rules.h"

namespace quillory {

namespace {

qint64 wrapToDay(qint64 seconds)
{
    // The remainder of a negative number is negative or zero in C++, so a day is added back: -60
    // becomes 23:59. Times past midnight wrap the other way, 25 hours to 01:00.
    const qint64 r = seconds % kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}

} // namespace

QString clockText(qint64 secondsAfterMidnight)
{
    const qint64 s = wrapToDay(secondsAfterMidnight);
    const QChar zero(u'0');
    // Seconds are cut off, not rounded: 75850 is 21:04:10 and gives "21:04".
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, zero).arg(s % 3600 / 60, 2, 10, zero);
}

QString exactClockText(qint64 secondsAfterMidnight)
{
    const qint64 s = wrapToDay(secondsAfterMidnight);
    if (s % 60 == 0)
        return clockText(s);
    return clockText(s) + QStringLiteral(":%1").arg(s % 60, 2, 10, QChar(u'0'));
}

std::optional<qint64> parseClockText(QStringView text)
{
    const auto parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    qint64 values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        // Only the hour may have a single digit: "9:05" passes, "9:5" does not.
        const bool lengthFits = i == 0 ? (part.size() == 1 || part.size() == 2) : part.size() == 2;
        if (!lengthFits)
            return std::nullopt;
        for (QChar c : part) {
            // Checked by hand because toInt would also accept a sign, as in "+5".
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        values[i] = part.toInt();
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59)
        return std::nullopt;
    return values[0] * 3600 + values[1] * 60 + values[2];
}

TypedClockTime readTypedClockTime(QStringView text)
{
    text = text.trimmed();
    // Taken before the am or pm is cut off, so a refusal quotes the whole entry.
    const QString quoted = u'\u201C' + text.toString() + u'\u201D';
    const auto refuse = [&quoted](QLatin1StringView why) {
        return TypedClockTime{std::nullopt, quoted + why};
    };
    const auto notATime = [&refuse] {
        return refuse(QLatin1StringView(" is not a time. Type it as 21:00, 21.00, 2100 or 9pm."));
    };

    // The twelve-hour clock's "am" or "pm" (also "a.m.", "P.M."), with or without a blank.
    enum class Half { None, Am, Pm } half = Half::None;
    for (const auto &[suffix, which] : {std::pair{QLatin1StringView("a.m."), Half::Am},
                                        std::pair{QLatin1StringView("p.m."), Half::Pm},
                                        std::pair{QLatin1StringView("am"), Half::Am},
                                        std::pair{QLatin1StringView("pm"), Half::Pm}}) {
        if (text.endsWith(suffix, Qt::CaseInsensitive)) {
            half = which;
            text = text.chopped(suffix.size()).trimmed();
            break;
        }
    }
    // Catches an empty entry and also a bare "pm".
    if (text.isEmpty())
        return notATime();

    // Parts split at ":" or "."; one separator kind in a time.
    const QChar separator = text.contains(u':') ? u':' : u'.';
    if (separator == u':' && text.contains(u'.'))
        return notATime();
    QList<QStringView> parts = text.split(separator);
    for (QStringView part : std::as_const(parts)) {
        // A separator at either end or two in a row leaves an empty part, as in "21:" or ":30".
        if (part.isEmpty())
            return notATime();
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return notATime();
        }
    }
    if (parts.size() == 1) {
        // Digits alone: "21" is an hour, "2100" and "930" are hours and minutes.
        const QStringView digits = parts.first();
        if (digits.size() > 4)
            return notATime();
        if (digits.size() > 2)
            parts = {digits.first(digits.size() - 2), digits.last(2)};
    } else if (parts.size() > 3) {
        return notATime();
    }
    if (parts.first().size() > 2)
        return notATime();
    // Minutes and seconds need both digits, so "9.5" is refused rather than read as 9:05 or 9:50.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() != 2)
            return notATime();
    }

    qint64 hours = parts[0].toInt();
    const qint64 minutes = parts.size() > 1 ? parts[1].toInt() : 0;
    const qint64 seconds = parts.size() > 2 ? parts[2].toInt() : 0;
    if (half != Half::None) {
        if (hours < 1 || hours > 12)
            return refuse(QLatin1StringView(
                " is not a time of day: with am or pm the hours go from 1 to 12."));
        // Hour 12 counts as 0 before the half day is added: 12am gives 0, 12pm gives 12 and 9pm
        // gives 21.
        hours = hours % 12 + (half == Half::Pm ? 12 : 0);
    } else if (hours > 23) {
        return refuse(QLatin1StringView(" is not a time of day: the hours go from 0 to 23."));
    }
    if (minutes > 59)
        return refuse(QLatin1StringView(" is not a time of day: the minutes go from 00 to 59."));
    if (seconds > 59)
        return refuse(QLatin1StringView(" is not a time of day: the seconds go from 00 to 59."));
    // "9.30pm" arrives here as 21 hours and 30 minutes and gives 77400.
    return TypedClockTime{hours * 3600 + minutes * 60 + seconds, QString()};
}

TargetState targetState(qint64 target, qint64 actual)
{
    if (actual > target)
        return TargetState::Over;
    return actual < target ? TargetState::Under : TargetState::OnTime;
}

QString targetText(qint64 target, qint64 actual)
{
    const QString head = int2Duration(target) + QStringLiteral(" target, ");
    switch (targetState(target, actual)) {
    case TargetState::Over:
        // Each case subtracts the smaller from the larger, so the length shown is positive: target
        // 2700 and actual 3000 leave 300 seconds over.
        return head + int2Duration(addClamped(actual, -target)) + QStringLiteral(" over");
    case TargetState::Under:
        return head + int2Duration(addClamped(target, -actual)) + QStringLiteral(" under");
    case TargetState::OnTime:
        break;
    }
    return head + QStringLiteral("on time");
}

QString targetHtml(qint64 target, qint64 actual, const QString &overColor)
{
    const QString text = targetText(target, actual);
    if (targetState(target, actual) != TargetState::Over)
        return text;
    // Both values go in through one arg call, so a percent sign in the first is not taken for a
    // placeholder of the second.
    return QStringLiteral("<span style=\"color:%1;font-weight:bold\">%2</span>")
        .arg(overColor, text);
}

} // namespace quillory
