/*
 * Checks that a setlist's start time, breaks and targets reach the rows' clock times, the running
 * time, the modified mark, undo, the saved file and the recovery file. init() builds fresh
 * services, an in-memory library with the setlist "Gig" and a HomePageManager over them; cleanup()
 * takes them down. The tests change the plan through the manager and read it back with clocks() or
 * described(). Gig is A (9:30), a divider with a 10 minute break, then B (4:30), starting at 20:00
 * with a target of one hour.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/setlist_recovery.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

// The night's plan in the setlist model: clock times, breaks and targets follow every edit.
class TestHomePagePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this pair around each test function and each data row, so no row sees the edits
    // of another.
    void init();
    void cleanup();

    void clockTimesFollowEdits();
    void breaksAddToTheRunningTime();
    void planChangesMarkTheSetlist_data();
    void planChangesMarkTheSetlist();
    void clearForgetsThePlan();
    void loadTakesThePlanOfTheSetlist();
    void planSurvivesSaveAndLoad();
    void planIsInUndo_data();
    void planIsInUndo();
    void startTimeAloneIsKeptForRecovery();
    void discardedEditsNeverReachTheLibrary();

private:
    QStringList clocks() const;
    // "20:00 3600 | A, Set 2 600/0, B": start, target, then each row, dividers with their plan.
    QString described() const;
    void run(const QString &step);

    // Not owned: it points at the service in the registry and is set anew by each init().
    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<HomePageManager> m_manager;
};

// The expected numbers in the tests come from the values set here: 570 s and 270 s for the songs,
// 30 s between songs, a 600 s break and a start at 72000 s, which is 20:00.
void TestHomePagePlan::init()
{
    ServiceRegistry::instance().reset();
    setupServiceRegistry();
    m_global = &getService<GlobalDataManager>();
    m_global->settings.timeBetween = 30;
    auto library = std::make_shared<Source>();
    library->addSong(SetlistItem::song("a.cho", "A", "", "", 570, 0, 3));
    library->addSong(SetlistItem::song("b.cho", "B", "", "", 270, 0, 0));
    auto planned = SetlistItem::divider("Set 2");
    planned->setBreakLength(600);
    // allSongs is in title order, so index 0 is A and index 1 is B. The setlist holds the same
    // entries as the library, not copies.
    library->addToSetlist("Gig", library->allSongs->items[0]);
    library->addToSetlist("Gig", planned);
    library->addToSetlist("Gig", library->allSongs->items[1]);
    library->findSetlist("Gig")->plan = SetPlan{20 * 3600, 3600};
    m_global->dataLayer.installSource(library);
    m_manager = std::make_unique<HomePageManager>(*m_global);
}

void TestHomePagePlan::cleanup()
{
    // The manager was built on a reference to a service in the registry, so it goes before the
    // registry is emptied.
    m_manager.reset();
    ServiceRegistry::instance().reset();
}

// One text per row, so the list also shows the number of rows. A row without a clock time gives
// "-": a divider, or any row while no start time is set.
QStringList TestHomePagePlan::clocks() const
{
    QStringList shown;
    for (const ListViewItem &row : m_manager->setlistItems()) {
        const std::optional<qint64> &clock = row.facts().clockTime;
        shown.append(clock ? clockText(*clock) : QStringLiteral("-"));
    }
    return shown;
}

void TestHomePagePlan::clockTimesFollowEdits()
{
    m_manager->loadSourceAll();
    m_manager->sourceSelect(0);
    m_manager->sourceSelect(1);
    m_manager->addSelectedToList();
    QCOMPARE(clocks(), (QStringList{"-", "-"}));

    m_manager->setStartTime(21 * 3600);
    QCOMPARE(clocks(), (QStringList{"21:00", "21:10"})); // 9:30 and 30 s around the song

    // B now comes first: 4:30 and 30 s put A at 21:05.
    m_manager->moveItem(1, 0);
    QCOMPARE(clocks(), (QStringList{"21:00", "21:05"}));

    // The divider goes between B and A. Its 900 s break pushes A from 21:05 to 21:20, while the
    // divider has no clock time itself.
    m_manager->addNonSong(1, "Set 2", "", true);
    m_manager->updateSectionPlan(1, 900, 0);
    QCOMPARE(clocks(), (QStringList{"21:00", "-", "21:20"}));

    m_manager->setStartTime(std::nullopt);
    QCOMPARE(clocks(), (QStringList{"-", "-", "-"}));
}

void TestHomePagePlan::breaksAddToTheRunningTime()
{
    m_manager->loadSetlist("Gig");
    // Net time is the songs alone: 570 + 270 = 840.
    QCOMPARE(m_manager->netTime(), 840);
    // Each of the two songs adds its 30 s, then the break comes on top: 1500 s. B's section counts
    // 270 + 30 = 300.
    QCOMPARE(m_manager->runningTime(), 840 + 60 + 600);
    // The break is not the section's.
    QCOMPARE(m_manager->setlistItems()[1].facts().sectionDuration, 300);
    m_manager->updateSectionPlan(1, 0, 0);
    QCOMPARE(m_manager->runningTime(), 900);
}

// The setlist is marked only when a value really changes. Setting the value it has, a start beyond
// the day or a plan on a song row leaves it unmarked.
void TestHomePagePlan::planChangesMarkTheSetlist_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");

    QTest::newRow("start time") << "start 21:00" << true;
    QTest::newRow("same start time") << "start 20:00" << false;
    QTest::newRow("no start time") << "start none" << true;
    // The last second of a day is 86399, so 86400 is the first value refused.
    QTest::newRow("start time past the day") << "start 24:00" << false;
    QTest::newRow("target") << "target 2700" << true;
    QTest::newRow("same target") << "target 3600" << false;
    QTest::newRow("break") << "section 1 300 0" << true;
    QTest::newRow("section target") << "section 1 600 2700" << true;
    QTest::newRow("same section plan") << "section 1 600 0" << false;
    QTest::newRow("a song has no section plan") << "section 0 600 0" << false;
}

void TestHomePagePlan::planChangesMarkTheSetlist()
{
    QFETCH(QString, change);
    QFETCH(bool, modified);

    m_manager->loadSetlist("Gig");
    QVERIFY(!m_manager->modified());
    // The first word picks the setter and the rest are its numbers: "section 1 300 0" gives row 1
    // a break of 300 s and no target.
    const QStringList f = change.split(' ');
    // "24:00" goes in as the number 86400, past parseClockText(), so that the row tests the limit
    // of setStartTime() itself.
    if (f[0] == "start")
        m_manager->setStartTime(
            f[1] == "none"
                ? std::nullopt
                : std::optional<qint64>(f[1] == "24:00" ? 86400 : parseClockText(f[1]).value()));
    else if (f[0] == "target")
        m_manager->setSetlistTarget(f[1].toLongLong());
    else
        m_manager->updateSectionPlan(f[1].toInt(), f[2].toLongLong(), f[3].toLongLong());
    QCOMPARE(m_manager->modified(), modified);
    // The title shows the mark as a space and a bullet at its end, and must agree with modified()
    // in both directions.
    QCOMPARE(m_manager->getSetlistTitle().endsWith(QStringLiteral(" \u2022")), modified);
}

void TestHomePagePlan::clearForgetsThePlan()
{
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->plan(), (SetPlan{20 * 3600, 3600}));
    m_manager->clearSetlist();
    QVERIFY(m_manager->plan().isEmpty());
    // The library's setlist keeps its plan.
    QCOMPARE(m_global->getSetlist("Gig")->plan, (SetPlan{20 * 3600, 3600}));
}

void TestHomePagePlan::loadTakesThePlanOfTheSetlist()
{
    m_manager->loadSetlist("Gig");
    // A takes 9:30 and 30 s, the break 10:00, so B starts at 20:20.
    QCOMPARE(clocks(), (QStringList{"20:00", "-", "20:20"}));
    QCOMPARE(m_manager->plan().target, 3600);
}

void TestHomePagePlan::planSurvivesSaveAndLoad()
{
    QTemporaryDir dir;
    // The same two songs as in init(), now as files, because the folder is read back below and the
    // rows of the saved setlist must find them.
    for (const auto &[name, text] :
         {std::pair{"a.cho", "{title: A}\n{duration: 570}\n{energy: 3}\n"},
          std::pair{"b.cho", "{title: B}\n{duration: 270}\n"}}) {
        // The file closes at the end of each round, which puts its text on disk before the folder
        // is read.
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    m_global->currentSourcePath = dir.path();
    m_manager->loadSetlist("Gig");
    m_manager->setSetlistTarget(1800);
    m_manager->updateSectionPlan(1, 600, 240);
    QVERIFY(m_manager->saveSetlist("Night").ok());

    QFile saved(dir.filePath("Setlists/Night.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The start is written as a clock time and the lengths as minutes and seconds: 1800 becomes
    // 30:00 and 240 becomes 4:00. Plan lines before the first row belong to the setlist, those
    // after a divider to its section.
    QCOMPARE(saved.readAll(),
             QByteArray("/{start: 20:00}\n/{target: 30:00}\na\n--- Set 2 ---\n"
                        "/{break: 10:00}\n/{target: 4:00}\nb\n"));

    // The library in memory is replaced by one read from the folder, so what follows can only come
    // from the files.
    m_global->dataLayer.loadSource(dir.path());
    m_manager->clearSetlist();
    m_manager->loadSetlist("Night");
    QCOMPARE(m_manager->plan(), (SetPlan{20 * 3600, 1800}));
    QCOMPARE(m_manager->setlistItems().size(), 3);
    const SetlistItem &divider = *m_manager->setlistItems()[1].item;
    QCOMPARE(divider.breakLength(), 600);
    QCOMPARE(divider.target(), 240);
    // The break and target lines under the divider must be taken as its plan and not kept as
    // details text.
    QVERIFY(divider.details().isEmpty());
    QCOMPARE(clocks(), (QStringList{"20:00", "-", "20:20"}));
}

// With no rows the text ends right after the bar: a start of 21:00 and no target give "21:00 0 |
// ".
QString TestHomePagePlan::described() const
{
    const SetPlan &plan = m_manager->plan();
    QStringList rows;
    for (const ListViewItem &row : m_manager->setlistItems()) {
        const SetlistItem &item = *row.item;
        rows.append(item.isDivider ? QStringLiteral("%1 %2/%3")
                                         .arg(item.title())
                                         .arg(item.breakLength())
                                         .arg(item.target())
                                   : item.title());
    }
    return (plan.startTime ? clockText(*plan.startTime) : QStringLiteral("-"))
        + QStringLiteral(" %1 | ").arg(plan.target) + rows.join(QStringLiteral(", "));
}

// Carries out one step written as "name:value" or as a bare name. Start times are in minutes (1260
// is 21:00), targets and breaks in seconds. "break" and "text" act on row 1, which is the divider
// once Gig is loaded.
void TestHomePagePlan::run(const QString &step)
{
    // Takes everything after the first colon, so a value may hold colons itself; a bare name gives
    // an empty text.
    const QString arg = step.section(':', 1);
    if (step.startsWith("start:"))
        m_manager->setStartTime(arg.toLongLong() * 60);
    else if (step.startsWith("target:"))
        m_manager->setSetlistTarget(arg.toLongLong());
    else if (step.startsWith("load:"))
        m_manager->loadSetlist(arg);
    else if (step.startsWith("break:"))
        m_manager->updateSectionPlan(1, arg.toLongLong(), 0);
    else if (step.startsWith("text:"))
        m_manager->updateEntry(1, arg, QString());
    else if (step == "clear")
        m_manager->clearSetlist();
    else if (step == "undo")
        QVERIFY(m_manager->undo());
    else if (step == "redo")
        QVERIFY(m_manager->redo());
    else
        QFAIL(qPrintable("unknown step " + step));
}

void TestHomePagePlan::planIsInUndo_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");

    const QString gig = "20:00 3600 | A, Set 2 600/0, B";
    // Clearing drops the plan along with the rows, and a single undo must bring the start time
    // back.
    QTest::newRow("start, clear, undo")
        << QStringList{"start:1260", "clear", "undo"} << "21:00 0 | ";
    QTest::newRow("start, load, undo")
        << QStringList{"start:1260", "load:Gig", "undo"} << "21:00 0 | ";
    QTest::newRow("start, load, undo, redo")
        << QStringList{"start:1260", "load:Gig", "undo", "redo"} << gig;
    QTest::newRow("break 10:00 to 15:00, undo")
        << QStringList{"load:Gig", "break:900", "undo"} << gig;
    QTest::newRow("break 10:00 to 15:00, undo, redo")
        << QStringList{"load:Gig", "break:900", "undo", "redo"} << "20:00 3600 | A, Set 2 900/0, B";
    // 1290 is 21:30. Two changes need two undos; were they merged into one step, the second undo
    // would go past the loaded state.
    QTest::newRow("start and target of a loaded setlist, undo all")
        << QStringList{"load:Gig", "start:1290", "target:5400", "undo", "undo"} << gig;
    // Only the break goes back to 600. The new title was a step before it and stays.
    QTest::newRow("text then break, undo one")
        << QStringList{"load:Gig", "text:Late set", "break:900", "undo"}
        << "20:00 3600 | A, Late set 600/0, B";
}

// Every change of the plan is a step of its own, undone and redone with the rows.
void TestHomePagePlan::planIsInUndo()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);

    for (const QString &step : std::as_const(steps)) {
        run(step);
        // A failed check inside run() returns from run() only, so the loop has to stop here by
        // itself.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(described(), shown);
}

// A changed start time, with no row touched, must be enough for the setlist to be written to the
// recovery file.
void TestHomePagePlan::startTimeAloneIsKeptForRecovery()
{
    QTemporaryDir dir;
    RecoveryWriter writer(dir.filePath("recovery.txt"));
    writer.delayMs = 0;
    m_manager->keepInRecovery(&writer);
    m_manager->loadSetlist("Gig");
    // Writes out whatever is waiting, so the file's presence or absence can be checked at once.
    writer.flush();
    QVERIFY(!QFile::exists(writer.path())); // nothing unsaved yet

    m_manager->setStartTime(21 * 3600);
    writer.flush();
    const std::optional<RecoveredSetlist> kept = readRecoveryFile(writer.path());
    // Stops the test when nothing could be read; the lines below dereference the value.
    QVERIFY(kept);
    QCOMPARE(kept->name, QString("Gig"));
    QCOMPARE(kept->plan.startTime, std::optional<qint64>(21 * 3600));

    // Brought back in a new run, the setlist has its start time and its breaks.
    m_manager->keepInRecovery(nullptr);
    // The new manager is not given the writer, which is local to this test and is gone before
    // cleanup() drops the manager.
    m_manager = std::make_unique<HomePageManager>(*m_global);
    m_manager->restoreRecovered(*kept);
    QCOMPARE(described(), QString("21:00 3600 | A, Set 2 600/0, B"));
    // What was recovered has not been saved yet, so it must still count as modified.
    QVERIFY(m_manager->modified());
}

// Edits that were dropped (Clear, or a switch after Discard) leave the library's setlist as it
// was read: loading it again gives its file's content.
void TestHomePagePlan::discardedEditsNeverReachTheLibrary()
{
    m_manager->loadSetlist("Gig");
    // The state before the edits, to compare with the second load.
    const QString file = described();
    m_manager->updateEntry(1, "Set Two", "Bring the capo\n");
    m_manager->updateSectionPlan(1, 900, 2700);
    m_manager->setStartTime(21 * 3600);
    QCOMPARE(described(), QString("21:00 3600 | A, Set Two 900/2700, B"));

    // Rows are shared pointers. If an edit had changed the library's own divider in place, the
    // next load would show "Set Two 900/2700" again.
    m_manager->clearSetlist();
    m_manager->loadSetlist("Gig");
    QCOMPARE(described(), file);
    // described() leaves out the details, so they are checked on their own.
    QCOMPARE(m_manager->setlistItems()[1].item->details(), QString());
    QVERIFY(!m_manager->modified());
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestHomePagePlan)
#include "test_home_page_plan.moc"
