/*
 * Tests how setlists are written to text files, read back against a song library, and saved in the
 * Setlists folder of a source. Writer and reader are first checked alone with tables of bytes and
 * entries, then together through saveSetlist and DataLayer, which has to load the folder again to
 * see a saved file. The lookup that turns a line into a song is tested for exact names,
 * beginnings, shared base names and use of several threads. The remaining tests cover names that
 * are refused, saves that fail and the HTML page stored beside the setlists. The tests that touch
 * the disk use a temporary directory of their own, so they do not depend on one another.
 */
#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/save_file.h"
#include "core/setlist_description.h"
#include "core/setlist_format.h"
#include "core/source_loader.h"
#include "core/text_rules.h"
#include "library_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace quillory;

namespace {

// A file that can't be opened gives a marker text instead of empty bytes, because some tests
// expect an empty file and would otherwise pass with no file at all.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Without a title the song is titled by its file name without extension, so title order then
// follows the file names.
SetlistItemPtr song(const QString &fileName, const QString &title = {})
{
    return SetlistItem::song(fileName, title.isEmpty() ? withoutExtension(fileName) : title, {}, {},
                             0, 0, 0);
}

// Songs for resolving lines: Intro.cho is titled Zeta and Intro Jam.cho Alpha, so title order
// and file names disagree.
Source sampleLibrary()
{
    // By title the order is Encore.cho (Aardvark), Intro Jam.cho (Alpha), Encore.txt (Beta), Song
    // A.cho, Intro.cho (Zeta). The reader table relies on it, so a new song here can change which
    // file a shortened line finds.
    Source library;
    library.addSong(song("Song A.cho"));
    library.addSong(song("Intro.cho", "Zeta"));
    library.addSong(song("Intro Jam.cho", "Alpha"));
    library.addSong(song("Encore.txt", "Beta"));
    library.addSong(song("Encore.cho", "Aardvark"));
    return library;
}

Setlist exampleSetlist(const Source &library)
{
    Setlist setlist;
    setlist.name = "Gig";
    // The setlist takes the library's own song object rather than a copy. The library must hold
    // Song A.cho, as the result of the search is used without a check.
    const auto songA = std::find_if(library.allSongs->items.cbegin(),
                                    library.allSongs->items.cend(), [](const SetlistItemPtr &s) {
                                        return s->fileName() == "Song A.cho";
                                    });
    setlist.items = {*songA, SetlistItem::divider("Set 1", "Bring capo\nTune down"),
                     SetlistItem::instruction("Thank you")};
    return setlist;
}

// Hidden and system entries are listed too, so a temporary file left behind by a save would show
// up in the comparisons.
QStringList listFolder(const QString &path)
{
    return QDir(path).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestSetlistFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writer_data();
    void writer();
    void writeToDevice();
    void reader_data();
    void reader();
    void saveThenLoadGivesTheSameEntries();
    void baseNameWithEdgeBlanksFindsItsSong();
    void oneFolderPerSongRoundTrips();
    void lookupMadeOnThreadsFindsTheSameSongs_data();
    void lookupMadeOnThreadsFindsTheSameSongs();
    void setlistFiles();
    void saveCreatesSetlistsFolder();
    void saveReplacesWholeFile();
    void failedSaveKeepsWhatWasThere();
    void invalidNamesWriteNothing_data();
    void invalidNamesWriteNothing();
    void unusualNamesRoundTrip_data();
    void unusualNamesRoundTrip();
    void missingSourceFolder();
    void noFolderGivesMinusOne();
    void htmlPage();
};

void TestSetlistFormat::writer_data()
{
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("example")
        << QList<SetlistItemPtr>{song("Song A.cho"),
                                 SetlistItem::divider("Set 1", "Bring capo\nTune down"),
                                 SetlistItem::instruction("Thank you")}
        << QByteArray("Song A\n--- Set 1 ---\n/Bring capo\n/Tune down\n- Thank you -\n");
    QTest::newRow("empty setlist") << QList<SetlistItemPtr>() << QByteArray();
    // An item can carry both flags; the divider form is then the one written.
    auto both = SetlistItem::divider("Both");
    both->isInstruction = true;
    QTest::newRow("divider flag wins")
        << QList<SetlistItemPtr>{both} << QByteArray("--- Both ---\n");
    // The blanks next to the markers stay even around an empty text. The reader needs both of them
    // to see a marker line.
    QTest::newRow("empty texts") << QList<SetlistItemPtr>{SetlistItem::divider(""),
                                                          SetlistItem::instruction("")}
                                 << QByteArray("---  ---\n-  -\n");
    QTest::newRow("text kept as is") << QList<SetlistItemPtr>{SetlistItem::instruction(" Say hi ")}
                                     << QByteArray("-  Say hi  -\n");
    QTest::newRow("trailing break adds no line")
        << QList<SetlistItemPtr>{SetlistItem::instruction("Tune", "Drop D\n")}
        << QByteArray("- Tune -\n/Drop D\n");
    // An empty line between details is kept as a bare slash; dropping it would lose the gap, and
    // an empty line without the slash would end the details when read.
    QTest::newRow("empty middle line")
        << QList<SetlistItemPtr>{SetlistItem::divider("Set", "a\n\nb")}
        << QByteArray("--- Set ---\n/a\n/\n/b\n");
    // CR LF, lone CR and LF each end one detail line, and the file itself uses LF alone.
    QTest::newRow("every kind of break")
        << QList<SetlistItemPtr>{SetlistItem::divider("Set", "a\r\nb\rc\n")}
        << QByteArray("--- Set ---\n/a\n/b\n/c\n");
    // Just the last extension goes: Live.2024.cho becomes Live.2024, and a name without a dot
    // stays whole.
    QTest::newRow("last extension only")
        << QList<SetlistItemPtr>{song("Live.2024.cho"), song("NoExtension")}
        << QByteArray("Live.2024\nNoExtension\n");
    QTest::newRow("UTF-8 without mark")
        << QList<SetlistItemPtr>{song(QStringLiteral("Caf\u00E9.cho")),
                                 SetlistItem::instruction(QStringLiteral("\U0001F3B8"))}
        << QByteArray("Caf\xC3\xA9\n- \xF0\x9F\x8E\xB8 -\n");
}

void TestSetlistFormat::writer()
{
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QByteArray, bytes);

    Setlist setlist;
    setlist.name = "Gig";
    setlist.items = items;
    QCOMPARE(setlistFileContent(setlist), bytes);

    // The same bytes must reach the disk, which shows that saving adds no mark and changes no line
    // ends.
    QTemporaryDir dir;
    const WriteResult result = saveSetlist(dir.path(), setlist);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(readAll(dir.filePath("Setlists/Gig.txt")), bytes);
}

void TestSetlistFormat::writeToDevice()
{
    const Source library = sampleLibrary();
    const Setlist setlist = exampleSetlist(library);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeSetlist(buffer, setlist));
    QCOMPARE(buffer.data(), setlistFileContent(setlist));

    QBuffer readOnly;
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    // The warning is announced beforehand with its exact text; Qt Test also fails the test if it
    // does not appear.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!writeSetlist(readOnly, setlist));
}

void TestSetlistFormat::reader_data()
{
    // Expected entries are in the form describe gives: the kind, then a song's file name, or the
    // text, a bar and the details with a line feed after each detail line.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("example") << "Song A\n--- Set 1 ---\n/Bring capo\n/Tune down\n- Thank you -\n"
                             << QStringList{"song:Song A.cho",
                                            "divider:Set 1|Bring capo\nTune down\n",
                                            "instruction:Thank you|"};
    // Intro Jam.cho comes earlier in title order and also begins with Intro, so the exact base
    // name has to be tried before any prefix.
    QTest::newRow("exact base name before prefix")
        << "Intro\nIntro Jam" << QStringList{"song:Intro.cho", "song:Intro Jam.cho"};
    // Intr fits Intro.cho (Zeta) and Intro Jam.cho (Alpha); Alpha sorts first, so Intro Jam.cho is
    // taken.
    QTest::newRow("prefix takes the first in title order")
        << "Intr\nIntro J\nSong"
        << QStringList{"song:Intro Jam.cho", "song:Intro Jam.cho", "song:Song A.cho"};
    QTest::newRow("one base name, two files: first in title order")
        << "Encore" << QStringList{"song:Encore.cho"};
    // No base name equals Encore.txt, but the full file name begins with it, so a line with an
    // extension can pick the second of two like-named files.
    QTest::newRow("full file name by prefix") << "Encore.txt" << QStringList{"song:Encore.txt"};
    // A line that finds no song is not dropped but kept as an instruction, so its text is not
    // lost.
    QTest::newRow("song lines are case-sensitive")
        << "song a" << QStringList{"instruction:song a|"};
    QTest::newRow("unknown song") << "Gone Song" << QStringList{"instruction:Gone Song|"};
    // Trimming covers a leading byte order mark, the CR of a CR LF end and the no-break space, and
    // it happens before the markers are looked for.
    QTest::newRow("lines are trimmed")
        << QStringLiteral("\uFEFF  Song A \t\r\n\u00A0--- Set 2 --- ")
        << QStringList{"song:Song A.cho", "divider:Set 2|"};
    QTest::newRow("empty lines are skipped") << "\n\nSong A\n   \n\n- Hi -\n\n"
                                             << QStringList{"song:Song A.cho", "instruction:Hi|"};
    // After the empty line no entry is open for details, so /two is dropped rather than added to
    // the divider.
    QTest::newRow("empty line ends details")
        << "--- S ---\n/one\n\n/two\nSong A" << QStringList{"divider:S|one\n", "song:Song A.cho"};
    // Details belong to dividers and instructions; a song takes none. A bare slash between two
    // details gives an empty line, the counterpart of what the writer makes of one.
    QTest::newRow("details at start and after a song are dropped")
        << "/lost\nSong A\n/lost too\n- Go -\n/  kept, trimmed  \n/\n/last"
        << QStringList{"song:Song A.cho", "instruction:Go|kept, trimmed\n\nlast\n"};
    QTest::newRow("empty marker texts")
        << "---  ---\n-  -" << QStringList{"divider:|", "instruction:|"};
    // The opening marker ends with a blank and the closing one starts with another, so a single
    // blank can't serve both and the line is read as an instruction with its full text.
    QTest::newRow("no room between markers")
        << "--- ---\n- -" << QStringList{"instruction:--- ---|", "instruction:- -|"};
    // The text runs to the last closing marker, so a text that itself contains a marker comes back
    // whole.
    QTest::newRow("greedy text") << "--- a --- b ---\n- x - y -"
                                 << QStringList{"divider:a --- b|", "instruction:x - y|"};
    QTest::newRow("blanks inside markers kept")
        << "---  Set 1  ---" << QStringList{"divider: Set 1 |"};
    // The line separator neither splits the line nor passes as text between markers, so the whole
    // line becomes an instruction.
    QTest::newRow("line separator blocks the markers")
        << QStringLiteral("--- a\u2028b ---")
        << QStringList{QStringLiteral("instruction:--- a\u2028b ---|")};
    QTest::newRow("other lines become instructions")
        << "Talk to the crowd\n--- Encore"
        << QStringList{"instruction:Talk to the crowd|", "instruction:--- Encore|"};
    QTest::newRow("no entries") << "\n/only details\n" << QStringList();
}

void TestSetlistFormat::reader()
{
    QFETCH(QString, text);
    const Source library = sampleLibrary();
    const QList<SetlistItemPtr> entries = readSetlist(text.toUtf8(), SongLookup(library));
    QTEST(describe(entries), "entries");
    // Songs are the library's own objects.
    for (const SetlistItemPtr &entry : entries)
        QVERIFY(!entry->isSong() || library.allSongs->items.contains(entry));
}

void TestSetlistFormat::saveThenLoadGivesTheSameEntries()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Song A.cho"), "");
    writeFile(dir.filePath("Intro.cho"), "{title: Zeta}");
    writeFile(dir.filePath("Intro Jam.cho"), "{title: Alpha}");
    DataLayer layer;
    layer.loadSource(dir.path());

    Setlist setlist;
    setlist.name = "Gig";
    // Titles set the indexes used below: Song A.cho is an empty file and goes by its file name,
    // which puts it between Alpha and Zeta.
    const QList<SetlistItemPtr> &songs = layer.source->allSongs->items; // Alpha, Song A, Zeta
    setlist.items = {songs[2], songs[0], SetlistItem::divider("Set 1", "Bring capo\nTune down"),
                     songs[1], SetlistItem::instruction("Thank you", "bow")};
    QVERIFY(saveSetlist(dir.path(), setlist).ok());
    QCOMPARE(
        readAll(dir.filePath("Setlists/Gig.txt")),
        "Intro\nIntro Jam\n--- Set 1 ---\n/Bring capo\n/Tune down\nSong A\n- Thank you -\n/bow\n");

    // The setlist was written after the first load, so the folder has to be loaded again. The last
    // check goes through layer.source afresh instead of the earlier reference, to compare with the
    // songs of this load.
    layer.loadSource(dir.path());
    const SetlistPtr loaded = layer.getSetlist("Gig");
    QCOMPARE(describe(loaded->items),
             (QStringList{"song:Intro.cho", "song:Intro Jam.cho",
                          "divider:Set 1|Bring capo\nTune down\n", "song:Song A.cho",
                          "instruction:Thank you|bow\n"}));
    QVERIFY(loaded->items[0] == layer.source->allSongs->items[2]);
}

void TestSetlistFormat::baseNameWithEdgeBlanksFindsItsSong()
{
    // "Song .cho" is saved as the line "Song ", which reads back trimmed as "Song": it must find
    // that file again, not "Song A.cho", which would come first by prefix and title order.
    QTemporaryDir dir;
    writeFile(dir.filePath("Song .cho"), "{title: Zed}");
    writeFile(dir.filePath("Song A.cho"), "{title: Alpha}");
    writeFile(dir.filePath(" Intro.cho"), "{title: Beta}");
    DataLayer layer;
    layer.loadSource(dir.path());

    Setlist setlist;
    setlist.name = "Gig";
    const QList<SetlistItemPtr> &songs = layer.source->allSongs->items; // Alpha, Beta, Zed
    setlist.items = {songs[2], songs[0], songs[1]};
    QVERIFY(saveSetlist(dir.path(), setlist).ok());
    // The writer keeps the blanks at the edges of a base name; trimming is the reader's doing, so
    // the lookup has to match base names with their edge blanks removed.
    QCOMPARE(readAll(dir.filePath("Setlists/Gig.txt")), "Song \nSong A\n Intro\n");

    layer.loadSource(dir.path());
    QCOMPARE(describe(layer.getSetlist("Gig")->items),
             (QStringList{"song:Song .cho", "song:Song A.cho", "song: Intro.cho"}));
}

// A collection that keeps one folder per song, most files of one base name: a setlist of every
// song, written and read again, names the same songs in the same order, and writes the same bytes.
void TestSetlistFormat::oneFolderPerSongRoundTrips()
{
    const SourceLoad load
        = readSource(QUILLORY_FIXTURES "/library_per_song", nullptr, ReadOptions{true});
    QCOMPARE(load.code, LoadCode::Loaded);
    const QList<SetlistItemPtr> &songs = load.source->allSongs->items;
    // A fixture that was read incompletely would still pass the round trip below, so the count is
    // fixed first.
    QCOMPARE(songs.size(), 7);
    Setlist setlist;
    setlist.name = "Everything";
    setlist.items = songs;
    // Reversed, the setlist differs from the library's order, so a reader that merely returned the
    // songs in title order would fail. Changing it detaches the copied list and leaves the
    // library's own list as it was.
    std::reverse(setlist.items.begin(), setlist.items.end());
    const QByteArray written = setlistFileContent(setlist);
    // A base name alone would not tell the lead sheets apart, so their lines carry the folder
    // path, still without extension. Opener is written by its base name.
    QVERIFY(written.contains("\nworks/amazing-grace-2/lead-sheet\n"));
    QVERIFY(written.contains("\nOpener\n"));

    const SongLookup lookup(*load.source);
    SetPlan plan;
    SharedNames shared;
    const QList<SetlistItemPtr> read = readSetlist(written, lookup, &plan, &shared);
    QCOMPARE(read.size(), setlist.items.size());
    for (qsizetype i = 0; i < read.size(); ++i)
        QVERIFY2(read[i] == setlist.items[i], qPrintable(setlist.items[i]->fileName()));
    // No line was left ambiguous: each one named its song without others sharing the name.
    QVERIFY(shared.isEmpty());
    Setlist again = setlist;
    again.items = read;
    QCOMPARE(setlistFileContent(again), written);
}

void TestSetlistFormat::lookupMadeOnThreadsFindsTheSameSongs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");    // of the song found, "" for none
    QTest::addColumn<qsizetype>("others"); // songs that share its base name
    // Intro.cho and Intro.txt lie in the same folder and differ in extension alone, and count as 0
    // others. The three lead files lie in different folders, so the one found has 2 others.
    QTest::newRow("one name, first and last in title order") << "Intro"
                                                             << "A intro" << qsizetype(0);
    QTest::newRow("base name in both halves") << "lead"
                                              << "A lead" << qsizetype(2);
    // A match by beginning reports no others, although all the Filler songs begin with Fil.
    QTest::newRow("found by its beginning") << "Fil"
                                            << "Filler 00000" << qsizetype(0);
    QTest::newRow("a plain name") << "Filler 39990"
                                  << "Filler 39990" << qsizetype(0);
    QTest::newRow("no such song") << "Nothing like it"
                                  << "" << qsizetype(0);
}

// A large library's lookup is made on several threads, each over a run of the songs in title
// order: a name whose songs fall into different runs must still find the first in title order,
// and a shared base name must still count the songs of every run.
void TestSetlistFormat::lookupMadeOnThreadsFindsTheSameSongs()
{
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(qsizetype, others);
    Source library;
    // The songs are appended straight to the list, so they must be added in title order already:
    // the two A titles, the fillers, then the three Z titles.
    QList<SetlistItemPtr> &songs = library.allSongs->items;
    songs.append(song("Intro.cho", "A intro"));
    songs.append(song("one/lead.cho", "A lead"));
    // The number is padded to five digits so that text order equals number order; unpadded, 10
    // would sort before 2. With the five other songs the library holds 40005.
    for (int i = 0; i < 40000; ++i)
        songs.append(song(QStringLiteral("Filler %1.cho").arg(i, 5, 10, QLatin1Char('0'))));
    songs.append(song("Intro.txt", "Z intro"));
    songs.append(song("two/lead.cho", "Z lead"));
    songs.append(song("three/lead.pro", "Z lead 2"));

    const SongLookup onOne(library);
    const SongLookup onFour(library, 4);
    // A load gives the names in the order it read them: here from the last song to the first,
    // so that of each name of two songs the later in title order comes first, and on threads
    // the two fall into different runs.
    std::vector<qsizetype> ranks;
    // The views do not own their text, so the songs must stay alive and unchanged while the names
    // are used. Entry i of names belongs to the song at position ranks[i].
    std::vector<QStringView> names;
    // The index is signed, which lets the loop end after 0; an unsigned one would wrap round.
    for (qsizetype rank = songs.size() - 1; rank >= 0; --rank) {
        ranks.push_back(rank);
        names.push_back(songs[rank]->fileNameView());
    }
    const SongLookup readOrder(library, ranks, names, 1);
    const SongLookup readOrderOnFour(library, ranks, names, 4);
    for (const SongLookup *lookup : {&onOne, &onFour, &readOrder, &readOrderOnFour}) {
        const SongMatch found = lookup->match(line);
        QCOMPARE(found.song ? found.song->title() : QString(), title);
        QCOMPARE(found.shared.count, others);
        QCOMPARE(found.shared.others.size(), others);
        // Equal counts could still hide different songs, so the whole shared result is compared
        // with that of the lookup made on one thread.
        QCOMPARE(found.shared, onOne.match(line).shared);
    }
}

void TestSetlistFormat::setlistFiles()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Song A.cho"), "");
    // This folder is named like a setlist file and must not be listed. Making it also creates
    // Setlists, which the files below need.
    QVERIFY(QDir(dir.path()).mkpath("Setlists/Archive.txt"));
    writeFile(dir.filePath("Setlists/Gig.TXT"), "Song A\n");
    // This file and the next two hold no entry, whether empty, blank or made of details alone, and
    // such a file is not listed as a setlist.
    writeFile(dir.filePath("Setlists/Empty.txt"), "");
    writeFile(dir.filePath("Setlists/Blank.txt"), "\r\n  \n");
    writeFile(dir.filePath("Setlists/Only details.txt"), "/a\n/b\n");
    writeFile(dir.filePath("Setlists/output.html"), "<p>Song A</p>");
    writeFile(dir.filePath("Setlists/.txt"), "Song A\n");
    // Covers a byte order mark, a lone CR as line end and a byte that is not valid UTF-8, which
    // comes back as the replacement character U+FFFD while the rest of the line survives.
    writeFile(dir.filePath("Setlists/Old.Gig.txt"), "\xEF\xBB\xBF- Caf\xC3\xA9 \xFF -\r");

    DataLayer layer;
    QCOMPARE(layer.loadSource(dir.path()), LoadCode::Loaded);
    QCOMPARE(layer.getSetlistNames(), (QStringList{"Gig", "Old.Gig"}));
    QCOMPARE(describe(layer.getSetlist("Gig")->items), QStringList{"song:Song A.cho"});
    QCOMPARE(describe(layer.getSetlist("Old.Gig")->items),
             QStringList{QStringLiteral("instruction:Caf\u00E9 \uFFFD|")});
}

void TestSetlistFormat::saveCreatesSetlistsFolder()
{
    QTemporaryDir dir;
    Setlist setlist;
    setlist.name = "Empty";
    const WriteResult result = saveSetlist(dir.path(), setlist);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.code, WriteResult::Ok);
    QCOMPARE(listFolder(dir.filePath("Setlists")), QStringList{"Empty.txt"});
    // A setlist without items is saved as an empty file and counts as success, although a load
    // does not list such a file.
    QCOMPARE(readAll(dir.filePath("Setlists/Empty.txt")), QByteArray());
}

void TestSetlistFormat::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    // The old content is far longer than the new, so a save that overwrote without cutting the
    // file would leave x's behind.
    writeFile(dir.filePath("Setlists/Gig.txt"), QByteArray(4000, 'x'));

    Setlist setlist;
    setlist.name = "Gig";
    setlist.items = {SetlistItem::instruction("Short")};
    QVERIFY(saveSetlist(dir.path(), setlist).ok());
    QCOMPARE(readAll(dir.filePath("Setlists/Gig.txt")), "- Short -\n");
    QCOMPARE(listFolder(dir.filePath("Setlists")), QStringList{"Gig.txt"}); // no leftovers
}

void TestSetlistFormat::failedSaveKeepsWhatWasThere()
{
    // A folder standing where the setlist file belongs makes the write fail even for root, the
    // way a locked file or a full disk would.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Setlists/Gig.txt"));
    writeFile(dir.filePath("Setlists/Gig.txt/keep.me"), "old content");

    Setlist setlist;
    setlist.name = "Gig";
    setlist.items = {SetlistItem::instruction("New")};
    const WriteResult result = saveSetlist(dir.path(), setlist);
    QCOMPARE(result.code, WriteResult::WriteFailed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(dir.filePath("Setlists/Gig.txt/keep.me")), "old content");
    QCOMPARE(listFolder(dir.filePath("Setlists")), QStringList{"Gig.txt"});
    QCOMPARE(listFolder(dir.filePath("Setlists/Gig.txt")), QStringList{"keep.me"});

    // saveFileAtomically reports failure by a text that is not empty, so an empty result here
    // would mean it claimed success over a folder.
    QCOMPARE(saveFileAtomically(dir.filePath("Setlists/Gig.txt"),
                                [](QIODevice &device) {
                                    return writeAll(device, "x");
                                })
                 .isEmpty(),
             false);
}

void TestSetlistFormat::invalidNamesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("up and out") << "../Gig";
    QTest::newRow("slash") << "Gigs/Friday";
    QTest::newRow("backslash") << "Gigs\\Friday";
    QTest::newRow("tab") << "Gig\t1";
    QTest::newRow("line feed") << "Gig\n";
    // The NUL is added as a QChar because it would end a string literal, leaving the name empty
    // and testing the wrong case.
    QTest::newRow("NUL") << QString(QChar(0)) + "Gig";
    QTest::newRow("C1 control") << QStringLiteral("Gig\u0085");
    // These characters are not allowed in Windows file names. The test has no platform condition,
    // so they are refused on other systems as well.
    for (const char *c : {"<", ">", ":", "\"", "|", "?", "*"})
        QTest::newRow(c) << QStringLiteral("Gig %1 2").arg(QLatin1StringView(c));
    // Windows reserves these device names in any letter case and also with an extension, so the
    // check can't be a plain comparison with the whole name.
    QTest::newRow("device name") << "nul";
    QTest::newRow("device name with extension") << "CON.backup";
    QTest::newRow("numbered device") << "com1";
    QTest::newRow("device with trailing blank") << "LPT9 ";
}

void TestSetlistFormat::invalidNamesWriteNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    writeFile(dir.filePath("Song A.cho"), "");
    Setlist setlist;
    setlist.name = name;
    setlist.items = {song("Song A.cho")};

    const WriteResult result = saveSetlist(dir.path(), setlist);
    QCOMPARE(result.code, WriteResult::InvalidName);
    QVERIFY(!result.error.isEmpty());
    // The save must pass on the same reason that the name check gives by itself.
    QCOMPARE(result.error, invalidSetlistNameReason(name));
    QCOMPARE(listFolder(dir.path()), QStringList{"Song A.cho"}); // not even the Setlists folder
}

void TestSetlistFormat::unusualNamesRoundTrip_data()
{
    // The file name always ends in ".txt", so trailing dots and blanks of the name are not at
    // the end of the file name and survive on every system.
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing dot") << "Gig.";
    QTest::newRow("trailing blank") << "Gig ";
    QTest::newRow("leading blank") << " Gig";
    QTest::newRow("inner dots") << "2024.05.01";
    // Three dots are an ordinary name, unlike the one and two dots that mean folders and are
    // refused.
    QTest::newRow("three dots") << "...";
    // Begins with a reserved device name but is a longer word, so matching by beginning would
    // wrongly refuse it.
    QTest::newRow("device-like word") << "Console";
    QTest::newRow("COM without digit") << "Com";
    QTest::newRow("non-ASCII") << QStringLiteral("F\u00EAte \u00E0 Paris \U0001F3B8");
}

void TestSetlistFormat::unusualNamesRoundTrip()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    Setlist setlist;
    setlist.name = name;
    // One entry is needed, because a file without entries would not be listed after the load.
    setlist.items = {SetlistItem::instruction("Hello")};
    const WriteResult result = saveSetlist(dir.path(), setlist);
    QVERIFY2(result.ok(), qPrintable(result.error));

    DataLayer layer;
    layer.loadSource(dir.path());
    QCOMPARE(layer.getSetlistNames(), QStringList{name});
}

void TestSetlistFormat::missingSourceFolder()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Songs"), "a file where the song folder should be");
    Setlist setlist;
    setlist.name = "Gig";

    // The source path is a file, so no Setlists folder can be made below it; the save must fail
    // and leave that file as it was.
    WriteResult result = saveSetlist(dir.filePath("Songs"), setlist);
    QCOMPARE(result.code, WriteResult::WriteFailed);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(readAll(dir.filePath("Songs")), "a file where the song folder should be");

    // Only the Setlists level is ever made: a vanished song folder is not brought back.
    result = saveSetlist(dir.filePath("Gone"), setlist);
    QCOMPARE(result.code, WriteResult::WriteFailed);
    QCOMPARE(listFolder(dir.path()), QStringList{"Songs"});

    result = saveHTMLFile(dir.filePath("Gone"), "<html></html>");
    QCOMPARE(result.code, WriteResult::WriteFailed);
    QCOMPARE(listFolder(dir.path()), QStringList{"Songs"});
}

void TestSetlistFormat::noFolderGivesMinusOne()
{
    Setlist setlist;
    setlist.name = "Gig";
    QCOMPARE(saveSetlist(QString(), setlist).code, WriteResult::NoFolder);
    QCOMPARE(saveHTMLFile(QString(), "<html></html>").code, WriteResult::NoFolder);
    // The name is looked at first: one that could never be stored is refused as such.
    setlist.name = "a/b";
    // With both an unusable name and no folder, the name decides the code.
    QCOMPARE(saveSetlist(QString(), setlist).code, WriteResult::InvalidName);
}

void TestSetlistFormat::htmlPage()
{
    QTemporaryDir dir;
    const QString page = QStringLiteral("<html><body>Caf\u00E9</body></html>");
    const WriteResult result = saveHTMLFile(dir.path(), page);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(readAll(dir.filePath("Setlists/output.html")), page.toUtf8());

    // The page has one fixed file name, so a second save replaces the first. The new text is
    // shorter, which would show any remains of the old one.
    QVERIFY(saveHTMLFile(dir.path(), "<p>second</p>").ok());
    QCOMPARE(readAll(dir.filePath("Setlists/output.html")), "<p>second</p>");
    QCOMPARE(listFolder(dir.filePath("Setlists")), QStringList{"output.html"});

    // The page is no setlist.
    DataLayer layer;
    layer.loadSource(dir.path());
    QVERIFY(layer.getSetlistNames().isEmpty());
}

QTEST_GUILESS_MAIN(TestSetlistFormat)
#include "test_setlist_format.moc"
