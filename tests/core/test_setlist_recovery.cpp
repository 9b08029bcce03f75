/*
 * Checks that an unsaved setlist survives a crash through a recovery file. One group of tests
 * writes setlists to recovery content, or takes content made by hand, and reads it back against a
 * small library. The other connects a RecoveryWriter to a HomePageManager and watches when the
 * file appears, stays or goes as the setlist changes. The tests share the fixture's library, data
 * object and file path, and a second manager stands for the next start of the program.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/save_file.h"
#include "core/service_locator.h"
#include "core/setlist_description.h"
#include "core/setlist_recovery.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;

// Lets SetPlan be a column type in the data tables. The macro has to stand outside any namespace
// and before the first use of the type with QTest::addColumn.
Q_DECLARE_METATYPE(quillory::SetPlan)

namespace {

QList<SetlistItemPtr> itemsOf(const QList<ListViewItem> &rows)
{
    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : rows)
        items.append(row.item);
    return items;
}

// A file that can't be opened gives the same empty result as an empty one, so callers must check
// the content before relying on it.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSetlistRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void notARecoveryFile_data();
    void notARecoveryFile();
    void planOfFilesWrittenElsewhere_data();
    void planOfFilesWrittenElsewhere();
    void aNewStartOffersTheSetlistAfterACrash();
    void nothingUnsavedLeavesNoFile_data();
    void nothingUnsavedLeavesNoFile();
    void failedWriteKeepsTheLastFile();

private:
    // Gives a manager as at program start: source rows loaded, setlist empty and no history.
    std::unique_ptr<HomePageManager> newManager();

    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies in a folder that init doesn't create, so the first write has to.
    QString m_path;
    // The library's own songs, kept so that restored rows can be compared with them by pointer.
    SetlistItemPtr m_songA;
    SetlistItemPtr m_songB;
};

void TestSetlistRecovery::init()
{
    ServiceRegistry::instance().reset();
    setupServiceRegistry();
    m_global = &getService<GlobalDataManager>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_global->currentSourcePath = m_dir->filePath("songs");
    m_path = m_dir->filePath("data/recovery.json");

    m_songA = SetlistItem::song("Song A.cho", "Song A", "", "", 100, 0, 0);
    m_songB = SetlistItem::song("Song B.pro", "Song B", "", "", 100, 0, 0);
    auto library = std::make_shared<Source>();
    library->addSong(m_songA);
    library->addSong(m_songB);
    // "Gig" holds only Song B. After sorting, source row 0 is Song A and row 1 is Song B, which
    // the tests select by number.
    library->addToSetlist("Gig", m_songB);
    library->sortByTitle();
    m_global->dataLayer.installSource(library);
}

void TestSetlistRecovery::cleanup()
{
    // The fault is global and would spoil later tests if a failed check left
    // failedWriteKeepsTheLastFile early.
    setSaveFaultForTests(SaveFault::None);
    m_global = nullptr;
    ServiceRegistry::instance().reset();
}

std::unique_ptr<HomePageManager> TestSetlistRecovery::newManager()
{
    auto manager = std::make_unique<HomePageManager>(*m_global);
    manager->loadSourceAll();
    return manager;
}

void TestSetlistRecovery::roundTrip_data()
{
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<QStringList>("sectionPlans"); // each divider's break and target

    // Only the file name matters here. The title "x" is a dummy, since restoring looks songs up in
    // the library by file.
    const auto song = [](const QString &file) {
        return SetlistItem::song(file, "x", "", "", 0, 0, 0);
    };
    const auto planned = [](const QString &title, qint64 breakLength, qint64 target) {
        SetlistItemPtr divider = SetlistItem::divider(title);
        divider->setBreakLength(breakLength);
        divider->setTarget(target);
        return divider;
    };
    QTest::newRow("songs, divider, instruction")
        << QList<SetlistItemPtr>{song("Song A.cho"),
                                 SetlistItem::divider("Set 1", "Capo 2\nTune down"),
                                 SetlistItem::instruction("Thank you")}
        << "Gig" << true
        << QStringList{"song:Song A.cho", "divider:Set 1|Capo 2\nTune down",
                       "instruction:Thank you|"}
        << SetPlan{} << QStringList{"0/0"};
    // Dashes, a leading slash, blank lines and outer blanks have to come back exactly as they
    // were, and so does an empty instruction.
    QTest::newRow("texts a setlist file would change")
        << QList<SetlistItemPtr>{SetlistItem::divider(" --- odd --- ", "/slash\n\n  blanks  "),
                                 SetlistItem::instruction(""), song("Song B.pro")}
        << "" << true
        << QStringList{"divider: --- odd --- |/slash\n\n  blanks  ", "instruction:|",
                       "song:Song B.pro"}
        << SetPlan{} << QStringList{"0/0"};
    // The lost song turns into an instruction named after its file without the ending, so
    // "Gone.cho" gives "Gone" and the row isn't lost. There is no divider, hence no section plans.
    QTest::newRow("a song the library lost comes back as its name")
        << QList<SetlistItemPtr>{song("Gone.cho"), song("Song A.cho")} << "Ünïcode ✓" << false
        << QStringList{"instruction:Gone|", "song:Song A.cho"} << SetPlan{} << QStringList{};
    QTest::newRow("empty") << QList<SetlistItemPtr>{} << "Empty" << true << QStringList{}
                           << SetPlan{} << QStringList{};
    // Times are in seconds: 21 * 3600 + 30 is 21:00:30 and 5400 is 90 minutes. The first divider
    // has a target of 45 minutes and the second a break of 15, so they read "0/2700" and "900/0".
    QTest::newRow("start time, target and breaks")
        << QList<SetlistItemPtr>{planned("Set 1", 0, 2700), song("Song A.cho"),
                                 planned("Set 2", 900, 0), song("Song B.pro")}
        << "Gig" << true
        << QStringList{"divider:Set 1|", "song:Song A.cho", "divider:Set 2|", "song:Song B.pro"}
        << SetPlan{21 * 3600 + 30, 5400} << QStringList{"0/2700", "900/0"};
    // A start of 0 is midnight and differs from no start at all, so it has to be written to the
    // file.
    QTest::newRow("starting at midnight")
        << QList<SetlistItemPtr>{song("Song A.cho")} << "Late" << true
        << QStringList{"song:Song A.cho"} << SetPlan{0, 0} << QStringList{};
}

void TestSetlistRecovery::roundTrip()
{
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QString, name);
    QFETCH(bool, modified);
    QFETCH(QStringList, restored);
    QFETCH(SetPlan, plan);
    QFETCH(QStringList, sectionPlans);

    // The time is compared exactly after reading, so the format has to keep milliseconds and UTC.
    const QDateTime at = QDateTime::currentDateTimeUtc();
    const QByteArray content = recoveryContent(items, name, modified, "/songs/here", at, plan);
    // What is not set is not written.
    QCOMPARE(content.contains("\"start\""), plan.startTime.has_value());
    const std::optional<RecoveredSetlist> read = readRecovery(content);
    QVERIFY(read.has_value());
    QCOMPARE(read->name, name);
    QCOMPARE(read->modified, modified);
    QCOMPARE(read->sourcePath, QString("/songs/here"));
    QCOMPARE(read->savedAt, at);
    QCOMPARE(read->plan, plan);
    const QList<SetlistItemPtr> back = read->itemsIn(*m_global->dataLayer.source);
    QCOMPARE(describe(back), restored);
    QStringList backPlans;
    for (const SetlistItemPtr &item : back) {
        // Songs and instructions are left out, so the list has one entry for each divider, in
        // order.
        if (item->isDivider)
            backPlans.append(QStringLiteral("%1/%2").arg(item->breakLength()).arg(item->target()));
    }
    QCOMPARE(backPlans, sectionPlans);
    for (const SetlistItemPtr &item : back) {
        if (item->isSong()) // the library's own object
            QVERIFY(item == m_songA || item == m_songB);
    }
}

// Content that must be refused as a whole, from broken text to well-formed JSON of the wrong kind.
void TestSetlistRecovery::notARecoveryFile_data()
{
    QTest::addColumn<QByteArray>("content");

    // A valid file that two of the rows damage, so that they differ from good content in one
    // respect only.
    const QByteArray valid
        = recoveryContent({m_songA}, "Gig", true, "/songs", QDateTime::currentDateTimeUtc());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << valid.first(valid.size() / 2);
    QTest::newRow("not json") << QByteArray("Song A\n--- Set ---\n");
    QTest::newRow("another program's json") << QByteArray(R"({"entries": []})");
    // The replacement needs the exact text with its blank. If the writer spaced its JSON
    // differently, nothing would be replaced and this row would fail.
    QTest::newRow("newer format") << QByteArray(valid).replace("\"version\": 1", "\"version\": 2");
    // An unknown entry makes the whole file invalid, unlike a bad plan value, which just counts as
    // not set.
    QTest::newRow("unknown entry")
        << QByteArray(R"({"format": "quillory-recovery", "version": 1, "entries": [{"x": 1}]})");
}

void TestSetlistRecovery::notARecoveryFile()
{
    QFETCH(QByteArray, content);
    QVERIFY(!readRecovery(content).has_value());
}

// Start times run from 0 to 86399, the last second of a day, so the 86400 below is out of range.
// Negative and absurdly large lengths are dropped in the same way.
void TestSetlistRecovery::planOfFilesWrittenElsewhere_data()
{
    QTest::addColumn<QByteArray>("plan");    // the keys of the plan in the file
    QTest::addColumn<QByteArray>("section"); // the keys of the plan on its divider
    QTest::addColumn<SetPlan>("read");
    QTest::addColumn<QString>("sectionRead");

    // The files that the version before wrote have no plan.
    QTest::newRow("no plan") << QByteArray() << QByteArray() << SetPlan{} << "0/0";
    // The first fragment ends with a comma and the second begins with one, because they are pasted
    // into the middle of an object and at the end of another.
    QTest::newRow("a plan") << QByteArray(R"("start": 75600, "target": 2700,)")
                            << QByteArray(R"(, "break": 600, "target": 1800)")
                            << SetPlan{75600, 2700} << "600/1800";
    // A damaged value counts as not set; the rest of the file still reads.
    QTest::newRow("out of range") << QByteArray(R"("start": 86400, "target": -60,)")
                                  << QByteArray(R"(, "break": -1, "target": 1e30)") << SetPlan{}
                                  << "0/0";
    // A number with a fraction is refused just like a string or a boolean.
    QTest::newRow("not numbers") << QByteArray(R"("start": "21:00", "target": 45.5,)")
                                 << QByteArray(R"(, "break": "10:00", "target": true)") << SetPlan{}
                                 << "0/0";
}

void TestSetlistRecovery::planOfFilesWrittenElsewhere()
{
    QFETCH(QByteArray, plan);
    QFETCH(QByteArray, section);
    QFETCH(SetPlan, read);
    QFETCH(QString, sectionRead);

    // Written by hand and not with recoveryContent, so the test holds the reader to the file
    // format itself and not just to what the writer makes.
    const QByteArray content = R"({"format": "quillory-recovery", "version": 1, "source": "/s",
        "name": "Gig", "modified": true, "saved": "2026-12-16T04:12:00.000Z", )"
        + plan + R"(
        "entries": [{"song": "Song A.cho"}, {"divider": "Set 2", "details": "")"
        + section + R"(}]})";
    const std::optional<RecoveredSetlist> recovered = readRecovery(content);
    QVERIFY(recovered.has_value());
    QCOMPARE(recovered->plan, read);
    const QList<SetlistItemPtr> items = recovered->itemsIn(*m_global->dataLayer.source);
    QCOMPARE(describe(items), QStringList({"song:Song A.cho", "divider:Set 2|"}));
    // Index 1 is the divider; the comparison above has already made sure that both rows are there.
    QCOMPARE(QStringLiteral("%1/%2").arg(items[1]->breakLength()).arg(items[1]->target()),
             sectionRead);
}

void TestSetlistRecovery::aNewStartOffersTheSetlistAfterACrash()
{
    {
        std::unique_ptr<HomePageManager> manager = newManager();
        // Declared after the manager, so it is destroyed first. That is why the manager has to be
        // detached from it before the block ends.
        RecoveryWriter writer(m_path);
        manager->keepInRecovery(&writer);
        manager->loadSetlist("Gig");
        // Goes in above Song B, the only row of "Gig". Song A is then added at the end, which
        // gives the order checked after restoring.
        manager->addNonSong(0, "Opening", "Count in\n", true);
        manager->sourceSelect(0);
        manager->addSelectedToList();
        // Written shortly after the change, not during it.
        QVERIFY(!QFile::exists(m_path));
        // Runs the event loop while it waits, which lets the delayed write happen.
        QTRY_VERIFY(QFile::exists(m_path));
        writer.flush();
        // The program dies here: nothing removes the file.
        manager->keepInRecovery(nullptr);
    }

    const std::optional<RecoveredSetlist> offered = readRecoveryFile(m_path);
    QVERIFY(offered.has_value());
    QCOMPARE(offered->sourcePath, m_global->currentSourcePath);
    // Only the beginning and the end of the question are compared; the day and month between them
    // are left unchecked.
    QVERIFY(offered->question().startsWith("Restore the unsaved setlist Gig from "));
    QVERIFY(offered->question().endsWith(
        QLocale(QLocale::English).toString(QDateTime::currentDateTime(), "yyyy") + " "
        + offered->savedAt.toLocalTime().toString("HH:mm") + "?"));

    std::unique_ptr<HomePageManager> next = newManager();
    next->restoreRecovered(*offered);
    QCOMPARE(describe(itemsOf(next->setlistItems())),
             QStringList({"divider:Opening|Count in\n", "song:Song B.pro", "song:Song A.cho"}));
    QCOMPARE(next->getSetlistTitle(), QString("Gig •"));
    // The divider isn't counted, so three rows give two songs.
    QCOMPARE(next->songCount(), 2);
    QVERIFY(next->sourceItems()[0].used && next->sourceItems()[1].used);
    // Restoring is one undo step, which leads back to the empty setlist of the new start.
    QVERIFY(next->undo());
    QVERIFY(next->setlistItems().isEmpty());

    // A clean close takes the file away.
    RecoveryWriter writer(m_path);
    // This writer has written nothing itself; it removes whatever file is at its path.
    writer.removeNow();
    QVERIFY(!QFile::exists(m_path));
}

void TestSetlistRecovery::nothingUnsavedLeavesNoFile_data()
{
    QTest::addColumn<QString>("step");

    QTest::newRow("saved") << "save";
    QTest::newRow("cleared") << "clear";
    QTest::newRow("undone to the loaded setlist") << "undo";
    QTest::newRow("unnamed and emptied") << "remove";
}

// Each row first gets a recovery file written, then takes a step after which there is nothing left
// to recover, and expects the file to be gone.
void TestSetlistRecovery::nothingUnsavedLeavesNoFile()
{
    QFETCH(QString, step);

    // The saving step writes into the source folder, which init only names.
    QDir().mkpath(m_global->currentSourcePath);
    std::unique_ptr<HomePageManager> manager = newManager();
    RecoveryWriter writer(m_path);
    writer.delayMs = 0;
    manager->keepInRecovery(&writer);
    // The "remove" row starts without a name, so taking out its only song leaves an unnamed, empty
    // setlist.
    if (step != "remove")
        manager->loadSetlist("Gig");
    manager->sourceSelect(0);
    manager->addSelectedToList();
    writer.flush();
    // Without this check the test would also pass if no file had ever been written.
    QVERIFY(QFile::exists(m_path));

    if (step == "save") {
        QVERIFY(manager->saveSetlist().ok());
    } else if (step == "clear") {
        manager->clearSetlist();
    } else if (step == "undo") {
        QVERIFY(manager->undo());
    } else {
        manager->songSelect(0);
        manager->removeSelectedFromList();
        // The setlist still counts as modified here, so the file can't depend on that flag alone:
        // an empty setlist without a name isn't worth recovering.
        QVERIFY(manager->modified());
    }
    writer.flush();
    QVERIFY(!QFile::exists(m_path));
    QVERIFY(writer.lastError().isEmpty());
}

void TestSetlistRecovery::failedWriteKeepsTheLastFile()
{
    std::unique_ptr<HomePageManager> manager = newManager();
    RecoveryWriter writer(m_path);
    manager->keepInRecovery(&writer);
    manager->sourceSelect(0);
    manager->addSelectedToList();
    writer.flush();
    // Holds one song. These bytes have to survive both failures unchanged.
    const QByteArray first = fileContent(m_path);
    QVERIFY(readRecovery(first).has_value());

    // Fails once when the file is opened and once when the finished content should take its place.
    // In both cases the earlier file must stay readable.
    for (const SaveFault fault : {SaveFault::Open, SaveFault::Commit}) {
        setSaveFaultForTests(fault);
        manager->sourceSelect(1);
        manager->addSelectedToList();
        writer.flush();
        QVERIFY(!writer.lastError().isEmpty());
        QCOMPARE(fileContent(m_path), first);
    }
    setSaveFaultForTests(SaveFault::None);
    manager->sourceSelect(1);
    manager->addSelectedToList();
    writer.flush();
    QVERIFY(writer.lastError().isEmpty());
    // One song from the start, one from each of the two failed rounds and one from the last: edits
    // made while writing failed are in the next good file.
    QCOMPARE(readRecoveryFile(m_path)->entries.size(), 4);
}

// No GUI is needed, but the application object is, as the delayed write depends on its event loop.
QTEST_GUILESS_MAIN(TestSetlistRecovery)
#include "test_setlist_recovery.moc"
