#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/save_file.h"
#include "core/setlist_description.h"
#include "core/settings.h"
#include "core/url_launcher.h"
#include "library_files.h"
#include "recording_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

using namespace quillory;
#endif

// What goes wrong around the files a musician depends on: each fault is made in a way that holds
// when the tests run as root, for whom permissions stop nothing, and each test says which real
// fault it stands for. Every time the program must go on working, say what happened and lose
// nothing: the saved setlist file stays byte for byte what it was.

namespace {

// The bytes of a literal, NULs included.
template<qsizetype N>
QByteArray bytesOf(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList listFolder(const QString &path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QByteArray kSavedGig = "Song A\n--- Set 1 ---\n/Capo 2\nSong B\n- Thank you -\n";
const QStringList kSavedEntries
    = {"song:Song A.cho", "divider:Set 1|Capo 2\n", "song:Song B.cho", "instruction:Thank you|"};
const QByteArray kOldPage = "<p>the page printed last week</p>";

enum class SaveBlock { SetlistsFolderIsAFile, NameTooLong, SongFolderRemoved };

} // namespace
Q_DECLARE_METATYPE(SaveFault)
Q_DECLARE_METATYPE(SaveBlock)

// The fixture is a song folder as a musician has it, two songs and the saved setlist "Gig",
// loaded, with "Gig" open and changed (a divider "Encore" added) but not yet saved.
class TestFaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_store;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<GlobalDataManager> m_globals;
    std::unique_ptr<HomePageManager> m_manager;
    QString m_folder;

    QString setlists() const { return m_folder + QStringLiteral("/Setlists"); }
    QString setlistFile(const QString &name) const { return setlists() + u'/' + name + ".txt"; }

    // Loads the fixture folder through the global data on a worker thread, as the program does.
    void loadThroughGlobals()
    {
        m_globals->settings.sources = {SourceEntry{QStringLiteral("Songs"), m_folder}};
        const QFuture<void> load = m_globals->loadSource(QStringLiteral("Songs"));
        QTRY_VERIFY(load.isFinished());
        QVERIFY(!load.isCanceled());
    }

    // Nothing of the saved work is gone: the setlist file and the page are as they were, no
    // half-written or temporary file is left beside them, the library still holds the saved
    // setlist, and the open setlist still shows that its changes are not saved.
    void verifyNothingLost(const QStringList &setlistsFolderBefore)
    {
        QCOMPARE(readAll(setlistFile("Gig")), kSavedGig);
        QCOMPARE(readAll(setlists() + "/output.html"), kOldPage);
        QCOMPARE(listFolder(setlists()), setlistsFolderBefore);
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), kSavedEntries);
        QCOMPARE(m_globals->getSetlistNames(), QStringList{"Gig"});
        QCOMPARE(m_manager->setlistName(), QStringLiteral("Gig"));
        QVERIFY(m_manager->modified());
        QCOMPARE(m_manager->getSetlistTitle(), QStringLiteral("Gig •"));
    }

    // The changed setlist, saved once nothing stands in the way any more.
    void verifySavesAgain()
    {
        const WriteResult saved = m_manager->saveSetlist();
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        QCOMPARE(readAll(setlistFile("Gig")), kSavedGig + "--- Encore ---\n");
        QVERIFY(!m_manager->modified());
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items),
                 kSavedEntries + QStringList{"divider:Encore|"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_store.isValid());
        // Loads save the settings; they must never reach the preference store of whoever runs this.
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(m_store.filePath("settings.ini")));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = m_dir->filePath("Songs");
        QVERIFY(QDir().mkpath(setlists()));
        writeFile(m_folder + "/Song A.cho", "{title: Song A}\n{duration: 3:00}\n");
        writeFile(m_folder + "/Song B.cho", "{title: Song B}\n{duration: 4:00}\n");
        writeFile(setlistFile("Gig"), kSavedGig);
        writeFile(setlists() + "/output.html", kOldPage);

        m_globals = std::make_unique<GlobalDataManager>();
        loadThroughGlobals();
        QCOMPARE(m_globals->currentSourcePath, m_folder);
        m_manager = std::make_unique<HomePageManager>(*m_globals);
        m_manager->loadSetlist("Gig");
        QCOMPARE(m_manager->setlistItems().size(), 4);
        m_manager->addNonSong(4, "Encore", QString(), true);
        QVERIFY(m_manager->modified());
    }

    void cleanup()
    {
        setSaveFaultForTests(SaveFault::None);
        setReadHookForTests({});
        m_manager.reset();
        m_globals.reset();
        m_dir.reset();
    }

    void failedWriteLosesNothing_data()
    {
        QTest::addColumn<SaveFault>("fault");
        QTest::newRow("Setlists folder not writable: the new file cannot be made")
            << SaveFault::Open;
        QTest::newRow("commit fails: the old file is locked by another program")
            << SaveFault::Commit;
    }

    // The writer itself works; the file system refuses one step of it.
    void failedWriteLosesNothing()
    {
        QFETCH(SaveFault, fault);
        const QStringList before = listFolder(setlists());
        setSaveFaultForTests(fault);

        const WriteResult saved = m_manager->saveSetlist();
        QCOMPARE(saved.code, WriteResult::WriteFailed);
        QVERIFY(!saved.error.isEmpty());
        const WriteResult savedAs = m_manager->saveSetlist(QStringLiteral("Gig copy"));
        QCOMPARE(savedAs.code, WriteResult::WriteFailed);

        // Printing meets the same fault: the old page stays and nothing is opened.
        RecordingLauncher launcher;
        m_manager->setUrlLauncher(&launcher);
        const WriteResult printed = m_manager->createHTML();
        QCOMPARE(printed.code, WriteResult::WriteFailed);
        QVERIFY(!printed.error.isEmpty());
        m_manager->openHTMLFile();
        QVERIFY(launcher.launched.isEmpty());

        verifyNothingLost(before);
        if (QTest::currentTestFailed())
            return;

        setSaveFaultForTests(SaveFault::None);
        verifySavesAgain();
        QCOMPARE(listFolder(setlists()), before);
    }

    void saveThatCannotStart_data()
    {
        QTest::addColumn<SaveBlock>("block");
        // The Setlists folder is missing and cannot be made, as on a song folder on read-only media
        // or a share without write access.
        QTest::newRow("Setlists folder cannot be made: a file stands in its place")
            << SaveBlock::SetlistsFolderIsAFile;
        QTest::newRow("name longer than the file system allows") << SaveBlock::NameTooLong;
        QTest::newRow("song folder removed after the load (drive unplugged)")
            << SaveBlock::SongFolderRemoved;
    }

    void saveThatCannotStart()
    {
        QFETCH(SaveBlock, block);
        QString name = QStringLiteral("Gig");
        switch (block) {
        case SaveBlock::SetlistsFolderIsAFile:
            QVERIFY(QDir(setlists()).removeRecursively());
            writeFile(setlists(), "not a folder");
            break;
        case SaveBlock::NameTooLong:
            name = QString(300, u'x');
            break;
        case SaveBlock::SongFolderRemoved:
            QVERIFY(QDir(m_folder).removeRecursively());
            break;
        }
        const QStringList outside = listFolder(m_dir->path());
        const QStringList folder = listFolder(m_folder);

        const WriteResult result = m_manager->saveSetlist(name);
        QCOMPARE(result.code, WriteResult::WriteFailed);
        QVERIFY(!result.error.isEmpty());
        if (block == SaveBlock::SongFolderRemoved)
            QVERIFY2(result.error.contains(m_folder), qPrintable(result.error));
        // Nothing was made anywhere, not even the vanished song folder.
        QCOMPARE(listFolder(m_dir->path()), outside);
        QCOMPARE(listFolder(m_folder), folder);
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), kSavedEntries);
        QCOMPARE(m_globals->getSetlistNames(), QStringList{"Gig"});
        QCOMPARE(m_manager->setlistName(), QStringLiteral("Gig"));
        QVERIFY(m_manager->modified());

        // Once the way is clear (the file moved away, a shorter name, the drive back), the same
        // setlist is saved.
        switch (block) {
        case SaveBlock::SetlistsFolderIsAFile:
            QCOMPARE(readAll(setlists()), "not a folder");
            QVERIFY(QFile::remove(setlists()));
            break;
        case SaveBlock::NameTooLong:
            break;
        case SaveBlock::SongFolderRemoved:
            QVERIFY(QDir().mkpath(m_folder));
            break;
        }
        const WriteResult saved = m_manager->saveSetlist();
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        QVERIFY(!m_manager->modified());
        QCOMPARE(readAll(setlistFile("Gig")).right(15), "--- Encore ---\n");
    }

    void unreadableFileIsSkippedAndReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("songs");
        QTest::addColumn<QStringList>("gig");
        // The read fails as it does for a file without read permission or one that another program
        // holds locked.
        QTest::newRow("song file without read permission")
            << "Song B.cho" << QStringList{"Song A"}
            << QStringList{"song:Song A.cho", "divider:Set 1|Capo 2\n", "instruction:Song B|",
                           "instruction:Thank you|"};
        QTest::newRow("setlist file without read permission")
            << "Setlists/Gig.txt" << QStringList{"Song A", "Song B"} << QStringList();
    }

    void unreadableFileIsSkippedAndReported()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, songs);
        QFETCH(QStringList, gig);
        const QString path = QDir(m_folder).filePath(file);
        setReadHookForTests([path](const QString &read) {
            return read != path;
        });

        loadThroughGlobals();
        QCOMPARE(m_globals->lastSkippedFiles(), QStringList{path});
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), songs);
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), gig);
        QCOMPARE(
            readAll(path),
            QByteArray(file.endsWith(".txt") ? kSavedGig : "{title: Song B}\n{duration: 4:00}\n"));

        // A setlist that could not be read is still there: saving under its name asks first.
        QVERIFY(m_manager->setlistExists("Gig"));
        QVERIFY(!m_manager->setlistExists("Gig 2"));

        // With the fault gone the next load reads everything again.
        setReadHookForTests({});
        loadThroughGlobals();
        QVERIFY(m_globals->lastSkippedFiles().isEmpty());
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), (QStringList{"Song A", "Song B"}));
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), kSavedEntries);
    }

    void unlistableFolderIsReportedAndTheLoadGoesOn_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("songs");
        QTest::addColumn<QStringList>("gig");
        // Listing fails as it does for a folder without the permission to list it, or a share
        // that refuses it.
        QTest::newRow("song folder cannot be listed")
            << "" << QStringList()
            << QStringList{"instruction:Song A|", "divider:Set 1|Capo 2\n", "instruction:Song B|",
                           "instruction:Thank you|"};
        QTest::newRow("Setlists folder cannot be listed")
            << "Setlists" << QStringList{"Song A", "Song B"} << QStringList();
    }

    void unlistableFolderIsReportedAndTheLoadGoesOn()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, songs);
        QFETCH(QStringList, gig);
        const QString path = folder.isEmpty() ? m_folder : QDir(m_folder).filePath(folder);
        setReadHookForTests([path](const QString &read) {
            return read != path;
        });

        loadThroughGlobals();
        QCOMPARE(m_globals->lastSkippedFolders(), QStringList{path});
        QVERIFY(m_globals->lastSkippedFiles().isEmpty());
        QCOMPARE(m_globals->lastLoadNotice(),
                 QStringLiteral("The folder %1 could not be read").arg(path));
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), songs);
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), gig);

        setReadHookForTests({});
        loadThroughGlobals();
        QVERIFY(m_globals->lastSkippedFolders().isEmpty());
        QCOMPARE(m_globals->lastLoadNotice(), QString());
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), (QStringList{"Song A", "Song B"}));
    }

    // The same fault made by the file system itself, where permissions hold.
    void folderWithoutListPermission()
    {
#ifdef Q_OS_UNIX
        if (geteuid() == 0)
            QSKIP("Permissions do not stop root from listing a folder");
#endif
        const QFile::Permissions before = QFile::permissions(setlists());
        QVERIFY(QFile::setPermissions(setlists(), QFile::WriteOwner | QFile::ExeOwner));
        if (QDir(setlists()).entryList(QDir::Files).contains("Gig.txt")) {
            QFile::setPermissions(setlists(), before);
            QSKIP("This file system lists folders without read permission");
        }
        loadThroughGlobals();
        QFile::setPermissions(setlists(), before);
        QCOMPARE(m_globals->lastSkippedFolders(), QStringList{setlists()});
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), (QStringList{"Song A", "Song B"}));
        QVERIFY(m_globals->getSetlistNames().isEmpty());
    }

    // The song folder disappears (a drive unplugged, a sync tool) after the loader has listed it.
    void folderRemovedDuringLoad()
    {
        auto removed = std::make_shared<std::atomic<bool>>(false);
        const QString folder = m_folder;
        setReadHookForTests([removed, folder](const QString &path) {
            // The first file, once the folder itself has been listed.
            if (path != folder && !removed->exchange(true))
                QDir(folder).removeRecursively();
            return true;
        });

        loadThroughGlobals();
        QVERIFY(removed->load());
        QVERIFY(!QFileInfo::exists(m_folder));
        const QStringList skipped = m_globals->lastSkippedFiles();
        QCOMPARE(QSet<QString>(skipped.cbegin(), skipped.cend()),
                 (QSet<QString>{m_folder + "/Song A.cho", m_folder + "/Song B.cho"}));
        QVERIFY(m_globals->getAllSongs()->items.isEmpty());
        QVERIFY(m_globals->getSetlistNames().isEmpty());

        // Saving now says why it cannot, and brings nothing back into being.
        const WriteResult saved = m_manager->saveSetlist();
        QCOMPARE(saved.code, WriteResult::WriteFailed);
        QVERIFY(!QFileInfo::exists(m_folder));

        // The folder comes back and the program reads it as if nothing had happened.
        setReadHookForTests({});
        QVERIFY(QDir().mkpath(setlists()));
        writeFile(m_folder + "/Song A.cho", "{title: Song A}\n");
        writeFile(setlistFile("Gig"), kSavedGig);
        loadThroughGlobals();
        QVERIFY(m_globals->lastSkippedFiles().isEmpty());
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), QStringList{"Song A"});
        QCOMPARE(m_globals->getSetlistNames(), QStringList{"Gig"});
    }

    // Correct results from very large files; how the time grows with the size is measured in
    // bench/bench_large_files.cpp.
    void largeFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        const qsizetype size = 5 * 1024 * 1024;
        QByteArray lyrics;
        lyrics.reserve(size + 64);
        while (lyrics.size() < size)
            lyrics += "[C]Hello darkness [G]my old friend, {not a directive}\n";
        QTest::newRow("5 MB of lyrics, directives at the end")
            << "Big.cho" << lyrics + "{title: Big}\n{book: Long}"
            << "Big";

        const QByteArray x(size, 'x');
        QTest::newRow("5 MB single line: a title") << "Big.cho"
                                                   << "{title: " + x + '}' << QString(x);
        QTest::newRow("5 MB single line: blanks in a title directive")
            << "Big.cho"
            << "{title:" + QByteArray(size, ' ') + '}' << "Big"; // a blank value is none
        QTest::newRow("5 MB single line: no closing brace") << "Big.cho"
                                                            << "{title: " + x << "Big";
        QTest::newRow("5 MB single line: plain text") << "Big.cho" << x << "Big";
        QTest::newRow("5 MB single line: an instruction in a setlist")
            << "Setlists/Long.txt"
            << "- " + x + " -" << QString(x);
        QTest::newRow("5 MB of detail lines in a setlist")
            << "Setlists/Long.txt"
            << "--- Set ---\n" + QByteArray(size / 4, '/').replace("/", "/ab\n") << "Set";
    }

    void largeFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        writeFile(QDir(m_folder).filePath(fileName), content);

        const SourceLoad load = readSource(m_folder);
        QCOMPARE(load.code, LoadCode::Loaded);
        QVERIFY(load.skippedFiles.isEmpty());
        if (fileName.endsWith(".cho")) {
            const QList<SetlistItemPtr> &songs = load.source->allSongs->items;
            QCOMPARE(songs.size(), 3);
            const auto big
                = std::find_if(songs.cbegin(), songs.cend(), [](const SetlistItemPtr &s) {
                      return s->fileName() == "Big.cho";
                  });
            QVERIFY(big != songs.cend());
            QVERIFY2((*big)->title() == expected, qPrintable(QString::number((*big)->title().size())));
            if (expected == "Big" && content.endsWith("{book: Long}"))
                QCOMPARE(load.source->getBookNames(), QStringList{"Long"});
            return;
        }
        const SetlistPtr setlist = load.source->findSetlist("Long");
        QVERIFY(setlist);
        QCOMPARE(setlist->items.size(), 1);
        QVERIFY2(setlist->items[0]->title() == expected,
                 qPrintable(QString::number(setlist->items[0]->title().size())));
        if (setlist->items[0]->isDivider)
            QCOMPARE(setlist->items[0]->details().size(), content.count('\n') * 3 - 3);
        QCOMPARE(load.source->findSetlist("Gig")->items.size(), 4);
    }

    // NUL bytes and bytes that are not UTF-8 inside song and setlist files: kept, or the file
    // read as Windows-1252, never a reason to stop, and written back as well-formed UTF-8.
    void nulAndInvalidUtf8InTexts()
    {
        writeFile(m_folder + "/Odd.cho",
                  bytesOf("{title: A\0B}\n{artist: caf\xE9 \xFF}\n{book: \xC3\x28}\n{color: r\0}\n"
                          "{tempo: 1\0002}\n"));
        writeFile(setlistFile("Odd"), bytesOf("Odd\n- Hi\0there -\n/\xFF detail\n\xED\xA0\x80\n"));
        QVERIFY(m_globals->dataLayer.loadSource(m_folder) == LoadCode::Loaded);

        const QChar nul(u'\0');
        const QList<SetlistItemPtr> &songs = m_globals->getAllSongs()->items;
        const auto odd = std::find_if(songs.cbegin(), songs.cend(), [](const SetlistItemPtr &s) {
            return s->fileName() == "Odd.cho";
        });
        QVERIFY(odd != songs.cend());
        QCOMPARE((*odd)->title(), QString("A") + nul + "B");
        QCOMPARE((*odd)->artist(), QStringLiteral("caf\u00E9 \u00FF"));
        QCOMPARE((*odd)->color(), QString("r") + nul);
        QCOMPARE((*odd)->tempo(), 0);
        QCOMPARE(m_globals->dataLayer.getBookNames(), QStringList{QStringLiteral("\u00C3(")});
        const QStringList odds = describe(m_globals->getSetlist("Odd")->items);
        QCOMPARE(odds.size(), 3);
        QCOMPARE(odds[0], "song:Odd.cho");
        QCOMPARE(odds[1],
                 QString("instruction:Hi") + nul + QStringLiteral("there|\u00FF detail\n"));
        QCOMPARE(odds[2], QStringLiteral("instruction:\u00ED\u00A0\u20AC|"));

        // Saved again, the texts are well-formed UTF-8 with the NUL kept, and read back the same.
        m_manager->loadSetlist("Odd");
        m_manager->addNonSong(0, QString("Say") + nul, QString(), false);
        const WriteResult saved = m_manager->saveSetlist();
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        const QByteArray written = readAll(setlistFile("Odd"));
        QVERIFY(written.contains(bytesOf("- Say\0 -\n")));
        QCOMPARE(QString::fromUtf8(written).toUtf8(), written);
        QVERIFY(m_globals->dataLayer.loadSource(m_folder) == LoadCode::Loaded);
        QCOMPARE(describe(m_globals->getSetlist("Odd")->items),
                 QStringList{QString("instruction:Say") + nul + "|"} + odds);

        // A name with NUL in it is never used as a file name.
        const WriteResult refused = m_manager->saveSetlist(QString("Gig") + nul);
        QCOMPARE(refused.code, WriteResult::InvalidName);
        QVERIFY(!refused.error.isEmpty());
        QCOMPARE(listFolder(setlists()), (QStringList{"Gig.txt", "Odd.txt", "output.html"}));
        QCOMPARE(readAll(setlistFile("Gig")), kSavedGig);
    }

    // Linux file names are bytes and may not be UTF-8 at all (a folder copied from an old system).
    void songFileNameThatIsNotUtf8()
    {
#ifdef Q_OS_UNIX
        const QByteArray name = QFile::encodeName(m_folder) + "/caf\xE9.cho";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "{title: Latin}", 14), ssize_t(14));
        ::close(fd);

        loadThroughGlobals();
        // Qt cannot name such a file and leaves it out of the listing: the rest of the folder
        // loads, and nothing is changed on disk.
        QCOMPARE(titlesOf(m_globals->getAllSongs()->items), (QStringList{"Song A", "Song B"}));
        QCOMPARE(describe(m_globals->getSetlist("Gig")->items), kSavedEntries);
        QCOMPARE(::access(name.constData(), F_OK), 0);
        // QTemporaryDir cannot name it either, so it goes here.
        QCOMPARE(::unlink(name.constData()), 0);
#else
        QSKIP("File names are UTF-16 here");
#endif
    }

    // A preference file edited by hand or by another program: garbage lines, values of the wrong
    // type, and sources that are not what the program writes.
    void settingsFileWithGarbage()
    {
        const QString good = m_store.filePath("good.ini");
        QFile::remove(good);
        {
            Settings settings;
            settings.timeBetween = 30;
            settings.startWithColors = false;
            settings.resetNumbersPerSection = false;
            settings.currentSource = "Gig";
            settings.winX = 100;
            settings.winY = 50;
            settings.winWidth = 1024;
            settings.winHeight = 700;
            QSettings store(good, QSettings::IniFormat);
            settings.save(store);
            store.setValue("sources",
                           QStringList{
                               R"({"name":"Gig","path":"C:\\Music"})",
                               "not json at all",
                               "[1,2]",
                               R"({"name":5,"path":"x"})",
                               R"({"name":"","path":"nameless"})",
                               R"({"name":"Nul\u0000name","path":"\ud800 lone"})",
                           });
        }
        QByteArray text = readAll(good);
        QVERIFY(text.contains("startWithColors=false") && text.contains("winY=50")
                && text.contains("winHeight=700"));
        text.replace("startWithColors=false", "startWithColors=yes please");
        text.replace("winY=50", "winY=up");
        text.replace("winHeight=700", "winHeight=1e999");
        text.prepend(bytesOf("\0\x01\xFF\xFE binary junk\nno equals sign here\n=value without key\n"
                             "[Section without end\ntimeBetween=999\n"));
        text.append("\n[Other]\ntimeBetween=998\n\xFF\xFE=\x01\n");
        const QString garbage = m_store.filePath("garbage.ini");
        writeFile(garbage, text);

        Settings loaded;
        {
            QSettings store(garbage, QSettings::IniFormat);
            loaded.load(store);
        }
        QCOMPARE(loaded.timeBetween, 30);
        QCOMPARE(loaded.startWithColors, true);
        QCOMPARE(loaded.resetNumbersPerSection, false);
        QCOMPARE(loaded.currentSource, QStringLiteral("Gig"));
        QCOMPARE(loaded.winX, 100.0);
        QCOMPARE(loaded.winY, 10.0);
        QCOMPARE(loaded.winWidth, 1024.0);
        QCOMPARE(loaded.winHeight, 600.0);
        const QList<SourceEntry> expectedSources
            = {{"Gig", "C:\\Music"},
               {QString("Nul") + QChar(u'\0') + "name", QString(QChar(0xD800)) + " lone"}};
        QVERIFY(loaded.sources == expectedSources);

        // Saved, the cleaned settings read back as they are.
        const QString rewritten = m_store.filePath("rewritten.ini");
        {
            QSettings store(rewritten, QSettings::IniFormat);
            loaded.save(store);
        }
        const QString copy = m_store.filePath("rewritten copy.ini");
        QVERIFY(QFile::copy(rewritten, copy));
        Settings again;
        {
            QSettings store(copy, QSettings::IniFormat);
            again.load(store);
        }
        QVERIFY(again.sources == expectedSources);
        QCOMPARE(again.timeBetween, 30);
        QCOMPARE(again.winHeight, 600.0);
    }

    // A preference file that is not text at all (a disk error, a file of another program).
    void settingsFileOfRandomBytes()
    {
        QRandomGenerator random(20240501);
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(random.bounded(256));
        const QString path = m_store.filePath("random.ini");
        writeFile(path, bytes);

        Settings loaded;
        {
            QSettings store(path, QSettings::IniFormat);
            loaded.load(store);
        }
        QVERIFY(qIsFinite(loaded.winX) && loaded.winX >= 0);
        QVERIFY(qIsFinite(loaded.winY) && loaded.winY >= 0);
        QVERIFY(qIsFinite(loaded.winWidth) && loaded.winWidth >= 800);
        QVERIFY(qIsFinite(loaded.winHeight) && loaded.winHeight >= 600);
        for (const SourceEntry &entry : std::as_const(loaded.sources))
            QVERIFY(!entry.name.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFaults)
#include "test_faults.moc"
