/*
 * Checks how a setlist's start time, target length and section breaks are stored as lines such as
 * "/{target: 45:00}" in the setlist's text, and how they are read back. setlistFileContent() makes
 * the bytes, and readSetlist() turns them into entries again, filling a SetPlan if it is given
 * one. The tests compare exact bytes, then the whole round trip, then the two smaller readers
 * takeSectionPlan() and readSetPlan() on their own. Lengths and times of day are held in seconds
 * throughout.
 */
#include "core/plan_format.h"
#include "core/setlist_format.h"
#include "core/text_rules.h"
#include "core/setlist_description.h"

#include "core/plan_library.h"

#include <QTest>

using namespace quillory;

namespace {

// Returns the library's own object, not a copy, which the round trip needs because it compares
// songs by pointer. The result is null if no file name matches exactly, so the data rows have to
// use names that library() holds.
SetlistItemPtr songOf(const Source &source, const QString &fileName)
{
    for (const SetlistItemPtr &song : source.allSongs->items) {
        if (song->fileName() == fileName)
            return song;
    }
    return nullptr;
}

// Break and target are set as fields of their own, apart from the details. That lets a row tell a
// real break from a detail line that merely looks like one.
SetlistItemPtr divider(const QString &title, const QString &details, qint64 pause, qint64 target)
{
    auto item = SetlistItem::divider(title, details);
    item->setBreakLength(pause);
    item->setTarget(target);
    return item;
}

// The entries with their plans, one line each.
QStringList describePlanned(const QList<SetlistItemPtr> &items)
{
    // The loop below extends these lines by index, so it counts on describe() giving one line per
    // entry in the same order.
    QStringList lines = describe(items);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // describe() leaves break and target out, so they are added here. A divider "Set" with
        // details "Capo\n" and no plan ends up as "divider:Set|Capo\n|break 0|target 0".
        if (items[i]->isDivider)
            lines[i] += QStringLiteral("|break %1|target %2").arg(items[i]->breakLength()).arg(items[i]->target());
    }
    return lines;
}

} // namespace

class TestPlanFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void written_data();
    void written();
    void setlistWithoutPlanIsWrittenAsBefore();
    void writtenAndReadBack_data();
    void writtenAndReadBack();
    void sectionPlanFromDetails_data();
    void sectionPlanFromDetails();
    void setPlanOnlyBeforeTheFirstEntry();
};

// The setlist's own plan lines come before the first entry, and a section's plan lines come right
// after its divider, ahead of its details. A length of 0 writes no line, so Set 1 has a target
// line but no break line.
void TestPlanFormat::written_data()
{
    QTest::addColumn<qint64>("start"); // -1: none
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    QTest::addColumn<QByteArray>("bytes");

    const Source &songs = library();
    const SetlistItemPtr a = songOf(songs, "Song A.cho");
    const SetlistItemPtr b = songOf(songs, "Song B.cho");
    QTest::newRow("whole plan")
        << qint64(21 * 3600) << qint64(5400)
        << QList<SetlistItemPtr>{divider("Set 1", "", 0, 2700), a,
                                 divider("Set 2", "Bring capo\nTune down", 900, 2700), b,
                                 SetlistItem::instruction("Thank you", "Wave")}
        << QByteArray("/{start: 21:00}\n/{target: 1:30:00}\n"
                      "--- Set 1 ---\n/{target: 45:00}\nSong A\n"
                      "--- Set 2 ---\n/{break: 15:00}\n/{target: 45:00}\n/Bring capo\n/Tune down\n"
                      "Song B\n- Thank you -\n/Wave\n");
    // Seconds show in a time of day only if there are any: 73815 gives 20:30:15, while 75600 in
    // the row above gives 21:00.
    QTest::newRow("start time with seconds, no target")
        << qint64(20 * 3600 + 30 * 60 + 15) << qint64(0) << QList<SetlistItemPtr>{a}
        << QByteArray("/{start: 20:30:15}\nSong A\n");
    // An empty line within the details is kept as a lone "/", so the text comes back with its
    // blank line.
    QTest::newRow("break only, details kept")
        << qint64(-1) << qint64(0) << QList<SetlistItemPtr>{divider("Late", "a\n\nb", 600, 0)}
        << QByteArray("--- Late ---\n/{break: 10:00}\n/a\n/\n/b\n");
    // Midnight is a real start time and has to be written although its value is 0, which is why
    // "none" is -1 in this column.
    QTest::newRow("plan of an empty setlist") << qint64(0) << qint64(60) << QList<SetlistItemPtr>{}
                                              << QByteArray("/{start: 00:00}\n/{target: 1:00}\n");
}

void TestPlanFormat::written()
{
    QFETCH(qint64, start);
    QFETCH(qint64, target);
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QByteArray, bytes);

    Setlist setlist;
    setlist.name = "Gig";
    setlist.items = items;
    // The start time is an optional value and stays unset for -1; testing for more than 0 would
    // lose midnight.
    if (start >= 0)
        setlist.plan.startTime = start;
    setlist.plan.target = target;
    // Taken as text before writing, because setlist.items shares its entry objects with items.
    // Comparing the pointers afterwards would not show a changed entry.
    const QStringList before = describePlanned(items);
    QCOMPARE(setlistFileContent(setlist), bytes);
    // Writing leaves the setlist's own entries as they were.
    QCOMPARE(describePlanned(setlist.items), before);
}

void TestPlanFormat::setlistWithoutPlanIsWrittenAsBefore()
{
    const Source &songs = library();
    Setlist setlist;
    setlist.name = "Gig";
    // The break here is typed into the details and no plan is set, so it is written as it stands.
    // The last divider has an empty title, which leaves just the two blanks between the dashes.
    setlist.items = {songOf(songs, "Song A.cho"), SetlistItem::divider("Set 2", "{break: 15:00}"),
                     SetlistItem::instruction("Hi", "x"), SetlistItem::divider("", "")};
    QCOMPARE(setlistFileContent(setlist),
             QByteArray("Song A\n--- Set 2 ---\n/{break: 15:00}\n- Hi -\n/x\n---  ---\n"));
}

void TestPlanFormat::writtenAndReadBack_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("target");
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    // What a reader that knows no plans makes of the file.
    QTest::addColumn<QStringList>("olderReader");

    const Source &songs = library();
    const SetlistItemPtr a = songOf(songs, "Song A.cho");
    const SetlistItemPtr b = songOf(songs, "Song B.cho");
    const SetlistItemPtr jam = songOf(songs, "Intro Jam.cho");
    // The details end in a line break because reading puts one after each detail line, and the
    // entries have to match after the round trip.
    QTest::newRow("two sets")
        << qint64(21 * 3600) << qint64(5400)
        << QList<SetlistItemPtr>{divider("Set 1", "", 0, 2700), a, jam,
                                 divider("Set 2", "Bring capo\nTune down\n", 900, 2700), b,
                                 SetlistItem::instruction("Thank you")}
        << QStringList{"divider:Set 1|{target: 45:00}\n", "song:Song A.cho", "song:Intro Jam.cho",
                       "divider:Set 2|{break: 15:00}\n{target: 45:00}\nBring capo\nTune down\n",
                       "song:Song B.cho", "instruction:Thank you|"};
    // The start line stands before Song A with no entry above it to belong to. A reader that knows
    // no plans drops it, so the older result begins with the song.
    QTest::newRow("song first, plan on a later divider")
        << qint64(23 * 3600 + 45 * 60) << qint64(0)
        << QList<SetlistItemPtr>{a, divider("Encore", "", 300, 0), b}
        << QStringList{"song:Song A.cho", "divider:Encore|{break: 5:00}\n", "song:Song B.cho"};
    // The target of 600 is written ahead of the details, and reading the plan stops at "Note". The
    // {break: 1:00} after it therefore stays text and the break stays 0.
    QTest::newRow("own details that look like a plan after it")
        << qint64(-1) << qint64(0)
        << QList<SetlistItemPtr>{divider("Set", "Note\n{break: 1:00}\n", 0, 600), a}
        << QStringList{"divider:Set|{target: 10:00}\nNote\n{break: 1:00}\n", "song:Song A.cho"};
    QTest::newRow("no plan at all")
        << qint64(-1) << qint64(0) << QList<SetlistItemPtr>{a, divider("Set", "Capo\n", 0, 0), b}
        << QStringList{"song:Song A.cho", "divider:Set|Capo\n", "song:Song B.cho"};
}

void TestPlanFormat::writtenAndReadBack()
{
    QFETCH(qint64, start);
    QFETCH(qint64, target);
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QStringList, olderReader);

    const Source &songs = library();
    Setlist setlist;
    setlist.name = "Gig";
    setlist.items = items;
    if (start >= 0)
        setlist.plan.startTime = start;
    setlist.plan.target = target;
    const QByteArray bytes = setlistFileContent(setlist);

    SetPlan plan;
    // Passing &plan is what makes the reader take plan lines out of the text. The call without it
    // at the end of this test leaves them in the dividers' details.
    const QList<SetlistItemPtr> read = readSetlist(bytes, SongLookup(songs), &plan);
    QCOMPARE(plan, setlist.plan);
    QCOMPARE(describePlanned(read), describePlanned(items));
    // The descriptions have matched by now, and QCOMPARE leaves the function when it fails, so
    // both lists have the same length and items[i] is in range.
    for (qsizetype i = 0; i < read.size(); ++i) {
        if (items[i]->isSong())
            QCOMPARE(read[i], items[i]); // the library's own song object
    }

    // Today's reader keeps every entry in its place; the plan shows at worst as detail lines.
    QCOMPARE(describe(readSetlist(bytes, SongLookup(songs))), olderReader);
}

// Plan lines are taken from the top of the details in either order. The first line that does not
// fit ends the plan, and it stays in the details with all that follows.
void TestPlanFormat::sectionPlanFromDetails_data()
{
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("left");
    QTest::addColumn<qint64>("pause");
    QTest::addColumn<qint64>("target");

    QTest::newRow("both") << "{break: 15:00}\n{target: 45:00}\nCapo\n" << "Capo\n" << qint64(900)
                          << qint64(2700);
    // A number without a colon counts seconds, so 90 is a minute and a half.
    QTest::newRow("target first") << "{target: 45:00}\n{break: 90}\n" << "" << qint64(90)
                                  << qint64(2700);
    QTest::newRow("no line break at the end") << "{break: 1:00:00}" << "" << qint64(3600) << qint64(0);
    QTest::newRow("ordinary details") << "Capo 2\nTune down\n" << "Capo 2\nTune down\n" << qint64(0)
                                      << qint64(0);
    // Only the first break counts, giving 60 seconds; the second line is left as ordinary details.
    QTest::newRow("a key twice ends the plan")
        << "{break: 1:00}\n{break: 2:00}\n" << "{break: 2:00}\n" << qint64(60) << qint64(0);
    QTest::newRow("zero is no plan") << "{break: 0:00}\n" << "{break: 0:00}\n" << qint64(0) << qint64(0);
    QTest::newRow("no length") << "{target: soon}\n" << "{target: soon}\n" << qint64(0) << qint64(0);
    QTest::newRow("keys are lower case") << "{Break: 1:00}\n" << "{Break: 1:00}\n" << qint64(0)
                                         << qint64(0);
    QTest::newRow("start belongs to the setlist") << "{start: 21:00}\n" << "{start: 21:00}\n"
                                                  << qint64(0) << qint64(0);
    QTest::newRow("plan after own details") << "Capo\n{break: 1:00}\n" << "Capo\n{break: 1:00}\n"
                                            << qint64(0) << qint64(0);
    QTest::newRow("empty") << "" << "" << qint64(0) << qint64(0);
}

void TestPlanFormat::sectionPlanFromDetails()
{
    QFETCH(QString, details);
    QFETCH(QString, left);
    QFETCH(qint64, pause);
    QFETCH(qint64, target);

    // Works on a copy of the divider, since takeSectionPlan() changes the item it is given: it
    // removes the plan lines from the details and sets break and target.
    SetlistItem item = *SetlistItem::divider("Set", details);
    takeSectionPlan(item);
    QCOMPARE(item.details(), left);
    QCOMPARE(item.breakLength(), pause);
    QCOMPARE(item.target(), target);
}

void TestPlanFormat::setPlanOnlyBeforeTheFirstEntry()
{
    // Blanks around a line, empty lines and other "/" lines do not end the setlist's plan, unlike
    // in a section's details. Song A is the first entry, so the 22:00 after it is not read and the
    // start stays 77400.
    const SetPlan plan = readSetPlan({" /{start: 21:30} ", "", "/Not a plan", "/{target: 50:00}",
                                      "Song A", "/{start: 22:00}"});
    QCOMPARE(plan.startTime, std::optional<qint64>(21 * 3600 + 30 * 60));
    QCOMPARE(plan.target, qint64(3000));
    QVERIFY(readSetPlan({"--- Set ---", "/{start: 21:00}"}).isEmpty());
    // A start past the end of the day and a target of zero are both left out, so the plan stays
    // empty.
    QVERIFY(readSetPlan({"/{start: 25:00}", "/{target: 0}"}).isEmpty());
}

QTEST_GUILESS_MAIN(TestPlanFormat)
#include "test_plan_format.moc"
