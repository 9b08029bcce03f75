/*
 * Checks the note shown for a folder without readable songs. Each table row names files, which are
 * created empty in a temporary folder that surveyFolder() examines and emptyFolderNote() puts into
 * words. A separate test makes sure that a link leading back up cannot keep the survey running.
 */
#include "core/folder_survey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

class TestFolderSurvey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void note_data();
    void note();
    void linkLoopEnds();
};

void TestFolderSurvey::note_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("note");

    const QString reads = QStringLiteral(
        "No song files here: Quillory reads .cho, .chordpro, .chopro, .pro, .chord, .crd and .txt files");
    QTest::newRow("nothing at all") << QStringList() << "";
    QTest::newRow("only hidden files") << QStringList{".DS_Store", ".hidden.pdf"} << "";
    // An empty note is expected as soon as the folder itself holds a song file, whatever lies
    // beside it.
    QTest::newRow("a song that could not be read") << QStringList{"a.cho", "b.pdf"} << "";
    // The extension is counted in lower case, so "PDF" is reported as .pdf.
    QTest::newRow("one pdf") << QStringList{"Lead sheet.PDF"}
                             << reads + QStringLiteral(" \u2014 this folder has 1 .pdf file.");
    QTest::newRow("most first, no extension last")
        << QStringList{"a.pdf", "b.pdf", "c.pdf", "d.md", "README", "e.mp3", "f.mp3"}
        << reads + QStringLiteral(" \u2014 this folder has 3 .pdf files, 2 .mp3 files, 1 .md file"
                                  " and 1 other file.");
    // Only three kinds are named. After .pdf with two files, four kinds have one each; .doc and
    // .md come first by alphabet, and .mp3 and .png add up to 2 other files.
    QTest::newRow("beyond three kinds summed")
        << QStringList{"a.pdf", "b.pdf", "c.mp3", "d.md", "e.doc", "f.png"}
        << reads + QStringLiteral(" \u2014 this folder has 2 .pdf files, 1 .doc file, 1 .md file"
                                  " and 2 other files.");
    QTest::newRow("songs only in a subfolder")
        << QStringList{"by artist/Hank/Song.chordpro"}
        << reads + QStringLiteral(". Its subfolders hold song files, which are not read.");
    QTest::newRow("songs deep down beside files")
        << QStringList{"cover.jpg", "a/b/c/Song.crd"}
        << reads + QStringLiteral(" \u2014 this folder has 1 .jpg file. Its subfolders hold song"
                                  " files, which are not read.");
    // Files in these two folders are .txt, yet they bring up no remark about songs in subfolders.
    QTest::newRow("setlists and hidden folders hold no songs")
        << QStringList{"Setlists/Gig.txt", ".git/x.txt", "notes.md"}
        << reads + QStringLiteral(" \u2014 this folder has 1 .md file.");
}

void TestFolderSurvey::note()
{
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &file : files) {
        const QString path = dir.filePath(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }
    // QTEST fetches the expected value from the "note" column itself, so that column needs no
    // QFETCH.
    QTEST(emptyFolderNote(surveyFolder(dir.path())), "note");
}

void TestFolderSurvey::linkLoopEnds()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    if (!QFile::link(dir.path(), dir.filePath(QStringLiteral("a/b/up"))))
        QSKIP("links cannot be made here");
    QFile out(dir.filePath(QStringLiteral("x.pdf")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    const FolderSurvey survey = surveyFolder(dir.path());
    QVERIFY(!survey.songsInSubfolders);
    // The link makes the top folder reachable again, but x.pdf must still give just one entry.
    QCOMPARE(survey.otherFiles.size(), 1);
}

QTEST_GUILESS_MAIN(TestFolderSurvey)
#include "test_folder_survey.moc"
