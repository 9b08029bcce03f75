/*
 * Checks the figures computeFigures writes into a setlist's rows and the totals it returns. Short
 * row texts become rows through planRows, freshRows gives them blank facts, and figuresOf turns
 * the outcome back into text for comparison with expected values. Another test puts the same rows
 * through HomePageManager and computeTimeline and requires equal results. The last runs the
 * function twice over one list, reordered in between, to show that nothing of the first run
 * remains.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/plan_rows.h"
#include "core/setlist_figures.h"
#include "core/timeline.h"

#include <QTest>

using namespace quillory;

namespace {

// A row's figures as text: "2@21:25" a song's number and clock time, "3/180/4.5" a divider's
// section (songs, seconds, average energy), "-" an instruction.
QString figuresOf(const ListViewItem &row)
{
    const SetlistRowFacts &facts = row.facts();
    if (row.item->isDivider) {
        return QStringLiteral("%1/%2/%3")
            .arg(facts.sectionSongCount)
            .arg(facts.sectionDuration)
            .arg(facts.sectionEnergy);
    }
    // Number and clock time are optionals, so this asks whether they are set at all; even a clock
    // time of 0, midnight, would give "?". An instruction has to carry neither.
    if (row.item->isInstruction)
        return facts.number || facts.clockTime ? QStringLiteral("?") : QStringLiteral("-");
    QString text = facts.number ? QString::number(*facts.number) : QStringLiteral("?");
    if (facts.clockTime)
        text += u'@' + exactClockText(*facts.clockTime);
    return text;
}

QStringList figuresOf(const QList<ListViewItem> &rows)
{
    QStringList lines;
    for (const ListViewItem &row : rows)
        lines.append(figuresOf(row));
    return lines;
}

// Rows of the same entries without any facts yet.
QList<ListViewItem> freshRows(const QList<ListViewItem> &rows)
{
    QList<ListViewItem> fresh;
    // The new row shares the entry but starts with default facts, so a figure that computeFigures
    // fails to write cannot be hidden by one the row already had.
    for (const ListViewItem &row : rows)
        fresh.append(ListViewItem(row.item));
    return fresh;
}

// The data columns hold the start as a plain number, with a negative value for none. 0 is a real
// start, midnight, and must not become nullopt.
std::optional<qint64> startOf(qint64 start)
{
    return start < 0 ? std::nullopt : std::optional<qint64>(start);
}

} // namespace

// QTest calls a slot ending in _data before its namesake, which then runs once per data row.
class TestSetlistFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data();
    void figures();
    void sameAsTheSetlistModel_data();
    void sameAsTheSetlistModel();
    void factsAreWrittenWhole();
};

void TestSetlistFigures::figures_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<qint64>("start"); // -1: no start time
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<qint64>("songCount");
    QTest::addColumn<qint64>("runningTime");
    QTest::addColumn<qint64>("netTime");
    QTest::addColumn<qint64>("breaks");
    QTest::addColumn<QString>("end");

    const QStringList sections{"S:A:100:3", "D:D1:0:0", "S:B:200:4", "I:Talk",
                               "S:C:300:0", "D:D2:0:0", "S:D:400:0"};
    // QTest checks each value's type against its column, so a bare 0, an int, would not do for
    // qint64. Here A stands before the first divider and belongs to no section; D1 covers B and C,
    // 200 + 300 = 500, and its average is 4 because C has energy 0.
    QTest::newRow("numbers start again per section")
        << sections << qint64(0) << true << qint64(-1)
        << QStringList{"1", "2/500/4", "1", "-", "2", "1/400/0", "1"} << qint64(4) << qint64(1000)
        << qint64(1000) << qint64(0) << "";
    QTest::newRow("numbers run on") << sections << qint64(0) << false << qint64(-1)
                                    << QStringList{"1", "2/500/4", "2", "-", "3", "1/400/0", "4"}
                                    << qint64(4) << qint64(1000) << qint64(1000) << qint64(0) << "";
    // The gap is added after the last song too: 200 + 30 + 100 + 30 = 360. Net time leaves the
    // gaps out and stays at 300.
    QTest::newRow("time between songs")
        << QStringList{"S:A:200:0", "S:B:100:0"} << qint64(30) << true << qint64(-1)
        << QStringList{"1", "2"} << qint64(2) << qint64(360) << qint64(300) << qint64(0) << "";
    // Energy 0 counts as not given: (4 + 5) / 2 = 4.5 over two songs, though the section has
    // three. Its length includes the gaps, 3 * (60 + 10) = 210.
    QTest::newRow("average over the songs with an energy")
        << QStringList{"D:Set:0:0", "S:A:60:4", "S:B:60:0", "S:C:60:5"} << qint64(10) << true
        << qint64(-1) << QStringList{"3/210/4.5", "1", "2", "3"} << qint64(3) << qint64(210)
        << qint64(180) << qint64(0) << "";
    // With no songs the average has to be 0, not the result of a division by zero.
    QTest::newRow("a section without songs")
        << QStringList{"D:One:0:0", "D:Two:0:0", "S:A:60:2"} << qint64(0) << true << qint64(-1)
        << QStringList{"0/0/0", "1/60/2", "1"} << qint64(1) << qint64(60) << qint64(60) << qint64(0)
        << "";
    // A takes 600 s, then come 30 s of gap and the divider's 900 s break, so B starts 1530 s in,
    // at 21:25:30. The total is 1530 + 300 + 30 = 1860 s, which ends at 21:31. The break counts in
    // the running time but not in the section's 330 s.
    QTest::newRow("clock times and a break")
        << QStringList{"S:A:600:0", "D:Set 2:900:2700", "S:B:300:0", "I:Bye"} << qint64(30) << true
        << qint64(21 * 3600) << QStringList{"1@21:00", "1/330/0", "1@21:25:30", "-"} << qint64(2)
        << qint64(1860) << qint64(900) << qint64(900) << "21:31";
    // With nothing to play the end time still exists and equals the start.
    QTest::newRow("empty") << QStringList{} << qint64(30) << true << qint64(21 * 3600)
                           << QStringList{} << qint64(0) << qint64(0) << qint64(0) << qint64(0)
                           << "21:00";
}

void TestSetlistFigures::figures()
{
    QFETCH(QStringList, rows);
    QFETCH(qint64, timeBetween);
    QFETCH(bool, reset);
    QFETCH(qint64, start);
    QFETCH(QStringList, figures);
    QFETCH(qint64, songCount);
    QFETCH(qint64, runningTime);
    QFETCH(qint64, netTime);
    QFETCH(qint64, breaks);
    QFETCH(QString, end);

    QList<ListViewItem> list = freshRows(planRows(rows));
    const SetlistFigures totals
        = computeFigures(list, FigureRules{timeBetween, reset}, SetPlan{startOf(start), 0});
    QCOMPARE(figuresOf(list), figures);
    QCOMPARE(totals.songCount, songCount);
    QCOMPARE(totals.runningTime, runningTime);
    QCOMPARE(totals.netTime, netTime);
    QCOMPARE(totals.breaks, breaks);
    QCOMPARE(totals.endTime ? clockText(*totals.endTime) : QString(), end);
}

void TestSetlistFigures::sameAsTheSetlistModel_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<qint64>("start");

    const QList<std::pair<const char *, QStringList>> setlists{
        {"two sets",
         {"I:Hello", "S:A:200:3", "D:Set 1:0:2700", "S:B:250:0", "S:C:180:5", "I:Talk",
          "D:Set 2:900:0", "S:D:300:2", "S:E:400:4", "D:Encore:120:600", "S:F:90:0"}},
        {"songs only", {"S:A:59:1", "S:B:61:2", "S:C:3600:3"}},
        {"dividers only", {"D:One:60:0", "D:Two:0:0"}},
        {"empty", {}},
    };
    for (const auto &[name, rows] : setlists) {
        for (const qint64 timeBetween : {qint64(0), qint64(45)}) {
            for (const bool reset : {true, false}) {
                // From 23:50 the three songs of 59, 61 and 3600 s run past midnight, ending 62
                // minutes later even without gaps.
                for (const qint64 start : {qint64(-1), qint64(23 * 3600 + 50 * 60)}) {
                    QTest::addRow("%s, %lld s between, %s, %s", name, timeBetween,
                                  reset ? "reset" : "run on", start < 0 ? "no start" : "23:50")
                        << rows << timeBetween << reset << start;
                }
            }
        }
    }
}

// The setlist model's own figures and the timeline of its rows agree with the one function.
void TestSetlistFigures::sameAsTheSetlistModel()
{
    QFETCH(QStringList, rows);
    QFETCH(qint64, timeBetween);
    QFETCH(bool, reset);
    QFETCH(qint64, start);

    // Both sides take their rules from these settings: they are filled before the manager is
    // built, and figureRulesOf reads the same object below.
    GlobalDataManager global;
    global.settings.timeBetween = timeBetween;
    global.settings.resetNumbersPerSection = reset;
    HomePageManager manager(global);
    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : planRows(rows))
        items.append(row.item);
    manager.restoreSetlist(items, QString(), false);
    manager.setStartTime(startOf(start));
    const Timeline timeline = computeTimeline(manager.setlistItems(), timeBetween, startOf(start));

    QList<ListViewItem> list = freshRows(manager.setlistItems());
    const SetlistFigures totals
        = computeFigures(list, figureRulesOf(global.settings), manager.plan());
    QCOMPARE(list.size(), manager.setlistItems().size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SetlistRowFacts &want = manager.setlistItems()[i].facts();
        const SetlistRowFacts &got = list[i].facts();
        QCOMPARE(got.number, want.number);
        QCOMPARE(got.clockTime, want.clockTime);
        QCOMPARE(got.sectionEnergy, want.sectionEnergy);
        QCOMPARE(got.sectionSongCount, want.sectionSongCount);
        QCOMPARE(got.sectionDuration, want.sectionDuration);
    }
    QCOMPARE(totals.songCount, manager.songCount());
    QCOMPARE(totals.runningTime, manager.runningTime());
    QCOMPARE(totals.netTime, manager.netTime());
    QCOMPARE(totals.breaks, timeline.breaks);
    QCOMPARE(totals.endTime, timeline.endTime);
}

// Rows keep their facts from one working-out to the next; nothing of an earlier one may stay.
void TestSetlistFigures::factsAreWrittenWhole()
{
    QList<ListViewItem> rows
        = freshRows(planRows({"S:A:100:2", "D:Set 2:300:0", "S:B:200:4", "I:Bye", "S:C:60:0"}));
    // B starts 100 + 30 + 300 = 430 s in, at 21:07:10, and C another 230 s later, at 21:11. The
    // section lasts 230 + 90 = 320 s, and only B has an energy.
    computeFigures(rows, FigureRules{30, true}, SetPlan{21 * 3600, 0});
    QCOMPARE(figuresOf(rows), (QStringList{"1@21:00", "2/320/4", "1@21:07:10", "-", "2@21:11"}));

    rows.move(0, 3); // the first song goes below the divider, after the instruction
    // The second run has no gap and no start time, so the clock times of the first have to
    // disappear. The divider now heads all three songs: 200 + 100 + 60 = 360 s, average (4 + 2) /
    // 2 = 3.
    const FigureRules runOn{0, false};
    computeFigures(rows, runOn, SetPlan{});
    QList<ListViewItem> fresh = freshRows(rows);
    computeFigures(fresh, runOn, SetPlan{});
    // Used rows must match unused ones; the line after pins the values themselves, in case both
    // are wrong in the same way.
    QCOMPARE(figuresOf(rows), figuresOf(fresh));
    QCOMPARE(figuresOf(rows), (QStringList{"3/360/3", "1", "-", "2", "3"}));
}

QTEST_GUILESS_MAIN(TestSetlistFigures)
#include "test_setlist_figures.moc"
