/*
 * Checks how the settings page adds, edits, deletes, sorts and displays sources. A test puts a
 * list and the name of the active source into the global data, then calls a page method with an
 * answer queued in Prompts, clicks a row's button or just shows the page again. Afterwards it
 * compares the stored list with the expected one, order included, and usually the row titles too.
 * The active source is known by name alone, so a rename has to update currentSource along with the
 * entry.
 */
#include "platform/prompts.h"
#include "settings_page_fixture.h"

#include <QScopeGuard>
#include <QtTest>

#include <optional>

using Answer = std::optional<SourceEntry>;

// The sources box of the settings screen: its rows, and adding, editing and deleting sources.
class TestSettingsSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void cleanupTestCase() { f.tearDown(); }
    void init() { f.reset(); }
    void cleanup()
    {
        // Lists changed by these tests must stay in the global data; the page itself may not save
        // them.
        QVERIFY2(f.storeUntouched(), "the settings screen wrote to the preference store");
    }

    void createSource_data();
    void createSource();
    void editSource_data();
    void editSource();
    void deletingTheActiveSourceIsRefused();
    void deletingAnotherSource();
    void sourcesAreSortedInPlace();
    void subtitles();
    void longNameKeepsItsActiveMark();

private:
    SettingsPageFixture f;
};

// Rows give the list before, the answer to the prompt and the list after. An Answer without a
// value means the prompt was cancelled, which is not the same as an entry with an empty name.
void TestSettingsSources::createSource_data()
{
    QTest::addColumn<Sources>("before");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Sources>("after");

    const SourceEntry def{QStringLiteral("Default"), QString()};
    const SourceEntry gigs{QStringLiteral("Gigs"), QStringLiteral("/music/gigs")};
    QTest::newRow("a new name is added") << Sources{def} << Answer(gigs) << Sources{def, gigs};
    // Acoustic belongs before Gigs, so appending the new entry would fail here. The list has no
    // entry called Default, so no row carries the active mark in this case.
    QTest::newRow("a new name is sorted into place")
        << Sources{gigs} << Answer(SourceEntry{QStringLiteral("Acoustic"), QStringLiteral("/a")})
        << Sources{{QStringLiteral("Acoustic"), QStringLiteral("/a")}, gigs};
    // Adding looks for the name first: Gigs gets /new in place of /music/gigs, and the list still
    // has two entries.
    QTest::newRow("an existing name takes the new path, no second entry")
        << Sources{def, gigs} << Answer(SourceEntry{QStringLiteral("Gigs"), QStringLiteral("/new")})
        << Sources{def, {QStringLiteral("Gigs"), QStringLiteral("/new")}};
    // The leading space proves two things: it must survive in the stored name, and it sorts before
    // letters, so the new entry lands ahead of Default. A trimmed name would come after it.
    QTest::newRow("names and paths are kept as typed")
        << Sources{def}
        << Answer(SourceEntry{QStringLiteral(" Gigs "), QStringLiteral(" C:\\Songs ")})
        << Sources{{QStringLiteral(" Gigs "), QStringLiteral(" C:\\Songs ")}, def};
    QTest::newRow("cancel changes nothing") << Sources{def, gigs} << Answer() << Sources{def, gigs};
    QTest::newRow("an empty name changes nothing")
        << Sources{def} << Answer(SourceEntry{QString(), QStringLiteral("/x")}) << Sources{def};
    QTest::newRow("a new source that reads its subfolders")
        << Sources{def} << Answer(SourceEntry{QStringLiteral("Nested"), QStringLiteral("/n"), true})
        << Sources{def, {QStringLiteral("Nested"), QStringLiteral("/n"), true}};
    // The path is the same as before, so the subfolder choice, the third value of the entry, is
    // the one thing that can change.
    QTest::newRow("an existing name takes the subfolder choice too")
        << Sources{def, gigs}
        << Answer(SourceEntry{QStringLiteral("Gigs"), QStringLiteral("/music/gigs"), true})
        << Sources{def, {QStringLiteral("Gigs"), QStringLiteral("/music/gigs"), true}};
}

void TestSettingsSources::createSource()
{
    QFETCH(Sources, before);
    QFETCH(Answer, answer);
    QFETCH(Sources, after);

    f.setSources(before, QStringLiteral("Default"));
    // The answer must be queued before the call, because _createSource() asks for it while it
    // runs.
    Prompts::instance().setNextSource(answer);
    f.page->_createSource();

    QCOMPARE(f.gdm->settings.sources, after);
    QStringList expectedTitles;
    // Titles are worked out from the expected list, so Default and Gigs become "Default (active)"
    // and "Gigs". The rows must match the stored list in order as well as in number.
    for (const SourceEntry &entry : after)
        expectedTitles.append(entry.name == QLatin1String("Default")
                                  ? entry.name + QStringLiteral(" (active)")
                                  : entry.name);
    QCOMPARE(shownTitles(f.page), expectedTitles);
    // Adding a source must not make it the active one.
    QCOMPARE(f.gdm->settings.currentSource, QStringLiteral("Default"));
}

// All rows start from the list set in editSource(): Alpha with /a, which is active, and Beta with
// /b.
void TestSettingsSources::editSource_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Sources>("after");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("titles");

    const SourceEntry alpha{QStringLiteral("Alpha"), QStringLiteral("/a")};
    const SourceEntry beta{QStringLiteral("Beta"), QStringLiteral("/b")};
    // Gamma sorts after Beta, so the renamed entry changes places, and currentSource must follow
    // from Alpha to Gamma or no row would be active any more.
    QTest::newRow("renaming the active source keeps it active")
        << QStringLiteral("Alpha")
        << Answer(SourceEntry{QStringLiteral("Gamma"), QStringLiteral("/g")})
        << Sources{beta, {QStringLiteral("Gamma"), QStringLiteral("/g")}} << QStringLiteral("Gamma")
        << QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma (active)")};
    QTest::newRow("renaming another source")
        << QStringLiteral("Beta")
        << Answer(SourceEntry{QStringLiteral("Delta"), QStringLiteral("/d")})
        << Sources{alpha, {QStringLiteral("Delta"), QStringLiteral("/d")}}
        << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Delta")};
    // An empty path is accepted, unlike an empty name, which the last row rejects.
    QTest::newRow("a new path for the active source")
        << QStringLiteral("Alpha") << Answer(SourceEntry{QStringLiteral("Alpha"), QString()})
        << Sources{{QStringLiteral("Alpha"), QString()}, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
    // Editing does not merge entries as adding does. Since the active mark goes by name, both rows
    // called Alpha then carry it.
    QTest::newRow("the name of another source: both entries stay")
        << QStringLiteral("Beta")
        << Answer(SourceEntry{QStringLiteral("Alpha"), QStringLiteral("/b2")})
        << Sources{alpha, {QStringLiteral("Alpha"), QStringLiteral("/b2")}}
        << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Alpha (active)")};
    QTest::newRow("cancel changes nothing")
        << QStringLiteral("Alpha") << Answer() << Sources{alpha, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
    QTest::newRow("an empty name changes nothing")
        << QStringLiteral("Alpha") << Answer(SourceEntry{QString(), QStringLiteral("/z")})
        << Sources{alpha, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
}

void TestSettingsSources::editSource()
{
    QFETCH(QString, edited);
    QFETCH(Answer, answer);
    QFETCH(Sources, after);
    QFETCH(QString, current);
    QFETCH(QStringList, titles);

    f.setSources({{QStringLiteral("Alpha"), QStringLiteral("/a")},
                  {QStringLiteral("Beta"), QStringLiteral("/b")}},
                 QStringLiteral("Alpha"));
    Prompts::instance().setNextSource(answer);
    // The method is given the name and path that the edited entry has in the list above.
    f.page->_editSource(
        edited, edited == QLatin1String("Alpha") ? QStringLiteral("/a") : QStringLiteral("/b"));

    QCOMPARE(f.gdm->settings.sources, after);
    QCOMPARE(f.gdm->settings.currentSource, current);
    QCOMPARE(shownTitles(f.page), titles);
    // The active row has the filled box and cannot be deleted; the others the reverse.
    for (const ShownRow &row : shownRows(f.page)) {
        // Taking the state from the title lets one loop serve all cases: with two rows called
        // Alpha, both must have the filled box and neither may be deletable.
        const bool active = row.title.endsWith(QLatin1String(" (active)"));
        QCOMPARE(row.filledIcon, active);
        QCOMPARE(row.deletable, !active);
    }
}

void TestSettingsSources::deletingTheActiveSourceIsRefused()
{
    const Sources sources{{QStringLiteral("Live"), QStringLiteral("/l")},
                          {QStringLiteral("Studio"), QStringLiteral("/s")}};
    f.setSources(sources, QStringLiteral("Live"));
    // The button is disabled, so a click can't reach the refusal. The test calls _deleteSource()
    // directly to show that the method refuses on its own.
    QVERIFY(!rowOf(f.page, QStringLiteral("Live"))
                 ->findChild<QToolButton *>(QStringLiteral("deleteSourceButton"))
                 ->isEnabled());

    // A page as the program makes it: the alert stays three seconds.
    {
        // Only the default duration is read from this page, so the test needn't wait the three
        // seconds; the block then destroys the page together with its alert.
        SettingsPage fresh(*f.gdm);
        fresh.resize(900, 600);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        fresh._deleteSource(QStringLiteral("Live"));
        auto *bar = fresh.findChild<AlertBar *>(QStringLiteral("alertBar"));
        QVERIFY(bar);
        QCOMPARE(bar->duration(), 3000);
    }
    QCOMPARE(f.gdm->settings.sources, sources);

    // The shorter time must be set before the alert is made. With the default of 3000 ms the wait
    // of 2000 ms at the end would run out.
    f.page->setAlertDuration(150);
    f.page->_deleteSource(QStringLiteral("Live"));
    QCOMPARE(f.gdm->settings.sources, sources);
    QCOMPARE(shownRows(f.page).size(), 2);
    auto *bar = f.page->findChild<AlertBar *>(QStringLiteral("alertBar"));
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Can't delete active source!"));
    QCOMPARE(bar->color(), AlertBar::warningColor());
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("alertText"))->text(),
             QStringLiteral("Can't delete active source!"));
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("alertIcon")));
    // Near the foot of the window, centred.
    QVERIFY(bar->geometry().bottom() > f.page->height() * 3 / 4);
    QVERIFY(bar->geometry().bottom() < f.page->height());
    // One pixel of tolerance allows for the rounding when an odd width is halved.
    QVERIFY(qAbs(bar->geometry().center().x() - f.page->width() / 2) <= 1);
    // Waiting this way keeps the event loop running, so the alert's timer can fire. The bar must
    // be gone as an object, not merely hidden.
    QTRY_VERIFY_WITH_TIMEOUT(f.page->findChildren<AlertBar *>().isEmpty(), 2000);
}

void TestSettingsSources::deletingAnotherSource()
{
    f.setSources({{QStringLiteral("Live"), QStringLiteral("/l")},
                  {QStringLiteral("Studio"), QStringLiteral("/s")},
                  {QStringLiteral("Zoo"), QString()}},
                 QStringLiteral("Live"));
    // This pointer is good only up to the click, since the row it refers to is then removed from
    // the list.
    QWidget *studio = rowOf(f.page, QStringLiteral("Studio"));
    QVERIFY(studio);
    QTest::mouseClick(studio->findChild<QToolButton *>(QStringLiteral("deleteSourceButton")),
                      Qt::LeftButton);

    const Sources expected{{QStringLiteral("Live"), QStringLiteral("/l")},
                           {QStringLiteral("Zoo"), QString()}};
    QCOMPARE(f.gdm->settings.sources, expected);
    QCOMPARE(shownTitles(f.page),
             (QStringList{QStringLiteral("Live (active)"), QStringLiteral("Zoo")}));
    // An alert would mean that the refusal meant for the active source was taken here too.
    QVERIFY(f.page->findChildren<AlertBar *>().isEmpty());
}

void TestSettingsSources::sourcesAreSortedInPlace()
{
    // The list is written directly, not through setSources(), so that showing the page is what
    // brings it up to date. The paths tag the entries: /1, /2, /3 must come out as /2, /3, /1.
    f.gdm->settings.sources = {{QStringLiteral("beta"), QStringLiteral("/1")},
                               {QStringLiteral("Alpha"), QStringLiteral("/2")},
                               {QStringLiteral("alpha"), QStringLiteral("/3")}};
    // Only the lower-case alpha may be marked active, so names are matched with regard to case.
    f.gdm->settings.currentSource = QStringLiteral("alpha");
    f.page->hide();
    f.page->show(); // showing the screen is enough
    QVERIFY(QTest::qWaitForWindowExposed(f.page));

    QCOMPARE(shownTitles(f.page),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha (active)"),
                          QStringLiteral("beta")}));
    const Sources stored{{QStringLiteral("Alpha"), QStringLiteral("/2")},
                         {QStringLiteral("alpha"), QStringLiteral("/3")},
                         {QStringLiteral("beta"), QStringLiteral("/1")}};
    // The stored list itself must be reordered, not just the rows made from it.
    QCOMPARE(f.gdm->settings.sources, stored);
}

void TestSettingsSources::subtitles()
{
    // Eight folders of 22 characters after a start of 15 make a path of 191 characters, meant to
    // be too long for its row.
    const QString longPath = QStringLiteral("/home/musician/")
        + QString(QStringLiteral("very long folder name/")).repeated(8);
    f.setSources({{QStringLiteral("Empty"), QString()}, {QStringLiteral("Long"), longPath}},
                 QStringLiteral("Empty"));

    QWidget *empty = rowOf(f.page, QStringLiteral("Empty"));
    auto *emptySubtitle = empty->findChild<QLabel *>(QStringLiteral("sourceSubtitle"));
    // The subtitles are polled because their text depends on the row's width, which may settle
    // only once pending layout events have run.
    QTRY_COMPARE(emptySubtitle->text(), QStringLiteral("<path not set>"));

    // A long path is cut before its last folder, which tells sources apart, and follows the
    // width of its row.
    auto *longSubtitle = rowOf(f.page, QStringLiteral("Long"))
                             ->findChild<QLabel *>(QStringLiteral("sourceSubtitle"));
    const QString lastFolder = QStringLiteral("…/very long folder name/");
    QTRY_VERIFY2(longSubtitle->text().endsWith(lastFolder), qPrintable(longSubtitle->text()));
    // Removing the 24 characters of the ending, ellipsis included, must leave an unchanged
    // beginning of the path, so the cut is made in one place only.
    QVERIFY(longPath.startsWith(longSubtitle->text().chopped(lastFolder.size())));
    QCOMPARE(longSubtitle->toolTip(), longPath);
    QVERIFY(longSubtitle->fontMetrics().horizontalAdvance(longSubtitle->text())
            <= longSubtitle->width());
    const QString wide = longSubtitle->text();
    auto *box = f.page->findChild<QWidget *>(QStringLiteral("sourcesBox"));
    // A failing check returns from the function early; the guard still runs then, so the box is
    // not left at its narrow width. setFixedWidth() sets both minimum and maximum, hence both are
    // restored.
    const auto restoreWidth = qScopeGuard([box] {
        box->setMinimumWidth(0);
        box->setMaximumWidth(QWIDGETSIZE_MAX);
    });
    box->setFixedWidth(320);
    // The same label must shorten its text by itself after the resize, with no call to rebuild().
    QTRY_VERIFY(longSubtitle->text().size() < wide.size());
    QVERIFY2(longSubtitle->text().endsWith(lastFolder), qPrintable(longSubtitle->text()));
}

void TestSettingsSources::longNameKeepsItsActiveMark()
{
    const QString name
        = QStringLiteral("Songs for the long summer tour of the northern harbour towns");
    f.setSources({{name, QStringLiteral("/t")}, {QStringLiteral("R&B"), QStringLiteral("/r")}},
                 name);
    auto *title = rowOf(f.page, name)->findChild<QLabel *>(QStringLiteral("sourceTitle"));
    // Cutting the finished title at its right end would lose the mark, so the name has to be
    // shortened first and the mark added after the ellipsis.
    QTRY_VERIFY2(title->text().endsWith(QStringLiteral("… (active)")), qPrintable(title->text()));
    QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
    QCOMPARE(title->toolTip(), name + QStringLiteral(" (active)"));
    // An ampersand marks a shortcut key in some Qt texts. Here the single one must stay as stored,
    // neither dropped nor doubled.
    QCOMPARE(rowOf(f.page, QStringLiteral("R&B"))
                 ->findChild<QLabel *>(QStringLiteral("sourceTitle"))
                 ->text(),
             QStringLiteral("R&B"));
}

QTEST_MAIN(TestSettingsSources)
#include "test_settings_sources.moc"
