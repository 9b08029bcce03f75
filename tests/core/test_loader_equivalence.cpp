// The loader reads song files straight from their bytes, on several threads while it lists the
// folder. Over generated folders full of awkward lines it must give exactly what the plain
// reading rules give: every file read whole, decoded, split into lines, each line tested, and
// every song put in title order as it comes.
#include "core/folder_reader.h"
#include "core/song_reader.h"
#include "core/source_loader.h"
#include "core/text_rules.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace quillory;

namespace {

// Pieces of lines, as UTF-8 bytes: directives in every spelling, white space that only Unicode
// knows, malformed bytes next to the ends of lines, and plain chord and lyric lines.
const char *const kPieces[] = {"{title: Hello}",
                               "{t:Hi}",
                               "{TITLE:  Spaced  }",
                               "{ title: no}",
                               "{title : no}",
                               "{title:}",
                               "{title: }",
                               "{st: Band}",
                               "{artist:\tThe Band}",
                               "{subtitle: Sub}",
                               "{book: Rock}",
                               "{Book: Pop}",
                               "{book: Rock}",
                               "{color: R}",
                               "{colour: g}",
                               "{tempo: 0x78}",
                               "{tempo: 120 bpm}",
                               "{energy: -2}",
                               "{energy:+7}",
                               "{duration: 3:45}",
                               "{duration: 1:02:03}",
                               "{duration: :30}",
                               "{duration: 4:}",
                               "{duration: 99999999999999999999}",
                               "   {book: Indented}  ",
                               "\t{artist: Tabbed}\x0b",
                               "\xc2\xa0{title: No-break}\xe3\x80\x80",
                               "\xef\xbb\xbf{title: Mark}",
                               "{title: Caf\xc3\xa9}",
                               "{title: Caf\xe9}",
                               "{tag: Trio}",
                               "{lyricist: Lyr}",
                               "{music: Mus}",
                               "{words: Wor}",
                               "{subtitle:  }",
                               "{artist: \x93Quoted\x94 \x80}",
                               "{title: a\xe2\x80\xa8"
                               "b}",
                               "{title: bad\xff}",
                               "{title: cut\xe2\x82",
                               "\xe2\x82",
                               "\xc3",
                               "{artist: \xf0\x9f\x8e\xb8}",
                               "\xe2\x80\x83{book: Em space}",
                               "{title: x} after",
                               "{comment: Bridge}",
                               "{start_of_chorus}",
                               "{",
                               "}",
                               "{}",
                               "{t:}}",
                               "{title:{x}}",
                               "[G]Love is a [D]river [Em]wide",
                               "Plain lyric line",
                               "",
                               "   ",
                               "{title: \xc2\x85}",
                               "\xc2\x85{title: Next line}",
                               "{tempo: \xef\xbc\x91}",
                               "{key: Em}",
                               "{meta: key F#m}",
                               "{KEY:  A  }",
                               "{time: 3/4}",
                               "{capo: 2}",
                               "{meta: capo -1}",
                               "{composer: Writer}",
                               "{metronome: 96}",
                               "{meta: title Meta}",
                               "{meta: book Rock}"};
// A lone carriage return is a line end too, so a reader that looks only for line feeds would take
// several lines as one.
const char *const kBreaks[] = {"\n", "\r\n", "\r"};
// Other letter cases, .md and no extension at all give isSongFileName() something to decide; the
// expected lists ask that same function.
const char *const kExtensions[] = {".cho", ".txt", ".TXT", ".pro", ".ChoPro", ".chopro", ".md", ""};

// Makes the bytes of one file. The generator is shared by the whole folder and moves on with each
// draw, so the seed fixes the folder's content, and adding or moving a draw here changes the files
// that follow.
QByteArray songBytes(std::mt19937 &random)
{
    // Gives 0 to n - 1, so n must be at least 1. A test such as below(8) == 0 holds about one time
    // in eight.
    auto below = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    QByteArray bytes;
    if (below(8) == 0)
        bytes += "\xef\xbb\xbf";
    // From 0 to 29 lines, so a file may also be empty.
    const int lines = below(30);
    const char *lineBreak = kBreaks[below(3)];
    for (int i = 0; i < lines; ++i) {
        bytes += kPieces[below(int(std::size(kPieces)))];
        // Mostly one kind of line end a file, sometimes mixed.
        bytes += below(10) == 0 ? kBreaks[below(3)] : lineBreak;
    }
    // About a third of the files get a last piece with no line end after it, since a reader must
    // not lose a line that stops with the file.
    if (below(3) == 0)
        bytes += kPieces[below(int(std::size(kPieces)))];
    // Some files are UTF-16 with their byte-order mark, in either byte order.
    if (below(12) == 0) {
        // Malformed bytes become replacement characters here, so the UTF-16 files hold no
        // malformed text; the others keep the raw bytes.
        const QString text = QString::fromUtf8(bytes);
        const bool little = below(2) == 0;
        // The mark comes first and tells the byte order: ff fe for low byte first, fe ff for high
        // byte first.
        QByteArray wide = little ? "\xff\xfe" : "\xfe\xff";
        // Goes by UTF-16 units, not characters. The guitar sign U+1F3B8 is the two units d83c
        // dfb8, written low byte first as 3c d8 b8 df.
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            const char low = char(unit & 0xff), high = char(unit >> 8);
            // The length of 1 is needed because the byte has no terminator and may itself be zero:
            // "A" is 41 00 or 00 41.
            wide += little ? QByteArray{&low, 1} + high : QByteArray{&high, 1} + low;
        }
        return wide;
    }
    return bytes;
}

// Fills a flat folder with generated files and a few entries that only look like songs. A failed
// check returns from here alone, so the caller must ask whether the test has failed.
void writeFolder(const QString &folder, unsigned seed, int files)
{
    std::mt19937 random(seed);
    QDir dir(folder);
    // The number in front keeps the names apart: file 8 is "0008 Song 1" plus its extension, and
    // file 1 is "0001 Song 1".
    for (int i = 0; i < files; ++i) {
        // Titles repeat so that equal titles show whether their order is kept.
        const QString name
            = QStringLiteral("%1 Song %2%3")
                  .arg(i, 4, 10, QChar(u'0'))
                  .arg(i % 7)
                  .arg(QString::fromLatin1(kExtensions[random() % std::size(kExtensions)]));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(songBytes(random)) >= 0);
    }
    // A folder with the name of a song file, which must not be read as one.
    QVERIFY(dir.mkpath(QStringLiteral("Folder.cho")));
    // The link must succeed only where file 1 drew the extension .cho; otherwise its target does
    // not exist and the result does not matter.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("0001 Song 1.cho")),
                        dir.filePath(QStringLiteral("Link.cho")))
            || !QFile::exists(dir.filePath(QStringLiteral("0001 Song 1.cho"))));
    // gone.cho is never written, so this link has a song's name but cannot be opened. It belongs
    // among the skipped files.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.cho")),
                        dir.filePath(QStringLiteral("Dangling.cho"))));
    QVERIFY(dir.mkpath(QStringLiteral("Setlists")));
    QFile setlist(dir.filePath(QStringLiteral("Setlists/Gig.txt")));
    QVERIFY(setlist.open(QIODevice::WriteOnly));
    // The tests compare only the name of this setlist, not its rows.
    setlist.write("--- Set 1 ---\n0001 Song 1\n0002\n- Thanks -\n");
}

// The plain rules: list the folder, read each song file whole into lines (UTF-8, UTF-16 or
// Windows-1252, as its bytes tell), and add the song in
// title order with its books.
SourceLoad plainRead(const QString &folder)
{
    // The expected result is built one file at a time, with no threads, so that it can be followed
    // by eye.
    SourceLoad load;
    Source &source = *load.source;
    // The iterator does not sort and does not enter subfolders. The order it gives matters,
    // because songs with equal titles and the skipped files are compared in order.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to nothing is no file to QFileInfo, so it is let through by a test of its own and
        // then fails to open below. Other entries that are not files are dropped without being
        // reported.
        if (!isSongFileName(info.fileName())
            || !(info.isFile() || (info.isSymbolicLink() && !info.exists())))
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            load.skippedFiles.append(QDir(folder).filePath(info.fileName()));
            continue;
        }
        QStringList books;
        const SetlistItemPtr song
            = buildSong(info.fileName(), decodeFileText(file.readAll()), &books);
        source.addSong(song);
        // The same entry goes into the list of all songs and into each of its books.
        for (const QString &book : std::as_const(books))
            source.addToBook(book, song);
    }
    return load;
}

// Songs in folders two levels down and in the folder itself, beside a hidden folder, the
// setlists and a link back up; gives the song files written, relative to the folder.
QStringList writeNestedFolder(const QString &folder, unsigned seed, int files)
{
    // Uses its own draws, so the files differ from those writeFolder() makes with the same seed
    // only in where they lie and in what the seed gives them.
    std::mt19937 random(seed);
    QDir dir(folder);
    QStringList songs;
    for (int i = 0; i < files; ++i) {
        // Every third file stays at the top, the others go two levels down: file 7 lands in
        // "Artist 3/Album 2/".
        const QString sub
            = i % 3 == 0 ? QString() : QStringLiteral("Artist %1/Album %2/").arg(i % 4).arg(i % 5);
        const QString name
            = QStringLiteral("%1 Song %2%3")
                  .arg(i, 4, 10, QChar(u'0'))
                  .arg(i % 7)
                  .arg(QString::fromLatin1(kExtensions[random() % std::size(kExtensions)]));
        // QVERIFY cannot be used in a function that returns a value, so a failure is told by an
        // empty list, which the caller checks.
        if (!dir.mkpath(sub.isEmpty() ? QStringLiteral(".") : sub))
            return {};
        QFile file(dir.filePath(sub + name));
        if (!file.open(QIODevice::WriteOnly) || file.write(songBytes(random)) < 0)
            return {};
        // Only names the loader would take are returned, as the listing is expected to leave out
        // the rest.
        if (isSongFileName(name))
            songs.append(sub + name);
    }
    // Neither Hidden.cho here nor Gig.txt below goes into the returned list, so a listing that
    // gives either of them fails the comparison.
    dir.mkpath(QStringLiteral(".hidden"));
    QFile hidden(dir.filePath(QStringLiteral(".hidden/Hidden.cho")));
    if (!hidden.open(QIODevice::WriteOnly))
        return {};
    // Points from a subfolder back to the top. A walk that followed it would find the same songs
    // again under longer paths, and could go round without end.
    QFile::link(folder, dir.filePath(QStringLiteral("Artist 1/up")));
    dir.mkpath(QStringLiteral("Setlists"));
    QFile setlist(dir.filePath(QStringLiteral("Setlists/Gig.txt")));
    if (!setlist.open(QIODevice::WriteOnly))
        return {};
    setlist.write("0001 Song 1\n0002\n");
    return songs;
}

// The plain rules over the given files of a folder, in that order.
SourceLoad plainReadOf(const QString &folder, const QStringList &files)
{
    SourceLoad load;
    Source &source = *load.source;
    // The order is the caller's and not sorted here, as it decides how songs with equal titles
    // stand.
    for (const QString &path : files) {
        QFile file(QDir(folder).filePath(path));
        if (!file.open(QIODevice::ReadOnly)) {
            load.skippedFiles.append(file.fileName());
            continue;
        }
        QStringList books;
        // A song below the top folder is named by its path below it.
        const SetlistItemPtr song = buildSong(path, decodeFileText(file.readAll()), &books);
        source.addSong(song);
        for (const QString &book : std::as_const(books))
            source.addToBook(book, song);
    }
    return load;
}

// Turns each song into one line of text, so that a failed comparison shows the fields that differ
// and not just two pointers.
QStringList describe(const QList<SetlistItemPtr> &items)
{
    QStringList lines;
    for (const SetlistItemPtr &item : items) {
        // Only the fields named here are compared. A further field filled by the reader goes
        // untested until it is added.
        lines.append(QStringList{item->fileName(), item->title(), item->artist(), item->color(),
                                 QString::number(item->duration()), QString::number(item->tempo()),
                                 QString::number(item->energy()), item->key(), item->time(),
                                 QString::number(item->capo())}
                         .join(u'|'));
    }
    return lines;
}

} // namespace

// Both tests write a generated folder, read it once by the plain rules and once with readSource(),
// and compare songs, books and skipped files. The first uses a flat folder with links and a folder
// named like a song, the second nested folders, where the listing is checked too.
class TestLoaderEquivalence : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameAsPlainRules_data();
    void sameAsPlainRules();
    void sameAsPlainRulesInSubfolders_data();
    void sameAsPlainRulesInSubfolders();
};

void TestLoaderEquivalence::sameAsPlainRules_data()
{
    // The column type is unsigned, so the seeds are written 1u; Qt Test does not accept a plain
    // int for it.
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("files");
    QTest::newRow("a few files") << 1u << 12;
    QTest::newRow("many files") << 2u << 700;
    QTest::newRow("many files, other seed") << 3u << 1500;
}

void TestLoaderEquivalence::sameAsPlainRules()
{
    QFETCH(unsigned, seed);
    QFETCH(int, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFolder(dir.path(), seed, files);
    // The checks in writeFolder() end only that function; without this the test would go on with a
    // half-written folder.
    if (QTest::currentTestFailed())
        return;

    const SourceLoad expected = plainRead(dir.path());
    const SourceLoad loaded = readSource(dir.path());
    QCOMPARE(loaded.code, LoadCode::Loaded);
    QVERIFY(!loaded.cancelled);
    // Guards against a comparison of two nearly empty lists: of 12 files, at least 7 songs must
    // have been read.
    QVERIFY(expected.source->allSongs->items.size() > files / 2);
    // Compares the order as well as the content, so a song out of its place fails here.
    QCOMPARE(describe(loaded.source->allSongs->items), describe(expected.source->allSongs->items));
    // The sizes come first, as a mismatch ends the test before the loop can index past the shorter
    // list.
    QCOMPARE(loaded.source->books.size(), expected.source->books.size());
    for (qsizetype i = 0; i < expected.source->books.size(); ++i) {
        QCOMPARE(loaded.source->books[i]->name, expected.source->books[i]->name);
        QCOMPARE(describe(loaded.source->books[i]->items),
                 describe(expected.source->books[i]->items));
    }
    // The paths must be spelled alike and stand in the same order.
    QCOMPARE(loaded.skippedFiles, expected.skippedFiles);
    QCOMPARE(loaded.source->getSetlistNames(), QStringList{QStringLiteral("Gig")});
}

void TestLoaderEquivalence::sameAsPlainRulesInSubfolders_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("files");
    QTest::newRow("a few files") << 4u << 30;
    QTest::newRow("many files") << 5u << 900;
}

// With subfolders read, the system listing and Qt's (the one used on Windows) give the same
// files in the same order, and the loader reads them as the plain rules do.
void TestLoaderEquivalence::sameAsPlainRulesInSubfolders()
{
    QFETCH(unsigned, seed);
    QFETCH(int, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList written = writeNestedFolder(dir.path(), seed, files);
    // An empty list means that a file or folder could not be written.
    QVERIFY(!written.isEmpty());

    FolderWalk walk;
    walk.includeSubfolders = true;
    // This listing is the reference: the system listing must match it exactly, and the plain read
    // below takes its files in this order.
    const QStringList throughQt = listFolderFilesThroughQt(dir.path(), isSongFileName, walk);
    bool ok = false;
    QCOMPARE(listFolderFiles(dir.path(), isSongFileName, &ok, walk), throughQt);
    // Compared as sets, because the files were written by number while a listing has an order of
    // its own.
    QCOMPARE(QSet<QString>(throughQt.cbegin(), throughQt.cend()),
             QSet<QString>(written.cbegin(), written.cend()));
    // Sets hide duplicates, so the count shows whether a file was listed twice.
    QCOMPARE(throughQt.size(), written.size());

    const SourceLoad expected = plainReadOf(dir.path(), throughQt);
    // Read with subfolders on, as in the two listings above.
    const SourceLoad loaded = readSource(dir.path(), nullptr, ReadOptions{true});
    QCOMPARE(loaded.code, LoadCode::Loaded);
    QVERIFY(!loaded.cancelled);
    QCOMPARE(describe(loaded.source->allSongs->items), describe(expected.source->allSongs->items));
    QCOMPARE(loaded.source->books.size(), expected.source->books.size());
    for (qsizetype i = 0; i < expected.source->books.size(); ++i) {
        QCOMPARE(loaded.source->books[i]->name, expected.source->books[i]->name);
        QCOMPARE(describe(loaded.source->books[i]->items),
                 describe(expected.source->books[i]->items));
    }
    // No dangling link was written here, so nothing may be reported. The hidden folder and the
    // link back up are passed over without counting as skipped.
    QVERIFY(loaded.skippedFiles.isEmpty());
    QVERIFY(loaded.skippedFolders.isEmpty());
    // The Setlists folder gives no songs but must still be read for its setlist.
    QCOMPARE(loaded.source->getSetlistNames(), QStringList{QStringLiteral("Gig")});
}

QTEST_GUILESS_MAIN(TestLoaderEquivalence)
#include "test_loader_equivalence.moc"
