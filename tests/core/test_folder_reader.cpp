// Listing a song folder with its subfolders, through the system calls and through Qt's folder
// listing (the one used on Windows): both must give the same files under the same names.
#include "core/folder_reader.h"
#include "core/song_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {

// Makes the folders and empty files of paths relative to root ("a/b/" is a folder); paths may
// reach out of root ("../elsewhere/x.cho").
void makeTree(const QString &root, const QStringList &paths)
{
    const QDir dir(root);
    for (const QString &path : paths) {
        if (path.endsWith(u'/')) {
            // A failed QVERIFY returns from this helper only, not from the test that called it;
            // walk() therefore asks currentTestFailed() afterwards.
            QVERIFY(dir.mkpath(path));
            continue;
        }
        // The parent folders come first, since opening a file for writing creates the file but not
        // its folder.
        QVERIFY(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile file(dir.filePath(path));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    }
}

// Makes the links "where => target", target as written into the link (relative to its folder).
bool makeLinks(const QString &root, const QStringList &links)
{
    const QDir dir(root);
    for (const QString &link : links) {
        const QStringList parts = link.split(QStringLiteral(" => "));
        const QString where = dir.filePath(parts[0]);
        // A link may lie in a folder that no file path has made, such as b/ for "b/linked.cho".
        QDir().mkpath(QFileInfo(where).path());
        // The target is passed on unresolved, so "../.." is relative to the link's own folder and
        // not to the working directory. False tells the caller to skip the test where links cannot
        // be made.
        if (!QFile::link(parts[1], where))
            return false;
    }
    return true;
}

QStringList sorted(QStringList names)
{
    // The listings promise no order here, so they are sorted before comparing. The sort is case
    // sensitive and puts capitals first: "ext/Setlists/x.txt" stands before "ext/e.cho", and
    // expected lists must be written that way.
    names.sort();
    return names;
}

} // namespace

class TestFolderReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void walk_data();
    void walk();
    void subfolderThatCannotBeListed();
    void fixtureListsTheSameBothWays();
};

void TestFolderReader::walk_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("off: only the folder's own files")
        << QStringList{"a.cho", "sub/b.cho", "sub/deeper/c.txt"} << QStringList{} << false
        << QStringList{"a.cho"};
    QTest::newRow("songs at every depth, other files left out")
        << QStringList{"a.cho", "x/b.txt", "x/y/z/c.pro", "x/y/notes.pdf", "empty/"}
        << QStringList{} << true << QStringList{"a.cho", "x/b.txt", "x/y/z/c.pro"};
    // The name is special directly below the root only; band/Setlists is walked like any other
    // folder.
    QTest::newRow("Setlists skipped at the top only")
        << QStringList{"Setlists/Gig.txt", "band/Setlists/Old.txt", "band/s.cho"} << QStringList{}
        << true << QStringList{"band/Setlists/Old.txt", "band/s.cho"};
    QTest::newRow("hidden folders skipped, hidden files read as in the top folder")
        << QStringList{".git/x.cho", "a/.trash/y.cho", "a/.z.cho", ".top.cho"} << QStringList{}
        << true << QStringList{".top.cho", "a/.z.cho"};
    QTest::newRow("a folder named like a song file is walked, not read")
        << QStringList{"x/Folder.cho/s.cho"} << QStringList{} << true
        << QStringList{"x/Folder.cho/s.cho"};
    // The link leads back to the root. Following it again would list top.cho a second time as
    // "a/b/up/top.cho" and go on without end.
    QTest::newRow("link back up ends the walk, each file once")
        << QStringList{"top.cho", "a/b/s.cho"} << QStringList{"a/b/up => ../.."} << true
        << QStringList{"a/b/s.cho", "top.cho"};
    QTest::newRow("link to itself ends the walk")
        << QStringList{"a/s.cho"} << QStringList{"a/self => ."} << true
        << QStringList{"a/s.cho"};
    // The folder is expected under its real path, not as "deep/er/b/s.cho", so the outcome must
    // not depend on which way the walk reaches it first.
    QTest::newRow("a folder reached again through a link is listed once")
        << QStringList{"a/s.cho", "deep/er/"} << QStringList{"deep/er/b => ../../a"} << true
        << QStringList{"a/s.cho"};
    // Names are given through the link, as "ext/...". The Setlists folder inside is not the root's
    // own, so its file counts.
    QTest::newRow("link to a folder elsewhere is followed")
        << QStringList{"../elsewhere/e.cho", "../elsewhere/Setlists/x.txt"}
        << QStringList{"ext => ../elsewhere"} << true
        << QStringList{"ext/Setlists/x.txt", "ext/e.cho"};
    // A link is listed by its own name without asking for its target, so b/gone.cho appears
    // although nowhere.cho does not exist.
    QTest::newRow("links to files and dangling links below are kept")
        << QStringList{"a/real.cho"}
        << QStringList{"b/linked.cho => ../a/real.cho", "b/gone.cho => nowhere.cho"} << true
        << QStringList{"a/real.cho", "b/gone.cho", "b/linked.cho"};
    // Here the folder must be recognised by where the link leads, as neither "old sets" nor
    // "a/sets" bears its name.
    QTest::newRow("a link to the setlists folder does not make its files songs")
        << QStringList{"Setlists/Gig.txt", "a/s.cho"}
        << QStringList{"old sets => Setlists", "a/sets => ../Setlists"} << true
        << QStringList{"a/s.cho"};
}

void TestFolderReader::walk()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, links);
    QFETCH(bool, include);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The root lies one level down so that "../elsewhere" stays within the temporary folder and is
    // removed with it.
    const QString root = dir.filePath(QStringLiteral("lib"));
    QVERIFY(QDir().mkpath(root));
    makeTree(root, files);
    if (QTest::currentTestFailed())
        return;
    if (!makeLinks(root, links))
        QSKIP("links cannot be made here");

    FolderWalk walk;
    walk.includeSubfolders = include;
    QStringList unlisted;
    // The walk holds only a pointer, so the list must live as long as the walk is used. Both
    // listings below report into it, and it must still be empty after the two of them.
    walk.unlistedFolders = &unlisted;
    bool ok = false;
    QCOMPARE(sorted(listFolderFiles(root, isSongFileName, &ok, walk)), expected);
    QVERIFY(ok);
    QCOMPARE(sorted(listFolderFilesThroughQt(root, isSongFileName, walk)), expected);
    QCOMPARE(unlisted, QStringList());
}

void TestFolderReader::subfolderThatCannotBeListed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    makeTree(dir.path(), {"a.cho", "open/b.cho", "locked/c.cho", "locked/inner/d.cho"});
    const QString locked = QDir(dir.path()).filePath(QStringLiteral("locked"));
    QStringList asked;
    FolderWalk walk;
    walk.includeSubfolders = true;
    // Refusing through the callback needs no file permissions, which a privileged user would pass
    // anyway. The paths asked about are kept to prove that the folder was really put to the
    // callback.
    walk.mayList = [&](const QString &path) {
        asked.append(path);
        return path != locked;
    };
    const QStringList expected{"a.cho", "open/b.cho"};

    QStringList unlisted;
    walk.unlistedFolders = &unlisted;
    bool ok = false;
    QCOMPARE(sorted(listFolderFiles(dir.path(), isSongFileName, &ok, walk)), expected);
    // A subfolder that cannot be listed does not fail the whole listing; it is reported instead.
    // Only the refused folder is named, not locked/inner below it, which is never reached.
    QVERIFY(ok);
    QCOMPARE(unlisted, QStringList{locked});
    QVERIFY(asked.contains(locked));

    // Without this, the entry left by the first listing could pass for one reported by the second.
    unlisted.clear();
    QCOMPARE(sorted(listFolderFilesThroughQt(dir.path(), isSongFileName, walk)), expected);
    QCOMPARE(unlisted, QStringList{locked});
}

// The fixture holds songs in a nested folder and in a hidden one, beside its setlists.
void TestFolderReader::fixtureListsTheSameBothWays()
{
    // The macro must expand to a string literal, because it is joined with the path at compile
    // time.
    const QString fixture = QStringLiteral(QUILLORY_FIXTURES "/library_real");
    FolderWalk walk;
    walk.includeSubfolders = true;
    bool ok = false;
    const QStringList system = listFolderFiles(fixture, isSongFileName, &ok, walk);
    QVERIFY(ok);
    QVERIFY(system.contains(QStringLiteral("by artist/Hollow/Deep Well.chordpro")));
    QVERIFY(!system.contains(QStringLiteral(".trash/Hidden.cho")));
    QVERIFY(!system.contains(QStringLiteral("Setlists/Barn Dance.txt")));
    QCOMPARE(sorted(listFolderFilesThroughQt(fixture, isSongFileName, walk)), sorted(system));
}

QTEST_GUILESS_MAIN(TestFolderReader)
#include "test_folder_reader.moc"
