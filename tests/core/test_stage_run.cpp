/*
 * Replays a fixed evening of five songs and one break on a StageRun and checks what it reports:
 * the offset from the plan, the flex songs to drop, the records for the played log and the cues.
 * The plan holds seconds since midnight, while moves and "now" are seconds since the epoch, built
 * by at(). The table tests send their moves through playedThrough() and then ask once; the record
 * and cue tests drive a run step by step, so each check there depends on the moves before it.
 */
#include "core/flex_plan.h"
#include "core/stage_run.h"

#include <QDateTime>
#include <QTest>

using namespace quillory;

// The gig played through song by song: where the band stands against the plan, which flex songs
// to drop, the cues, and what goes into the played log.

namespace {

// Built once, on the first call, and handed out by reference. The lengths add up to 20:00 of
// music, to which night() adds a break of 10:00.
const QList<SetlistItemPtr> &songs()
{
    // A 3:00, B 4:00, C 5:00, D 2:00 (flex), E 6:00 (flex)
    static const QList<SetlistItemPtr> all = [] {
        QList<SetlistItemPtr> list;
        const QList<std::pair<QString, qint64>> table{
            {"A", 180}, {"B", 240}, {"C", 300}, {"D", 120}, {"E", 360}};
        for (const auto &[name, length] : table)
            list.append(SetlistItem::song(name + ".cho", name, {}, {}, length, 0, 0));
        list[3] = withFlex(list[3], true);
        list[4] = withFlex(list[4], true);
        return list;
    }();
    return all;
}

// A, B, a break of 10:00, C, D, E.
QList<ListViewItem> night()
{
    // The divider takes row 2, so C, D and E sit at rows 3 to 5 and not at their places in
    // songs().
    auto divider = SetlistItem::divider("Set 2");
    divider->setBreakLength(600);
    QList<ListViewItem> rows;
    for (const SetlistItemPtr &item :
         {songs()[0], songs()[1], divider, songs()[2], songs()[3], songs()[4]})
        rows.append(ListViewItem(item));
    return rows;
}

// Seconds since the epoch at a time of 19 Dec 2026 (the day after with a day offset).
qint64 at(int hour, int minute, int second = 0, int day = 0)
{
    // Local time, to match the plan's clock times. The day is added inside the date, so an offset
    // above 12 would leave December and make the date invalid.
    return QDateTime(QDate(2026, 12, 19 + day), QTime(hour, minute, second)).toSecsSinceEpoch();
}

// The start and the curfew are seconds since midnight, the target is a length in seconds. A target
// of 0 means none; a missing start or curfew is nullopt, because 0 would be midnight.
SetPlan planAt(std::optional<qint64> start, qint64 target = 0,
               std::optional<qint64> curfew = std::nullopt)
{
    SetPlan plan;
    plan.startTime = start;
    plan.target = target;
    plan.curfew = curfew;
    plan.venue = "The Anchor";
    return plan;
}

// The night played up to now: moved on at each of the times.
StageRun playedThrough(const SetPlan &plan, const QList<qint64> &moves)
{
    // No song plays yet after construction: the first move starts A, and each later one ends a
    // song. Ending the whole night therefore takes six moves for five songs.
    StageRun run(night(), plan, 0, "Gig");
    for (qint64 move : moves)
        run.moveOn(move);
    return run;
}

} // namespace

// Makes SetPlan known to Qt's meta-type system, which the table columns rely on. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(SetPlan)

class TestStageRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offset_data();
    void offset();
    void advice_data();
    void advice();
    void records();
    void cues();
    void offsetText_data();
    void offsetText();
};

void TestStageRun::offset_data()
{
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<QList<qint64>>("moves"); // times the band moved on
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("offset"); // seconds behind; -1000000: none

    using Moves = QList<qint64>;
    const SetPlan start21 = planAt(21 * 3600);
    QTest::newRow("not started") << start21 << Moves{} << at(21, 5) << qint64(-1000000);
    QTest::newRow("first song on the minute")
        << start21 << Moves{at(21, 0)} << at(21, 1) << qint64(0);
    QTest::newRow("first song late") << start21 << Moves{at(21, 2, 40)} << at(21, 3) << qint64(160);
    QTest::newRow("first song early") << start21 << Moves{at(20, 58)} << at(20, 59) << qint64(-120);
    // A began on time but was due to end at 21:03. From then on the delay grows with the clock, so
    // 21:04:30 gives 90.
    QTest::newRow("song runs past its end")
        << start21 << Moves{at(21, 0)} << at(21, 4, 30) << qint64(90);
    QTest::newRow("second song on time")
        << start21 << Moves{at(21, 0), at(21, 3)} << at(21, 4) << qint64(0);
    // C is due at 21:00 plus 3:00, 4:00 and the break of 10:00, which is 21:17.
    QTest::newRow("after the break, late")
        << start21 << Moves{at(21, 0), at(21, 3), at(21, 19)} << at(21, 20) << qint64(120);
    // The first move, 22:13, serves as the start. B is then due at 22:16 and begins at 22:17.
    QTest::newRow("without a start time: from the first song")
        << planAt(std::nullopt) << Moves{at(22, 13), at(22, 17)} << at(22, 18) << qint64(60);
    QTest::newRow("start before midnight, playing after it")
        << planAt(23 * 3600 + 59 * 60) << Moves{at(0, 1, 0, 1)} << at(0, 2, 0, 1) << qint64(120);
    // The sixth move ends E at its planned 21:30. The offset is still measured against that end,
    // so a minute later it is 60.
    QTest::newRow("the set is over")
        << start21 << Moves{at(21, 0), at(21, 3), at(21, 17), at(21, 22), at(21, 24), at(21, 30)}
        << at(21, 31) << qint64(60);
}

void TestStageRun::offset()
{
    QFETCH(SetPlan, plan);
    QFETCH(QList<qint64>, moves);
    QFETCH(qint64, now);
    QFETCH(qint64, offset);
    QCOMPARE(playedThrough(plan, moves).offset(now).value_or(-1000000), offset);
}

void TestStageRun::advice_data()
{
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<QList<qint64>>("moves");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<QStringList>("drop"); // titles, latest first

    using Moves = QList<qint64>;
    // Planned: 3 + 4 + 10 (break) + 5 + 2 + 6 = 30:00, so a curfew at 21:30 fits exactly.
    const SetPlan curfew = planAt(21 * 3600, 0, 21 * 3600 + 30 * 60);
    QTest::newRow("on time: none") << curfew << Moves{at(21, 0)} << at(21, 1) << QStringList{};
    QTest::newRow("ahead: none") << curfew << Moves{at(20, 55)} << at(20, 56) << QStringList{};
    // The set would end at 21:34. Dropping E wins back 6:00, which is enough, so D stays.
    QTest::newRow("behind: the last flex song")
        << curfew << Moves{at(21, 4)} << at(21, 5) << QStringList{"E"};
    // At 7:00 behind, dropping E still leaves 1:00 too much, and D's 2:00 covers that.
    QTest::newRow("further behind: latest first until it fits")
        << curfew << Moves{at(21, 7)} << at(21, 8) << QStringList{"E", "D"};
    QTest::newRow("a flex song already playing is not dropped")
        << curfew << Moves{at(21, 0), at(21, 3), at(21, 17), at(21, 25)} << at(21, 26)
        << QStringList{"E"};
    // The set is 30:00 long, one minute over. D would be enough to drop, but the latest flex song
    // goes first.
    QTest::newRow("target instead of curfew")
        << planAt(21 * 3600, 29 * 60) << Moves{at(21, 0)} << at(21, 1) << QStringList{"E"};
    QTest::newRow("no target, no curfew")
        << planAt(21 * 3600) << Moves{at(21, 20)} << at(21, 21) << QStringList{};
}

void TestStageRun::advice()
{
    QFETCH(SetPlan, plan);
    QFETCH(QList<qint64>, moves);
    QFETCH(qint64, now);
    QFETCH(QStringList, drop);
    const StageRun run = playedThrough(plan, moves);
    QStringList titles;
    // The advice holds row numbers with the divider counted, so titles must be looked up in
    // run.rows(), not in songs().
    for (qsizetype row : run.advice(now).drop)
        titles.append(run.rows()[row].item->title());
    QCOMPARE(titles, drop);
}

void TestStageRun::records()
{
    StageRun run(night(), planAt(21 * 3600), 0, "Gig");
    QVERIFY(!run.current());
    QCOMPARE(run.next()->item->title(), QString("A"));
    QVERIFY(!run.moveOn(at(21, 0, 5))); // the first song starts; nothing was played yet
    QCOMPARE(run.current()->item->title(), QString("A"));

    // The move returns the record of the song it ends: 21:00:05 to 21:03:10 is 185 seconds.
    const std::optional<PlayedSong> a = run.moveOn(at(21, 3, 10));
    QVERIFY(a);
    QCOMPARE(*a,
             (PlayedSong{QDate(2026, 12, 19), "The Anchor", "Gig", "A.cho", 21 * 3600 + 5, 185}));
    // Back to A, which plays on from when it started; moving on again gives it once more,
    // with the longer time.
    QVERIFY(run.moveBack());
    QCOMPARE(run.current()->item->title(), QString("A"));
    // Counted from the first start at 21:00:05, so the 20 seconds spent in B go to A.
    QCOMPARE(run.moveOn(at(21, 3, 30))->duration, qint64(205));
    QCOMPARE(run.current()->item->title(), QString("B"));
    // Asks for the record so far without ending B, which began at 21:03:30.
    QCOMPARE(run.recordOfCurrent(at(21, 5, 30))->duration, qint64(120));

    // Three moves lead from B to E, since the break is no stop of its own.
    for (qint64 t : {at(21, 8), at(21, 20), at(21, 25)})
        QVERIFY(run.moveOn(t));
    QCOMPARE(run.current()->item->title(), QString("E"));
    QVERIFY(!run.next());
    const std::optional<PlayedSong> last = run.moveOn(at(21, 31));
    QCOMPARE(last->fileName, QString("E.cho"));
    QCOMPARE(last->duration, qint64(360));
    QVERIFY(run.over());
    QVERIFY(!run.moveOn(at(21, 32)));
    QVERIFY(!run.recordOfCurrent(at(21, 32)));

    // A setlist played again keeps its first gig's date; the records carry tonight's.
    SetPlan old = planAt(21 * 3600);
    old.date = QDate(2026, 11, 1);
    StageRun again(night(), old, 0, "Gig");
    again.moveOn(at(21, 0));
    QCOMPARE(again.moveOn(at(21, 3))->date, QDate(2026, 12, 19));
    // Past midnight, the plan's day stands.
    old.date = QDate(2026, 12, 19);
    StageRun late(night(), old, 0, "Gig");
    late.moveOn(at(0, 10, 0, 1));
    QCOMPARE(late.moveOn(at(0, 13, 0, 1))->date, QDate(2026, 12, 19));
}

void TestStageRun::cues()
{
    QList<ListViewItem> rows = night();
    rows.insert(0, ListViewItem(SetlistItem::instruction("Welcome", "Name the band\n")));
    // The first insert pushed A to row 1, so row 2 lies between A and B. A cue belongs to the song
    // that follows it.
    rows.insert(2, ListViewItem(SetlistItem::instruction("Capo 2")));
    StageRun run(rows, planAt(std::nullopt), 0, "Gig");
    QCOMPARE(run.nextCues(), QStringList{"Welcome \u2013 Name the band"});
    run.moveOn(at(21, 0));
    QCOMPARE(run.cues(), QStringList{"Welcome \u2013 Name the band"});
    QCOMPARE(run.nextCues(), QStringList{"Capo 2"});
    run.moveOn(at(21, 3));
    QCOMPARE(run.cues(), QStringList{"Capo 2"});
}

void TestStageRun::offsetText_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<QString>("text");
    QTest::newRow("behind") << qint64(160) << "2:40 behind";
    QTest::newRow("ahead") << qint64(-65) << "1:05 ahead";
    QTest::newRow("nearly on time") << qint64(29) << "on time";
    QTest::newRow("nearly on time, early") << qint64(-29) << "on time";
    // Half a minute is the first offset to be shown as a time; 29 seconds either way still count
    // as on time.
    QTest::newRow("half a minute") << qint64(30) << "0:30 behind";
    QTest::newRow("an hour") << qint64(3725) << "1:02:05 behind";
}

void TestStageRun::offsetText()
{
    QFETCH(qint64, offset);
    QFETCH(QString, text);
    // The qualifier is needed, because inside the class the slot of the same name hides the free
    // function.
    QCOMPARE(quillory::offsetText(offset), text);
}

QTEST_GUILESS_MAIN(TestStageRun)
#include "test_stage_run.moc"
