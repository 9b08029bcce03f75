/*
 * Builds small song folders in temporary directories, or opens the fixture libraries, reads them
 * through readSource or DataLayer::loadSource, and compares the songs, books and setlists that
 * come out. Several tests steer the loader from inside through setReadHookForTests, whose callback
 * sees each path about to be read and can count it, raise the stop flag or refuse it. That hook
 * outlives the test function that sets it, so those tests pair it with a scope guard that clears
 * it even when a check returns early. Tests of stopping and of subfolders pass a stop flag or
 * ReadOptions to readSource.
 */
#include "core/data_layer.h"
#include "core/song_filter.h"
#include "core/source_loader.h"
#include "core/text_rules.h"
#include "library_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace quillory;

namespace {

// Returns a set, so callers compare which files were loaded and not their order. Two items with
// one file name would count once.
QSet<QString> fileNamesOf(const QList<SetlistItemPtr> &items)
{
    QSet<QString> names;
    for (const SetlistItemPtr &item : items)
        names.insert(item->fileName());
    return names;
}

} // namespace

// QTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// no test itself: it fills the table from which the slot of the same name is run once per row.
class TestSourceLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readFileDecodesAndSplits();
    void titleOrder();
    void songFileSelection();
    void songsFromFiles();
    void booksCollectSongs();
    void songTextsStandAlone();
    void unreadableFilesAreSkipped();
    void readStopsAtTheNextFileWhenAsked_data();
    void readStopsAtTheNextFileWhenAsked();
    void fixtureLibrary();
    void fixtureOfLaterForms();
    void subfolderSongsNamedBySetlists_data();
    void subfolderSongsNamedBySetlists();
    void fixtureWithSubfolders();
    void subfolderThatCannotBeListedIsTold();
    void searchTextsAreMadeWithTheSongs_data();
    void searchTextsAreMadeWithTheSongs();
};

void TestSourceLoader::readFileDecodesAndSplits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.cho");
    // The bytes mix the cases one file can hold: a byte order mark that must not stay in the first
    // line, a lone CR, a CRLF, a valid two-byte character and the byte FF, which is never valid
    // UTF-8 and decodes to U+FFFD. The second CRLF yields the one empty line, while the CR after
    // "last" ends that line without starting another, so four lines are expected.
    writeFile(path, "\xEF\xBB\xBF{title: X}\r{artist: \xC3\xA9\xFF}\r\n\r\nlast\r");
    QByteArray bytes;
    QVERIFY(readFileBytes(path, &bytes));
    QCOMPARE(splitLines(decodeUtf8(bytes)),
             (QStringList{"{title: X}", QStringLiteral("{artist: \u00E9\uFFFD}"), "", "last"}));

    // Failure is told by the return value, so the buffer is not looked at here.
    QVERIFY(!readFileBytes(dir.filePath("missing.cho"), &bytes));
}

void TestSourceLoader::titleOrder()
{
    // UTF-16 code units: upper case before lower case, and a surrogate pair (D83D) before
    // U+FF21 even though its code point is higher.
    QTemporaryDir dir;
    // The list also holds a title that begins another: "a" must come before "ab", and "ab" before
    // "apple" because b sorts before p.
    const QStringList titles = {"apple",
                                "Zebra",
                                QStringLiteral("\uFF21"),
                                QStringLiteral("\U0001F600"),
                                QStringLiteral("\u00C9clair"),
                                "ab",
                                "a",
                                "Apple"};
    // Files are named 0.cho to 7.cho in the order of the unsorted list, so an order taken from the
    // file names could not pass for title order.
    for (qsizetype i = 0; i < titles.size(); ++i)
        writeFile(dir.filePath(QStringLiteral("%1.cho").arg(i)),
                  QStringLiteral("{title: %1}\n{book: All}").arg(titles[i]).toUtf8());

    const SourceLoad load = readSource(dir.path());
    const QStringList expected = {"Apple",
                                  "Zebra",
                                  "a",
                                  "ab",
                                  "apple",
                                  QStringLiteral("\u00C9clair"),
                                  QStringLiteral("\U0001F600"),
                                  QStringLiteral("\uFF21")};
    // Every file names the book All, so the book must come out in the same order as the whole
    // library.
    QCOMPARE(titlesOf(load.source->allSongs->items), expected);
    QCOMPARE(titlesOf(load.source->findBook("All")->items), expected);
}

void TestSourceLoader::songFileSelection()
{
    QTemporaryDir dir;
    // Extensions match in any letter case, and only the last one counts, so d.cho.bak is no song.
    // A name that is nothing but an extension, .cho, is left out, while .hidden.pro has a name
    // before its extension and is taken although it starts with a dot.
    for (const char *name :
         {"a.TXT", "b.ChoPro", "c.md", ".cho", ".hidden.pro", "noext", "d.cho.bak", "e.Cho"})
        writeFile(dir.filePath(name), "");
    // A folder whose name ends like a song file must not be taken for one.
    QVERIFY(QDir(dir.path()).mkpath("folder.cho"));
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    // A song file inside Setlists is not part of the library in a read without options.
    writeFile(dir.filePath("Setlists/nested.cho"), "");

    const SourceLoad load = readSource(dir.path());
    QCOMPARE(load.code, LoadCode::Loaded);
    QCOMPARE(fileNamesOf(load.source->allSongs->items),
             (QSet<QString>{"a.TXT", "b.ChoPro", ".hidden.pro", "e.Cho"}));
    // Files passed over because of their names are not reported; skippedFiles is for files the
    // loader wanted and could not read.
    QVERIFY(load.skippedFiles.isEmpty());
}

void TestSourceLoader::songsFromFiles()
{
    QTemporaryDir dir;
    // A file with no text is still a song, titled by its file name without the extension.
    writeFile(dir.filePath("My Song.cho"), "");
    // If the byte order mark stayed in the text, the first line would not start with the brace and
    // the title would be lost.
    writeFile(dir.filePath("bom.cho"), "\xEF\xBB\xBF{title: X}\n{color: R}\n");
    writeFile(dir.filePath("cr.txt"), "{title: Carriage}\r{artist: Returns}\r{tempo: 96}\r");
    // A link that can be opened is read like any file, so the same content gives a second song
    // titled "Carriage".
    QVERIFY(QFile::link(dir.filePath("cr.txt"), dir.filePath("linked.pro")));

    DataLayer layer;
    QCOMPARE(layer.loadSource(dir.path()), LoadCode::Loaded);
    const QList<SetlistItemPtr> &songs = layer.source->allSongs->items;
    QCOMPARE(titlesOf(songs), (QStringList{"Carriage", "Carriage", "My Song", "X"}));

    // The indexes below rely on the title order just checked: 0 and 1 are the two "Carriage"
    // songs, 2 is the empty file, 3 is bom.cho.
    const SetlistItemPtr empty = songs[2];
    QCOMPARE(empty->fileName(), "My Song.cho");
    // QString compares null and empty as equal, so these checks accept either for a field the file
    // does not give.
    QCOMPARE(empty->artist(), QString());
    QCOMPARE(empty->color(), QString());
    QCOMPARE(empty->duration() + empty->tempo() + empty->energy(), 0);
    QVERIFY(empty->isSong());

    QCOMPARE(songs[3]->color(), "R");
    // Songs 0 and 1 come from the same bytes, so it does not matter which of the two the sort puts
    // first.
    QCOMPARE(songs[0]->artist(), "Returns");
    QCOMPARE(songs[0]->tempo(), 96);
}

void TestSourceLoader::booksCollectSongs()
{
    QTemporaryDir dir;
    // The repeated book line is deliberate: the song enters Rock once per line, so it is expected
    // twice there, while the book's name is listed only once.
    writeFile(dir.filePath("b.cho"), "{title: Beta}\n{book: Rock}\n{book: Rock}\n{book: Slow}");
    writeFile(dir.filePath("a.cho"), "{title: Alpha}\n{book: Rock}");
    // A song without a book line is in the library but makes no book.
    writeFile(dir.filePath("c.cho"), "{title: Gamma}");

    DataLayer layer;
    layer.loadSource(dir.path());
    QCOMPARE(layer.getBookNames(), (QStringList{"Rock", "Slow"}));
    const SetlistPtr rock = layer.getBook("Rock");
    QCOMPARE(titlesOf(rock->items), (QStringList{"Alpha", "Beta", "Beta"}));
    // The book holds the library's own song objects, not copies.
    QVERIFY(rock->items[1] == layer.source->allSongs->items[1]);
    QVERIFY(rock->items[1] == rock->items[2]);
    QCOMPARE(titlesOf(layer.getBook("Slow")->items), QStringList{"Beta"});
    // Book names are matched by letter case. A name that is not found still gives an object that
    // can be read, with an empty name, and not a null pointer.
    QCOMPARE(layer.getBook("rock")->name, QString());
}

// The loader keeps a song's texts compactly and shares repeated ones between songs; each must
// still behave as a string of its own: ending in a zero, outliving its song, changed alone.
void TestSourceLoader::songTextsStandAlone()
{
    QTemporaryDir dir;
    // With no title line the title is taken from the file name, so title and file name have the
    // same characters at their start; the edit of the file name further down checks that they do
    // not change together.
    writeFile(dir.filePath("Untitled.cho"), "{artist: Band}\n{key: Em}");
    writeFile(dir.filePath("named.pro"), "{title: Named}\n{artist: Band}\n{key: Em}");

    // These two are filled inside the block and compared after it, when the layer and its songs
    // are gone.
    QString title;
    QString fileName;
    {
        DataLayer layer;
        layer.loadSource(dir.path());
        // This is a reference into the layer, valid only inside the block.
        const QList<SetlistItemPtr> &songs = layer.source->allSongs->items;
        QCOMPARE(titlesOf(songs), (QStringList{"Named", "Untitled"}));
        for (const SetlistItemPtr &song : songs) {
            // fromUtf16 without a length reads up to the terminating zero. A text that lacked its
            // own zero would run on into whatever follows it in memory and no longer equal itself.
            QCOMPARE(QString::fromUtf16(song->title().utf16()), song->title());
            QCOMPARE(QString::fromUtf16(song->fileName().utf16()), song->fileName());
        }
        SetlistItem &named = *songs[0];
        // The new values differ in length from the old ones: longer for title and key, the same
        // for the artist. Each must replace this song's text without writing into storage that
        // other texts use.
        named.setTitle(named.title() + u'!');
        named.setArtist(QStringLiteral("Land"));
        named.setKey(u'(' + named.key());
        QCOMPARE(named.fileName(), "named.pro");
        QCOMPARE(named.artist(), "Land");
        QCOMPARE(named.key(), "(Em");
        // Both files gave the artist "Band" and the key "Em", so a change written through to a
        // shared text would show in this second song.
        QCOMPARE(songs[1]->artist(), "Band");
        QCOMPARE(songs[1]->key(), "Em");
        // Only the first letter changes, "Untitled.cho" becoming "Xntitled.cho", so an edit made
        // in place would turn the title into "Xntitled" as well.
        songs[1]->setFileName(u'X' + songs[1]->fileName().sliced(1));
        QCOMPARE(songs[1]->title(), "Untitled");
        title = named.title();
        fileName = songs[1]->fileName();
    }
    QCOMPARE(title, "Named!");
    QCOMPARE(fileName, "Xntitled.cho");
}

void TestSourceLoader::unreadableFilesAreSkipped()
{
    // A link whose target is gone is listed but cannot be opened: it stands for a song file that
    // was removed during the load or that the user may not read (tests run as root, so
    // permissions cannot show it).
    QTemporaryDir dir;
    writeFile(dir.filePath("good.cho"), "{title: Good}");
    // The first link also finds out whether links work here at all; once it has been made, the
    // later one is required to succeed.
    if (!QFile::link(dir.filePath("gone.cho"), dir.filePath("broken.cho")))
        QSKIP("This file system cannot make symbolic links");
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    writeFile(dir.filePath("Setlists/Gig.txt"), "good\n");
    QVERIFY(QFile::link(dir.filePath("Setlists/gone.txt"), dir.filePath("Setlists/Lost.txt")));

    const SourceLoad load = readSource(dir.path());
    // Single files that fail do not make the whole load fail; they are only listed.
    QCOMPARE(load.code, LoadCode::Loaded);
    QCOMPARE(titlesOf(load.source->allSongs->items), QStringList{"Good"});
    QCOMPARE(load.source->getSetlistNames(), QStringList{"Gig"});
    // Compared as sets, so the test does not depend on the order in which the failures were noted.
    QCOMPARE(QSet<QString>(load.skippedFiles.cbegin(), load.skippedFiles.cend()),
             (QSet<QString>{dir.filePath("broken.cho"), dir.filePath("Setlists/Lost.txt")}));
}

void TestSourceLoader::readStopsAtTheNextFileWhenAsked_data()
{
    QTest::addColumn<int>("stopAfter"); // files read when the stop comes; 0 reads everything
    QTest::newRow("among the songs") << 2;
    // Five songs and one setlist. The row relies on the songs being read before the setlists.
    QTest::newRow("among the setlists") << 6;
    QTest::newRow("never") << 0;
}

// Quitting the program stops a running read: it must not read a large folder to the end first.
void TestSourceLoader::readStopsAtTheNextFileWhenAsked()
{
    QFETCH(int, stopAfter);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    for (const char *name : {"a.cho", "b.cho", "c.cho", "d.cho", "e.cho", "Setlists/One.txt",
                             "Setlists/Two.txt", "Setlists/Three.txt"})
        writeFile(dir.filePath(name), "a\n");

    // Both are atomic because the hook can be called from the loader's reading threads.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    setReadHookForTests([&](const QString &path) {
        // The hook is asked about folders too, and those must not count as files read.
        if (path.endsWith(".cho") || path.endsWith(".txt")) {
            // The count is raised before it is compared, so its first value is 1 and a stopAfter
            // of 0 never matches.
            if (++reads == stopAfter)
                stop.store(true);
        }
        // True lets the read go on. The stop is made through the flag alone, so the file being
        // read at that moment is not turned into a failed one.
        return true;
    });
    // The hook holds references to stop and reads. The guard is declared after them and therefore
    // destroyed first, so no hook is left pointing at variables that are gone.
    const auto restore = qScopeGuard([] {
        setReadHookForTests({});
    });

    const SourceLoad load = readSource(dir.path(), &stop);
    // The count must be exact: one file more would mean that a read began after the flag was set.
    // Without a stop it is five songs and three setlists, 8.
    QCOMPARE(reads.load(), stopAfter ? stopAfter : 8);
    QCOMPARE(load.cancelled, stopAfter != 0);
    if (!stopAfter) {
        QCOMPARE(load.source->allSongs->items.size(), 5);
        QCOMPARE(load.source->setlists.size(), 3);
    }
}

void TestSourceLoader::fixtureLibrary()
{
    const SourceLoad load = readSource(QUILLORY_FIXTURES "/library_basic");
    QCOMPARE(load.code, LoadCode::Loaded);
    QVERIFY(load.skippedFiles.isEmpty());
    const Source &source = *load.source;
    // "midnight train" comes last because lower case sorts after upper case.
    QCOMPARE(titlesOf(source.allSongs->items),
             (QStringList{"Amazing Grace", "Blue Moon Rising", "House of Stone",
                          "Wayfaring Stranger", "midnight train"}));
    QCOMPARE(source.getBookNames(), (QStringList{"Folk", "Gospel", "Openers"}));
    QCOMPARE(titlesOf(source.findBook("Folk")->items),
             (QStringList{"House of Stone", "Wayfaring Stranger"}));
    QCOMPARE(source.getSetlistNames(), (QStringList{"Friday Pub", "Sunday"}));

    const SetlistPtr pub = source.findSetlist("Friday Pub");
    // A setlist keeps the order of its lines, unlike a book, which is in title order.
    QCOMPARE(titlesOf(pub->items),
             (QStringList{"Set 1", "midnight train", "House of Stone", "Tune the G string",
                          "Amazing Grace"}));
    QVERIFY(pub->items[0]->isDivider);
    // The note keeps its line end.
    QCOMPARE(pub->items[0]->details(), "Capo 2 on the first two\n");
    QVERIFY(pub->items[3]->isInstruction);
    // Entry 1 is the library's own object for "midnight train", row 4 of allSongs, so a change to
    // the song shows in the setlist too.
    QVERIFY(pub->items[1] == source.allSongs->items[4]);

    const SetlistItemPtr grace = source.allSongs->items[0];
    QCOMPARE(grace->artist(), "Traditional");
    QCOMPARE(grace->duration(), 245);
    QCOMPARE(grace->tempo(), 72);
    QCOMPARE(grace->energy(), 2);
    QCOMPARE(grace->color(), "b");
}

// Mixed extensions, meta forms, keys with capo, CRLF, CR and BOM files; a song in a subfolder and
// one in a hidden folder, which a load of the folder itself leaves out; a PDF that is no song.
void TestSourceLoader::fixtureOfLaterForms()
{
    const SourceLoad load = readSource(QUILLORY_FIXTURES "/library_real");
    QCOMPARE(load.code, LoadCode::Loaded);
    QVERIFY(load.skippedFiles.isEmpty());
    const Source &source = *load.source;
    const QList<SetlistItemPtr> &songs = source.allSongs->items;
    QCOMPARE(titlesOf(songs),
             (QStringList{"Cold Creek", "Harvest Moon Waltz", "Lantern Hymn", "Plain Tune",
                          "Railroad Blues"}));
    // One row per song, in title order. Empty strings and zeros stand for fields the file does not
    // give.
    struct Expected
    {
        const char *fileName, *artist, *key, *time;
        qint64 capo, tempo, duration;
    };
    const Expected expected[] = {
        {"Cold Creek.crd", "A. P. Hollow", "Em", "", 0, 88, 0},
        {"Harvest Moon Waltz.chordpro", "The Fence Posts", "G", "3/4", 2, 96, 190},
        {"Lantern Hymn.CHO", "Hill Choir", "Bb", "4/4", 0, 0, 0},
        {"Plain Tune.txt", "Nobody", "", "", 0, 0, 0},
        {"Railroad Blues.chord", "Stationmasters", "A (3 sharps)", "", 3, 120, 0},
    };
    // Both lists are indexed together. The comparison of titles above has already returned from
    // the test unless there are exactly five songs in this order.
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const SetlistItem &song = *songs[i];
        QCOMPARE(song.fileName(), QString::fromUtf8(expected[i].fileName));
        QCOMPARE(song.artist(), QString::fromUtf8(expected[i].artist));
        // The key is kept as written, so "A (3 sharps)" stays whole.
        QCOMPARE(song.key(), QString::fromUtf8(expected[i].key));
        QCOMPARE(song.time(), QString::fromUtf8(expected[i].time));
        QCOMPARE(song.capo(), expected[i].capo);
        QCOMPARE(song.tempo(), expected[i].tempo);
        QCOMPARE(song.duration(), expected[i].duration);
    }
    QCOMPARE(songs[2]->energy(), 2);
    QCOMPARE(titlesOf(source.findBook("Bluegrass")->items),
             (QStringList{"Cold Creek", "Railroad Blues"}));
    // A setlist names songs by file name without the last extension, whatever that extension.
    QCOMPARE(titlesOf(source.findSetlist("Barn Dance")->items),
             (QStringList{"Barn Dance", "Harvest Moon Waltz", "Railroad Blues", "Cold Creek"}));
    QVERIFY(source.findSetlist("Barn Dance")->items[1] == songs[1]);
}

void TestSourceLoader::subfolderSongsNamedBySetlists_data()
{
    // The part before the bar is the path below the library folder. A file without text still
    // needs its bar, as in "works/be-thou/lead-sheet.pro|", because the test reads both parts.
    QTest::addColumn<QStringList>("files"); // "path|content"
    QTest::addColumn<QString>("line");      // the setlist's one line
    // Left empty when the line should find no song and become an instruction.
    QTest::addColumn<QString>("named");     // the title of the song the line names
    QTest::addColumn<QString>("fileName");  // and its file name
    QTest::addColumn<QStringList>("titles");

    // These are paths without the extension, in title order. In the row with three files called
    // Intro, the titles are Alpha, Mid and Zeta: the line takes Alpha, and the others follow as
    // c/d/Intro and then a/Intro, although a comes before c.
    QTest::addColumn<QStringList>("shared"); // the others of its base name the row shows

    QTest::newRow("a song deep down, named by its path")
        << QStringList{"a/b/c/Only One.cho|{title: The Only One}"} << "a/b/c/Only One"
        << "The Only One"
        << "a/b/c/Only One.cho" << QStringList{"The Only One"} << QStringList{};
    QTest::newRow("an older line gives the bare name of a unique song")
        << QStringList{"a/b/c/Only One.cho|{title: The Only One}"} << "Only One"
        << "The Only One"
        << "a/b/c/Only One.cho" << QStringList{"The Only One"} << QStringList{};
    QTest::newRow("no title: the title is the own name, not the path")
        << QStringList{"works/amazing-grace/lead-sheet.pro|", "works/be-thou/lead-sheet.pro|"}
        << "works/be-thou/lead-sheet"
        << "lead-sheet"
        << "works/be-thou/lead-sheet.pro" << QStringList{"lead-sheet", "lead-sheet"}
        << QStringList{};
    QTest::newRow("one base name in two folders: each path names its own")
        << QStringList{"a/Intro.cho|{title: Zeta}", "b/Intro.cho|{title: Alpha}"} << "a/Intro"
        << "Zeta"
        << "a/Intro.cho" << QStringList{"Alpha", "Zeta"} << QStringList{};
    QTest::newRow("a bare name two folders share: the first in title order, marked")
        << QStringList{"a/Intro.cho|{title: Zeta}", "b/Intro.cho|{title: Alpha}",
                       "c/d/Intro.txt|{title: Mid}"}
        << "Intro"
        << "Alpha"
        << "b/Intro.cho" << QStringList{"Alpha", "Mid", "Zeta"}
        << QStringList{"c/d/Intro", "a/Intro"};
    QTest::newRow("the same title by two artists stays two songs")
        << QStringList{"x/Amazing Grace.cho|{title: Amazing Grace}\n{artist: Choir}",
                       "y/Amazing Grace.cho|{title: Amazing Grace}\n{artist: Band}"}
        << "y/Amazing Grace"
        << "Amazing Grace"
        << "y/Amazing Grace.cho" << QStringList{"Amazing Grace", "Amazing Grace"} << QStringList{};
    // Title order would pick "Early" here. The file directly in the library folder goes first, and
    // since the plain name is its full name, nothing is marked as shared.
    QTest::newRow("the plain name is the top folder's song, whatever the titles")
        << QStringList{"Intro.cho|{title: Later}", "sub/deep/Intro.txt|{title: Early}"} << "Intro"
        << "Later"
        << "Intro.cho" << QStringList{"Early", "Later"} << QStringList{};
    QTest::newRow("the top folder's song wins by title")
        << QStringList{"Intro.pro|{title: Aaa}", "sub/Intro.cho|{title: Bbb}"} << "Intro"
        << "Aaa"
        << "Intro.pro" << QStringList{"Aaa", "Bbb"} << QStringList{};
    // A line with a folder in it does not fall back to the bare name, so "Gone/Song" does not find
    // Band/Song.cho.
    QTest::newRow("a path the folder no longer has is an instruction")
        << QStringList{"Band/Song.cho|{title: Song}"} << "Gone/Song"
        << ""
        << "" << QStringList{"Song"} << QStringList{};
    // "Song" is the start of the own name "Song Long"; the folder part does not take part in the
    // match.
    QTest::newRow("a prefix still finds a song by its own name")
        << QStringList{"Band/Song Long.cho|{title: Long}"} << "Song"
        << "Long"
        << "Band/Song Long.cho" << QStringList{"Long"} << QStringList{};
}

// With subfolders read, a song below the top folder is named by its path, so files of one base
// name stay apart; an older line of a bare base name still finds the song, and when other songs
// share that name, the first in title order, with the others told.
void TestSourceLoader::subfolderSongsNamedBySetlists()
{
    QFETCH(QStringList, files);
    QFETCH(QString, line);
    QFETCH(QString, named);
    QFETCH(QString, fileName);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, shared);
    QTemporaryDir dir;
    const QDir root(dir.path());
    for (const QString &file : files) {
        const QStringList parts = file.split(u'|');
        // The parent folders are made before the file is written. For a file at the top this is
        // the existing root, for which mkpath also returns true.
        QVERIFY(root.mkpath(QFileInfo(root.filePath(parts[0])).path()));
        writeFile(root.filePath(parts[0]), parts[1].toUtf8());
    }
    QVERIFY(root.mkpath("Setlists"));
    writeFile(root.filePath("Setlists/Gig.txt"), line.toUtf8() + "\n");

    // The null pointer means that this read has no stop flag; the option turns on reading of
    // subfolders.
    const SourceLoad load = readSource(dir.path(), nullptr, ReadOptions{true});
    QCOMPARE(load.code, LoadCode::Loaded);
    QVERIFY(load.skippedFiles.isEmpty());
    QCOMPARE(titlesOf(load.source->allSongs->items), titles);
    const SetlistPtr gig = load.source->findSetlist("Gig");
    QVERIFY(gig);
    QCOMPARE(gig->items.size(), 1);
    const SetlistItemPtr entry = gig->items[0];
    if (named.isEmpty()) {
        QVERIFY(entry->isInstruction);
        return;
    }
    QVERIFY(entry->isSong());
    QCOMPARE(entry->title(), named);
    QCOMPARE(entry->fileName(), fileName);
    // The list holds pointers, so this checks that the entry is the library's object and not an
    // equal copy.
    QVERIFY(load.source->allSongs->items.contains(entry));
    // value() gives a default SharedName when nothing is stored for row 0, so rows without a
    // shared name compare as an empty list and a count of 0.
    const SharedName found = gig->sharedNames.value(0);
    QCOMPARE(found.others, shared);
    QCOMPARE(found.count, shared.size());
}

void TestSourceLoader::fixtureWithSubfolders()
{
    const SourceLoad load
        = readSource(QUILLORY_FIXTURES "/library_real", nullptr, ReadOptions{true});
    QCOMPARE(load.code, LoadCode::Loaded);
    QVERIFY(load.skippedFiles.isEmpty());
    const Source &source = *load.source;
    // The nested song joins the folder's own; the hidden folder's song and the setlists do not.
    QCOMPARE(titlesOf(source.allSongs->items),
             (QStringList{"Cold Creek", "Deep Well", "Harvest Moon Waltz", "Lantern Hymn",
                          "Plain Tune", "Railroad Blues"}));
    // The file name is the path below the library folder, with forward slashes and the extension.
    QCOMPARE(source.allSongs->items[1]->fileName(), "by artist/Hollow/Deep Well.chordpro");
    QCOMPARE(source.allSongs->items[1]->key(), "D");
    QCOMPARE(source.getSetlistNames(), QStringList{"Barn Dance"});
    // The same list as in fixtureOfLaterForms: reading subfolders must not change which songs the
    // bare names find.
    QCOMPARE(titlesOf(source.findSetlist("Barn Dance")->items),
             (QStringList{"Barn Dance", "Harvest Moon Waltz", "Railroad Blues", "Cold Creek"}));
}

// A subfolder that may not be listed is told like the folder itself, and the rest is read.
void TestSourceLoader::subfolderThatCannotBeListedIsTold()
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("open") && root.mkpath("locked"));
    writeFile(root.filePath("open/a.cho"), "{title: A}");
    writeFile(root.filePath("locked/b.cho"), "{title: B}");
    // The hook compares whole paths, so this must be spelled just as the loader spells the
    // folder's path.
    const QString locked = root.filePath("locked");
    setReadHookForTests([&](const QString &path) {
        // Refusing the folder's own path makes its listing fail. This stands in for missing
        // permissions, which would not stop a test run as root.
        return path != locked;
    });
    const auto restore = qScopeGuard([] {
        setReadHookForTests({});
    });

    const SourceLoad load = readSource(dir.path(), nullptr, ReadOptions{true});
    QCOMPARE(load.code, LoadCode::Loaded);
    // A folder that cannot be listed is not the same as a stopped read.
    QVERIFY(!load.cancelled);
    QCOMPARE(titlesOf(load.source->allSongs->items), QStringList{"A"});
    QCOMPARE(load.skippedFolders, QStringList{locked});
}

void TestSourceLoader::searchTextsAreMadeWithTheSongs_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QString>("unreadable"); // a song file whose read fails

    QTest::newRow("books and keys") << QUILLORY_FIXTURES "/library_basic" << false << "";
    QTest::newRow("subfolders") << QUILLORY_FIXTURES "/library_real" << true << "";
    QTest::newRow("a file skipped")
        << QUILLORY_FIXTURES "/library_basic" << false << "House of Stone.pro";
}

// The loader folds every song's search text on its reading threads: each row's text is the one
// the search would fold from the song and the books that hold it, rows skipped files leave out
// included.
void TestSourceLoader::searchTextsAreMadeWithTheSongs()
{
    QFETCH(QString, folder);
    QFETCH(bool, subfolders);
    QFETCH(QString, unreadable);
    if (!unreadable.isEmpty()) {
        // If the fixture file were renamed, the hook would refuse nothing; this check names the
        // cause before the count of skipped files fails.
        QVERIFY(QFile::exists(QDir(folder).filePath(unreadable)));
        setReadHookForTests([unreadable](const QString &path) {
            // The slash makes the whole file name match, so a longer name with the same ending is
            // still read.
            return !path.endsWith(u'/' + unreadable);
        });
    }
    const auto restore = qScopeGuard([] {
        setReadHookForTests({});
    });
    const SourceLoad load = readSource(folder, nullptr, ReadOptions{subfolders});
    QCOMPARE(load.skippedFiles.size(), unreadable.isEmpty() ? 0 : 1);
    const Source &source = *load.source;
    const QList<SetlistItemPtr> &songs = source.allSongs->items;
    // library_basic has five songs and one row skips one, which leaves four. The minimum also
    // keeps the loop below from passing over an empty library.
    QVERIFY(songs.size() >= 4);
    QVERIFY(source.searchTexts);
    QCOMPARE(source.searchTexts->size(), songs.size());
    // Sorts the lines of a text so that only their content is compared: "b" above "a" equals "a"
    // above "b". The books can then be gathered in a different order from the loader's.
    const auto linesOf = [](const QString &text) {
        QStringList lines = text.split(u'\n');
        lines.sort();
        return lines;
    };
    for (qsizetype row = 0; row < songs.size(); ++row) {
        QStringList books;
        // Finds the song's books from the books themselves. A book that holds the song twice still
        // gives its name once.
        for (const SetlistPtr &book : source.books) {
            if (book->items.contains(songs[row]))
                books.append(book->name);
        }
        // Texts are found by row, so text and song must stay in step even when a skipped file has
        // left a gap among the files read.
        QCOMPARE(linesOf(QString::fromUtf8(source.searchTexts->textAt(row))),
                 linesOf(searchTextOf(*songs[row], books)));
    }
}

// Runs the tests without a GUI application. The moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSourceLoader)
#include "test_source_loader.moc"
