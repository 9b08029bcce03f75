#include "core/set_plan.h"

#include "core/text_rules.h"


namespace quillory {

namespace {

qint64 wrapToDay(qint64 seconds)
{
    const qint64 r = seconds % kSecondsPerDay;
    return r < 0 ? r + kSecondsPerDay : r;
}

} // namespace

QString clockText(qint64 secondsAfterMidnight)
{
    const qint64 s = wrapToDay(secondsAfterMidnight);
    const QChar zero(u'0');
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
        const bool lengthFits = i == 0 ? (part.size() == 1 || part.size() == 2) : part.size() == 2;
        if (!lengthFits)
            return std::nullopt;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        values[i] = part.toInt();
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59)
        return std::nullopt;
    return values[0] * 3600 + values[1] * 60 + values[2];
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
        return head + int2Duration(addClamped(actual, -target)) + QStringLiteral(" over");
    case TargetState::Under:
        return head + int2Duration(addClamped(target, -actual)) + QStringLiteral(" under");
    case TargetState::OnTime:
        break;
    }
    return head + QStringLiteral("on time");
}

} // namespace quillory
