/*
 * Tests GlobalDataManager together with the service registry: its start from a settings file,
 * loading a source in the background, and the list of named sources. A load starts with
 * loadSource(), reads on a worker thread and is taken over by the event loop, so the tests keep
 * that loop turning until the returned future has finished. Where order matters, a replaced reader
 * waits on semaphores that the test opens one by one. The reader, the registry and the settings
 * path are shared by the whole process, so init() and cleanup() set them afresh around each test.
 */
#include "core/global_data.h"

#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/window_manager.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace quillory;

namespace {

// A window whose state is plain fields, so that a test can set any mix of size, position and state
// without a real window.
class FakeWindow : public WindowManager
{
public:
    bool maximized = false;
    bool minimized = false;
    bool fullScreen = false;
    QSizeF windowSize;
    QPointF windowPosition;

    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool isFullScreen() const override { return fullScreen; }
    QSizeF size() const override { return windowSize; }
    QPointF position() const override { return windowPosition; }
};

// A library with one song titled after the folder it claims to come from.
SourceLoad fakeLoad(const QString &path)
{
    // Title and skipped file both carry the path, so a test can tell from the library and from the
    // skipped files which of several reads was taken over.
    SourceLoad load;
    auto item = SetlistItemPtr::make();
    item->setTitle(QStringLiteral("from ") + path);
    item->setFileName(item->title() + QStringLiteral(".cho"));
    load.source->allSongs->items.append(item);
    load.skippedFiles = {path + QStringLiteral("/locked.cho")};
    return load;
}

// Keeps the order of the list and any duplicates, so comparing the result also checks order and
// count.
QStringList titles(const SetlistPtr &list)
{
    QStringList result;
    for (const SetlistItemPtr &item : list->items)
        result.append(item->title());
    return result;
}

// Joins each entry as name=path, which tells entries of the same name apart when a test checks
// which of them was changed or removed.
QStringList names(const QList<SourceEntry> &entries)
{
    QStringList result;
    for (const SourceEntry &entry : entries)
        result.append(entry.name + QLatin1Char('=') + entry.path);
    return result;
}

// A short write counts as failure too. The file is closed on return, so the content is there for
// whoever reads it next.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestGlobalData : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_storeCounter = 0;

    // Every test gets a store of its own; QSettings caches files per process, so a reused name
    // would carry values over.
    QString useFreshStore()
    {
        // The counter goes up before use, so the first store is store1.ini. All stores lie in the
        // temporary folder and vanish with the test object.
        const QString path = m_dir.filePath(QStringLiteral("store%1.ini").arg(++m_storeCounter));
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(path));
        return path;
    }

    // What the next start of the program would read from the store.
    Settings storedSettings(const QString &path)
    {
        // Reading a copy under another name gets past the values QSettings holds in memory for the
        // store, so the result is what really reached the file. An older copy is removed first,
        // because QFile::copy() does not overwrite.
        const QString copy = path + QStringLiteral(".copy");
        QFile::remove(copy);
        QFile::copy(path, copy);
        QSettings store(copy, QSettings::IniFormat);
        Settings settings;
        settings.load(store);
        return settings;
    }

private Q_SLOTS:
    // newestLoadWins() keeps two readers blocked at the same time. With a single thread the older
    // one would hold it, and the newer one could not start.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Two reads must be able to wait side by side.
        QThreadPool::globalInstance()->setMaxThreadCount(
            std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
    }

    // Qt Test calls this before each test method and before each row of a data table, so no row
    // sees settings saved by another.
    void init() { useFreshStore(); }

    // Runs after each test or row, failed ones included. The reader is static and its lambda
    // refers to locals of the test that set it, so it must not stay in place once that test is
    // over.
    void cleanup()
    {
        GlobalDataManager::setSourceReaderForTests({});
        ServiceRegistry::instance().reset();
    }

    void registryMakesOneInstanceAtFirstLookup()
    {
        // A local type is registered nowhere else, so the count of made instances belongs to this
        // test alone.
        struct Counted
        {
            int value = 0;
        };
        int made = 0;
        auto &registry = ServiceRegistry::instance();
        registry.registerLazySingleton<Counted>([&made] {
            ++made;
            return std::make_shared<Counted>();
        });
        QCOMPARE(made, 0);
        // get() returns a reference to the instance the registry holds. The 42 written here is
        // therefore found again through getService(), while the count stays at 1.
        registry.get<Counted>().value = 42;
        QCOMPARE(made, 1);
        QCOMPARE(getService<Counted>().value, 42);
        QCOMPARE(made, 1);

        registry.reset();
        // reset() forgets the registration as well as the instance, so a lookup throws and does
        // not make a second object.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.get<Counted>());
    }

    void setupRegistersBothManagers()
    {
        setupServiceRegistry();
        GlobalDataManager &globals = getService<GlobalDataManager>();
        HomePageManager &home = getService<HomePageManager>();
        // Comparing addresses proves that a second lookup gives the same object, where equal
        // values would not.
        QCOMPARE(&getService<GlobalDataManager>(), &globals);
        QCOMPARE(&getService<HomePageManager>(), &home);
        globals.showColors = false;
        QCOMPARE(getService<GlobalDataManager>().showColors, false);
    }

    void initGlobals_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("versionText");
        QTest::addColumn<bool>("showColors");
        QTest::newRow("empty store") << QByteArray() << "7" << "1.2.0 b7" << true;
        QTest::newRow("colours off at start")
            << QByteArray("[General]\nstartWithColors=false\ntimeBetween=20\n") << "7" << "1.2.0 b7"
            << false;
        // An empty build number still leaves the " b" in the version text.
        QTest::newRow("empty build number") << QByteArray() << "" << "1.2.0 b" << true;
    }

    void initGlobals()
    {
        QFETCH(QByteArray, store);
        QFETCH(QString, build);
        QFETCH(QString, versionText);
        QFETCH(bool, showColors);
        // The store has to be on disk before initGlobals() reads it. The row without content
        // leaves the file missing, as at a first start.
        if (!store.isEmpty())
            QVERIFY(writeFile(qEnvironmentVariable("QUILLORY_SETTINGS"), store));

        GlobalDataManager globals;
        globals.initGlobals(QStringLiteral("1.2.0"), build);
        QCOMPARE(globals.versionText, versionText);
        QCOMPARE(globals.showColors, showColors);
        // A setting the store does not name keeps its default, here 0.
        QCOMPARE(globals.settings.timeBetween, store.contains("timeBetween") ? 20 : 0);
    }

    void loadSourceReadsTheLastEntryOfThatName()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QVERIFY(writeFile(first.filePath("one.cho"), "{title: First folder}\n"));
        QVERIFY(writeFile(second.filePath("two.cho"), "{title: Second folder}\n{book: Rock}\n"));
        const QString store = qEnvironmentVariable("QUILLORY_SETTINGS");

        GlobalDataManager globals;
        // Two entries share the name "Band", and loading takes the last, so the second folder is
        // read. updateSource() and deleteSource() act on the first entry of a name instead.
        globals.settings.sources = {{"Band", first.path()}, {"Other", ""}, {"Band", second.path()}};
        // The spy has to exist before the load starts, since the first signal is sent while
        // loadSource() is still running.
        QSignalSpy loading(&globals, &GlobalDataManager::loadingChanged);
        QFuture<void> done = globals.loadSource(QStringLiteral("Band"));
        // However fast the read, the library changes only later, from the event loop.
        QVERIFY(globals.isLoading());
        QCOMPARE(loading.size(), 1);
        // The active source changes with the arrival of its songs, not with the request, so
        // settings and library agree while the read runs.
        QCOMPARE(globals.settings.currentSource, QStringLiteral("Default"));
        // QTRY_VERIFY turns the event loop while it waits. A blocking wait on the future would
        // hold up the very loop that takes the result over.
        QTRY_VERIFY(done.isFinished());

        QCOMPARE(titles(globals.getAllSongs()), QStringList{"Second folder"});
        QCOMPARE(titles(globals.getBook(QStringLiteral("Rock"))), QStringList{"Second folder"});
        // An unknown book or setlist gives an object with an empty name, not null, so the name can
        // be read without a check.
        QCOMPARE(globals.getBook(QStringLiteral("Jazz"))->name, QString());
        QCOMPARE(globals.getSetlist(QStringLiteral("None"))->name, QString());
        QCOMPARE(globals.currentSourcePath, second.path());
        QCOMPARE(globals.settings.currentSource, QStringLiteral("Band"));
        QVERIFY(!globals.isLoading());
        QCOMPARE(loading.size(), 2);
        QCOMPARE(loading.at(0).at(0).toBool(), true);
        QCOMPARE(loading.at(1).at(0).toBool(), false);

        // Nothing here calls save(), so the load itself has stored the new active source. The list
        // is stored whole, with the double name and the empty path.
        const Settings saved = storedSettings(store);
        QCOMPARE(saved.currentSource, QStringLiteral("Band"));
        QCOMPARE(saved.sources, globals.settings.sources);
    }

    void loadSourceOfAnUnknownNameEmptiesTheLibrary()
    {
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath("one.cho"), "{title: Song}\n"));
        GlobalDataManager globals;
        globals.settings.sources = {{"Band", folder.path()}};
        QFuture<void> first = globals.loadSource(QStringLiteral("Band"));
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(globals.getAllSongs()->items.size(), 1);

        // Names are matched with their case, so "band" is not "Band". The load still finishes and
        // makes the unknown name the active one, with no songs and an empty path; the songs of the
        // first load do not linger.
        QFuture<void> second = globals.loadSource(QStringLiteral("band"));
        QTRY_VERIFY(second.isFinished());
        QVERIFY(globals.getAllSongs()->items.isEmpty());
        QCOMPARE(globals.currentSourcePath, QString());
        QCOMPARE(globals.settings.currentSource, QStringLiteral("band"));
    }

    void newestLoadWins_data()
    {
        QTest::addColumn<bool>("olderFinishesFirst");
        QTest::newRow("older read finishes first") << true;
        QTest::newRow("newer read finishes first") << false;
    }

    void newestLoadWins()
    {
        QFETCH(bool, olderFinishesFirst);
        // A semaphore starts without permits, so each reader stops at its gate until the test
        // releases it. Both gates are declared before the guard and so outlive its wait for the
        // workers.
        QSemaphore olderGate;
        QSemaphore newerGate;
        GlobalDataManager::setSourceReaderForTests([&](const QString &path) {
            (path == QLatin1String("/older") ? olderGate : newerGate).acquire();
            return fakeLoad(path);
        });

        // Should a check fail, no worker may be left waiting on a gate that is gone.
        const auto unblock = qScopeGuard([&] {
            // On a passing run both gates have been opened already, and these extra permits stay
            // unused.
            olderGate.release();
            newerGate.release();
            QThreadPool::globalInstance()->waitForDone();
        });

        GlobalDataManager globals;
        globals.settings.sources = {{"Older", "/older"}, {"Newer", "/newer"}};
        QSignalSpy loading(&globals, &GlobalDataManager::loadingChanged);
        QFuture<void> older = globals.loadSource(QStringLiteral("Older"));
        // The second load starts while the first is still blocked, which makes it the newest
        // whatever order the reads end in.
        QFuture<void> newer = globals.loadSource(QStringLiteral("Newer"));

        // The references give both rows the same steps: the first gate opened belongs to the older
        // or to the newer read, and each future goes with its gate.
        QSemaphore &firstGate = olderFinishesFirst ? olderGate : newerGate;
        QSemaphore &secondGate = olderFinishesFirst ? newerGate : olderGate;
        QFuture<void> &firstDone = olderFinishesFirst ? older : newer;
        QFuture<void> &secondDone = olderFinishesFirst ? newer : older;

        firstGate.release();
        QTRY_VERIFY(firstDone.isFinished());
        // One of the two reads is still blocked, so loading goes on, even when the newest result
        // has already arrived.
        QVERIFY(globals.isLoading());
        // The row in which the newer read ends first is left out, because its songs are in the
        // library by now.
        if (olderFinishesFirst) {
            // The older result was dropped: nothing of the older folder arrived.
            QVERIFY(globals.getAllSongs()->items.isEmpty());
            QCOMPARE(globals.settings.currentSource, QStringLiteral("Default"));
        }

        secondGate.release();
        QTRY_VERIFY(secondDone.isFinished());
        // In both orders the newer folder is what remains: a late older result replaces neither
        // songs nor path nor skipped files.
        QCOMPARE(titles(globals.getAllSongs()), QStringList{"from /newer"});
        QCOMPARE(globals.currentSourcePath, QStringLiteral("/newer"));
        QCOMPARE(globals.settings.currentSource, QStringLiteral("Newer"));
        QCOMPARE(globals.lastSkippedFiles(), QStringList{"/newer/locked.cho"});
        QVERIFY(!globals.isLoading());
        // Two overlapping loads tell once that loading began and once that it ended, not once per
        // load.
        QCOMPARE(loading.size(), 2);
        QCOMPARE(loading.at(0).at(0).toBool(), true);
        QCOMPARE(loading.at(1).at(0).toBool(), false);
    }

    void loadNoticeNamesWhatCouldNotBeRead_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("notice");
        QTest::newRow("all read") << QStringList() << QStringList() << "";
        // A single file takes the singular, "1 file ... was skipped". Files are counted and not
        // named, while each folder is given with its full path.
        QTest::newRow("one file") << QStringList{"/s/a.cho"} << QStringList()
                                  << "1 file could not be read and was skipped";
        QTest::newRow("files") << QStringList{"/s/a.cho", "/s/b.cho"} << QStringList()
                               << "2 files could not be read and were skipped";
        QTest::newRow("a folder") << QStringList() << QStringList{"/s/Setlists"}
                                  << "The folder /s/Setlists could not be read";
        // Folders come first, one line each in the order given, and the count of files follows on
        // the last line.
        QTest::newRow("folders and a file")
            << QStringList{"/s/Setlists/Gig.txt"} << QStringList{"/s", "/s/Other"}
            << "The folder /s could not be read\nThe folder /s/Other could not be read\n"
               "1 file could not be read and was skipped";
    }

    void loadNoticeNamesWhatCouldNotBeRead()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, notice);
        // The reader ignores the path, so the notice depends on the two lists of the row and not
        // on any real folder.
        GlobalDataManager::setSourceReaderForTests([&](const QString &) {
            SourceLoad load;
            load.skippedFiles = files;
            load.skippedFolders = folders;
            return load;
        });
        GlobalDataManager globals;
        QFuture<void> done = globals.loadSource(QStringLiteral("Default"));
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(globals.lastSkippedFiles(), files);
        QCOMPARE(globals.lastSkippedFolders(), folders);
        QCOMPARE(globals.lastLoadNotice(), notice);
    }

    void loadOutlivingItsManagerIsCancelled_data()
    {
        QTest::addColumn<bool>("eventLoopRanFirst");
        QTest::newRow("gone before the event loop ran") << false;
        QTest::newRow("gone while the read runs") << true;
    }

    void loadOutlivingItsManagerIsCancelled()
    {
        QFETCH(bool, eventLoopRanFirst);
        // The gate keeps the read from ending while the manager lives, so its result can only come
        // after the manager has gone.
        QSemaphore gate;
        const auto unblock = qScopeGuard([&] {
            gate.release();
            QThreadPool::globalInstance()->waitForDone();
        });
        GlobalDataManager::setSourceReaderForTests([&](const QString &path) {
            gate.acquire();
            return fakeLoad(path);
        });

        // The future is declared outside the block so that it outlives the manager, which is
        // destroyed at the closing brace.
        QFuture<void> pending;
        {
            GlobalDataManager globals;
            pending = globals.loadSource(QStringLiteral("Default"));
            // One row destroys the manager straight after loadSource(), the other lets the event
            // loop turn for 10 ms first. The future has to end in both.
            if (eventLoopRanFirst)
                QTest::qWait(10);
        }
        gate.release();
        // Whoever waits on the future must not wait forever: it finishes without its manager and
        // is marked as cancelled, so it cannot pass for a completed load.
        QTRY_VERIFY(pending.isFinished());
        QVERIFY(pending.isCanceled());
    }

    void storeScreenToSettings_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<bool>("stored");
        // A plain window is the one state whose place is stored. The others would put a size or
        // position into the settings that the user did not give the normal window.
        QTest::newRow("normal window") << false << false << false << true;
        QTest::newRow("maximised") << true << false << false << false;
        QTest::newRow("minimised") << false << true << false << false;
        QTest::newRow("full screen") << false << false << true << false;
    }

    void storeScreenToSettings()
    {
        QFETCH(bool, maximized);
        QFETCH(bool, minimized);
        QFETCH(bool, fullScreen);
        QFETCH(bool, stored);
        FakeWindow window;
        window.maximized = maximized;
        window.minimized = minimized;
        window.fullScreen = fullScreen;
        // Fractions and a negative position, as on a screen to the left of the main one, show that
        // the values are stored without rounding or clamping.
        window.windowSize = QSizeF(1024.5, 700);
        window.windowPosition = QPointF(-20, 35.25);

        GlobalDataManager globals;
        // Four different values that the window does not have, so an untouched field and a swapped
        // one both show up in the comparison.
        globals.settings.winX = 1;
        globals.settings.winY = 2;
        globals.settings.winWidth = 3;
        globals.settings.winHeight = 4;
        // The manager is given the address. The window is declared first and so is destroyed after
        // it.
        globals.setWindowManager(&window);
        globals.storeScreenToSettings();

        const QList<double> expected = stored ? QList<double>{-20, 35.25, 1024.5, 700}
                                              : QList<double>{1, 2, 3, 4};
        // The extra parentheses keep the commas of the list from being read as further arguments
        // of the macro.
        QCOMPARE((QList<double>{globals.settings.winX, globals.settings.winY,
                                globals.settings.winWidth, globals.settings.winHeight}),
                 expected);
    }

    void storeScreenWithoutWindowDoesNothing()
    {
        // No window is set, as before the window exists at start; the stored position then has to
        // survive the call.
        GlobalDataManager globals;
        globals.settings.winX = 55;
        globals.storeScreenToSettings();
        QCOMPARE(globals.settings.winX, 55.0);
    }

    void getSourcesSortsTheStoredListInPlace()
    {
        const QString store = qEnvironmentVariable("QUILLORY_SETTINGS");
        GlobalDataManager globals;
        globals.settings.sources = {{"beta", "1"}, {"Zed", "2"}, {"alpha", "first"},
                                    {"Alpha", "3"}, {"alpha", "second"}};
        // getSources() returns the settings' own list by reference and sorts it there, so the call
        // changes what the next save writes.
        QList<SourceEntry> &sorted = globals.getSources();
        QCOMPARE(&sorted, &globals.settings.sources);
        // Capitals sort before small letters, so "Zed" comes ahead of "alpha". The two entries
        // named "alpha" keep the order they had.
        QCOMPARE(names(sorted), (QStringList{"Alpha=3", "Zed=2", "alpha=first", "alpha=second",
                                             "beta=1"}));

        globals.settings.save();
        QCOMPARE(names(storedSettings(store).sources), names(sorted));
    }

    void deleteAndUpdateActOnTheFirstEntryOfThatName()
    {
        GlobalDataManager globals;
        globals.settings.sources = {{"A", "/a1"}, {"B", "/b"}, {"A", "/a2"}};

        QVERIFY(globals.sourceExists(QStringLiteral("A")));
        QVERIFY(!globals.sourceExists(QStringLiteral("a")));

        // The new entry takes the place of the first "A", and the second one keeps its name and
        // path.
        globals.updateSource(QStringLiteral("A"), {QStringLiteral("C"), QStringLiteral("/c")});
        QCOMPARE(names(globals.settings.sources), (QStringList{"C=/c", "B=/b", "A=/a2"}));
        // A name that is not in the list changes nothing: no entry is added by the update and none
        // is removed by the delete.
        globals.updateSource(QStringLiteral("missing"), {QStringLiteral("X"), QString()});
        globals.deleteSource(QStringLiteral("missing"));
        QCOMPARE(names(globals.settings.sources), (QStringList{"C=/c", "B=/b", "A=/a2"}));

        // With "/b" at row 1 and "/b2" at the end, deleting "B" takes row 1 and leaves the later
        // one.
        globals.settings.sources.append({QStringLiteral("B"), QStringLiteral("/b2")});
        globals.deleteSource(QStringLiteral("B"));
        QCOMPARE(names(globals.settings.sources), (QStringList{"C=/c", "A=/a2", "B=/b2"}));
    }

    void renamingTheSourceBeingLoaded_data()
    {
        QTest::addColumn<bool>("renameWhileReading");
        QTest::newRow("renamed while the read runs") << true;
        QTest::newRow("renamed after the load") << false;
    }

    // The load is for a source, not for a name: a new name given meanwhile is the one that
    // becomes active, and the settings never name a source that is not there.
    void renamingTheSourceBeingLoaded()
    {
        QFETCH(bool, renameWhileReading);
        QSemaphore gate;
        const auto unblock = qScopeGuard([&] {
            // More permits than there are reads, so no worker stays blocked wherever a check
            // fails.
            gate.release(10);
            QThreadPool::globalInstance()->waitForDone();
        });
        GlobalDataManager::setSourceReaderForTests([&](const QString &path) {
            gate.acquire();
            return fakeLoad(path);
        });
        const QString store = qEnvironmentVariable("QUILLORY_SETTINGS");

        GlobalDataManager globals;
        globals.settings.sources = {{"Test", "/test"}, {"Other", "/other"}};
        globals.settings.currentSource = QStringLiteral("Test");
        QFuture<void> done = globals.loadSource(QStringLiteral("Test"));
        // The path stays the same and just the name changes, so the load under way still fits the
        // renamed entry.
        const auto rename = [&globals] {
            globals.updateSource(QStringLiteral("Test"),
                                 {QStringLiteral("Renamed"), QStringLiteral("/test")});
        };
        // The gate is still closed here, so the rename surely comes before the result is taken
        // over.
        if (renameWhileReading)
            rename();
        gate.release();
        QTRY_VERIFY(done.isFinished());
        if (!renameWhileReading)
            rename();

        QCOMPARE(globals.settings.currentSource, QStringLiteral("Renamed"));
        QVERIFY(globals.sourceExists(globals.settings.currentSource));
        QCOMPARE(globals.currentSourcePath, QStringLiteral("/test"));
        QCOMPARE(titles(globals.getAllSongs()), QStringList{"from /test"});
        // In this row the load saves after the rename, so the file must hold the new name. In the
        // other row the load's save came before it, and the file is not checked.
        if (renameWhileReading)
            QCOMPARE(storedSettings(store).currentSource, QStringLiteral("Renamed"));

        // Another source's new name leaves the active one alone.
        globals.updateSource(QStringLiteral("Other"),
                             {QStringLiteral("Else"), QStringLiteral("/other")});
        QCOMPARE(globals.settings.currentSource, QStringLiteral("Renamed"));
    }

    void deletingTheSourceBeingLoadedIsRefused_data()
    {
        QTest::addColumn<bool>("switchEndsFirst");
        QTest::newRow("the switch ends, then the screen reloads the active source") << true;
        QTest::newRow("the reload of the active source overtakes the switch") << false;
    }

    // As the settings screen does it: a switch to "Other" runs, the screen is opened and closed
    // (which reads the active source again), and "Other" is meanwhile deleted.
    void deletingTheSourceBeingLoadedIsRefused()
    {
        // The first row ends with "Other" active, the second with "Test". Each folder has its own
        // gate, so the test decides which read may end.
        QFETCH(bool, switchEndsFirst);
        QSemaphore otherGate;
        QSemaphore testGate;
        const auto unblock = qScopeGuard([&] {
            otherGate.release(10);
            testGate.release(10);
            QThreadPool::globalInstance()->waitForDone();
        });
        GlobalDataManager::setSourceReaderForTests([&](const QString &path) {
            (path == QLatin1String("/other") ? otherGate : testGate).acquire();
            return fakeLoad(path);
        });

        GlobalDataManager globals;
        const QList<SourceEntry> sources{{"Test", "/test"}, {"Other", "/other"}};
        globals.settings.sources = sources;
        globals.settings.currentSource = QStringLiteral("Test");
        // From here two sources are in use: "Test" is still active and "Other" is on its way to
        // be. Deleting either would leave the settings naming a source that is not there.
        QFuture<void> toOther = globals.loadSource(QStringLiteral("Other"));

        QVERIFY(!globals.canDeleteSource(QStringLiteral("Other")));
        QVERIFY(!globals.canDeleteSource(QStringLiteral("Test"))); // still the active one
        // A refused delete returns false and leaves the list as it was, which the comparison below
        // checks.
        QVERIFY(!globals.deleteSource(QStringLiteral("Other")));
        QVERIFY(!globals.deleteSource(QStringLiteral("Test")));
        QCOMPARE(globals.settings.sources, sources);

        if (switchEndsFirst) {
            otherGate.release();
            QTRY_VERIFY(toOther.isFinished());
            QCOMPARE(globals.settings.currentSource, QStringLiteral("Other"));
            // With the switch done "Test" is neither active nor being loaded, so it may be
            // deleted.
            QVERIFY(globals.canDeleteSource(QStringLiteral("Test")));
        }
        // This reads "/other" if the switch has ended and "/test" if not. In the second case it is
        // the newer load, so the result of the switch is dropped.
        QFuture<void> reload = globals.loadSource(globals.settings.currentSource);
        // Both gates are opened whatever the row. In the first row the reload passes the second
        // one and the permit of the first stays unused.
        testGate.release();
        otherGate.release();
        // Both futures have to finish, the overtaken one too, before the checks below can count on
        // nothing being loaded.
        QTRY_VERIFY(reload.isFinished() && toOther.isFinished());

        const QString active = switchEndsFirst ? QStringLiteral("Other") : QStringLiteral("Test");
        QCOMPARE(globals.settings.currentSource, active);
        QCOMPARE(globals.currentSourcePath,
                 switchEndsFirst ? QStringLiteral("/other") : QStringLiteral("/test"));
        QCOMPARE(globals.settings.sources, sources);
        QVERIFY(!globals.canDeleteSource(active));
        // Once nothing is loading, only the active source stays.
        const QString inactive = switchEndsFirst ? QStringLiteral("Test") : QStringLiteral("Other");
        QVERIFY(globals.deleteSource(inactive));
        QVERIFY(!globals.sourceExists(inactive));
        QVERIFY(globals.sourceExists(globals.settings.currentSource));
    }

    void savedSetlistsReachTheLibrary()
    {
        GlobalDataManager globals;
        auto setlist = std::make_shared<Setlist>();
        setlist->name = QStringLiteral("Friday");
        setlist->items.append(SetlistItem::divider(QStringLiteral("Set 1")));
        QVERIFY(!globals.setlistExists(QStringLiteral("Friday")));
        // No source has been loaded, so the setlist goes into the empty library the manager starts
        // with.
        globals.saveSetlist(setlist);
        QVERIFY(globals.setlistExists(QStringLiteral("Friday")));
        // Pointers are compared: the library holds the saved object itself, so a later change to
        // it through either pointer shows in both.
        QVERIFY(globals.getSetlist(QStringLiteral("Friday")) == setlist);
        QCOMPARE(globals.getSetlistNames(), QStringList{"Friday"});
    }
};

// Runs without a GUI but with the application object whose event loop the loads need.
QTEST_GUILESS_MAIN(TestGlobalData)
#include "test_global_data.moc"
