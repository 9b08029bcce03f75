/*
 * Checks how clock times are written and read, how a set compares with its target length, and how
 * a list of rows is turned into start times. Times are plain seconds since midnight and may run
 * past 24 hours; they are brought back into one day only when written as text. Both readers are
 * checked against exactClockText(), so whatever they accept must survive being written and read
 * again. The timeline tests build their rows from short strings with planRows() and compare the
 * clocks as shown text.
 */
#include "core/plan_rows.h"
#include "core/set_plan.h"
#include "core/timeline.h"

#include <QTest>

#include <limits>

using namespace quillory;

class TestTimeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockText_data();
    void clockText();
    void parseClockText_data();
    void parseClockText();
    void typedClockTime_data();
    void typedClockTime();
    void targetText_data();
    void targetText();
    void timeline_data();
    void timeline();
    void absurdLengthsDoNotOverflow();
};

void TestTimeline::clockText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("clock");
    // The exact form adds the seconds only when they are not zero, so the two columns differ just
    // in the rows with odd seconds.
    QTest::addColumn<QString>("exact");

    QTest::newRow("midnight") << qint64(0) << "00:00" << "00:00";
    QTest::newRow("evening") << qint64(21 * 3600) << "21:00" << "21:00";
    QTest::newRow("seconds dropped, not rounded") << qint64(21 * 3600 + 4 * 60 + 50) << "21:04"
                                                  << "21:04:50";
    QTest::newRow("past midnight") << qint64(24 * 3600 + 5 * 60) << "00:05" << "00:05";
    // Whole days fall away: 2 * 86400 + 3601 leaves 3601 seconds, which is 01:00:01.
    QTest::newRow("two days on") << qint64(2 * 24 * 3600 + 3600 + 1) << "01:00" << "01:00:01";
}

void TestTimeline::clockText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, clock);
    QFETCH(QString, exact);
    // Qualified because the slot of the same name hides the free function here; exactClockText()
    // has no such slot and needs no qualifier.
    QCOMPARE(quillory::clockText(seconds), clock);
    QCOMPARE(exactClockText(seconds), exact);
}

void TestTimeline::parseClockText_data()
{
    QTest::addColumn<QString>("text");
    // Accepted times lie between 0 and 86399, so -1 cannot be mistaken for one of them.
    QTest::addColumn<qint64>("seconds"); // -1: not a clock time

    QTest::newRow("hh:mm") << "21:00" << qint64(75600);
    QTest::newRow("h:mm") << "9:05" << qint64(9 * 3600 + 300);
    QTest::newRow("with seconds") << "21:00:30" << qint64(75630);
    QTest::newRow("last minute") << "23:59:59" << qint64(86399);
    QTest::newRow("24 hours") << "24:00" << qint64(-1);
    QTest::newRow("60 minutes") << "21:60" << qint64(-1);
    QTest::newRow("one minute digit") << "21:0" << qint64(-1);
    // Stricter than readTypedClockTime(), which takes 21 alone as 21:00.
    QTest::newRow("hours only") << "21" << qint64(-1);
    QTest::newRow("sign") << "+1:00" << qint64(-1);
    QTest::newRow("blank inside") << "21: 00" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("four parts") << "1:00:00:00" << qint64(-1);
    // Unicode counts these characters as digits too, so asking whether a character is a digit is
    // not enough: only 0 to 9 may pass.
    QTest::newRow("other digits") << QStringLiteral("\u0662\u0661:00") << qint64(-1);
}

void TestTimeline::parseClockText()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    const std::optional<qint64> parsed = quillory::parseClockText(text);
    QCOMPARE(parsed.value_or(-1), seconds);
    // The exact form is needed for the way back: 75630 becomes 21:00:30, while clockText() would
    // lose the 30 seconds.
    if (parsed)
        QCOMPARE(quillory::parseClockText(exactClockText(*parsed)), parsed);
}

void TestTimeline::typedClockTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds"); // -1: refused
    QTest::addColumn<QString>("refusal");

    // The refusals are compared word for word, so a new wording in the reader has to be made here
    // as well.
    const QString form = QStringLiteral(" is not a time. Type it as 21:00, 21.00, 2100 or 9pm.");
    const QString hours = QStringLiteral(" is not a time of day: the hours go from 0 to 23.");
    const QString halfHours
        = QStringLiteral(" is not a time of day: with am or pm the hours go from 1 to 12.");
    const QString minutes = QStringLiteral(" is not a time of day: the minutes go from 00 to 59.");
    // Puts the typed text in curly quotes, as the refusals begin with it. It reads its argument as
    // Latin-1, so the row with other digits has to build its quotes itself.
    const auto q = [](const char *text) {
        return QStringLiteral("\u201C%1\u201D").arg(QLatin1StringView(text));
    };

    QTest::newRow("hh:mm") << "21:00" << qint64(75600) << "";
    QTest::newRow("h:mm") << "9:05" << qint64(9 * 3600 + 300) << "";
    QTest::newRow("with seconds") << "21:00:30" << qint64(75630) << "";
    QTest::newRow("point") << "21.00" << qint64(75600) << "";
    QTest::newRow("point with seconds") << "21.00.30" << qint64(75630) << "";
    QTest::newRow("four digits") << "2100" << qint64(75600) << "";
    // Without a separator the last two digits are the minutes and the rest is the hour, so 930 is
    // 9:30.
    QTest::newRow("three digits") << "930" << qint64(9 * 3600 + 1800) << "";
    QTest::newRow("hour alone") << "21" << qint64(75600) << "";
    QTest::newRow("blanks around") << "  20:15 " << qint64(20 * 3600 + 900) << "";
    QTest::newRow("9pm") << "9pm" << qint64(75600) << "";
    QTest::newRow("9:30 pm") << "9:30 pm" << qint64(21 * 3600 + 1800) << "";
    QTest::newRow("9.30pm") << "9.30pm" << qint64(21 * 3600 + 1800) << "";
    QTest::newRow("upper case, points") << "9:30 P.M." << qint64(21 * 3600 + 1800) << "";
    QTest::newRow("930pm") << "930pm" << qint64(21 * 3600 + 1800) << "";
    QTest::newRow("morning") << "11am" << qint64(11 * 3600) << "";
    // With am or pm an hour of 12 counts as 0, and pm adds twelve hours: 12am gives 0, 12:15 pm
    // gives 12 * 3600 + 900 and 9pm gives 21 * 3600.
    QTest::newRow("12am is midnight") << "12am" << qint64(0) << "";
    QTest::newRow("12:15 pm is noon") << "12:15 pm" << qint64(12 * 3600 + 900) << "";
    QTest::newRow("midnight") << "00:00" << qint64(0) << "";
    QTest::newRow("25:00") << "25:00" << qint64(-1) << q("25:00") + hours;
    QTest::newRow("24:00") << "24:00" << qint64(-1) << q("24:00") + hours;
    // The digits are split before the ranges are checked, here into 25 and 00, so the refusal is
    // about the hours and not about the form.
    QTest::newRow("2500") << "2500" << qint64(-1) << q("2500") + hours;
    // 13 and 0 are hours of the 24-hour clock but not of the 12-hour one, hence a sentence of
    // their own.
    QTest::newRow("13pm") << "13pm" << qint64(-1) << q("13pm") + halfHours;
    QTest::newRow("0am") << "0am" << qint64(-1) << q("0am") + halfHours;
    QTest::newRow("21:75") << "21:75" << qint64(-1) << q("21:75") + minutes;
    QTest::newRow("2175") << "2175" << qint64(-1) << q("2175") + minutes;
    QTest::newRow("seconds") << "21:00:60" << qint64(-1)
                             << q("21:00:60")
            + " is not a time of day: the seconds go from 00 to 59.";
    // From here on the text does not have the shape of a time at all, so the refusal lists the
    // forms that are accepted instead of naming a range.
    QTest::newRow("one minute digit") << "21:0" << qint64(-1) << q("21:0") + form;
    QTest::newRow("five digits") << "21000" << qint64(-1) << q("21000") + form;
    QTest::newRow("mixed separators") << "21:00.30" << qint64(-1) << q("21:00.30") + form;
    QTest::newRow("four parts") << "1:00:00:00" << qint64(-1) << q("1:00:00:00") + form;
    QTest::newRow("empty part") << "21:" << qint64(-1) << q("21:") + form;
    QTest::newRow("word") << "late" << qint64(-1) << q("late") + form;
    QTest::newRow("pm alone") << "pm" << qint64(-1) << q("pm") + form;
    QTest::newRow("sign") << "-9pm" << qint64(-1) << q("-9pm") + form;
    QTest::newRow("other digits") << QStringLiteral("\u0662\u0661:00") << qint64(-1)
                                  << QStringLiteral("\u201C\u0662\u0661:00\u201D") + form;
}

void TestTimeline::typedClockTime()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    QFETCH(QString, refusal);
    const TypedClockTime typed = readTypedClockTime(text);
    // Just one of the two results is filled: an accepted time comes with an empty refusal, a
    // refused text with no seconds.
    QCOMPARE(typed.seconds.value_or(-1), seconds);
    QCOMPARE(typed.refusal, refusal);
    // Every accepted time is written as the setlist file keeps it and read back the same.
    if (typed.seconds)
        QCOMPARE(quillory::parseClockText(exactClockText(*typed.seconds)), typed.seconds);
}

void TestTimeline::targetText_data()
{
    QTest::addColumn<qint64>("target");
    QTest::addColumn<qint64>("actual");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    // 2860 - 2700 is 160 seconds, shown as 2:40. The word after it gives the direction, so the
    // number carries no sign.
    QTest::newRow("over") << qint64(2700) << qint64(2860) << "45:00 target, 2:40 over"
                          << int(TargetState::Over);
    QTest::newRow("under") << qint64(2700) << qint64(2220) << "45:00 target, 8:00 under"
                           << int(TargetState::Under);
    QTest::newRow("exact") << qint64(2700) << qint64(2700) << "45:00 target, on time"
                           << int(TargetState::OnTime);
    // The difference is 3660 seconds. Hours appear only when there are any, as the rows above
    // show.
    QTest::newRow("hours") << qint64(5400) << qint64(9060) << "1:30:00 target, 1:01:00 over"
                           << int(TargetState::Over);
    // An empty set is not a special case: the whole target is reported as missing.
    QTest::newRow("nothing yet") << qint64(2700) << qint64(0) << "45:00 target, 45:00 under"
                                 << int(TargetState::Under);
}

void TestTimeline::targetText()
{
    QFETCH(qint64, target);
    QFETCH(qint64, actual);
    QFETCH(QString, text);
    QFETCH(int, state);
    QCOMPARE(quillory::targetText(target, actual), text);
    QCOMPARE(int(targetState(target, actual)), state);
}

void TestTimeline::timeline_data()
{
    QTest::addColumn<QStringList>("rows");
    // Added once for each song, the last one included: 200 + 100 with 30 each gives a running time
    // of 360.
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<qint64>("start"); // -1: no start time
    QTest::addColumn<QStringList>("clocks"); // per row, "" where none
    QTest::addColumn<qint64>("runningTime");
    QTest::addColumn<qint64>("breaks");
    QTest::addColumn<QString>("end");

    QTest::newRow("no start time")
        << QStringList{"S:A:200:0", "S:B:100:0"} << qint64(30) << qint64(-1)
        << QStringList{"", ""} << qint64(360) << qint64(0) << "";
    QTest::newRow("songs only")
        << QStringList{"S:A:200:0", "S:B:100:0", "S:C:60:0"} << qint64(0) << qint64(21 * 3600)
        << QStringList{"21:00", "21:03", "21:05"} << qint64(360) << qint64(0) << "21:06";
    // B starts 230 seconds in, at 21:03:50, and the clock drops the seconds. The 30 seconds after
    // B still count, which puts the end at 21:06.
    QTest::newRow("time around songs counts before the next song")
        << QStringList{"S:A:200:0", "S:B:100:0"} << qint64(30) << qint64(21 * 3600)
        << QStringList{"21:00", "21:03"} << qint64(360) << qint64(0) << "21:06";
    QTest::newRow("instructions take no time")
        << QStringList{"S:A:120:0", "I:Thanks", "S:B:60:0"} << qint64(0) << qint64(20 * 3600)
        << QStringList{"20:00", "", "20:02"} << qint64(180) << qint64(0) << "20:03";
    // 45:00 of music and 15:00 of break bring B to 22:00. The running time includes the break:
    // 2700 + 900 + 300 = 3900.
    QTest::newRow("break before the second set")
        << QStringList{"D:Set 1:0:2700", "S:A:2700:0", "D:Set 2:900:2700", "S:B:300:0"}
        << qint64(0) << qint64(21 * 3600) << QStringList{"", "21:00", "", "22:00"}
        << qint64(3900) << qint64(900) << "22:05";
    // The start time is when the plan begins, not when the first song does, so a break at the top
    // pushes A back by ten minutes.
    QTest::newRow("break on the first divider delays the start")
        << QStringList{"D:Doors:600:0", "S:A:60:0"} << qint64(0) << qint64(21 * 3600)
        << QStringList{"", "21:10"} << qint64(660) << qint64(600) << "21:11";
    QTest::newRow("breaks count without a start time")
        << QStringList{"S:A:60:0", "D:Set 2:600:0", "S:B:60:0"} << qint64(10) << qint64(-1)
        << QStringList{"", "", ""} << qint64(740) << qint64(600) << "";
    // The count goes on past 24 hours: 23:50 plus 600 seconds is 86400, shown as 00:00. B's five
    // minutes and the break of 30 then give 00:35.
    QTest::newRow("across midnight")
        << QStringList{"S:A:600:0", "S:B:300:0", "D:Late:1800:0", "S:C:60:0"} << qint64(0)
        << qint64(23 * 3600 + 50 * 60) << QStringList{"23:50", "00:00", "", "00:35"}
        << qint64(2760) << qint64(1800) << "00:36";
    // With no songs the 30 seconds are never added, and the end is the start itself.
    QTest::newRow("empty setlist") << QStringList{} << qint64(30) << qint64(21 * 3600)
                                   << QStringList{} << qint64(0) << qint64(0) << "21:00";
}

void TestTimeline::timeline()
{
    QFETCH(QStringList, rows);
    QFETCH(qint64, timeBetween);
    QFETCH(qint64, start);
    QFETCH(QStringList, clocks);
    QFETCH(qint64, runningTime);
    QFETCH(qint64, breaks);
    QFETCH(QString, end);

    const std::optional<qint64> startTime = start < 0 ? std::nullopt : std::optional<qint64>(start);
    const Timeline t = computeTimeline(planRows(rows), timeBetween, startTime);
    QStringList shown;
    // There is one entry for each row. Dividers and instructions have no clock, and without a
    // start time the songs have none either.
    for (const std::optional<qint64> &clock : t.clockTimes)
        shown.append(clock ? quillory::clockText(*clock) : QString());
    QCOMPARE(shown, clocks);
    QCOMPARE(t.runningTime, runningTime);
    QCOMPARE(t.breaks, breaks);
    QCOMPARE(t.endTime ? quillory::clockText(*t.endTime) : QString(), end);
}

void TestTimeline::absurdLengthsDoNotOverflow()
{
    // The song, the break and the time between are each set to the largest value, so a plain sum
    // would overflow, which is undefined for signed numbers. The total must stop at the limit
    // instead.
    const qint64 max = std::numeric_limits<qint64>::max();
    QList<ListViewItem> rows = planRows({"S:A:0:0", "D:Set:0:0", "S:B:0:0"});
    rows[0].item->setDuration(max);
    rows[1].item->setBreakLength(max);
    const Timeline t = computeTimeline(rows, max, 3600);
    QCOMPARE(t.runningTime, max);
    // B comes after all of those lengths and the start of 3600. Which time it shows is left open;
    // it only has to exist and be printable.
    QVERIFY(t.clockTimes[2].has_value());
    QVERIFY(!quillory::clockText(*t.clockTimes[2]).isEmpty());
}

QTEST_GUILESS_MAIN(TestTimeline)
#include "test_timeline.moc"
