/*
 * Checks the exact bytes that the CSV and plain-text exports of a setlist give, and which export
 * paths would land among the files of a song source. The export tests turn short row strings into
 * timed rows with timedRows, wrap them with outputOf and compare the result byte for byte, so
 * separators, line ends and layout are all fixed. The clash test works on real folders in one
 * temporary directory that its table rows share. A test with a table takes its cases from the slot
 * of the same name ending in _data.
 */
#include "core/plan_rows.h"
#include "core/setlist_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

class TestSetlistExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvField_data();
    void csvField();
    void csv_data();
    void csv();
    void csvCarriesTheKey();
    void plainText_data();
    void plainText();
    void exportClash_data();
    void exportClash();

private:
    // Qt Test runs the slots on one object, so what a row creates here is still there for the next
    // row; the directory is removed when the object is destroyed.
    QTemporaryDir
        m_dir; // songs/ (with live/ and Setlists/), solo/ (read with its subfolders), out/
};

void TestSetlistExport::csvField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "Song A"
                           << "Song A";
    QTest::newRow("comma") << "Hello, Goodbye"
                           << "\"Hello, Goodbye\"";
    // A quote inside the text is doubled and the whole field is wrapped, so two inner quotes
    // become four plus the outer pair.
    QTest::newRow("quote") << "The \"Big\" One"
                           << "\"The \"\"Big\"\" One\"";
    QTest::newRow("line feed") << "One\nTwo"
                               << "\"One\nTwo\"";
    QTest::newRow("carriage return") << "One\rTwo"
                                     << "\"One\rTwo\"";
    QTest::newRow("blanks kept, unquoted") << " Song "
                                           << " Song ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSetlistExport::csvField()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // The namespace is needed: inside this class the bare name csvField means the test slot, not
    // the function under test.
    QCOMPARE(quillory::csvField(text), field);
}

void TestSetlistExport::csv_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<qint64>("start"); // -1: no start time
    QTest::addColumn<QByteArray>("bytes");

    // Even without songs the header line is written, ended by CR LF like the lines below it.
    QTest::newRow("empty setlist")
        << QStringList{} << qint64(-1)
        << QByteArray("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n");
    // For a song the row string gives title, length in seconds and energy: S:A:225:3 becomes 3:45
    // and 3. A length or energy of 0 leaves its column empty, and an instruction gets no line but
    // goes into the notes of the next song.
    QTest::newRow("songs before any section, no start time")
        << QStringList{"S:A:225:3", "I:Tune", "S:B:0:0"} << qint64(-1)
        << QByteArray("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n"
                      "A,Band,3:45,,,3,,,\r\n"
                      "B,Band,,,,,,,Tune\r\n");
    // A divider's first number is a break in seconds that moves the clock: 21:00 plus 45:00 of A
    // plus a break of 900 s puts B at 22:00. The section name with a comma is quoted like any
    // other field.
    QTest::newRow("sections and clock times")
        << QStringList{"D:Set 1:0:0", "S:A:2700:4", "D:Set, two:900:0", "S:B:3725:0"}
        << qint64(21 * 3600)
        << QByteArray("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n"
                      "A,Band,45:00,,,4,21:00,Set 1,\r\n"
                      "B,Band,1:02:05,,,,22:00,\"Set, two\",\r\n");
    // The clock wraps at midnight: 23:58 plus 3:00 gives 00:01, not 24:01. Accents come out as
    // UTF-8, and the output starts with the header, without a byte order mark.
    QTest::newRow("comma, quote, line break and accents")
        << QStringList{"S:Hello, \"Big\"\nOne:180:2", QStringLiteral("S:Caf\u00E9:60:0")}
        << qint64(23 * 3600 + 58 * 60)
        << QByteArray("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n"
                      "\"Hello, \"\"Big\"\"\nOne\",Band,3:00,,,2,23:58,,\r\n"
                      "Caf\xC3\xA9,Band,1:00,,,,00:01,,\r\n");
    // Note lines are trimmed, empty ones dropped and the rest joined with " / "; an instruction's
    // own notes follow its text after a colon. Cues after the last song have no song to go to, so
    // they get a closing line with just section and notes.
    QTest::newRow("notes of sections and instructions, and cues after the last song")
        << QStringList{"D:Set 1:0:0:Bring the capo\n\n  Tuner on",
                       "I:Tune down:For Copper Wire",
                       "S:A:60:0",
                       "I:Say hi",
                       "S:B:60:0",
                       "I:Thanks:Merch, at the back"}
        << qint64(-1)
        << QByteArray(
               "Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n"
               "A,Band,1:00,,,,,Set 1,Bring the capo / Tuner on / Tune down: For Copper Wire\r\n"
               "B,Band,1:00,,,,,Set 1,Say hi\r\n"
               ",,,,,,,Set 1,\"Thanks: Merch, at the back\"\r\n");
}

void TestSetlistExport::csv()
{
    QFETCH(QStringList, rows);
    QFETCH(qint64, start);
    QFETCH(QByteArray, bytes);
    // The table column is a plain number, so a negative value stands for no start time; 0 would be
    // a real start at midnight.
    const std::optional<qint64> startTime = start < 0 ? std::nullopt : std::optional<qint64>(start);
    QCOMPARE(setlistCsv(outputOf("Gig", timedRows(rows, 0, startTime), 0, {})), bytes);
}

void TestSetlistExport::csvCarriesTheKey()
{
    const QList<ListViewItem> rows = timedRows({"S:A:60:0", "S:B:60:0"}, 0, std::nullopt);
    // The row strings above set no key or capo, so both are set on the item itself. The list is
    // const, but its rows point to items that can still be changed.
    rows[0].item->setKey(QStringLiteral("G"));
    rows[0].item->setCapo(2);
    QCOMPARE(setlistCsv(outputOf("Gig", rows, 0, {})),
             QByteArray("Title,Artist,Duration,Key,Tempo,Energy,Clock time,Section,Notes\r\n"
                        "A,Band,1:00,G (capo 2),,,,,\r\n"
                        "B,Band,1:00,,,,,,\r\n"));
}

void TestSetlistExport::plainText_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no start time")
        << QStringList{"S:A:225:0", "I:Say hi", "S:B:0:0"} << qint64(-1)
        << QByteArray("Gig\n1. A (3:45)\n[Say hi]\n2. B\n2 songs; running time: 3:45\n");
    // A CR LF pair counts as one break and becomes a single blank, so a title or cue cannot split
    // its line.
    QTest::newRow("line breaks in texts")
        << QStringList{"S:One\r\nTwo:60:0", "I:Say\nhi"} << qint64(-1)
        << QByteArray("Gig\n1. One Two (1:00)\n[Say hi]\n1 songs; running time: 1:00\n");
    // Breaks count towards the running time: 2700 + 900 + 300 s is 1:05:00. Song numbers run on
    // across dividers.
    QTest::newRow("clock times and a break")
        << QStringList{"D:Set 1:0:0", "S:A:2700:0", "D:Set 2:900:0", "S:B:300:0"}
        << qint64(21 * 3600)
        << QByteArray("Gig\n--- Set 1 ---\n21:00  1. A (45:00)\n--- Set 2 --- (break 15:00)\n"
                      "22:00  2. B (5:00)\n2 songs; running time: 1:05:00\n");
    QTest::newRow("notes as cue lines under their divider and instruction")
        << QStringList{"D:Set 1:0:0:Bring the capo\nTuner on", "I:Tune down:  For Copper Wire ",
                       "S:A:60:0", "I:Say hi"}
        << qint64(-1)
        << QByteArray("Gig\n--- Set 1 ---\n    Bring the capo / Tuner on\n[Tune down]\n"
                      "    For Copper Wire\n1. A (1:00)\n[Say hi]\n1 songs; running time: 1:00\n");
}

void TestSetlistExport::plainText()
{
    QFETCH(QStringList, rows);
    QFETCH(qint64, start);
    QFETCH(QByteArray, bytes);
    const std::optional<qint64> startTime = start < 0 ? std::nullopt : std::optional<qint64>(start);
    SetPlan plan;
    // The start time goes in twice, through timedRows for the rows and through the plan given to
    // outputOf.
    plan.startTime = startTime;
    QCOMPARE(setlistPlainText(outputOf("Gig", timedRows(rows, 0, startTime), 0, {}, plan)), bytes);
}

// The test class is declared in this source file, so its moc output has to be included here. The
// member functions defined further down still belong to the same translation unit.
QTEST_GUILESS_MAIN(TestSetlistExport)
#include "test_setlist_export.moc"

void TestSetlistExport::exportClash_data()
{
    QTest::addColumn<QString>("path");   // inside m_dir
    QTest::addColumn<QString>("source"); // "" for none
    QTest::addColumn<bool>("asSetlist");

    QTest::newRow("text into the song folder") << "songs/Set 0000.txt"
                                               << "Band" << false;
    QTest::newRow("song extension") << "songs/Set.cho"
                                    << "Band" << false;
    QTest::newRow("upper-case extension") << "songs/Set.TXT"
                                          << "Band" << false;
    // This path and the next one reach the song folder under another spelling, so comparing the
    // path text as given would miss them.
    QTest::newRow("spelled with dots") << "songs/live/../Set.txt"
                                       << "Band" << false;
    QTest::newRow("through a link") << "link/Set.txt"
                                    << "Band" << false;
    QTest::newRow("CSV into the song folder") << "songs/Set.csv"
                                              << "" << false;
    QTest::newRow("PDF into the song folder") << "songs/Set (stage).pdf"
                                              << "" << false;
    QTest::newRow("text into the Setlists folder") << "songs/Setlists/Set.txt"
                                                   << "Band" << true;
    // Directly in Setlists a .txt file clashes, as a setlist, but a song extension does not.
    QTest::newRow("song extension into the Setlists folder") << "songs/Setlists/Set.cho"
                                                             << "" << false;
    QTest::newRow("subfolder, not read") << "songs/live/Set.txt"
                                         << "" << false;
    QTest::newRow("subfolder, read") << "solo/live/Set.txt"
                                     << "Solo" << false;
    QTest::newRow("Setlists of a source read with subfolders") << "solo/Setlists/Set.txt"
                                                               << "Solo" << true;
    // Reading a source with its subfolders does not extend to folders below Setlists, so even a
    // song extension is no clash there.
    QTest::newRow("below Setlists") << "solo/Setlists/old/Set.cho"
                                    << "" << false;
    // The path text begins with that of the songs folder, so a comparison has to stop at a folder
    // boundary.
    QTest::newRow("folder whose name starts alike") << "songs-old/Set.txt"
                                                    << "" << false;
    QTest::newRow("outside every source") << "out/Set.txt"
                                          << "" << false;
}

void TestSetlistExport::exportClash()
{
    QFETCH(QString, path);
    QFETCH(QString, source);
    QFETCH(bool, asSetlist);

    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    for (const char *folder :
         {"songs/live", "songs/Setlists", "solo/live", "solo/Setlists/old", "out", "songs-old"})
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    // The link outlives the row that made it, and QFile::link fails if the name is taken, so it is
    // made once.
    if (!QFileInfo::exists(dir.filePath("link")))
        QVERIFY(QFile::link(dir.filePath("songs"), dir.filePath("link")));
    // Solo is given with a trailing slash and is the source read with its subfolders; Band leaves
    // its subfolders out, which is why songs/live gives no clash and solo/live does.
    const QList<SourceEntry> sources{
        {"Empty", ""}, {"Band", dir.filePath("songs")}, {"Solo", dir.filePath("solo") + "/", true}};

    const std::optional<ExportClash> clash = quillory::exportClash(dir.filePath(path), sources);
    QCOMPARE(clash.has_value(), !source.isEmpty());
    if (clash) {
        QCOMPARE(clash->sourceName, source);
        QCOMPARE(clash->asSetlist, asSetlist);
    }
}
