#include "core/save_file.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/setlist_description.h"
#include "core/setlist_recovery.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;

namespace {

QList<SetlistItemPtr> itemsOf(const QList<ListViewItem> &rows)
{
    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : rows)
        items.append(row.item);
    return items;
}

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
    void aNewStartOffersTheSetlistAfterACrash();
    void nothingUnsavedLeavesNoFile_data();
    void nothingUnsavedLeavesNoFile();
    void failedWriteKeepsTheLastFile();

private:
    std::unique_ptr<HomePageManager> newManager();

    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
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
    library->addToSetlist("Gig", m_songB);
    library->sortByTitle();
    m_global->dataLayer.installSource(library);
}

void TestSetlistRecovery::cleanup()
{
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

    const auto song = [](const QString &file) {
        return SetlistItem::song(file, "x", "", "", 0, 0, 0);
    };
    QTest::newRow("songs, divider, instruction")
        << QList<SetlistItemPtr>{song("Song A.cho"), SetlistItem::divider("Set 1", "Capo 2\nTune down"),
                                 SetlistItem::instruction("Thank you")}
        << "Gig" << true
        << QStringList{"song:Song A.cho", "divider:Set 1|Capo 2\nTune down",
                       "instruction:Thank you|"};
    QTest::newRow("texts a setlist file would change")
        << QList<SetlistItemPtr>{SetlistItem::divider(" --- odd --- ", "/slash\n\n  blanks  "),
                                 SetlistItem::instruction(""), song("Song B.pro")}
        << "" << true
        << QStringList{"divider: --- odd --- |/slash\n\n  blanks  ", "instruction:|",
                       "song:Song B.pro"};
    QTest::newRow("a song the library lost comes back as its name")
        << QList<SetlistItemPtr>{song("Gone.cho"), song("Song A.cho")} << "Ünïcode ✓" << false
        << QStringList{"instruction:Gone|", "song:Song A.cho"};
    QTest::newRow("empty") << QList<SetlistItemPtr>{} << "Empty" << true << QStringList{};
}

void TestSetlistRecovery::roundTrip()
{
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QString, name);
    QFETCH(bool, modified);
    QFETCH(QStringList, restored);

    const QDateTime at = QDateTime::currentDateTimeUtc();
    const std::optional<RecoveredSetlist> read
        = readRecovery(recoveryContent(items, name, modified, "/songs/here", at));
    QVERIFY(read.has_value());
    QCOMPARE(read->name, name);
    QCOMPARE(read->modified, modified);
    QCOMPARE(read->sourcePath, QString("/songs/here"));
    QCOMPARE(read->savedAt, at);
    const QList<SetlistItemPtr> back = read->itemsIn(*m_global->dataLayer.source);
    QCOMPARE(describe(back), restored);
    for (const SetlistItemPtr &item : back) {
        if (item->isSong()) // the library's own object
            QVERIFY(item == m_songA || item == m_songB);
    }
}

void TestSetlistRecovery::notARecoveryFile_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray valid = recoveryContent({m_songA}, "Gig", true, "/songs",
                                             QDateTime::currentDateTimeUtc());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << valid.first(valid.size() / 2);
    QTest::newRow("not json") << QByteArray("Song A\n--- Set ---\n");
    QTest::newRow("another program's json") << QByteArray(R"({"entries": []})");
    QTest::newRow("newer format")
        << QByteArray(valid).replace("\"version\": 1", "\"version\": 2");
    QTest::newRow("unknown entry")
        << QByteArray(R"({"format": "quillory-recovery", "version": 1, "entries": [{"x": 1}]})");
}

void TestSetlistRecovery::notARecoveryFile()
{
    QFETCH(QByteArray, content);
    QVERIFY(!readRecovery(content).has_value());
}

void TestSetlistRecovery::aNewStartOffersTheSetlistAfterACrash()
{
    {
        std::unique_ptr<HomePageManager> manager = newManager();
        RecoveryWriter writer(m_path);
        manager->keepInRecovery(&writer);
        manager->loadSetlist("Gig");
        manager->addNonSong(0, "Opening", "Count in\n", true);
        manager->sourceSelect(0);
        manager->addSelectedToList();
        // Written shortly after the change, not during it.
        QVERIFY(!QFile::exists(m_path));
        QTRY_VERIFY(QFile::exists(m_path));
        writer.flush();
        // The program dies here: nothing removes the file.
        manager->keepInRecovery(nullptr);
    }

    const std::optional<RecoveredSetlist> offered = readRecoveryFile(m_path);
    QVERIFY(offered.has_value());
    QCOMPARE(offered->sourcePath, m_global->currentSourcePath);
    QVERIFY(offered->question().startsWith("Restore the unsaved setlist Gig from "));
    QVERIFY(offered->question().endsWith(
        QLocale(QLocale::English).toString(QDateTime::currentDateTime(), "yyyy") + " "
        + offered->savedAt.toLocalTime().toString("HH:mm") + "?"));

    std::unique_ptr<HomePageManager> next = newManager();
    next->restoreRecovered(*offered);
    QCOMPARE(describe(itemsOf(next->setlistItems)),
             QStringList({"divider:Opening|Count in\n", "song:Song B.pro", "song:Song A.cho"}));
    QCOMPARE(next->getSetlistTitle(), QString("Gig •"));
    QCOMPARE(next->songCount, 2);
    QVERIFY(next->sourceItems[0].used && next->sourceItems[1].used);
    QVERIFY(next->undo());
    QVERIFY(next->setlistItems.isEmpty());

    // A clean close takes the file away.
    RecoveryWriter writer(m_path);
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

void TestSetlistRecovery::nothingUnsavedLeavesNoFile()
{
    QFETCH(QString, step);

    QDir().mkpath(m_global->currentSourcePath);
    std::unique_ptr<HomePageManager> manager = newManager();
    RecoveryWriter writer(m_path);
    writer.delayMs = 0;
    manager->keepInRecovery(&writer);
    if (step != "remove")
        manager->loadSetlist("Gig");
    manager->sourceSelect(0);
    manager->addSelectedToList();
    writer.flush();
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
        QVERIFY(manager->modified);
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
    const QByteArray first = fileContent(m_path);
    QVERIFY(readRecovery(first).has_value());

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
    QCOMPARE(readRecoveryFile(m_path)->entries.size(), 4);
}

QTEST_GUILESS_MAIN(TestSetlistRecovery)
#include "test_setlist_recovery.moc"
