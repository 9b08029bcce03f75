#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

// The night's plan in the setlist model: clock times, breaks and targets follow every edit.
class TestHomePagePlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clockTimesFollowEdits();
    void breaksAddToTheRunningTime();
    void planChangesMarkTheSetlist_data();
    void planChangesMarkTheSetlist();
    void clearForgetsThePlan();
    void loadTakesThePlanOfTheSetlist();
    void planSurvivesSaveAndLoad();

private:
    QStringList clocks() const;

    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<HomePageManager> m_manager;
};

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
    library->addToSetlist("Gig", library->allSongs->items[0]);
    library->addToSetlist("Gig", planned);
    library->addToSetlist("Gig", library->allSongs->items[1]);
    library->findSetlist("Gig")->plan = SetPlan{20 * 3600, 3600};
    m_global->dataLayer.installSource(library);
    m_manager = std::make_unique<HomePageManager>(*m_global);
}

void TestHomePagePlan::cleanup()
{
    m_manager.reset();
    ServiceRegistry::instance().reset();
}

QStringList TestHomePagePlan::clocks() const
{
    QStringList shown;
    for (const ListViewItem &row : m_manager->setlistItems) {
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

    m_manager->moveItem(1, 0);
    QCOMPARE(clocks(), (QStringList{"21:00", "21:05"}));

    m_manager->addNonSong(1, "Set 2", "", true);
    m_manager->updateSectionPlan(1, 900, 0);
    QCOMPARE(clocks(), (QStringList{"21:00", "-", "21:20"}));

    m_manager->setStartTime(std::nullopt);
    QCOMPARE(clocks(), (QStringList{"-", "-", "-"}));
}

void TestHomePagePlan::breaksAddToTheRunningTime()
{
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->netTime, 840);
    QCOMPARE(m_manager->runningTime, 840 + 60 + 600);
    // The break is not the section's.
    QCOMPARE(m_manager->setlistItems[1].facts().sectionDuration, 300);
    m_manager->updateSectionPlan(1, 0, 0);
    QCOMPARE(m_manager->runningTime, 900);
}

void TestHomePagePlan::planChangesMarkTheSetlist_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");

    QTest::newRow("start time") << "start 21:00" << true;
    QTest::newRow("same start time") << "start 20:00" << false;
    QTest::newRow("no start time") << "start none" << true;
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
    QVERIFY(!m_manager->modified);
    const QStringList f = change.split(' ');
    if (f[0] == "start")
        m_manager->setStartTime(f[1] == "none" ? std::nullopt : std::optional<qint64>(f[1] == "24:00" ? 86400 : parseClockText(f[1]).value()));
    else if (f[0] == "target")
        m_manager->setSetlistTarget(f[1].toLongLong());
    else
        m_manager->updateSectionPlan(f[1].toInt(), f[2].toLongLong(), f[3].toLongLong());
    QCOMPARE(m_manager->modified, modified);
    QCOMPARE(m_manager->getSetlistTitle().endsWith(QStringLiteral(" \u2022")), modified);
}

void TestHomePagePlan::clearForgetsThePlan()
{
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->plan, (SetPlan{20 * 3600, 3600}));
    m_manager->clearSetlist();
    QVERIFY(m_manager->plan.isEmpty());
    // The library's setlist keeps its plan.
    QCOMPARE(m_global->getSetlist("Gig")->plan, (SetPlan{20 * 3600, 3600}));
}

void TestHomePagePlan::loadTakesThePlanOfTheSetlist()
{
    m_manager->loadSetlist("Gig");
    QCOMPARE(clocks(), (QStringList{"20:00", "-", "20:20"}));
    QCOMPARE(m_manager->plan.target, 3600);
}

void TestHomePagePlan::planSurvivesSaveAndLoad()
{
    QTemporaryDir dir;
    for (const auto &[name, text] : {std::pair{"a.cho", "{title: A}\n{duration: 570}\n{energy: 3}\n"},
                                     std::pair{"b.cho", "{title: B}\n{duration: 270}\n"}}) {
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
    QCOMPARE(saved.readAll(), QByteArray("/{start: 20:00}\n/{target: 30:00}\na\n--- Set 2 ---\n"
                                         "/{break: 10:00}\n/{target: 4:00}\nb\n"));

    m_global->dataLayer.loadSource(dir.path());
    m_manager->clearSetlist();
    m_manager->loadSetlist("Night");
    QCOMPARE(m_manager->plan, (SetPlan{20 * 3600, 1800}));
    QCOMPARE(m_manager->setlistItems.size(), 3);
    const SetlistItem &divider = *m_manager->setlistItems[1].item;
    QCOMPARE(divider.breakLength(), 600);
    QCOMPARE(divider.target(), 240);
    QVERIFY(divider.details().isEmpty());
    QCOMPARE(clocks(), (QStringList{"20:00", "-", "20:20"}));
}

QTEST_GUILESS_MAIN(TestHomePagePlan)
#include "test_home_page_plan.moc"
