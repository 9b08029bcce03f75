/*
 * Tests the search over the song list: how text is folded, how the search texts of many rows are
 * matched, and how a HomePageManager shows, selects and adds rows under a search text and the
 * switch that hides used songs. The first tests work on foldForSearch, SearchTexts and SongFilter
 * directly; the later ones drive a manager over a small library that init() builds anew for each
 * data row. A new library reaches the list in two steps, and their order matters: installSource()
 * puts it into the data layer, then a load shows its rows. Shown rows are compared by title and in
 * order.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/song_filter.h"

#include <QHash>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

using namespace quillory;

namespace {

// The rows keep their order here, so comparing the result checks the sorting as well as which
// songs are shown. Each row must hold an item, as it is dereferenced without a check.
QStringList titlesOf(const QList<ListViewItem> &rows)
{
    QStringList titles;
    for (const ListViewItem &row : rows)
        titles.append(row.item->title());
    return titles;
}

// Gives the selected titles in the order of the rows, and an empty list when nothing is selected,
// which is how the tests show that a selection was dropped.
QStringList selectedTitles(const QList<ListViewItem> &rows)
{
    QStringList titles;
    for (const ListViewItem &row : rows) {
        if (row.selected)
            titles.append(row.item->title());
    }
    return titles;
}

// Titles are compared exactly, with case and accents, and the first match wins. The result is -1
// when the title is not among the rows; tests use that to show a song is hidden, so it must not be
// used as an index unless the song is known to be shown.
int rowOf(const QList<ListViewItem> &rows, const QString &title)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].item->title() == title)
            return i;
    }
    return -1;
}

} // namespace

// Qt Test runs the argumentless private slots as tests, with init() before and cleanup() after
// each data row; a slot ending in _data fills the rows for the test of the same name. Helpers
// stand outside the slots section so that they are not taken for tests.
class TestSongFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fold_data();
    void fold();
    void searchText_data();
    void searchText();
    void sweep_data();
    void sweep();
    void rowTextsAreTheSongsSearchTexts();
    void filter_data();
    void filter();
    void narrowingGivesWhatAFreshSearchGives_data();
    void narrowingGivesWhatAFreshSearchGives();
    void songsAreFoundInEveryOrder_data();
    void songsAreFoundInEveryOrder();
    void filterStaysAcrossSortAddAndListChange();
    void selectionFollowsTheShownRows();
    void hideUsedFollowsTheSetlist();
    void aLargeListIsFilteredInParts();
    void aNewLoadIsSearchedAnew();
    void everyLoadIsFilteredAsTheListStands_data();
    void everyLoadIsFilteredAsTheListStands();
    void rowsOfAnEarlierLibraryAreNeverAdded();
    void changesWhileALoadIsPreparedCount_data();
    void changesWhileALoadIsPreparedCount();
    void countLine_data();
    void countLine();

private:
    // The title must be spelled as in init(), accents included: value() gives a default pointer
    // for an unknown title and adds nothing to the hash.
    SetlistItemPtr song(const QString &title) const { return m_songs.value(title); }
    // Shows the library's songs the way a load does, prepared apart as on a worker thread, with
    // the search texts a loader gives.
    void showPrepared(SourceList::PreparedSongs prepared, const Source &library)
    {
        // Search texts are addressed by row number alone, so they must be appended in the order of
        // allSongs->items: text row i belongs to song i. Skipping a song here would shift the
        // texts of all songs after it.
        auto texts = std::make_shared<SearchTexts>();
        for (const SetlistItemPtr &item : library.allSongs->items) {
            QList<TextId> books;
            // Every book is looked through, without stopping at the first hit, because a song can
            // be in several: Amazing Grace is in both Hymns and Slow.
            for (const SetlistPtr &book : library.books) {
                if (book->items.contains(item))
                    books.append(text_pool::idOf(book->name));
            }
            // The title goes in already folded and as UTF-8 bytes, while artist, key and books go
            // in as text ids.
            texts->append(foldForSearch(item->title()).toUtf8(), item->artistId(), item->keyId(),
                          books);
        }
        // The prepared rows are filled in place and then moved into the manager. They start from
        // what sourcePreparation() gave, so a caller can take that early and change the manager
        // before the rows are shown.
        SourceList::prepareAllSongs(prepared, library.allSongs->items, texts);
        m_manager->showPreparedSongs(std::move(prepared));
    }

    // Borrowed from the service registry, which must not be reset while this pointer is in use.
    GlobalDataManager *m_global = nullptr;
    // Built on a reference to the global data, so it has to be destroyed before the registry is
    // reset.
    std::unique_ptr<HomePageManager> m_manager;
    // The songs of the start library by title. The library holds these same items, so a song taken
    // from here is the one the list shows after init().
    QHash<QString, SetlistItemPtr> m_songs;
};

// Builds six songs, four books and one setlist, and shows all songs with no search text. The
// artists, books and the one key are chosen so that a word can be found in one part of a song
// only: "moon" is in the title of Blue Moon but in the artist of Grace Notes.
void TestSongFilter::init()
{
    // The registry is emptied before it is set up, so that no data layer or setlist of an earlier
    // test is carried over.
    ServiceRegistry::instance().reset();
    setupServiceRegistry();
    m_global = &getService<GlobalDataManager>();
    m_manager = std::make_unique<HomePageManager>(*m_global);

    m_songs.clear();
    // The songs differ in tempo, from 60 to 140, so sorting by tempo gives one definite order. The
    // title is the hash key: a second song with the same title would replace the first.
    const auto add
        = [this](const QString &file, const QString &title, const QString &artist, qint64 tempo) {
              m_songs[title] = SetlistItem::song(file, title, artist, "", 200, tempo, 0);
          };
    add("keeper.cho", "Lighthouse Keeper's Daughter", "The Lantern Keepers", 120);
    add("cafe.cho", "Café del Mar", "Énergie", 90);
    add("grace.cho", "Amazing Grace", "Traditional", 60);
    add("moon.cho", "Blue Moon", "Ella", 100);
    add("notes.cho", "Grace Notes", "MOON unit", 140);
    add("tram.cho", "Midnight Tram", "", 80);
    // This is the only song with a key, and it has no artist and no book, so a search for "f#m"
    // can find it by the key alone.
    m_songs["Midnight Tram"]->setKey("F#m");

    auto library = std::make_shared<Source>();
    // A QHash has no defined order, so the songs enter the library in an arbitrary one;
    // sortByTitle() below makes the order fixed. The const view keeps the loop from detaching the
    // shared hash.
    for (const SetlistItemPtr &item : std::as_const(m_songs))
        library->addSong(item);
    library->addToBook("Hymns", song("Amazing Grace"));
    library->addToBook("Slow", song("Amazing Grace"));
    library->addToBook("Slow", song("Café del Mar"));
    library->addToBook("Jazz Standards", song("Blue Moon"));
    library->addToBook("Sea Songs", song("Lighthouse Keeper's Daughter"));
    library->addToSetlist("Gig", song("Grace Notes"));
    library->addToSetlist("Gig", song("Blue Moon"));
    // The divider is a setlist row but not a song: with "Gig" as the list, the total count is 3,
    // not 4.
    library->addToSetlist("Gig", SetlistItem::divider("Encore"));
    library->addToSetlist("Gig", song("Café del Mar"));
    library->sortByTitle();
    // The library has to be in the data layer before loadSourceAll(), which takes the songs to
    // show from there.
    m_global->dataLayer.installSource(library);
    m_manager->loadSourceAll();
}

void TestSongFilter::cleanup()
{
    // The manager goes first, because it refers to the global data that the registry reset ends.
    m_manager.reset();
    m_global = nullptr;
    ServiceRegistry::instance().reset();
}

void TestSongFilter::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");

    QTest::newRow("plain") << "Blue Moon 42"
                           << "blue moon 42";
    QTest::newRow("acute") << "Café"
                           << "cafe";
    QTest::newRow("capital with marks") << "ÉNERGIE ÅNGSTRÖM"
                                        << "energie angstrom";
    // The accent is a character of its own after the "e". It has to vanish just as an accent
    // within a letter does, or the same word would be found or missed depending on how its file
    // was written.
    QTest::newRow("combining mark") << QString("Cafe\u0301") << "cafe";
    // One character becomes two here, so folded text can differ in length from the original, and a
    // position in one is not a position in the other.
    QTest::newRow("ligature") << QString("\uFB01ne") << "fine";
    QTest::newRow("greek") << "ΆΛΦΑ"
                           << "αλφα";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSongFilter::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(foldForSearch(text), folded);
}

namespace {

// A row of search texts: a song's title, artist, key and books.
struct SweptRow
{
    // Passed on as it is, so it must already be in folded form: lower case and without accents.
    const char *title;
    // Artist and key are given unfolded, as in a song. "EF" in one row and "ef" in another must
    // both be found by the word "ef".
    const char *artist;
    const char *key;
    QStringList books;
};

// The sweep tests name these rows by position: each list of expected results in sweep_data() has
// five values in this order, so a row added or moved here changes them all. Neighbouring parts are
// chosen so that joining them would form a word: "ab" and "cd" would give "bc". The empty row must
// never be found and must not disturb the rows beside it.
const SweptRow kSweptRows[] = {
    {"ab", "", "", {}},
    {"cd", "EF", "", {}},
    {"abcd", "x", "", {"Book", "gh"}},
    {"", "", "", {}},
    {"dab", "ef", "G#", {"GH"}},
};

// Adds the row in the form that SearchTexts takes: a title in bytes, and ids from the text pool
// for the rest. The title is not folded on the way.
void appendSweptRow(SearchTexts &texts, const SweptRow &row)
{
    QList<TextId> books;
    for (const QString &book : row.books)
        books.append(text_pool::idOf(book));
    texts.append(QByteArrayView(row.title), text_pool::idOf(QString::fromLatin1(row.artist)),
                 text_pool::idOf(QString::fromLatin1(row.key)), books);
}

} // namespace

void TestSongFilter::searchText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << "Blue Moon"
                           << "The BAND"
                           << "Am" << QStringList{"Rock", "Slow"}
                           << "blue moon\nthe band\nam\nrock\nslow";
    QTest::newRow("marks in every part") << "Café"
                                         << "Ångström"
                                         << "F♯" << QStringList{"Chansons Françaises", "Rock"}
                                         << "cafe\nangstrom\nf♯\nchansons francaises\nrock";
    // The line break after the title stays even when the artist is empty, which gives "a\n". An
    // empty key and an empty book list add nothing, not even a line break.
    QTest::newRow("only a title") << "A"
                                  << ""
                                  << "" << QStringList() << "a\n";
    // Without a key the first book comes directly after the artist, so a line's number does not
    // tell whether it is a key or a book.
    QTest::newRow("greek, ligature")
        << "ΆΛΦΑ" << QString("\uFB01ne") << "" << QStringList{"ΒΗΤΑ"} << "αλφα\nfine\nβητα";
}

// The loader's threads write each folded title straight in UTF-8, and the rows made from it give
// the song's whole search text.
void TestSongFilter::searchText()
{
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, key);
    QFETCH(QStringList, books);
    QFETCH(QString, text);
    const SetlistItemPtr song = SetlistItem::song("s.cho", title, artist, {}, 0, 0, 0);
    song->setKey(key);
    QCOMPARE(searchTextOf(*song, books), text);

    // The text already in the block acts as a title written earlier: appending must leave it
    // untouched and put the new title right behind it.
    QByteArray block = "before\n";
    appendFoldedForSearch(block, song->title());
    // The first line of the expected text is the folded title, so the same column serves this
    // check and the whole-row check below.
    QCOMPARE(block, "before\n" + text.section(u'\n', 0, 0).toUtf8());
    QList<TextId> bookIds;
    for (const QString &book : books)
        bookIds.append(text_pool::idOf(book));
    SearchTexts texts;
    // Seven bytes are "before" and its line break; what follows them is the folded title alone.
    texts.append(QByteArrayView(block).sliced(7), song->artistId(), song->keyId(), bookIds);
    QCOMPARE(texts.textAt(0), text.toUtf8());
}

// Each list of results holds one value for each of kSweptRows, in their order.
void TestSongFilter::sweep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("found");

    QTest::newRow("a word in several rows") << "ab" << QList<bool>{true, false, true, false, true};
    // Row 0 ends in "ab" and row 1 starts with "cd", yet neither may be found. Row 2 is found
    // because "abcd" has "bc" inside its title.
    QTest::newRow("no word across two rows")
        << "bc" << QList<bool>{false, false, true, false, false};
    // Row 2 has the title "abcd" and the artist "x", which would give "dx" if they were joined.
    QTest::newRow("no word across title and artist")
        << "dx" << QList<bool>{false, false, false, false, false};
    // Row 4 has the artist "ef" and the key "G#", which would give "fg" if they were joined.
    QTest::newRow("no word across artist and key")
        << "fg" << QList<bool>{false, false, false, false, false};
    // Row 2 is in the books "Book" and "gh"; each can be found, but not the two names run
    // together.
    QTest::newRow("no word across two books")
        << "bookgh" << QList<bool>{false, false, false, false, false};
    QTest::newRow("every word in the row") << "d a" << QList<bool>{false, false, true, false, true};
    // One "ab" in a row satisfies both words: a repeated word does not ask for a second
    // occurrence.
    QTest::newRow("the same word twice") << "ab ab" << QList<bool>{true, false, true, false, true};
    QTest::newRow("last row") << "dab" << QList<bool>{false, false, false, false, true};
    QTest::newRow("words in either order")
        << "x cd" << QList<bool>{false, false, true, false, false};
    QTest::newRow("an artist two rows share")
        << "ef" << QList<bool>{false, true, false, false, true};
    QTest::newRow("title and artist") << "cd ef" << QList<bool>{false, true, false, false, false};
    // Row 2 is found by its book "gh" alone, row 4 by its key and its book.
    QTest::newRow("key or book") << "g" << QList<bool>{false, false, true, false, true};
    QTest::newRow("key only") << "#" << QList<bool>{false, false, false, false, true};
    QTest::newRow("second book and title")
        << "gh ab" << QList<bool>{false, false, true, false, true};
    QTest::newRow("first of two books") << "boo" << QList<bool>{false, false, true, false, false};
    // More words than a sweep counts: the rows are looked at one by one.
    QTest::newRow("many words") << QString("ab ").repeated(300)
                                << QList<bool>{true, false, true, false, true};
    // The single "x" after 299 equal words still counts: of the three rows with "ab", only row 2
    // has it, as its artist.
    QTest::newRow("many words in title and artist")
        << QString("ab ").repeated(299) + "x" << QList<bool>{false, false, true, false, false};
}

// The rows swept at once must give what each row's search text gives, in lists large enough to
// be swept in two parts and in as many as the machine has cores (up to four), which then part
// inside a run of the five rows; among some rows only, as a longer word looks among the rows the
// shorter found; appended to after a squeeze; and copied row by row in another order into a list
// of their own.
void TestSongFilter::sweep()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, found);

    SongFilter filter;
    filter.setText(text);
    // With five rows to a copy, these are lists of 5, 20005 and 45005 rows.
    for (const int copies : {1, 4001, 9001}) {
        SearchTexts texts;
        for (int copy = 0; copy < copies; ++copy) {
            for (const SweptRow &row : kSweptRows)
                appendSweptRow(texts, row);
            // Squeezing after the first five rows means that all later copies are appended to
            // squeezed texts. With a single copy nothing follows, so the sweep then runs over
            // squeezed texts only.
            if (copy == 0)
                texts.squeeze();
        }
        // The result has one mark for each row of the list, in row order.
        const std::vector<char> swept = texts.matchAll(filter);
        QCOMPARE(qsizetype(swept.size()), texts.size());
        // The odd rows, in rising order.
        QList<qint32> everyOther;
        for (qint32 row = 1; row < texts.size(); row += 2)
            everyOther.append(row);
        // The marks are still indexed by the row in the whole list, not by the place in
        // everyOther, and rows that were not asked for stay unmarked.
        const std::vector<char> sweptOthers = texts.matchAll(filter, &everyOther);
        for (qsizetype row = 0; row < texts.size(); ++row) {
            // The list repeats the same five rows, so the remainder gives the row to compare with:
            // row 20002 is a copy of row 2.
            QCOMPARE(bool(swept[size_t(row)]), found[row % 5]);
            QCOMPARE(bool(sweptOthers[size_t(row)]), row % 2 == 1 && found[row % 5]);
        }

        SearchTexts copied;
        // Copied from the last row to the first, so row 0 of the copy is row 4 of the original;
        // hence found[4 - row] below.
        for (qsizetype row = 4; row >= 0; --row)
            copied.appendRow(texts, row);
        const std::vector<char> sweptCopy = copied.matchAll(filter);
        for (qsizetype row = 0; row < 5; ++row)
            QCOMPARE(bool(sweptCopy[size_t(row)]), found[4 - row]);
    }
}

// Each row's text is the search text of its song, whatever other rows stand beside it: many
// different artists, keys and books make the rows' numbers wider as they come.
void TestSongFilter::rowTextsAreTheSongsSearchTexts()
{
    SearchTexts texts;
    QList<SetlistItemPtr> songs;
    QList<QStringList> bookLists;
    // The five small rows come first, while there are few artists, keys and books; their texts
    // must still be right after the thousands of new names that follow.
    for (const SweptRow &row : kSweptRows) {
        appendSweptRow(texts, row);
        songs.append(SetlistItem::song("s.cho", row.title, row.artist, {}, 0, 0, 0));
        songs.last()->setKey(row.key);
        bookLists.append(row.books);
    }
    for (int i = 0; i < 2100; ++i) {
        const QString n = QString::number(i);
        // Each song brings two books of its own, so the 2100 songs add 4200 book names besides
        // their artists and keys.
        const QStringList books{"Book " + n, "Other " + n};
        QList<TextId> bookIds;
        for (const QString &book : books)
            bookIds.append(text_pool::idOf(book));
        songs.append(SetlistItem::song("s.cho", "Song " + n, "Artist " + n, {}, 0, 0, 0));
        songs.last()->setKey("Key " + n);
        bookLists.append(books);
        texts.append(foldForSearch(songs.last()->title()).toUtf8(), songs.last()->artistId(),
                     songs.last()->keyId(), bookIds);
    }
    // The texts are read back after the squeeze, so this also checks that squeezing changes no
    // row.
    texts.squeeze();
    QCOMPARE(texts.size(), songs.size());
    for (qsizetype row = 0; row < texts.size(); ++row)
        QCOMPARE(texts.textAt(row), searchTextOf(*songs[row], bookLists[row]).toUtf8());

    SongFilter filter;
    // The number 2017 occurs in one song only, and its artist, key and second book supply the
    // other words. The song stands at row 2022, behind the five small rows.
    filter.setText("artist 2017 key other 2017");
    const std::vector<char> swept = texts.matchAll(filter);
    // Counting the value 1 works only because a found row is marked with exactly 1, not just with
    // something other than zero.
    QCOMPARE(std::count(swept.cbegin(), swept.cend(), 1), 1);
    QVERIFY(swept[size_t(std::size(kSweptRows)) + 2017]);
}

void TestSongFilter::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideUsed");
    QTest::addColumn<QStringList>("setlist");
    QTest::addColumn<QStringList>("titles");

    const QStringList all{
        "Amazing Grace", "Blue Moon", "Café del Mar", "Grace Notes", "Lighthouse Keeper's Daughter",
        "Midnight Tram"};
    QTest::newRow("empty text shows all") << "" << false << QStringList() << all;
    // Text without any word sets no condition, so blanks alone hide nothing.
    QTest::newRow("only blanks shows all") << "   " << false << QStringList() << all;
    QTest::newRow("accent typed without")
        << "cafe" << false << QStringList() << QStringList{"Café del Mar"};
    QTest::newRow("case and accent typed")
        << "CAFÉ" << false << QStringList() << QStringList{"Café del Mar"};
    QTest::newRow("words in title and artist")
        << "lantern keep" << false << QStringList() << QStringList{"Lighthouse Keeper's Daughter"};
    // Neither the doubled blank nor the one at the end makes an empty word that could affect the
    // result.
    QTest::newRow("word order does not matter") << "keep  lantern " << false << QStringList()
                                                << QStringList{"Lighthouse Keeper's Daughter"};
    QTest::newRow("part of a word")
        << "grac" << false << QStringList() << QStringList{"Amazing Grace", "Grace Notes"};
    QTest::newRow("artist in capitals")
        << "moon" << false << QStringList() << QStringList{"Blue Moon", "Grace Notes"};
    QTest::newRow("accented artist")
        << "energie" << false << QStringList() << QStringList{"Café del Mar"};
    QTest::newRow("book name") << "jazz" << false << QStringList() << QStringList{"Blue Moon"};
    QTest::newRow("one of two books")
        << "slow" << false << QStringList() << QStringList{"Amazing Grace", "Café del Mar"};
    // The words may be found in different parts: "grace" in the title and "hymns" in the book.
    // Grace Notes has the first word but is in no book, so it is left out.
    QTest::newRow("word and book")
        << "grace hymns" << false << QStringList() << QStringList{"Amazing Grace"};
    // Both words occur in the library, but not in one song: "grace" in two titles, "jazz" in the
    // book of Blue Moon.
    QTest::newRow("every word must match")
        << "grace jazz" << false << QStringList() << QStringList();
    QTest::newRow("a word never spans title and artist")
        << "tramthe" << false << QStringList() << QStringList();
    QTest::newRow("key") << "f#m" << false << QStringList() << QStringList{"Midnight Tram"};
    QTest::newRow("key and title")
        << "tram F#M" << false << QStringList() << QStringList{"Midnight Tram"};
    QTest::newRow("nothing found") << "xyz" << false << QStringList() << QStringList();
    // Amazing Grace is in the setlist twice, but it is one row of the list and is hidden once.
    QTest::newRow("hide used") << "" << true
                               << QStringList{"Amazing Grace", "Blue Moon", "Amazing Grace"}
                               << QStringList{"Café del Mar", "Grace Notes",
                                              "Lighthouse Keeper's Daughter", "Midnight Tram"};
    QTest::newRow("hide used with words")
        << "grace" << true << QStringList{"Amazing Grace", "Amazing Grace"}
        << QStringList{"Grace Notes"};
    QTest::newRow("used shown while not hidden") << "grace" << false << QStringList{"Amazing Grace"}
                                                 << QStringList{"Amazing Grace", "Grace Notes"};
}

void TestSongFilter::filter()
{
    QFETCH(QString, text);
    QFETCH(bool, hideUsed);
    QFETCH(QStringList, setlist);
    QFETCH(QStringList, titles);

    // The setlist is filled before the filter is set, one song at a time and with repeats kept.
    for (const QString &title : setlist)
        m_manager->document().appendSongs({song(title)});
    m_manager->setSourceFilterText(text);
    m_manager->setHideUsed(hideUsed);
    QCOMPARE(titlesOf(m_manager->sourceItems()), titles);
    QCOMPARE(m_manager->getSourceTitles(), titles);
    // The total counts the songs of the list whatever the text and the switch hide.
    QCOMPARE(m_manager->sourceTotalCount(), 6);
    // A shown row keeps its mark as used even when used songs are not hidden.
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems()))
        QCOMPARE(row.used, setlist.contains(row.item->title()));

    // Taking the filter away gives the whole list back in its order.
    m_manager->setSourceFilterText(QString());
    m_manager->setHideUsed(false);
    QCOMPARE(m_manager->sourceItems().size(), 6);
    QVERIFY(!m_manager->sourceFiltered());
}

void TestSongFilter::narrowingGivesWhatAFreshSearchGives_data()
{
    QTest::addColumn<QStringList>("typed");

    QTest::newRow("typing a word") << QStringList{"g", "gr", "gra", "grac", "grace"};
    // A blank at the end changes the text but not its words. "moon e" still finds both Blue Moon
    // and Grace Notes; "moon el" leaves Blue Moon, whose artist is Ella.
    QTest::newRow("second word") << QStringList{"moon", "moon ", "moon e", "moon el"};
    // Each shorter text can find more than the one before, so the rows hidden so far have to be
    // looked at again.
    QTest::newRow("deleting letters") << QStringList{"grace", "grac", "gr", "", "m"};
    // "slot" finds nothing, and "blue" after it must still find Blue Moon: the rows found last can
    // be reused only when the new text asks for more than the old one.
    QTest::newRow("changing a word") << QStringList{"slow", "slot", "blue", "moon blue"};
}

void TestSongFilter::narrowingGivesWhatAFreshSearchGives()
{
    QFETCH(QStringList, typed);

    // A second manager on the same data serves as the reference; it needs its own load, as init()
    // loads only m_manager.
    HomePageManager fresh(*m_global);
    fresh.loadSourceAll();
    for (const QString &text : typed) {
        m_manager->setSourceFilterText(text);
        // Emptying the text first makes this manager search the whole list each time, while
        // m_manager goes straight from one text to the next.
        fresh.setSourceFilterText(QString());
        fresh.setSourceFilterText(text);
        QCOMPARE(m_manager->getSourceTitles(), fresh.getSourceTitles());
    }
}

void TestSongFilter::songsAreFoundInEveryOrder_data()
{
    // How many times the tempo sort is asked for: 0 leaves the library's order, 1 sorts upwards,
    // and 2 turns the order round.
    QTest::addColumn<int>("tempoSorts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("library order, book")
        << 0 << "slow" << QStringList{"Amazing Grace", "Café del Mar"};
    QTest::newRow("by tempo, book") << 1 << "slow" << QStringList{"Amazing Grace", "Café del Mar"};
    QTest::newRow("by tempo down, book")
        << 2 << "slow" << QStringList{"Café del Mar", "Amazing Grace"};
    QTest::newRow("by tempo down, book and title")
        << 2 << "slow caf" << QStringList{"Café del Mar"};
    // Grace Notes has tempo 140 and Blue Moon 100, so sorting downwards puts Grace Notes first.
    QTest::newRow("by tempo down, title and artist")
        << 2 << "moon" << QStringList{"Grace Notes", "Blue Moon"};
    QTest::newRow("by tempo, key") << 1 << "f#m" << QStringList{"Midnight Tram"};
}

// The search texts are made for the list as it stands when the first word is typed: in the
// library's order or sorted, each row is found by its own song's title, artist, key and books.
void TestSongFilter::songsAreFoundInEveryOrder()
{
    QFETCH(int, tempoSorts);
    QFETCH(QString, text);
    QFETCH(QStringList, titles);

    // The sorting comes before the first text, so the search texts have to fit the sorted rows and
    // not the library's order.
    for (int i = 0; i < tempoSorts; ++i)
        m_manager->sourceSort(Sort::tempo);
    m_manager->setSourceFilterText(text);
    QCOMPARE(m_manager->getSourceTitles(), titles);
}

void TestSongFilter::filterStaysAcrossSortAddAndListChange()
{
    m_manager->setSourceFilterText("grace");
    m_manager->sourceSort(Sort::tempo);
    QCOMPARE(m_manager->getSourceTitles(), (QStringList{"Amazing Grace", "Grace Notes"}));
    // The second sort by the same field reverses the order, and the filter stays on.
    m_manager->sourceSort(Sort::tempo);
    QCOMPARE(m_manager->getSourceTitles(), (QStringList{"Grace Notes", "Amazing Grace"}));

    // Row 1 is a row of the filtered and sorted list, which is Amazing Grace at this point.
    m_manager->sourceSelect(1);
    m_manager->addSelectedToList();
    QCOMPARE(titlesOf(m_manager->setlistItems()), QStringList{"Amazing Grace"});
    // Adding a song to the setlist marks its row as used but does not hide it, as the switch is
    // off.
    QCOMPARE(m_manager->getSourceTitles(), (QStringList{"Grace Notes", "Amazing Grace"}));
    QVERIFY(m_manager->sourceItems()[1].used);

    // A setlist as the list: its songs only, filtered by the same words.
    m_manager->loadSource("Gig");
    QCOMPARE(m_manager->sourceFilterText(), QString("grace"));
    QCOMPARE(m_manager->getSourceTitles(), QStringList{"Grace Notes"});
    QCOMPARE(m_manager->sourceTotalCount(), 3);
    // A book is named with the prefix "Book\" and a setlist by its name alone. The search text
    // outlives both loads, while the sort order falls back to the original.
    m_manager->loadSource("Book\\Slow");
    QCOMPARE(m_manager->getSourceTitles(), QStringList{"Amazing Grace"});
    QVERIFY(m_manager->sourceItems()[0].used);
    QCOMPARE(m_manager->sortOrder(), Sort::original);

    m_manager->setSourceFilterText(QString());
    QCOMPARE(m_manager->getSourceTitles(), (QStringList{"Amazing Grace", "Café del Mar"}));
}

void TestSongFilter::selectionFollowsTheShownRows()
{
    // Selected before the search: one row stays shown, one is hidden by it.
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Amazing Grace"));
    // Blue Moon is hidden by the search below and thereby loses its selection, so it is not
    // selected when it comes back later.
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Blue Moon"));
    m_manager->setSourceFilterText("grace");
    QCOMPARE(selectedTitles(m_manager->sourceItems()), QStringList{"Amazing Grace"});

    // Row indexes are those of the shown rows.
    m_manager->sourceSelectBetween(0, 1);
    QCOMPARE(selectedTitles(m_manager->sourceItems()),
             (QStringList{"Amazing Grace", "Grace Notes"}));
    m_manager->setSourceFilterText(QString());
    QCOMPARE(selectedTitles(m_manager->sourceItems()),
             (QStringList{"Amazing Grace", "Grace Notes"}));

    // Enter adds only what is shown and selected.
    m_manager->setSourceFilterText("notes");
    m_manager->addSelectedToList();
    QCOMPARE(titlesOf(m_manager->setlistItems()), QStringList{"Grace Notes"});
    m_manager->setSourceFilterText(QString());
    // Nothing is left selected: Grace Notes was deselected by being added, Amazing Grace by being
    // hidden.
    QCOMPARE(selectedTitles(m_manager->sourceItems()), QStringList());
}

void TestSongFilter::hideUsedFollowsTheSetlist()
{
    m_manager->setHideUsed(true);
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Blue Moon"));
    m_manager->addSelectedToList();
    // The row is looked up again because adding Blue Moon has hidden it and moved the rows after
    // it up.
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Midnight Tram"));
    m_manager->addSelectedToList();
    // The empty name loads all songs again, and used songs stay hidden across the load: six songs
    // less two leaves four rows.
    m_manager->loadSource(QString());
    QCOMPARE(rowOf(m_manager->sourceItems(), "Blue Moon"), -1);
    QCOMPARE(m_manager->sourceItems().size(), 4);

    // Twice in the setlist: hidden until both rows are gone.
    m_manager->document().appendSongs({song("Blue Moon")});
    m_manager->songSelect(0);
    m_manager->removeSelectedFromList();
    QCOMPARE(rowOf(m_manager->sourceItems(), "Blue Moon"), -1);
    m_manager->songSelect(1);
    m_manager->removeSelectedFromList();
    QCOMPARE(titlesOf(m_manager->setlistItems()), QStringList{"Midnight Tram"});
    // This check has to come before the next line, which uses the result as an index.
    QVERIFY(rowOf(m_manager->sourceItems(), "Blue Moon") >= 0);
    QVERIFY(!m_manager->sourceItems()[rowOf(m_manager->sourceItems(), "Blue Moon")].used);

    m_manager->clearSetlist();
    // The marks are brought up to date with the emptied setlist, after which all six songs are
    // shown again although the switch is still on.
    m_manager->checkUsed();
    QCOMPARE(m_manager->sourceItems().size(), 6);
    m_manager->setHideUsed(false);
    QVERIFY(!m_manager->sourceFiltered());
}

// A list long enough to be looked at in parts, one a core: the rows shown are those one pass
// over the list would show, in its order, and a selected row that the search hides loses its
// selection wherever it stands.
void TestSongFilter::aLargeListIsFilteredInParts()
{
    auto library = std::make_shared<Source>();
    // The reference points into the library, which the local shared pointer keeps alive to the end
    // of the test.
    QList<SetlistItemPtr> &songs = library->allSongs->items;
    // Every third song, starting with the first, is by the Red Band: 15001 of the 45001.
    for (int i = 0; i < 45001; ++i) {
        songs.append(SetlistItem::song(QStringLiteral("s%1.cho").arg(i),
                                       QStringLiteral("Song %1").arg(i, 5, 10, QChar(u'0')),
                                       i % 3 == 0 ? "Red Band" : "Blue Band", "", 0, 0, 0));
    }
    m_global->dataLayer.installSource(library);
    m_manager->loadSourceAll();
    // The first, the middle and the last song are marked as used. All three numbers divide by 3,
    // so the text "red" alone would show them and only the switch hides them.
    for (const int used : {0, 22500, 45000})
        m_manager->document().appendSongs({songs[used]});
    m_manager->checkUsed();
    m_manager->setHideUsed(true);
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Song 00003")); // red: stays shown
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Song 40001")); // blue: hidden
    m_manager->setSourceFilterText("red");

    // The expected rows are worked out one by one from the same rule that made the songs: 15001
    // red ones less the three used, in rising order.
    QStringList expected;
    for (int i = 0; i < songs.size(); ++i) {
        if (i % 3 == 0 && i != 0 && i != 22500 && i != 45000)
            expected.append(songs[i]->title());
    }
    QCOMPARE(m_manager->getSourceTitles(), expected);
    QCOMPARE(selectedTitles(m_manager->sourceItems()), QStringList{"Song 00003"});
    m_manager->setSourceFilterText(QString());
    m_manager->setHideUsed(false);
    // Song 40001 is shown again but stays deselected: hiding it ended its selection for good.
    QCOMPARE(selectedTitles(m_manager->sourceItems()), QStringList{"Song 00003"});
}

void TestSongFilter::aNewLoadIsSearchedAnew()
{
    // Searching before the new load makes the manager build search texts for the old library,
    // which must not answer for the new one.
    m_manager->setSourceFilterText("hymns");
    QCOMPARE(m_manager->getSourceTitles(), QStringList{"Amazing Grace"});
    m_manager->setSourceFilterText(QString());

    // A load fills the same library object with new songs and books.
    auto next = std::make_shared<Source>();
    const SetlistItemPtr psalm = SetlistItem::song("psalm.cho", "Psalm", "", "", 0, 0, 0);
    next->addSong(psalm);
    // "Hymns" is only the book's name, so Psalm can be found by it only if the search texts take
    // in the new library's books.
    next->addToBook("Hymns", psalm);
    m_global->dataLayer.installSource(next);
    m_manager->loadSourceAll();
    m_manager->setSourceFilterText("hymns");
    QCOMPARE(m_manager->getSourceTitles(), QStringList{"Psalm"});
}

void TestSongFilter::everyLoadIsFilteredAsTheListStands_data()
{
    QTest::addColumn<QString>("load"); // how the new library comes into the list
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hideUsed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("count");

    // The new library: Grace Road, Paper Moon (the file of Blue Moon, which is in the setlist)
    // and Psalm, the only song of the book Hymns.
    for (const char *load :
         {"all songs made beforehand", "all songs prepared", "all songs", "a book"}) {
        // A book counts as a list of its own: the total is its one song, not the three of the
        // library. The comparison is made through QString so that it is by content and not by
        // address.
        const bool book = QString(load) == "a book";
        const QString name = QString(load) + ", ";
        // "ps" finds nothing in the old library, so the list is empty before the load and has to
        // fill again with it.
        QTest::newRow(qPrintable(name + "text")) << load << "ps" << false << QStringList{"Psalm"}
                                                 << (book ? "1 of 1 song" : "1 of 3 songs");
        QTest::newRow(qPrintable(name + "text of the old songs only"))
            << load << "lighthouse" << false << QStringList()
            << (book ? "0 of 1 song" : "0 of 3 songs");
        QTest::newRow(qPrintable(name + "hide used"))
            << load << "" << true
            << (book ? QStringList{"Psalm"} : QStringList{"Grace Road", "Psalm"})
            << (book ? "1 of 1 song" : "2 of 3 songs");
        // Paper Moon is the one song the text finds, and the switch hides it as used, so nothing
        // is left.
        QTest::newRow(qPrintable(name + "text and hide used"))
            << load << "moon" << true << QStringList() << (book ? "0 of 1 song" : "0 of 3 songs");
        QTest::newRow(qPrintable(name + "neither"))
            << load << "" << false
            << (book ? QStringList{"Psalm"} : QStringList{"Grace Road", "Paper Moon", "Psalm"})
            << (book ? "1 of 1 song" : "3 of 3 songs");
    }
}

// Whatever the search text and "Hide used songs" hid of the list before, a load shows the rows of
// the new library as the text and the switch stand, and nothing of the old one comes back.
void TestSongFilter::everyLoadIsFilteredAsTheListStands()
{
    QFETCH(QString, load);
    QFETCH(QString, text);
    QFETCH(bool, hideUsed);
    QFETCH(QStringList, shown);
    QFETCH(QString, count);

    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Blue Moon"));
    m_manager->addSelectedToList();
    m_manager->setSourceFilterText(text);
    m_manager->setHideUsed(hideUsed);
    // The text or the switch may have left no row to select. Where there is one, its selection
    // must not pass to the row that takes its place after the load.
    if (!m_manager->sourceItems().isEmpty())
        m_manager->sourceSelect(0);

    auto next = std::make_shared<Source>();
    const SetlistItemPtr psalm = SetlistItem::song("psalm.cho", "Psalm", "", "", 0, 0, 0);
    next->addSong(SetlistItem::song("road.cho", "Grace Road", "Ella", "", 0, 0, 0));
    // Title and artist differ from those of Blue Moon, but the file is the same. That is enough
    // for the song to count as used, so songs are matched with the setlist by file.
    next->addSong(SetlistItem::song("moon.cho", "Paper Moon", "Nat", "", 0, 0, 0));
    next->addSong(psalm);
    next->addToBook("Hymns", psalm);
    next->sortByTitle();
    m_global->dataLayer.installSource(next);
    // Four ways into the list, with one result expected of them: ready rows, rows prepared apart,
    // and two loads that take the library from the data layer.
    if (load == "all songs made beforehand")
        m_manager->showAllSongs(HomePageManager::rowsOf(next->allSongs->items));
    else if (load == "all songs prepared")
        showPrepared(m_manager->sourcePreparation(), *next);
    else if (load == "all songs")
        m_manager->loadSourceAll();
    else
        m_manager->loadSource("Book\\Hymns");

    QCOMPARE(m_manager->getSourceTitles(), shown);
    QCOMPARE(m_manager->sourceCountText(), count);
    QCOMPARE(selectedTitles(m_manager->sourceItems()), QStringList());
    // Checks the objects and not just the titles: a row left from the old library would hold an
    // item that the new one does not contain.
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems()))
        QVERIFY(next->allSongs->items.contains(row.item));

    // Taking the text and the switch away brings back the new library's rows, all of them.
    m_manager->setSourceFilterText(QString());
    m_manager->setHideUsed(false);
    QVERIFY(!m_manager->sourceFiltered());
    const bool book = load == "a book";
    const QStringList all{"Grace Road", "Paper Moon", "Psalm"};
    QCOMPARE(m_manager->getSourceTitles(), book ? QStringList{"Psalm"} : all);
    QStringList used;
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems())) {
        if (row.used)
            used.append(row.item->title());
    }
    // The mark is checked with nothing hidden, so it has to be right on rows that the switch kept
    // out of sight before. The book view has only Psalm, which is not in the setlist.
    QCOMPARE(used, book ? QStringList() : QStringList{"Paper Moon"});
}

// A load takes the library first and shows its rows after: until then the rows on screen are of
// the library before, maybe of another folder, and none of them goes into the setlist.
void TestSongFilter::rowsOfAnEarlierLibraryAreNeverAdded()
{
    // Selected in the old library, whose rows stay on screen because installing the next one does
    // not load it.
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Blue Moon"));
    auto next = std::make_shared<Source>();
    next->addSong(SetlistItem::song("psalm.cho", "Psalm", "", "", 0, 0, 0));
    m_global->dataLayer.installSource(next);

    // Both ways of adding the selection, at the end and at a given row, must leave the setlist
    // empty.
    m_manager->addSelectedToList();
    m_manager->insertSelectedAt(0);
    QVERIFY(m_manager->setlistItems().isEmpty());

    // Once the new rows are shown, the same calls work again, and the old selection of Blue Moon
    // is not added late.
    m_manager->loadSourceAll();
    m_manager->sourceSelect(0);
    m_manager->addSelectedToList();
    QCOMPARE(titlesOf(m_manager->setlistItems()), QStringList{"Psalm"});
}

void TestSongFilter::changesWhileALoadIsPreparedCount_data()
{
    QTest::addColumn<QString>("change"); // made after the rows were prepared, before shown
    QTest::addColumn<QStringList>("shown");

    // Prepared for "moon" with used songs hidden: Blue Moon, in the setlist, is hidden.
    QTest::newRow("nothing") << "" << QStringList{"Grace Notes"};
    QTest::newRow("text typed") << "text grace" << QStringList{"Amazing Grace", "Grace Notes"};
    QTest::newRow("switch off") << "show used" << QStringList{"Blue Moon", "Grace Notes"};
    QTest::newRow("song taken out of the setlist")
        << "empty setlist" << QStringList{"Blue Moon", "Grace Notes"};
    // Both songs that "moon" finds are then in the setlist, so no row is left.
    QTest::newRow("song put into the setlist") << "add Grace Notes" << QStringList();
}

// The rows of a load are prepared for the search text, the switch and the setlist as they stood
// when the load ended; what the user changed until they are shown still counts.
void TestSongFilter::changesWhileALoadIsPreparedCount()
{
    QFETCH(QString, change);
    QFETCH(QStringList, shown);
    m_manager->sourceSelect(rowOf(m_manager->sourceItems(), "Blue Moon"));
    m_manager->addSelectedToList();
    m_manager->setSourceFilterText("moon");
    m_manager->setHideUsed(true);
    // This must be taken before the change below: it holds the state for which the rows are
    // prepared, and the test is about the difference between that and the state when they are
    // shown.
    SourceList::PreparedSongs prepared = m_manager->sourcePreparation();

    if (change == "text grace") {
        m_manager->setSourceFilterText("grace");
    } else if (change == "show used") {
        m_manager->setHideUsed(false);
    } else if (change == "empty setlist") {
        m_manager->songSelect(0);
        m_manager->removeSelectedFromList();
    } else if (change == "add Grace Notes") {
        m_manager->document().appendSongs({song("Grace Notes")});
        m_manager->checkUsed();
    }
    // The same library read again: new song objects with the same files.
    auto next = std::make_shared<Source>();
    for (const SetlistItemPtr &item : std::as_const(m_songs))
        next->addSong(SetlistItemPtr::make(*item));
    next->sortByTitle();
    m_global->dataLayer.installSource(next);
    // The rows are prepared and shown only now, after the change, but from the state taken before
    // it.
    showPrepared(std::move(prepared), *next);

    QCOMPARE(m_manager->getSourceTitles(), shown);
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems()))
        QVERIFY(next->allSongs->items.contains(row.item));
    // The marks are those of the setlist as it is now.
    m_manager->setSourceFilterText(QString());
    m_manager->setHideUsed(false);
    QStringList used;
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems())) {
        if (row.used)
            used.append(row.item->title());
    }
    QStringList inSetlist;
    for (const ListViewItem &row : std::as_const(m_manager->setlistItems()))
        inSetlist.append(row.item->title());
    // The marked rows come in the library's title order, while the setlist has the order in which
    // songs were added; sorting makes the two comparable.
    inSetlist.sort();
    QCOMPARE(used, inSetlist);
}

void TestSongFilter::countLine_data()
{
    QTest::addColumn<int>("songs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // The songs are numbered 0 to 9999. Without a 1 there are 9 choices for each of four digits,
    // 6561 numbers, which leaves 3439 that contain one. Both counts are written with a comma
    // between thousands.
    QTest::newRow("some of many") << 10000 << "1"
                                  << "3,439 of 10,000 songs";
    QTest::newRow("none") << 10000 << "nothing"
                          << "0 of 10,000 songs";
    // The word is singular when the total is 1; a total of 0 takes the plural.
    QTest::newRow("one song") << 1 << ""
                              << "1 of 1 song";
    QTest::newRow("empty list") << 0 << "x"
                                << "0 of 0 songs";
}

void TestSongFilter::countLine()
{
    QFETCH(int, songs);
    QFETCH(QString, text);
    QFETCH(QString, line);

    auto library = std::make_shared<Source>();
    // The numbers are not padded, but this does not change the count for "1", as leading zeros
    // would contain none.
    for (int i = 0; i < songs; ++i) {
        library->addSong(SetlistItem::song(QString("s%1.cho").arg(i), QString("Song %1").arg(i), "",
                                           "", 0, 0, 0));
    }
    m_global->dataLayer.installSource(library);
    m_manager->loadSourceAll();
    m_manager->setSourceFilterText(text);
    QCOMPARE(m_manager->sourceCountText(), line);
}

QTEST_GUILESS_MAIN(TestSongFilter)
#include "test_song_filter.moc"
