// The watch over a song folder: songs and setlists added, changed in place, removed or renamed,
// in the folder and its subfolders, each tell once after a quiet time; a burst of thousands of
// files tells once; files that are no songs, hidden folders and unread subfolders tell nothing.
#include "core/folder_watch.h"
#include "library_files.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

using namespace quillory;

namespace {

constexpr int kQuietMs = 150;

// Waits long enough for any burst to have gone quiet and told.
int changesAfter(QSignalSpy &spy, const std::function<void()> &change)
{
    spy.clear();
    change();
    QTest::qWait(kQuietMs * 4);
    return int(spy.count());
}

void appendTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestFolderWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesTellOnce_data();
    void changesTellOnce();
    void burstTellsOnce();
    void newSubfolderIsWatched();
    void changeWhileSubfoldersAreWatchedTells();
    void otherFolderOrNoneStopsTheOld();
};

void TestFolderWatch::changesTellOnce_data()
{
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QString>("change"); // what the test does to the folder
    QTest::addColumn<int>("told");

    QTest::newRow("song added") << false << "add Song.cho" << 1;
    QTest::newRow("song changed in place") << false << "append a.cho" << 1;
    QTest::newRow("song removed") << false << "remove a.cho" << 1;
    QTest::newRow("song renamed") << false << "rename a.cho b.pro" << 1;
    QTest::newRow("setlist changed in place") << false << "append Setlists/Gig.txt" << 1;
    QTest::newRow("setlist added") << false << "add Setlists/New.TXT" << 1;
    QTest::newRow("print page in Setlists") << false << "add Setlists/output.html" << 0;
    QTest::newRow("file that is no song") << false << "add notes.md" << 0;
    QTest::newRow("song in a subfolder not read") << false << "append sub/deep/c.cho" << 0;
    QTest::newRow("song in a subfolder") << true << "append sub/deep/c.cho" << 1;
    QTest::newRow("song added in a subfolder") << true << "add sub/deep/new.chordpro" << 1;
    QTest::newRow("song in a hidden folder") << true << "append .trash/h.cho" << 0;
    QTest::newRow("subfolder removed") << true << "removeFolder sub" << 1;
}

void TestFolderWatch::changesTellOnce()
{
    QFETCH(bool, subfolders);
    QFETCH(QString, change);
    QFETCH(int, told);
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("Setlists") && root.mkpath("sub/deep") && root.mkpath(".trash"));
    writeFile(root.filePath("a.cho"), "{title: A}\n");
    writeFile(root.filePath("sub/deep/c.cho"), "{title: C}\n");
    writeFile(root.filePath(".trash/h.cho"), "{title: H}\n");
    writeFile(root.filePath("Setlists/Gig.txt"), "a\n");

    FolderWatch watch;
    watch.setQuietTime(kQuietMs);
    watch.watch(dir.path(), subfolders);
    QCOMPARE(watch.watchedFolders(), subfolders ? 4 : 2); // top, Setlists, sub, sub/deep
    QSignalSpy spy(&watch, &FolderWatch::changed);
    const QStringList words = change.split(u' ');
    const QString path = root.filePath(words[1]);
    const int count = changesAfter(spy, [&] {
        if (words[0] == "add")
            writeFile(path, "{title: New}\n");
        else if (words[0] == "append")
            appendTo(path, "{artist: More}\n");
        else if (words[0] == "remove")
            QVERIFY(QFile::remove(path));
        else if (words[0] == "rename")
            QVERIFY(QFile::rename(path, root.filePath(words[2])));
        else if (words[0] == "removeFolder")
            QVERIFY(QDir(path).removeRecursively());
    });
    QCOMPARE(count, told);
}

// A sync of thousands of files, written in runs with the event loop turning between them, is
// one change: the quiet time starts again with every file.
void TestFolderWatch::burstTellsOnce()
{
    // A longer quiet time than the other tests: writing a run of files must stay well inside it
    // on a slow or busy machine (a sanitizer build, a loaded CI runner).
    constexpr int quietMs = 600;
    QTemporaryDir dir;
    FolderWatch watch;
    watch.setQuietTime(quietMs);
    watch.watch(dir.path(), false);
    QSignalSpy spy(&watch, &FolderWatch::changed);
    for (int run = 0; run < 25; ++run) {
        for (int i = 0; i < 200; ++i)
            writeFile(dir.filePath(QStringLiteral("Song %1-%2.cho").arg(run).arg(i)),
                      "{title: S}\n");
        QTest::qWait(quietMs / 5);
    }
    QCOMPARE(spy.count(), 0); // still within the burst
    QVERIFY(spy.wait(quietMs * 10));
    QTest::qWait(quietMs * 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5000);
}

// A folder made while the program runs is watched too, and so are folders made inside it.
void TestFolderWatch::newSubfolderIsWatched()
{
    QTemporaryDir dir;
    FolderWatch watch;
    watch.setQuietTime(kQuietMs);
    watch.watch(dir.path(), true);
    QSignalSpy spy(&watch, &FolderWatch::changed);
    QCOMPARE(watch.watchedFolders(), 1); // no Setlists folder yet
    QCOMPARE(changesAfter(spy,
                          [&] {
                              QVERIFY(QDir(dir.path()).mkpath("works/song"));
                          }),
             1);
    QCOMPARE(watch.watchedFolders(), 3);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              writeFile(dir.filePath("works/song/lead-sheet.pro"), "x");
                          }),
             1);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              QVERIFY(QDir(dir.path()).mkdir("Setlists"));
                          }),
             1);
    QCOMPARE(watch.watchedFolders(), 4);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              writeFile(dir.filePath("Setlists/Gig.txt"), "x");
                          }),
             1);
}

// The subfolders' watches are added on a worker thread. A song changed in a subfolder whose
// watch the worker has just added, before the watches reach the watch's own table, still tells.
void TestFolderWatch::changeWhileSubfoldersAreWatchedTells()
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (int band = 0; band < 20; ++band)
        QVERIFY(root.mkpath(QStringLiteral("band %1/album").arg(band)));
    QVERIFY(root.mkpath("sub/deep"));
    writeFile(root.filePath("sub/deep/c.cho"), "{title: C}\n");

    QThread *walkThread = nullptr;
    FolderWatch::setSubfolderWatchedHookForTests([&](const QString &path) {
        if (!path.endsWith(QStringLiteral("sub/deep")))
            return;
        walkThread = QThread::currentThread();
        appendTo(root.filePath("sub/deep/c.cho"), "{artist: Changed}\n");
        // Time for the window's thread to see the change before the walk ends.
        QThread::msleep(200);
    });
    const auto noHook = qScopeGuard([] {
        FolderWatch::setSubfolderWatchedHookForTests({});
    });
    FolderWatch watch;
    watch.setQuietTime(kQuietMs);
    QSignalSpy spy(&watch, &FolderWatch::changed);
    watch.watch(dir.path(), true);
    QVERIFY(spy.wait(kQuietMs * 20));
    QVERIFY(walkThread && walkThread != QThread::currentThread());
    QCOMPARE(watch.watchedFolders(), 43); // top, 20 bands with an album each, sub, sub/deep
    QTest::qWait(kQuietMs * 3);
    QCOMPARE(spy.count(), 1);
}

void TestFolderWatch::otherFolderOrNoneStopsTheOld()
{
    QTemporaryDir first, second;
    FolderWatch watch;
    watch.setQuietTime(kQuietMs);
    watch.watch(first.path(), false);
    watch.watch(second.path(), false);
    QCOMPARE(watch.folder(), second.path());
    QSignalSpy spy(&watch, &FolderWatch::changed);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              writeFile(first.filePath("a.cho"), "x");
                          }),
             0);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              writeFile(second.filePath("a.cho"), "x");
                          }),
             1);
    watch.watch(QString(), false);
    QCOMPARE(watch.watchedFolders(), 0);
    QCOMPARE(changesAfter(spy,
                          [&] {
                              writeFile(second.filePath("b.cho"), "x");
                          }),
             0);
}

QTEST_GUILESS_MAIN(TestFolderWatch)
#include "test_folder_watch.moc"
