/*
 * Checks flex marks in the setlist and recovery files, in an editable document, and in the
 * arithmetic that picks songs to drop. Small helpers build the inputs: library() holds five songs
 * of known length, song() looks one up, rowsOf() turns a short text into rows, and planOf() fills
 * in a target, start and curfew. The expected times in the tables follow from those lengths, so a
 * changed length in library() upsets many rows at once.
 */
#include "core/flex_plan.h"
#include "core/setlist_description.h"
#include "core/setlist_document.h"
#include "core/setlist_format.h"
#include "core/setlist_marks.h"
#include "core/setlist_recovery.h"
#include "core/settings.h"
#include "core/tonight_key.h"

#include <QTest>

using namespace quillory;

// Flex songs: stored after the song line, summed apart, and dropped latest first when the night
// would run past its target or curfew.

namespace {

const Source &library()
{
    // Built at the first call and then shared by all tests, so song() hands out the same items
    // everywhere. A test that changed one of them would change it for the tests after it too.
    static const Source source = [] {
        Source s;
        // Title, length: A 3:00, B 4:00, C 5:00, D 2:00, E 6:00.
        const QList<std::pair<QString, qint64>> songs{
            {"A", 180}, {"B", 240}, {"C", 300}, {"D", 120}, {"E", 360}};
        for (const auto &[name, length] : songs)
            s.addSong(SetlistItem::song(name + ".cho", name, {}, {}, length, 0, 0));
        return s;
    }();
    return source;
}

// The title has to match exactly; anything but A to E gives null, so the texts passed to rowsOf()
// must keep to those names.
SetlistItemPtr song(const QString &title)
{
    for (const SetlistItemPtr &item : library().allSongs->items) {
        if (item->title() == title)
            return item;
    }
    return nullptr;
}

// "A B* C" : songs by title, a star for flex, "|" for a divider.
QList<ListViewItem> rowsOf(const QString &text)
{
    // A divider takes a row number of its own: in "A* B | C*" A is row 0, the divider row 2 and C
    // row 3.
    QList<ListViewItem> rows;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"|")
            rows.append(ListViewItem(SetlistItem::divider("Set")));
        else if (word.endsWith(u'*'))
            rows.append(ListViewItem(withFlex(song(word.chopped(1)), true)));
        else
            rows.append(ListViewItem(song(word)));
    }
    return rows;
}

// A target of 0 stands for no target, while a negative start or curfew leaves that field unset.
// Times are seconds from midnight, so a start of 0 is a real one, at midnight.
SetPlan planOf(qint64 target, qint64 start = -1, qint64 curfew = -1)
{
    SetPlan plan;
    plan.target = target;
    if (start >= 0)
        plan.startTime = start;
    if (curfew >= 0)
        plan.curfew = curfew;
    return plan;
}

constexpr qint64 kHour = 3600;

} // namespace

// Lets the data tables below carry a SetPlan in a column. The macro has to stand outside every
// namespace.
Q_DECLARE_METATYPE(SetPlan)

class TestFlexPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedAfterTheSongLine();
    void documentMarksAndUndoes();
    void plannedLength_data();
    void plannedLength();
    void toDrop_data();
    void toDrop();
    void totalsText_data();
    void totalsText();
};

void TestFlexPlan::storedAfterTheSongLine()
{
    Setlist setlist;
    setlist.name = "Gig";
    setlist.items
        = {withFlex(withTonightKey(song("A"), "G"), true), song("B"), withFlex(song("C"), true)};
    const QByteArray bytes = setlistFileContent(setlist);
    // The marks follow their song on lines that start with a slash, the key before the flex mark.
    // B has neither and stays a single line.
    QCOMPARE(bytes, QByteArray("A\n/{key: G}\n/{flex}\nB\nC\n/{flex}\n"));

    const SongLookup lookup(library());
    SetPlan plan;
    const QList<SetlistItemPtr> read = readSetlist(bytes, lookup, &plan);
    QCOMPARE(describe(read), QStringList({"song:A.cho", "song:B.cho", "song:C.cho"}));
    QVERIFY(read[0]->isFlex() && !read[1]->isFlex() && read[2]->isFlex());
    QCOMPARE(read[0]->tonightKey(), QString("G"));
    // The library's songs keep no mark; a reader of today keeps every song.
    QVERIFY(!song("C")->isFlex());
    QCOMPARE(describe(readSetlist(bytes, lookup)), describe(read));

    // The recovery file keeps the mark too.
    Source withSongs = library();
    const std::optional<RecoveredSetlist> recovered
        = readRecovery(recoveryContent(read, "Gig", true, "/songs", QDateTime::currentDateTime()));
    QVERIFY(recovered);
    // The library's own songs carry neither mark nor key, so both have to come out of the recovery
    // text.
    const QList<SetlistItemPtr> back = recovered->itemsIn(withSongs);
    QVERIFY(back[0]->isFlex() && !back[1]->isFlex() && back[2]->isFlex());
    QCOMPARE(back[0]->tonightKey(), QString("G"));
}

void TestFlexPlan::documentMarksAndUndoes()
{
    Settings settings;
    settings.timeBetween = 30;
    SetlistDocument document(settings);
    document.appendSongs({song("A"), song("B"), SetlistItem::divider("Set 2")});
    QVERIFY(document.setFlex(1, true));
    QVERIFY(!document.setFlex(1, true)); // already flex
    QVERIFY(!document.setFlex(2, true)); // a divider is never flex
    QVERIFY(document.items()[1]->isFlex());
    QVERIFY(!song("B")->isFlex());
    // B's 240 s and one gap of 30 s make 270 s of flex time. B still counts in the running time
    // below: 180 + 240 + 2 x 30 = 480 s, and the divider adds nothing.
    QCOMPARE(document.figures().flexTime, qint64(240 + 30));
    QCOMPARE(document.figures().runningTime, qint64(180 + 240 + 60));
    // One undo takes back the mark. The two refused calls of setFlex() left no step of their own,
    // or B would still be flex after it.
    QVERIFY(document.undo());
    QVERIFY(!document.items()[1]->isFlex());
    QCOMPARE(document.figures().flexTime, qint64(0));
}

void TestFlexPlan::plannedLength_data()
{
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<qint64>("length"); // -1: none

    QTest::newRow("nothing") << planOf(0) << qint64(-1);
    QTest::newRow("target") << planOf(5400) << qint64(5400);
    QTest::newRow("curfew without start counts not") << planOf(0, -1, 23 * kHour) << qint64(-1);
    QTest::newRow("curfew") << planOf(0, 21 * kHour, 23 * kHour) << qint64(2 * kHour);
    // 00:30 is earlier on the clock than 22:00, so it counts as the next day: two hours up to
    // midnight and half an hour after it, 9000 s.
    QTest::newRow("curfew after midnight")
        << planOf(0, 22 * kHour, kHour / 2) << qint64(2 * kHour + kHour / 2);
    // With both a target and a curfew the shorter length holds: one hour here against two until
    // the curfew, and two hours in the next row against a target of three.
    QTest::newRow("target shorter") << planOf(kHour, 21 * kHour, 23 * kHour) << qint64(kHour);
    QTest::newRow("curfew sooner")
        << planOf(3 * kHour, 21 * kHour, 23 * kHour) << qint64(2 * kHour);
}

void TestFlexPlan::plannedLength()
{
    QFETCH(SetPlan, plan);
    QFETCH(qint64, length);
    // The namespace is spelled out because this test method has the same name and would hide the
    // function. An empty result is compared as -1.
    QCOMPARE(quillory::plannedLength(plan).value_or(-1), length);
}

void TestFlexPlan::toDrop_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<qint64>("overrun");
    QTest::addColumn<qint64>("fromRow");
    QTest::addColumn<QList<qsizetype>>("drop");
    QTest::addColumn<qint64>("stillOver");

    using Rows = QList<qsizetype>;
    QTest::newRow("on time: none") << "A* B C*" << qint64(0) << qint64(0) << Rows{} << qint64(0);
    // Being ahead of time is reported as 0 still over, not as a negative number.
    QTest::newRow("ahead: none") << "A* B C*" << qint64(-90) << qint64(0) << Rows{} << qint64(0);
    QTest::newRow("the last flex song is enough")
        << "A* B C* D" << qint64(60) << qint64(0) << Rows{2} << qint64(0);
    // E takes 360 of the 400 s and leaves 40, so C has to go as well; that is enough, and A stays.
    QTest::newRow("latest first until it fits")
        << "A* B C* D E*" << qint64(400) << qint64(0) << Rows{4, 2} << qint64(0);
    QTest::newRow("exactly the song's length")
        << "A* B E*" << qint64(360) << qint64(0) << Rows{2} << qint64(0);
    // Dropping both flex songs leaves 520 s, yet they are still listed. Row 3 is C, since the
    // divider counts as row 2.
    QTest::newRow("not enough flex")
        << "A* B | C*" << qint64(1000) << qint64(0) << Rows{3, 0} << qint64(1000 - 300 - 180);
    // Starting from row 1 keeps A out of reach, so C's 300 s are all that can come off the 600.
    QTest::newRow("played songs are not dropped")
        << "A* B C* D" << qint64(600) << qint64(1) << Rows{2} << qint64(300);
    QTest::newRow("no flex songs") << "A B" << qint64(60) << qint64(0) << Rows{} << qint64(60);
}

void TestFlexPlan::toDrop()
{
    QFETCH(QString, rows);
    QFETCH(qint64, overrun);
    QFETCH(qint64, fromRow);
    QFETCH(QList<qsizetype>, drop);
    QFETCH(qint64, stillOver);
    // The gap between songs is 0 here, so an overrun is set against the bare song lengths.
    const FlexAdvice advice = flexToDrop(rowsOf(rows), 0, overrun, fromRow);
    QCOMPARE(advice.drop, drop);
    QCOMPARE(advice.stillOver, stillOver);
}

void TestFlexPlan::totalsText_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks"); // per row, "" for none

    const QString dot = QStringLiteral(" \u00B7 ");
    // A B C D E with 30 s around each: 3:30 + 4:30 + 5:30 + 2:30 + 6:30 = 22:30.
    QTest::newRow("nothing to say") << "A B" << planOf(0) << QString() << QStringList{"", ""};
    QTest::newRow("without flex, no plan")
        << "A B* C" << planOf(0) << dot + "9:00 without flex" << QStringList{"", " [flex]", ""};
    // All three songs take 13:30 of the 15:00 until the curfew, which leaves 1:30 to spare.
    QTest::newRow("time to spare before the curfew")
        << "A B* C" << planOf(0, 21 * kHour, 21 * kHour + 15 * 60)
        << dot + "9:00 without flex" + dot + "1:30 to spare" << QStringList{"", " [flex]", ""};
    // 22:30 against 12:00 is 10:30 over. E gives back 6:30 and C 5:30, so A keeps its plain flex
    // mark.
    QTest::newRow("curfew: drop latest first")
        << "A* B C* D E*" << planOf(0, 21 * kHour, 21 * kHour + 12 * 60)
        << dot + "7:00 without flex" + dot + "drop E, C to finish on time"
        << QStringList{" [flex]", "", " [flex, drop]", "", " [flex, drop]"};
    // Without A 10:00 remain against a target of 5:00. A is marked for dropping all the same.
    QTest::newRow("over even without flex")
        << "A* B C" << planOf(5 * 60)
        << dot + "10:00 without flex" + dot + "5:00 over, even without flex"
        << QStringList{" [flex, drop]", "", ""};
    QTest::newRow("past the curfew, nothing to drop")
        << "A B" << planOf(0, 23 * kHour, 23 * kHour + 5 * 60) << dot + "3:00 past the curfew"
        << QStringList{"", ""};
    QTest::newRow("under the target says it itself")
        << "A B" << planOf(60 * 60) << QString() << QStringList{"", ""};
    QTest::newRow("over the target says it itself")
        << "A B" << planOf(5 * 60) << QString() << QStringList{"", ""};
}

void TestFlexPlan::totalsText()
{
    QFETCH(QString, rows);
    QFETCH(SetPlan, plan);
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    QList<ListViewItem> list = rowsOf(rows);
    // The gap of 30 s has to be the same in the figures, the totals text and the marks, or the
    // three would reckon with different times.
    const SetlistFigures figures = computeFigures(list, FigureRules{30, true}, plan);
    QCOMPARE(flexTotalsText(list, figures, plan, 30), text);
    QStringList shown;
    for (const RowMarks &row : setlistMarks(MarkContext{&list, plan, 30}))
        shown.append(marksSuffix(row));
    QCOMPARE(shown, marks);
}

QTEST_GUILESS_MAIN(TestFlexPlan)
#include "test_flex_plan.moc"
