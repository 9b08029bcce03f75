// Loads of the source as the home screen follows them: loads started in quick succession, the
// notice of files that could not be read, and the first run without a song folder.
#include "pages/home_page_flows_fixture.h"

#include "pages/home_page/folder_note.h"
#include "pages/settings_page/settings_page.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <atomic>

using namespace quillory;

using Sources = QList<SourceEntry>;

// Drives the home screen through loads of a source and checks that the list, the setlist, the
// notices and the settings agree afterwards. The tests share one fixture, brought back to its
// starting state before a test or data row, and one replaceable reader function, which cleanup()
// resets. A test that needs a slow read swaps in a reader that waits on a Gate, starts the load,
// acts while the read hangs, opens the gate and then waits for the load to end, in that order.
// Others add made-up names to the result of a real read, or write sources straight into the
// settings before loading, to see what the notices and the folder note say.
class TestSourceLoads : public QObject
{
    Q_OBJECT

private:
    FlowsFixture f;
    QTemporaryDir m_sheetMusic; // a folder of lead sheets as PDFs, no song files

    // Holds back every read of one folder until released.
    struct Gate
    {
        // Compared as a plain string with the path the reader is given, so it must be spelled
        // exactly as the source's path is.
        QString folder;
        // Atomic because the test opens the gate from its own thread while a read polls it from
        // another. The loads have to return before their reads end, or no test could get as far as
        // opening the gate.
        std::atomic<bool> open{false};
    };

    // Every read of the folder waits until the gate opens.
    static std::shared_ptr<Gate> holdReadsOf(const QString &folder)
    {
        // Shared between the test and the reader function, so a read still waiting after the test
        // function has returned does not look at a destroyed gate.
        auto gate = std::make_shared<Gate>();
        gate->folder = folder;
        GlobalDataManager::setSourceReaderForTests([gate](const QString &path) {
            // Reads of other folders fall through at once; that is what lets one load overtake
            // another.
            while (path == gate->folder && !gate->open.load())
                QThread::msleep(2);
            return readSource(path);
        });
        return gate;
    }

    // Starts a load without waiting for it. "settings" opens the settings page and leaves it by
    // its back button, which reads the active source again; a word other than "refresh" and
    // "settings" is taken as the name of a source to switch to.
    void start(const QString &action)
    {
        if (action == u"refresh") {
            f.page->refreshSource();
        } else if (action == u"settings") {
            f.page->openSettings();
            QTest::mouseClick(
                f.page->settingsPage()->findChild<QToolButton *>(QStringLiteral("backButton")),
                Qt::LeftButton);
        } else {
            f.page->switchSource(action);
        }
    }

    // Looked up anew at each call, so no pointer to the note is kept across loads.
    FolderNote *note() const { return f.page->findChild<FolderNote *>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    // Qt Test runs this before each data row too, so a row does not inherit the sources or the
    // setlist of the row before it.
    void init() { QVERIFY(f.restore()); }
    // Runs after a failed check as well, so a gated or altered reader does not reach the next row.
    void cleanup() { GlobalDataManager::setSourceReaderForTests({}); }

    // Pairs of loads started back to back, with the slow read placed on either side. The second
    // one has to win whichever read ends last.
    void onlyTheNewestLoadActs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("slowSource"); // whose read is held back until both have started
        QTest::addColumn<QString>("expectedSource");
        // 2 where the setlist survives because the load that counts is a reload of the active
        // source, 0 where it is a switch.
        QTest::addColumn<int>("expectedSetlistRows");

        // The refresh reads "Test", still the active source since the switch has not ended. When
        // the read of "Other" comes in late its result is dropped, so "Test" and both setlist rows
        // stay.
        QTest::newRow("switch, then refresh; the switch ends last") << "Other"
                                                                    << "refresh"
                                                                    << "Other"
                                                                    << "Test" << 2;
        QTest::newRow("switch, then refresh; the switch ends first") << "Other"
                                                                     << "refresh"
                                                                     << "Test"
                                                                     << "Test" << 2;
        QTest::newRow("refresh, then switch") << "refresh"
                                              << "Other"
                                              << "Test"
                                              << "Other" << 0;
        QTest::newRow("switch, then back from the settings") << "Other"
                                                             << "settings"
                                                             << "Other"
                                                             << "Test" << 2;
        QTest::newRow("settings, then switch") << "settings"
                                               << "Other"
                                               << "Test"
                                               << "Other" << 0;
        // Ends on the source it began with, yet expects an empty setlist: a switch that goes
        // through clears it even when it leads back to "Test".
        QTest::newRow("two switches") << "Other"
                                      << "Test"
                                      << "Other"
                                      << "Test" << 0;
    }

    void onlyTheNewestLoadActs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, slowSource);
        QFETCH(QString, expectedSource);
        QFETCH(int, expectedSetlistRows);

        f.addToSetlist({0, 1});
        // Gives the two rows a name, so that the checks below can tell a setlist that was kept
        // from one that was cleared.
        f.hpm->restoreSetlist(f.hpm->document().items(), QStringLiteral("Kept"), true);
        // Each switch asks first; the unsaved "Kept" may go.
        f.prompts().setNextSaveChanges(SaveChanges::Discard);
        // A second answer, for the row that switches twice.
        f.prompts().setNextSaveChanges(SaveChanges::Discard);
        const QString expectedFolder = expectedSource == u"Test" ? f.folder.path() : f.other.path();
        const QStringList expectedSongs = expectedSource == u"Test"
            ? QStringList{"Alpha Song", "Bravo",   "Charlie", "Delta",
                          "Echo",       "Foxtrot", "Golf",    "Hotel"}
            : QStringList{"Oscar", "Papa"};

        auto gate = std::make_shared<Gate>();
        // The gate compares folders while the table speaks of source names, so the name is turned
        // into its path here.
        gate->folder = slowSource == u"Test" ? f.folder.path() : f.other.path();
        GlobalDataManager::setSourceReaderForTests([gate](const QString &path) {
            while (path == gate->folder && !gate->open.load())
                QThread::msleep(2);
            return readSource(path);
        });
        // Set up before the first load starts, so that a signal from either load is counted.
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        start(first);
        start(second);
        QTest::qWait(50); // the read that is not held back ends now
        // Opened after both loads have started and the free read has had time to end, which fixes
        // the order in which the two reads finish.
        gate->open.store(true);
        QTRY_VERIFY(!f.gdm->isLoading());
        // Leaves time for a late signal from the overtaken load; without the wait a second
        // sourceLoaded could arrive after the count was checked.
        QTest::qWait(50);

        // Two loads were started and one may report: the overtaken one ends without the signal.
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(f.gdm->settings.currentSource, expectedSource);
        QCOMPARE(f.gdm->currentSourcePath, expectedFolder);
        QCOMPARE(f.titles(f.hpm->sourceItems()), expectedSongs);
        QCOMPARE(f.hpm->setlistItems().size(), expectedSetlistRows);
        // The name goes with the rows: 2 rows expect "Kept", 0 rows expect an empty name.
        QCOMPARE(f.hpm->setlistName(), expectedSetlistRows ? QStringLiteral("Kept") : QString());
        QCOMPARE(f.page->sourceAnchor(), -1);
    }

    void filteredListFollowsEveryLoad_data()
    {
        QTest::addColumn<QString>("load"); // "start", "refresh", a source switched to, or one
                                           // switched to while "typed" is typed
        QTest::addColumn<QString>("text");
        // Does double duty: a row with text here also has the read of "Other" held back until that
        // text is typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hideUsed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");

        // "Test" is read with a ninth song, India; the setlist holds Alpha Song and Bravo.
        QTest::newRow("start with a search")
            << "start"
            << "golf"
            << "" << false << QStringList{"Golf"} << "1 of 9 songs";
        QTest::newRow("refresh with a search")
            << "refresh"
            << "india"
            << "" << false << QStringList{"India"} << "1 of 9 songs";
        // The two songs in the setlist are hidden, which leaves 9 - 2 = 7 on screen, while the
        // total in the count line stays 9.
        QTest::newRow("refresh with Hide used songs")
            << "refresh"
            << ""
            << "" << true
            << QStringList{"Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India"}
            << "7 of 9 songs";
        // The "o" typed for the old library is applied to the new one: it matches Oscar and not
        // Papa, hence 1 of 2.
        QTest::newRow("switch with a search")
            << "Other"
            << "o"
            << "" << false << QStringList{"Oscar"} << "1 of 2 songs";
        // The used songs were Alpha Song and Bravo of "Test", so nothing in "Other" is hidden and
        // the count is 2 of 2.
        QTest::newRow("switch with Hide used songs")
            << "Other"
            << ""
            << "" << true << QStringList{"Oscar", "Papa"} << "2 of 2 songs";
        // The search changes between the start of the load and its end; the list has to be
        // filtered by "pa", not by the empty text the load started with.
        QTest::newRow("switch overtaken by typing")
            << "Other"
            << ""
            << "pa" << false << QStringList{"Papa"} << "1 of 2 songs";
    }

    // The search text and "Hide used songs" stay through every load and filter the songs it
    // brings; the count line counts the list on screen, and no song of the library before is
    // shown or added.
    void filteredListFollowsEveryLoad()
    {
        QFETCH(QString, load);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, hideUsed);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);

        QLineEdit *search = f.page->sourcePanel()->searchField();
        QCheckBox *hide = f.page->sourcePanel()->hideUsedSwitch();
        // The filters live in the page, which outlasts the row, so they are reset even when a
        // check returns early.
        const auto unfilter = qScopeGuard([search, hide] {
            search->clear();
            hide->setChecked(false);
        });
        // Written before the load, so that a new read of "Test" finds nine songs where the list on
        // screen still has eight.
        f.writeSongFile(QStringLiteral("india.cho"), "{title: India}\n");
        // Filled before the search is typed, while the first two rows are still Alpha Song and
        // Bravo.
        f.addToSetlist({0, 1});
        f.prompts().setNextSaveChanges(SaveChanges::Discard);
        QTest::keyClicks(search, text);
        hide->setChecked(hideUsed);

        const std::shared_ptr<Gate> gate = holdReadsOf(f.other.path());
        // Open from the start unless the row types during the load. "start" and "refresh" read the
        // other folder and are not held either way.
        gate->open.store(typed.isEmpty());
        // If a check fails before the gate is opened, this lets the waiting read end instead of
        // polling for good.
        const auto release = qScopeGuard([gate] { gate->open.store(true); });
        QFuture<void> loaded = load == u"start" ? f.page->loadActiveSource()
            : load == u"refresh"                ? f.page->refreshSource()
                                                : f.page->switchSource(load);
        // Sends no key when the text is empty, so in the other rows the load is left alone.
        QTest::keyClicks(search, typed);
        gate->open.store(true);
        QVERIFY(FlowsFixture::waitForLoad(loaded));

        QCOMPARE(f.titles(f.hpm->sourceItems()), shown);
        // The view's own model has to agree with the page's list, or a click would land on a
        // different song than the one shown.
        QCOMPARE(f.sourceList()->model()->rowCount(), shown.size());
        auto *countLine = f.page->findChild<QLabel *>(QStringLiteral("sourceCount"));
        QVERIFY(countLine->isVisible());
        QCOMPARE(countLine->text(), count);
        // Fetched after the load, so it is the new library. The rows are looked up in it by item
        // and not by title: a leftover from the library before would fail even if its title were
        // the same.
        const QList<SetlistItemPtr> &library = f.gdm->getAllSongs()->items;
        for (const ListViewItem &row : std::as_const(f.hpm->sourceItems()))
            QVERIFY(library.contains(row.item));
        if (!shown.isEmpty()) {
            // Adds the first song on screen to the setlist, where it becomes the last row; that
            // row must hold an item of the new library too.
            f.doubleClick(f.sourceList(), 0);
            QVERIFY(library.contains(f.hpm->setlistItems().last().item));
        }

        search->clear();
        hide->setChecked(false);
        // The count line shows while a filter is on; with both filters off it hides and the whole
        // library is listed again.
        QVERIFY(!countLine->isVisible());
        QCOMPARE(f.hpm->sourceItems().size(), library.size());
        for (const ListViewItem &row : std::as_const(f.hpm->sourceItems()))
            QVERIFY(library.contains(row.item));
    }

    void aLoadLeavesTheKeyboardWhereItIs_data()
    {
        QTest::addColumn<QString>("focused"); // the widget the user is at when the load ends
        QTest::addColumn<QString>("before");  // typed while the library is read
        QTest::addColumn<QString>("after");   // typed once the list shows it
        // The word is cut in two around the end of the load: "quo" before and "kka" after must
        // give "quokka".
        QTest::newRow("typing a search") << "sourceSearch" << "quo" << "kka";
        QTest::newRow("typing a start time") << "startTimeField" << "21:" << "00";
        // Nothing is typed here; the row checks that the focus alone stays.
        QTest::newRow("a button reached with Tab") << "printButton" << "" << "";
    }

    // A load ends with the screen drawn anew; whatever has the keyboard keeps it, so no letter
    // typed meanwhile goes astray.
    void aLoadLeavesTheKeyboardWhereItIs()
    {
        QFETCH(QString, focused);
        QFETCH(QString, before);
        QFETCH(QString, after);

        auto *widget = f.page->findChild<QWidget *>(focused);
        // Null for the button, which is how the text checks and the clearing below are skipped for
        // it.
        auto *field = qobject_cast<QLineEdit *>(widget);
        // Undoes what typing may have left behind, such as a start time from "21:00", and takes
        // the focus off the widget for the next row.
        const auto leave = qScopeGuard([this, field] {
            if (field)
                field->clear();
            f.page->setFocus();
            f.hpm->setStartTime(std::nullopt);
            f.hpm->setSetlistTarget(0);
        });
        widget->setFocus(Qt::TabFocusReason);
        // A precondition: if the widget could not take the focus at all, the check after the load
        // would mean nothing.
        QCOMPARE(QApplication::focusWidget(), widget);

        const std::shared_ptr<Gate> gate = holdReadsOf(f.folder.path());
        const auto release = qScopeGuard([gate] { gate->open.store(true); });
        QFuture<void> loaded = f.page->refreshSource();
        // Keys go to whatever has the focus, as a user's would, and not straight to the field, so
        // a focus that moved shows up as missing letters.
        QTest::keyClicks(QApplication::focusWidget(), before);
        gate->open.store(true);
        QVERIFY(FlowsFixture::waitForLoad(loaded));

        QCOMPARE(QApplication::focusWidget(), widget);
        QTest::keyClicks(QApplication::focusWidget(), after);
        // Also fails if the load cleared the field or selected its text, since the second half
        // would then replace the first.
        if (field)
            QCOMPARE(field->text(), before + after);
    }

    void skippedFilesAreToldOnce_data()
    {
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << QStringList{"a.cho", "b.txt", "c.pro"}
                               << "3 files could not be read and were skipped";
        QTest::newRow("one") << QStringList{"a.cho"} << "1 file could not be read and was skipped";
        QTest::newRow("none") << QStringList{} << "";
    }

    void skippedFilesAreToldOnce()
    {
        QFETCH(QStringList, skipped);
        QFETCH(QString, expected);
        // The folder is really read and the names are added to the result, so the eight songs
        // still arrive beside the notice. The names are captured by value because the reader
        // outlives the statement that sets it.
        GlobalDataManager::setSourceReaderForTests([skipped](const QString &path) {
            SourceLoad load = readSource(path);
            load.skippedFiles += skipped;
            return load;
        });
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));

        // Searched from the top of the program rather than the page, so that a second bar anywhere
        // in it is found as well.
        const QList<AlertBar *> alerts = f.app->findChildren<AlertBar *>();
        if (expected.isEmpty()) {
            QVERIFY(alerts.isEmpty());
            return;
        }
        QCOMPARE(alerts.size(), 1);
        AlertBar *notice = alerts.first();
        QCOMPARE(notice->text(), expected);
        QVERIFY(notice->isVisible());
        // Skipped files are told as news, not as a warning, since the rest of the library did
        // load.
        QVERIFY(notice->color() != AlertBar::warningColor());
        // The bar gives just the number; the tooltip has the names, one to a line: a.cho, b.txt,
        // c.pro.
        QCOMPARE(notice->toolTip(), skipped.join(u'\n'));
        // The list is usable under it, and the line by the selector does not say it again.
        QCOMPARE(f.hpm->sourceItems().size(), 8);
        QVERIFY(!f.page->findChild<QLabel *>(QStringLiteral("sourceStatus"))->isVisible());
        // Using the screen does not bring it back.
        f.press(f.sourceList(), 1);
        // Compares the bars themselves and not just their number: the same bar has to be there,
        // with no new one beside it.
        QCOMPARE(f.app->findChildren<AlertBar *>(), alerts);
    }

    void unreadableFoldersAreTold_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the Setlists folder") << QStringList{"/songs/Setlists"} << QStringList()
                                             << "The folder /songs/Setlists could not be read";
        // Both kinds share one bar, the folder on the first line and the count of files on the
        // second.
        QTest::newRow("a folder and a file")
            << QStringList{"/songs/Setlists"} << QStringList{"/songs/a.cho"}
            << "The folder /songs/Setlists could not be read\n1 file could not be read and was "
               "skipped";
    }

    // A folder that cannot be listed is not shown as an empty library without a word.
    void unreadableFoldersAreTold()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        GlobalDataManager::setSourceReaderForTests([folders, files](const QString &path) {
            SourceLoad load = readSource(path);
            // The path need not exist, as it is merely reported; the real folder is still read,
            // which is why eight songs are expected below.
            load.skippedFolders += folders;
            load.skippedFiles += files;
            return load;
        });
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));

        const QList<AlertBar *> alerts = f.app->findChildren<AlertBar *>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->text(), expected);
        QVERIFY(alerts.first()->isVisible());
        // Folders come before files here too, in the same order as the lines of the text.
        QCOMPARE(alerts.first()->toolTip(), (folders + files).join(u'\n'));
        QCOMPARE(f.hpm->sourceItems().size(), 8);
    }

    // The cases cross an edit with the order of two events, the end of the read and the closing of
    // the settings, since the source that ends up active can depend on which comes first.
    void editsWhileTheSourceLoads_data()
    {
        QTest::addColumn<QString>("load");       // "refresh", or the source switched to
        QTest::addColumn<QString>("edit");       // "rename" the source being loaded, or "delete" it
        QTest::addColumn<bool>("loadEndsFirst"); // the read ends while the settings are open
        QTest::addColumn<QString>("expectedSource");
        QTest::addColumn<QStringList>("expectedSources");

        // The full list of names expected afterwards, in the order getSources() gives them.
        const QStringList renamed{"Other", "Renamed"};
        const QStringList both{"Other", "Test"};
        QTest::newRow("refresh, rename the active source; the read ends first")
            << "refresh"
            << "rename" << true << "Renamed" << renamed;
        QTest::newRow("refresh, rename the active source; the settings close first")
            << "refresh"
            << "rename" << false << "Renamed" << renamed;
        QTest::newRow("switch, delete the source switched to; the read ends first")
            << "Other"
            << "delete" << true << "Other" << both;
        // Closing the settings reads the active source again, which overtakes the switch.
        QTest::newRow("switch, delete the source switched to; the settings close first")
            << "Other"
            << "delete" << false << "Test" << both;
    }

    // The drawer and the settings stay usable while a large source is read: what they change
    // meanwhile must not leave the program with an active source that is not there.
    void editsWhileTheSourceLoads()
    {
        QFETCH(QString, load);
        QFETCH(QString, edit);
        QFETCH(bool, loadEndsFirst);
        QFETCH(QString, expectedSource);
        QFETCH(QStringList, expectedSources);

        auto gate = std::make_shared<Gate>();
        gate->folder = load == u"refresh" ? f.folder.path() : f.other.path();
        // Declared before the guard that closes the settings, so it runs after it and also frees a
        // read which that closing starts.
        const auto release = qScopeGuard([gate] {
            gate->open.store(true);
        });
        GlobalDataManager::setSourceReaderForTests([gate](const QString &path) {
            while (path == gate->folder && !gate->open.load())
                QThread::msleep(2);
            return readSource(path);
        });
        // A refresh reads the active source, which is "Test" at the start of a row.
        const QString loading = load == u"refresh" ? QStringLiteral("Test") : load;
        if (load == u"refresh")
            f.page->refreshSource();
        else
            f.page->switchSource(load);
        f.page->openSettings();
        // Becomes null when the page is destroyed. back() can therefore run twice, once in the
        // test and once from the guard, without touching a page that is gone.
        QPointer<SettingsPage> settings = f.page->settingsPage();
        const auto back = [settings] {
            if (settings)
                QTest::mouseClick(settings->findChild<QToolButton *>(QStringLiteral("backButton")),
                                  Qt::LeftButton);
        };
        // A failed check must not leave the settings over the screen for the next test.
        const auto closeSettings = qScopeGuard([&back] {
            back();
        });
        // Finds the row on screen that carries the source's name, or null if none is visible.
        const auto row = [settings](const QString &name) -> QWidget * {
            for (QWidget *r : settings->findChildren<QWidget *>(QStringLiteral("sourceRow"))) {
                if (r->isVisible() && r->property("sourceName").toString() == name)
                    return r;
            }
            return nullptr;
        };
        // Searches afresh at each call, so the checks made after a load do not hold on to a button
        // of a list that has since been rebuilt.
        const auto deleteButton = [&row](const QString &name) {
            QWidget *r = row(name);
            return r ? r->findChild<QToolButton *>(QStringLiteral("deleteSourceButton")) : nullptr;
        };
        // Waits for the list of sources to be on screen; the clicks below use the row without
        // testing it for null.
        QTRY_VERIFY(deleteButton(loading));

        if (edit == u"rename") {
            // The answer is laid ready before the click that asks for it. It changes the name and
            // keeps the folder, so the songs stay the same.
            f.prompts().setNextSource(SourceEntry{QStringLiteral("Renamed"), f.folder.path()});
            QTest::mouseClick(
                row(loading)->findChild<QToolButton *>(QStringLiteral("editSourceButton")),
                Qt::LeftButton);
        } else {
            // Refused like deleting the active source: the bin is off, and asked all the same,
            // the screen keeps it.
            QVERIFY(!deleteButton(loading)->isEnabled());
            // Clicking a disabled button does nothing, so this alone raises no alert; the single
            // alert counted below comes from the direct call.
            QTest::mouseClick(deleteButton(loading), Qt::LeftButton);
            settings->setAlertDuration(150);
            // Called past the disabled button, to show that the page itself refuses while the
            // source is still being loaded.
            settings->_deleteSource(loading);
            QVERIFY(f.gdm->sourceExists(loading));
            const QList<AlertBar *> alerts = settings->window()->findChildren<AlertBar *>();
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts.first()->text(), QStringLiteral("Can't delete active source!"));
        }

        if (loadEndsFirst) {
            // The read ends here with the settings still open, so the load takes effect under
            // them.
            gate->open.store(true);
            QTRY_VERIFY(!f.gdm->isLoading());
            QTest::qWait(20);
            // The rule the whole test is about: the active name has to belong to an entry in the
            // list, also right after the load and before the settings close.
            QVERIFY(f.gdm->sourceExists(f.gdm->settings.currentSource));
            // The bins follow: the source that became active is kept, the one before may go.
            if (edit == u"delete") {
                QVERIFY(!deleteButton(QStringLiteral("Other"))->isEnabled());
                QVERIFY(deleteButton(QStringLiteral("Test"))->isEnabled());
            }
        }
        // Closing starts another read of the active source. If the gate is still shut, the first
        // load has not ended yet and is overtaken.
        back();
        // Changes nothing where the gate is open already; otherwise it frees the held reads once
        // the settings are closed.
        gate->open.store(true);
        QTRY_VERIFY(!f.gdm->isLoading());
        QTest::qWait(50);

        QCOMPARE(f.gdm->settings.currentSource, expectedSource);
        QVERIFY(f.gdm->sourceExists(expectedSource));
        QStringList names;
        for (const SourceEntry &entry : f.gdm->getSources())
            names.append(entry.name);
        QCOMPARE(names, expectedSources);
        QCOMPARE(f.gdm->currentSourcePath,
                 expectedSource == u"Other" ? f.other.path() : f.folder.path());
        QCOMPARE(f.hpm->sourceItems().size(), expectedSource == u"Other" ? 2 : 8);
        // A second Settings object read from the store shows that the name was saved, and not just
        // changed in memory.
        Settings stored;
        stored.load();
        QCOMPARE(stored.currentSource, expectedSource);
    }

    void firstRun_data()
    {
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expectedNote");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<Sources>("storedAfter");

        // A path in the temp folder that is expected not to exist; the "folder gone" row rests on
        // that.
        const QString missing = QDir::temp().filePath(QStringLiteral("quillory-no-such-folder"));
        const QString other = f.other.path();
        QTest::newRow("no folder yet")
            << Sources{{"Default", ""}} << "Default"
            << "No song folder chosen yet." << true << Sources{{"Default", other}};
        QTest::newRow("folder gone")
            << Sources{{"Default", missing}, {"Spare", "/s"}} << "Default"
            << QStringLiteral("The song folder %1 does not exist.").arg(missing) << true
            << Sources{{"Default", other}, {"Spare", "/s"}};
        // The active name has no entry, so choosing a folder appends one for "Mine" and leaves
        // "Spare" as it was. In the rows above, the entry exists and just its path is replaced.
        QTest::newRow("no entry of that name")
            << Sources{{"Spare", "/s"}} << "Mine"
            << "No song folder chosen yet." << true << Sources{{"Spare", "/s"}, {"Mine", other}};
        QTest::newRow("picker cancelled")
            << Sources{{"Default", ""}} << "Default"
            << "No song folder chosen yet." << false << Sources{{"Default", ""}};
        // The folder exists and holds nothing, so the list is empty but the note stays blank.
        QTest::newRow("an empty folder is no first run")
            << Sources{{"Default", f.emptyFolder.path()}} << "Default"
            << "" << false << Sources{{"Default", f.emptyFolder.path()}};
    }

    void firstRun()
    {
        QFETCH(Sources, sources);
        QFETCH(QString, current);
        QFETCH(QString, expectedNote);
        QFETCH(bool, choose);
        QFETCH(Sources, storedAfter);

        // Written straight into the settings, past the dialogs, because some of these states, such
        // as an active name without an entry, are what the load has to cope with.
        f.gdm->settings.sources = sources;
        f.gdm->settings.currentSource = current;
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));
        QVERIFY(f.hpm->sourceItems().isEmpty());
        QCOMPARE(note()->text(), expectedNote);
        if (expectedNote.isEmpty())
            return;
        auto *button = note()->findChild<QPushButton *>(QStringLiteral("chooseFolderButton"));
        QVERIFY(button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("Choose song folder..."));

        // No value stands for a picker that was cancelled.
        f.prompts().setNextFolder(choose ? std::optional<QString>(f.other.path()) : std::nullopt);
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        QTest::mouseClick(button, Qt::LeftButton);
        // With no folder, or one that is gone, there is nowhere better to begin, so the picker
        // opens at the home folder.
        QCOMPARE(f.prompts().lastStartFolder(), QDir::homePath());
        // Checked before waiting for the load: the new path is in the settings by the time the
        // click returns.
        QCOMPARE(f.gdm->settings.sources, storedAfter);
        Settings stored;
        stored.load();
        QCOMPARE(stored.sources, storedAfter);
        if (!choose) {
            // Gives an unwanted load the time to show itself before the count of 0 is checked.
            QTest::qWait(50);
            QCOMPARE(loaded.count(), 0);
            QCOMPARE(note()->text(), expectedNote);
            return;
        }
        // wait() needs a signal that comes after it is called, so this relies on the load ending
        // later than the click.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(f.gdm->settings.currentSource, current);
        QCOMPARE(f.titles(f.hpm->sourceItems()), (QStringList{"Oscar", "Papa"}));
        QCOMPARE(note()->text(), QString());
        QVERIFY(!note()->isVisible());
    }

    // A folder that holds files but no song files says what it holds, and picking another
    // folder from there works as on a first run.
    void folderWithoutSongsSaysWhatItHolds()
    {
        // Left empty on purpose: the note counts files by their ending, so two names ending in
        // .pdf are enough.
        for (const char *name : {"Waltz.pdf", "Reel.pdf"}) {
            QFile sheet(m_sheetMusic.filePath(QString::fromLatin1(name)));
            QVERIFY(sheet.open(QIODevice::WriteOnly));
        }
        f.gdm->settings.sources = {{QStringLiteral("Default"), m_sheetMusic.path()}};
        f.gdm->settings.currentSource = QStringLiteral("Default");
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));
        QVERIFY(f.hpm->sourceItems().isEmpty());
        QCOMPARE(
            note()->text(),
            QStringLiteral("No song files here: Quillory reads .cho, .chordpro, .chopro, .pro, "
                           ".chord, .crd and .txt files \u2014 this folder has 2 .pdf files."));

        f.prompts().setNextFolder(f.other.path());
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        QTest::mouseClick(note()->findChild<QPushButton *>(QStringLiteral("chooseFolderButton")),
                          Qt::LeftButton);
        // This folder exists, so the picker starts there and not at the home folder as on a first
        // run.
        QCOMPARE(f.prompts().lastStartFolder(), m_sheetMusic.path());
        QVERIFY(loaded.wait(5000));
        QCOMPARE(f.titles(f.hpm->sourceItems()), (QStringList{"Oscar", "Papa"}));
        QCOMPARE(note()->text(), QString());
    }

    void subfolderOffer_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("offered");
        // The songs lie two levels down and the top holds just a picture, so the offer has to come
        // from looking deeper than the first level.
        QTest::newRow("songs only in subfolders")
            << QStringList{"cover.jpg", "by artist/Hank/Lone Pine.chordpro",
                           "by artist/Ada/Dawn.cho"}
            << true;
        QTest::newRow("no songs anywhere") << QStringList{"Waltz.pdf", "scans/Reel.pdf"} << false;
        // Both folders hold files with endings that are read as songs, .cho and .txt, yet neither
        // a hidden folder nor "Setlists" counts towards the offer.
        QTest::newRow("songs only in a hidden folder and the setlists")
            << QStringList{"notes.md", ".trash/Old.cho", "Setlists/Gig.txt"} << false;
    }

    // Where the songs sit in subfolders, the empty list offers to read them; taking the offer
    // keeps the choice with the source and lists the songs.
    void subfolderOffer()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, offered);
        QTemporaryDir library;
        for (const QString &name : files) {
            const QString path = library.filePath(name);
            // Opening a file does not create the folders above it, so they are made first.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The title is the file name without its ending, so "by artist/Ada/Dawn.cho" is listed
            // as Dawn.
            file.write("{title: " + QFileInfo(name).completeBaseName().toUtf8() + "}\n");
        }
        // Two sources, so that the end of the test can show that taking the offer leaves the
        // inactive one alone.
        f.gdm->settings.sources
            = {{QStringLiteral("Other"), f.other.path()}, {QStringLiteral("Band"), library.path()}};
        f.gdm->settings.currentSource = QStringLiteral("Band");
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));
        QVERIFY(f.hpm->sourceItems().isEmpty());
        QVERIFY(!note()->text().isEmpty());
        auto *offer = note()->findChild<QPushButton *>(QStringLiteral("includeSubfoldersButton"));
        // The button exists whether or not there is an offer; what differs is whether it is
        // visible.
        QVERIFY(offer);
        QCOMPARE(offer->isVisible(), offered);
        if (!offered)
            return;
        QCOMPARE(offer->text(), QStringLiteral("Include subfolders"));
        QVERIFY(
            note()->findChild<QPushButton *>(QStringLiteral("chooseFolderButton"))->isVisible());

        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        QTest::mouseClick(offer, Qt::LeftButton);
        QVERIFY(loaded.wait(5000));
        // Dawn comes first although its file was written after Lone Pine's, so the order is not
        // that of writing.
        QCOMPARE(f.titles(f.hpm->sourceItems()), (QStringList{"Dawn", "Lone Pine"}));
        QCOMPARE(note()->text(), QString());
        QVERIFY(!note()->isVisible());
        // Only the active source changed, and the choice is stored.
        const Sources expected{{QStringLiteral("Other"), f.other.path(), false},
                               {QStringLiteral("Band"), library.path(), true}};
        QCOMPARE(f.gdm->settings.sources, expected);
        // Loaded anew from the store, so the choice is known to be saved with the source and not
        // just held in memory.
        Settings stored;
        stored.load();
        QCOMPARE(stored.sources, expected);
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included after it
// because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestSourceLoads)
#include "test_source_loads.moc"
