#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillory {

// What a band plans for the night beside the songs: when the setlist starts, how long it may
// last and when it must be over, and the day and place of the gig. Dividers carry the same for
// their section (break length and target, on the entry).
struct SetPlan
{
    std::optional<qint64> startTime; // seconds after midnight, 0 to 86399
    qint64 target = 0;               // seconds; 0 means no target
    std::optional<qint64> curfew;    // seconds after midnight: when the last song must be over
    QDate date;                      // the day of the gig; invalid for none
    QString venue;                   // where the gig is, one line; "" for none

    bool isEmpty() const
    {
        return !startTime && target <= 0 && !curfew && !date.isValid() && venue.isEmpty();
    }
    bool operator==(const SetPlan &) const = default;
};

inline constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

// The clock time as a wall clock shows it, "21:05": past midnight it starts again at "00:00",
// and the seconds are dropped, not rounded (a song starting at 21:04:50 starts at 21:04).
QString clockText(qint64 secondsAfterMidnight);
// The same with the seconds when there are any ("21:00:30"), as the setlist file keeps it.
QString exactClockText(qint64 secondsAfterMidnight);
// "21:00", "9:05" or "21:00:30": hours 0 to 23, minutes and seconds 0 to 59, two digits each
// after the first. Nothing else is a clock time.
std::optional<qint64> parseClockText(QStringView text);

// A start time as people type it: "21:00", "21.00", "2100", "21", "9pm", "9:30 pm", "9.30pm",
// "21:00:30". Either the time, or in refusal why the text is none, to be shown as it stands.
struct TypedClockTime
{
    std::optional<qint64> seconds;
    QString refusal;
};
TypedClockTime readTypedClockTime(QStringView text);

enum class TargetState { Under, OnTime, Over };
TargetState targetState(qint64 target, qint64 actual);
// "45:00 target, 2:40 over", "45:00 target, 1:20 under" or "45:00 target, on time".
QString targetText(qint64 target, qint64 actual);
// The same as rich text: bold in overColor (a colour name such as "#C62828") when over.
QString targetHtml(qint64 target, qint64 actual, const QString &overColor);

} // namespace quillory
