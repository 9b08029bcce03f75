/*
 * Drives HomePageManager, the logic behind a page with a source list and a setlist, through its
 * public calls and compares rows, marks, figures, files and opened addresses with expected values.
 * Before a test function or data row runs, init() resets the service registry, installs a small
 * song library and makes a manager and a temporary folder. Tests fill the two lists with
 * loadSource, loadSetlist or restoreSetlist, apply an edit, sort, save or print, and read the
 * result back from the manager, the library or the disk. The songs are shared between the library,
 * both lists and the test's own table, so many checks compare objects rather than texts.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/setlist_description.h"
#include "core/url_launcher.h"
#include "recording_launcher.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <memory>

using namespace quillory;

// QTest stores column values in a QVariant, so the enum has to be a known metatype before
// addColumn and QFETCH accept it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(quillory::WriteResult::Code)

namespace {

// Turns the words in the test data into sort values. A name missing from the table gives the
// enumerator with value 0, without a failure, so a misspelt word in a data row would run as that
// order.
Sort sortFromName(const QString &name)
{
    static const QHash<QString, Sort> names = {
        {"original", Sort::original},   {"title", Sort::title},
        {"artist", Sort::artist},       {"tempo", Sort::tempo},
        {"tempoInc", Sort::tempoInc},   {"tempoDec", Sort::tempoDec},
        {"energy", Sort::energy},       {"energyInc", Sort::energyInc},
        {"energyDec", Sort::energyDec}, {"key", Sort::key},
        {"titleDec", Sort::titleDec},   {"artistDec", Sort::artistDec},
        {"keyDec", Sort::keyDec},
    };
    return names.value(name);
}

// Gives the indexes in ascending order, whatever order the rows were clicked in. Rows 3 and 1
// selected in that order give {1, 3}.
QList<int> selectedRows(const QList<ListViewItem> &rows)
{
    QList<int> result;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].selected)
            result.append(i);
    }
    return result;
}

// A row without a number, such as a divider or an instruction, shows as -1, which keeps the result
// as long as the list and lets one comparison check numbers and gaps together.
QList<int> numbersOf(const QList<ListViewItem> &rows)
{
    QList<int> result;
    for (const ListViewItem &row : rows)
        result.append(row.facts().number ? int(*row.facts().number) : -1);
    return result;
}

// Collects the pointers themselves, so handing the result to restoreSetlist puts the same objects
// back in the rows and pointer comparisons still hold afterwards.
QList<SetlistItemPtr> itemsOf(const QList<ListViewItem> &rows)
{
    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : rows)
        items.append(row.item);
    return items;
}

// One entry per row in the present row order, so the expected list has to be rewritten whenever a
// test sorts or reloads the source list.
QList<bool> usedMarks(const QList<ListViewItem> &rows)
{
    QList<bool> result;
    for (const ListViewItem &row : rows)
        result.append(row.used);
    return result;
}

} // namespace

// The private slots are found and run by QTest through the meta-object. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per table row.
class TestHomePageLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and again before each data row, so no edit,
    // setting or key set in one row reaches the next.
    void init();
    void cleanup();

    void managerFromRegistryReadsTheRegistryLibrary();
    void loadSource_data();
    void loadSource();
    void loadResetsSortAndSelection();
    void selectorListOrder();
    void sourceSort_data();
    void sourceSort();
    void sortKeepsMarksWithTheirRows();
    void keySortAndPrintedKeys();
    void printedPageFollowsTheSettings_data();
    void printedPageFollowsTheSettings();
    void titleOrderIsByUtf16CodeUnits();
    void selection_data();
    void selection();
    void usedMarksFollowTheSetlist();
    void addSelectedAppendsInSourceOrder();
    void removeSelectedKeepsTheOthersInOrder();
    void moveItem_data();
    void moveItem();
    void figures_data();
    void figures();
    void addNonSong();
    void updateEntryKeepsTheLibraryCopyUntilASave();
    void clearSetlist();
    void loadSetlist();
    void loadSetlistUnknownNameChangesNothing();
    void saveSetlist_data();
    void saveSetlist();
    void saveWithoutNameReplacesTheLoadedSetlist();
    void editThatChangesNothingKeepsTheMark_data();
    void editThatChangesNothingKeepsTheMark();
    void setlistTitle_data();
    void setlistTitle();
    void print_data();
    void print();
    void failedPrintOpensNothing();
    void pageThatDoesNotOpenIsReported();
    void printOpensAnAbsoluteAddress_data();
    void printOpensAnAbsoluteAddress();
    void saveReplacesTheFileItWasReadFrom_data();
    void saveReplacesTheFileItWasReadFrom();

private:
    // Gives the very object that init() put in the library, so comparing a row's item with it
    // checks identity. An unknown title gives a default pointer, not a new song.
    SetlistItemPtr song(const QString &title) const { return m_songs.value(title); }
    // A setlist of songs, dividers and instructions; "S<duration>:<energy>", "D" and "I" tokens.
    void setSetlistRows(const QString &rows);
    // The changed mark goes off as after a save, the rows as they are.
    void markSaved() { m_manager->document().markSaved(m_manager->document().displayName()); }
    QString blockedFolder(); // a file standing where a folder should be
    QString printGig();      // loads Gig, prints it and gives the page written

    // Owned by the service registry. Tests change settings, colours and the source path through
    // it, and the manager sees those changes because it was built on the same object.
    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<HomePageManager> m_manager;
    QHash<QString, SetlistItemPtr> m_songs;
    // Held by pointer so that init() can swap in an empty folder; replacing the old QTemporaryDir
    // removes its folder with the files written there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Builds the common starting point. The registry is reset before it is set up, so settings and
// library are those of a new GlobalDataManager, and the manager comes after the object it works
// on.
void TestHomePageLogic::init()
{
    ServiceRegistry::instance().reset();
    setupServiceRegistry();
    m_global = &getService<GlobalDataManager>();
    // With no pause the running time equals the net time, and numbering restarts at a divider.
    // Tests about these two settings put in their own values before the figures are worked out.
    m_global->settings.timeBetween = 0;
    m_global->settings.resetNumbersPerSection = true;
    m_manager = std::make_unique<HomePageManager>(*m_global);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());

    // All songs in title order: Mango, Zebra, apple, kiwi.
    m_songs.clear();
    // The arguments after the artist are colour, duration in seconds, tempo and energy. The values
    // differ from song to song, so tempo, energy, artist and title orders can be told apart by
    // their titles.
    m_songs["Mango"] = SetlistItem::song("mango.cho", "Mango", "beatles", "", 240, 140, 0);
    m_songs["Zebra"] = SetlistItem::song("zebra.cho", "Zebra", "Queen", "r", 200, 120, 3);
    m_songs["apple"] = SetlistItem::song("apple.cho", "apple", "ABBA", "", 180, 90, 5);
    m_songs["kiwi"] = SetlistItem::song("kiwi.pro", "kiwi", "Cure", "", 100, 60, 1);

    // Songs go in against the title order, and sortByTitle() below brings them into it. Capitals
    // come before small letters, which is why Zebra precedes apple.
    auto library = std::make_shared<Source>();
    for (const QString &title : {"kiwi", "apple", "Zebra", "Mango"})
        library->addSong(song(title));
    // A book and a setlist are both called Rock but hold different songs, so a lookup that mixes
    // up the two kinds shows in the titles.
    library->addToBook("Rock", song("Zebra"));
    library->addToBook("Rock", song("Mango"));
    library->addToBook("Slow", song("kiwi"));
    // Gig has a divider, an instruction and a repeated song: 180 + 200 + 180 = 560 seconds of
    // music, with energies 5, 3 and 5. Later tests rely on these sums.
    library->addToSetlist("Gig", SetlistItem::divider("Set 1", "Capo 2\n"));
    library->addToSetlist("Gig", song("apple"));
    library->addToSetlist("Gig", SetlistItem::instruction("Hello"));
    library->addToSetlist("Gig", song("Zebra"));
    library->addToSetlist("Gig", song("apple"));
    library->addToSetlist("Rock", song("kiwi"));
    library->sortByTitle();
    // The manager was made before the library was installed. It reads the library when a list is
    // loaded, so a test may install another one without making a new manager.
    m_global->dataLayer.installSource(library);
}

// The manager goes first because it works on the GlobalDataManager that the registry owns; after
// the reset that object is gone, and m_global is cleared so that it does not dangle.
void TestHomePageLogic::cleanup()
{
    m_manager.reset();
    m_global = nullptr;
    ServiceRegistry::instance().reset();
}

// An empty string means that printing failed or the page could not be read. Callers search the
// text for expected pieces, so either case fails their checks and shows an empty page.
QString TestHomePageLogic::printGig()
{
    m_global->currentSourcePath = m_dir->path();
    m_manager->loadSetlist("Gig");
    if (m_manager->createHTML().code != WriteResult::Ok)
        return QString();
    QFile file(QDir(m_dir->path()).filePath("Setlists/output.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Song tokens need both numbers, since parts[1] is read without a check: "S200:3" becomes a song
// of 200 seconds with energy 3. The setlist is put in unnamed and unchanged; tests of the figures
// call updateSetlistContent() after it.
void TestHomePageLogic::setSetlistRows(const QString &rows)
{
    QList<SetlistItemPtr> items;
    int n = 0;
    for (const QString &token : rows.split(' ', Qt::SkipEmptyParts)) {
        if (token == "D") {
            items.append(SetlistItem::divider("Section"));
        } else if (token == "I") {
            items.append(SetlistItem::instruction("Say hello"));
        } else {
            const QStringList parts = token.mid(1).split(':');
            // The counter moves for songs alone, so "S10:1 D S20:2" gives s1, a divider and s2.
            const QString name = QString("s%1").arg(++n);
            items.append(SetlistItem::song(name + ".cho", name, "", "", parts[0].toLongLong(), 0,
                                           parts[1].toLongLong()));
        }
    }
    m_manager->restoreSetlist(items, QString(), false);
}

// A source path that names a plain file makes it impossible to create Setlists below it, which
// gives a write failure without touching permissions. An empty result would look like no folder at
// all, so saveSetlist() checks the path after setting it.
QString TestHomePageLogic::blockedFolder()
{
    const QString path = m_dir->filePath("not-a-folder");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1)
        return QString();
    return path;
}

// Uses the registry's own HomePageManager instead of m_manager. It has to see the library that
// init() installed, and a second request has to give the same object, or the page would lose its
// state between calls.
void TestHomePageLogic::managerFromRegistryReadsTheRegistryLibrary()
{
    HomePageManager &manager = getService<HomePageManager>();
    manager.loadSourceAll();
    QCOMPARE(manager.getSourceTitles(), QStringList({"Mango", "Zebra", "apple", "kiwi"}));
    QCOMPARE(&getService<HomePageManager>(), &manager);
}

void TestHomePageLogic::loadSource_data()
{
    // A name after "Book\" (one backslash once the C++ string is read) is looked up among the
    // books, an empty name means all songs, and anything else is a setlist name.
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("name");
    // The list kind as a number, compared with the enum cast to int: 0 for all songs, 1 for a
    // book, 2 for a setlist.
    QTest::addColumn<int>("kind");

    QTest::newRow("all songs") << "" << QStringList{"Mango", "Zebra", "apple", "kiwi"} << "" << 0;
    QTest::newRow("book") << "Book\\Rock" << QStringList{"Mango", "Zebra"} << "Rock" << 1;
    QTest::newRow("setlist of the same name as a book")
        << "Rock" << QStringList{"kiwi"} << "Rock" << 2;
    QTest::newRow("setlist: songs only, in order, repeats kept")
        << "Gig" << QStringList{"apple", "Zebra", "apple"} << "Gig" << 2;
    // An unknown name still becomes the current list with its kind. It shows no rows and does not
    // fall back to the list that was shown before.
    QTest::newRow("unknown book") << "Book\\Jazz" << QStringList{} << "Jazz" << 1;
    QTest::newRow("unknown setlist") << "Jazz" << QStringList{} << "Jazz" << 2;
    QTest::newRow("prefix needs its backslash") << "BookRock" << QStringList{} << "BookRock" << 2;
}

void TestHomePageLogic::loadSource()
{
    QFETCH(QString, listName);
    QFETCH(QStringList, titles);
    QFETCH(QString, name);
    QFETCH(int, kind);

    m_manager->loadSource(listName);

    QCOMPARE(m_manager->getSourceTitles(), titles);
    QCOMPARE(m_manager->sourceListName(), name);
    QCOMPARE(int(m_manager->sourceListKind()), kind);
    QCOMPARE(m_manager->sortOrder(), Sort::original);
    for (const ListViewItem &row : std::as_const(m_manager->sourceItems())) {
        QCOMPARE(row.item, song(row.item->title())); // the library's object, not a copy
        // Running numbers belong to the setlist. A source row has none, even when the source list
        // shows a setlist.
        QVERIFY(!row.facts().number.has_value());
    }
}

// Sort order and selection last until the next load, while the used marks are worked out anew from
// the setlist at that moment.
void TestHomePageLogic::loadResetsSortAndSelection()
{
    m_manager->loadSourceAll();
    m_manager->sourceSort(Sort::tempo);
    // After the tempo sort rows 0 and 2 are kiwi and Zebra. If the load kept selection by index or
    // by song, some row would still be selected below.
    m_manager->sourceSelect(0);
    m_manager->sourceSelect(2);
    // A setlist put in place without the manager: the load must mark its song.
    m_manager->document().appendSongs({song("kiwi")});

    m_manager->loadSourceAll();

    QCOMPARE(m_manager->sortOrder(), Sort::original);
    QCOMPARE(m_manager->getSourceTitles(), QStringList({"Mango", "Zebra", "apple", "kiwi"}));
    QCOMPARE(selectedRows(m_manager->sourceItems()), QList<int>());
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, false, true}));

    m_manager->loadSource("Book\\Rock");
    // Tempo upwards puts Zebra (120) before Mango (140), so the title order checked below shows
    // that loading the same book again drops the sort.
    m_manager->sourceSort(Sort::tempo);
    m_manager->loadSource("Book\\Rock");
    QCOMPARE(m_manager->sortOrder(), Sort::original);
    QCOMPARE(m_manager->getSourceTitles(), QStringList({"Mango", "Zebra"}));
}

void TestHomePageLogic::selectorListOrder()
{
    // All songs come first under an empty name, then the books, then the setlists. The flag is
    // true for books, which is what tells the two entries called Rock apart.
    const QList<SelectorItem> expected = {
        {"", false}, {"Rock", true}, {"Slow", true}, {"Gig", false}, {"Rock", false},
    };
    QCOMPARE(m_manager->getSelectorList(), expected);
}

// The requests column is a series of clicks on sort headings. A first click on a heading sorts
// upwards, and the next click on the same one turns the order round.
void TestHomePageLogic::sourceSort_data()
{
    QTest::addColumn<QString>("requests");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("order");

    const QStringList tempoUp = {"kiwi", "apple", "Zebra", "Mango"};
    // The downward tempo order (140, 120, 90, 60) happens to be the title order too, so the rows
    // also compare the stored order; the titles alone could not tell these two states apart.
    const QStringList tempoDown = {"Mango", "Zebra", "apple", "kiwi"};
    const QStringList byTitle = {"Mango", "Zebra", "apple", "kiwi"};

    QTest::newRow("tempo once") << "tempo" << tempoUp << "tempoInc";
    QTest::newRow("tempo twice") << "tempo tempo" << tempoDown << "tempoDec";
    QTest::newRow("tempo three times") << "tempo tempo tempo" << tempoUp << "tempoInc";
    // A sort by another heading in between ends the up and down sequence, so the second tempo
    // request counts as a first click.
    QTest::newRow("tempo, title, tempo") << "tempo title tempo" << tempoUp << "tempoInc";
    // The energies are Mango 0, kiwi 1, Zebra 3 and apple 5.
    QTest::newRow("energy once") << "energy" << QStringList{"Mango", "kiwi", "Zebra", "apple"}
                                 << "energyInc";
    QTest::newRow("energy twice") << "energy energy"
                                  << QStringList{"apple", "Zebra", "kiwi", "Mango"} << "energyDec";
    QTest::newRow("tempo up then energy")
        << "tempo energy" << QStringList{"Mango", "kiwi", "Zebra", "apple"} << "energyInc";
    // Tempo is requested first so that the rows are out of title order. Straight after a load the
    // titles would already stand as expected and the row would prove nothing.
    QTest::newRow("title after tempo") << "tempo title" << byTitle << "title";
    // A second click turns Title, Artist and Key round, a third back.
    QTest::newRow("title twice goes down")
        << "tempo title title" << QStringList{"kiwi", "apple", "Zebra", "Mango"} << "titleDec";
    QTest::newRow("title three times") << "tempo title title title" << byTitle << "title";
    QTest::newRow("artist twice") << "tempo artist artist"
                                  << QStringList{"Mango", "Zebra", "kiwi", "apple"} << "artistDec";
    // Artists are compared like titles, capitals first: ABBA, Cure, Queen, beatles.
    QTest::newRow("artist") << "tempo artist" << QStringList{"apple", "kiwi", "Zebra", "Mango"}
                            << "artist";
    // The values with a direction describe a result. Passed in as a request they leave both rows
    // and order as they were, so tempoInc stays.
    QTest::newRow("a stored order is no request") << "tempo tempoDec" << tempoUp << "tempoInc";
    QTest::newRow("original brings nothing back") << "tempo original" << tempoUp << "tempoInc";
}

void TestHomePageLogic::sourceSort()
{
    QFETCH(QString, requests);
    QFETCH(QStringList, titles);
    QFETCH(QString, order);

    m_manager->loadSourceAll();
    // All requests go to the same manager one after the other, because the direction of a click
    // depends on the order the previous one left behind.
    for (const QString &request : requests.split(' '))
        m_manager->sourceSort(sortFromName(request));

    QCOMPARE(m_manager->getSourceTitles(), titles);
    QCOMPARE(m_manager->sortOrder(), sortFromName(order));
}

// Selection and used marks travel with their rows. Apple goes from row 2 to row 1 and Mango from
// row 0 to row 3, and the artists confirm that the whole row moved.
void TestHomePageLogic::sortKeepsMarksWithTheirRows()
{
    m_manager->document().appendSongs({song("Mango")});
    m_manager->loadSourceAll();         // Mango, Zebra, apple, kiwi
    m_manager->sourceSelect(2);         // apple
    m_manager->sourceSort(Sort::tempo); // kiwi, apple, Zebra, Mango

    QCOMPARE(selectedRows(m_manager->sourceItems()), QList<int>({1}));
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, false, true}));
    QCOMPARE(m_manager->getSourceArtists(), QStringList({"Cure", "ABBA", "Queen", "beatles"}));
}

void TestHomePageLogic::keySortAndPrintedKeys()
{
    // Songs are shared, so keys set here are the library's.
    song("kiwi")->setKey("Em");
    song("Zebra")->setKey("G");
    song("Zebra")->setCapo(2);
    song("apple")->setKey("C");
    m_manager->loadSourceAll();
    // The tempo sort gives another starting order, then three key clicks go up, down and up again,
    // which ends on Sort::key.
    for (const char *request : {"tempo", "key", "key", "key"}) {
        m_manager->sourceSort(sortFromName(request));
    }
    // C, then G, then Em after its relative major G, then the song without a key.
    QCOMPARE(m_manager->getSourceTitles(), QStringList({"apple", "Zebra", "kiwi", "Mango"}));
    QCOMPARE(m_manager->sortOrder(), Sort::key);
    // A fourth click on Key reverses the whole list, so the song without a key, last on the way
    // up, comes first here.
    m_manager->sourceSort(Sort::key);
    QCOMPARE(m_manager->getSourceTitles(), QStringList({"Mango", "kiwi", "Zebra", "apple"}));
    QCOMPARE(m_manager->sortOrder(), Sort::keyDec);
    m_manager->sourceSort(Sort::key);

    // Gig holds the same song objects, so the keys and the capo set above reach the printed page
    // with no further step.
    const QString page = printGig();
    // The cell before the key is the energy: 3 for Zebra and 5 for apple. The capo is added to the
    // key when one is set, so apple shows a plain C.
    QVERIFY2(page.contains("<td class=\"cent\">3</td>\n<td class=\"cent\">G (capo 2)</td>\n</tr>"),
             qPrintable(page));
    QVERIFY2(page.contains("<td class=\"cent\">5</td>\n<td class=\"cent\">C</td>\n</tr>"),
             qPrintable(page));
}

// Covers the two settings that change the printed page: row colours, and the pause added to the
// running time.
void TestHomePageLogic::printedPageFollowsTheSettings_data()
{
    QTest::addColumn<bool>("showColors");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Gig: apple 3:00, Zebra 3:20 (colour r), apple 3:00.
    QTest::newRow("no colours, a pause around songs")
        << false << qint64(30)
        << QStringList{"<tr class=whtback>\n<td class=\"cent\">2</td>\n<td>Zebra</td>",
                       "<p>3 songs; running time: 0:10:50 (0:09:20)"}
        << QStringList{"redback>\n<td"};
    // Without a pause both times are equal, so the bracketed net time must be absent. Zebra's
    // colour r turns into the class redback.
    QTest::newRow("colours, no pause")
        << true << qint64(0)
        << QStringList{"<tr class=redback>\n<td class=\"cent\">2</td>\n<td>Zebra</td>",
                       "<p>3 songs; running time: 0:09:20 "}
        << QStringList{"(0:09:20)"};
}

void TestHomePageLogic::printedPageFollowsTheSettings()
{
    QFETCH(bool, showColors);
    QFETCH(qint64, timeBetween);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // Both values have to be in place before printGig(), which loads the setlist and writes the
    // page in one go.
    m_global->showColors = showColors;
    m_global->settings.timeBetween = timeBetween;
    const QString page = printGig();
    // The page is added to the failure text, since a missing piece says little without the markup
    // that was really written.
    for (const QString &piece : present)
        QVERIFY2(page.contains(piece), qPrintable(piece + "\n---\n" + page));
    for (const QString &piece : absent)
        QVERIFY2(!page.contains(piece), qPrintable(piece + "\n---\n" + page));
}

void TestHomePageLogic::titleOrderIsByUtf16CodeUnits()
{
    auto library = std::make_shared<Source>();
    // U+1F600 is stored as the surrogates D83D DE00, which come before U+FF01 in UTF-16 order
    // though the code point is larger.
    const QStringList titles
        = {QString::fromUtf8("\xEF\xBC\x81"), "apple", "Zebra",
           QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xC3\xA9")};
    int n = 0;
    // All tempos are 0, so the tempo sort below has nothing to order by and the final order comes
    // from the titles alone. The library is installed without sortByTitle(), so the songs do not
    // start in the expected order.
    for (const QString &title : titles)
        library->addSong(SetlistItem::song(QString("f%1.cho").arg(++n), title, "", "", 0, 0, 0));
    m_global->dataLayer.installSource(library);

    m_manager->loadSourceAll();
    m_manager->sourceSort(Sort::tempo);
    m_manager->sourceSort(Sort::title);

    // The first code units are 005A, 0061, 00E9, D83D and FF01. Comparing whole code points would
    // swap the last two titles.
    QCOMPARE(
        m_manager->getSourceTitles(),
        QStringList({"Zebra", "apple", QString::fromUtf8("\xC3\xA9"),
                     QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xEF\xBC\x81")}));
}

// The same steps run on both lists and with the range given from either end. The expected rows are
// equal in all four cases and so stand in the test itself.
void TestHomePageLogic::selection_data()
{
    QTest::addColumn<bool>("onSetlist");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");

    QTest::newRow("source, range downwards") << false << 1 << 3;
    QTest::newRow("source, range upwards") << false << 3 << 1;
    QTest::newRow("setlist, range downwards") << true << 1 << 3;
    QTest::newRow("setlist, range upwards") << true << 3 << 1;
}

void TestHomePageLogic::selection()
{
    QFETCH(bool, onSetlist);
    QFETCH(int, a);
    QFETCH(int, b);

    m_manager->loadSourceAll();
    m_manager->loadSetlist("Gig");
    // The steps use rows 0 to 3, so both lists must have at least four rows. The sizes also show
    // that both loads worked.
    QCOMPARE(m_manager->sourceItems().size(), 4);
    QCOMPARE(m_manager->setlistItems().size(), 5);
    HomePageManager &m = *m_manager;
    // References and not copies, so that every check below sees the manager's list as the latest
    // call left it.
    const QList<ListViewItem> &rows = onSetlist ? m.setlistItems() : m.sourceItems();
    const QList<ListViewItem> &other = onSetlist ? m.sourceItems() : m.setlistItems();

    // The select calls return true and the unselect calls false for the row they were given.
    QVERIFY(onSetlist ? m.songSelect(0) : m.sourceSelect(0));
    // A range adds to what is selected already: row 0 stays and rows 1 to 3 join it.
    onSetlist ? m.songSelectBetween(a, b) : m.sourceSelectBetween(a, b);
    QCOMPARE(selectedRows(rows), QList<int>({0, 1, 2, 3}));

    QVERIFY(!(onSetlist ? m.songUnselect(2) : m.sourceUnselect(2)));
    QCOMPARE(selectedRows(rows), QList<int>({0, 1, 3}));

    // A range of one row that is already selected leaves it selected. It does not toggle, and
    // unselected row 2 is not touched.
    onSetlist ? m.songSelectBetween(3, 3) : m.sourceSelectBetween(3, 3);
    QCOMPARE(selectedRows(rows), QList<int>({0, 1, 3}));
    QCOMPARE(selectedRows(other), QList<int>());

    onSetlist ? m.songUnselectAll() : m.sourceUnselectAll();
    QCOMPARE(selectedRows(rows), QList<int>());
}

// A source row counts as used as long as the setlist has at least one entry for its song, so the
// marks must follow each addition and removal.
void TestHomePageLogic::usedMarksFollowTheSetlist()
{
    m_manager->loadSourceAll(); // Mango, Zebra, apple, kiwi
    m_manager->sourceSelect(2);
    m_manager->addSelectedToList();
    // The selection has to be made again, because adding to the setlist cleared it.
    m_manager->sourceSelect(2);
    m_manager->addSelectedToList();
    m_manager->addNonSong(1, "Break", "", true);
    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"apple", "Break", "apple"}));
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, true, false}));

    // One of the two apples goes. The other, now in row 1 below Break, keeps the mark on.
    m_manager->songSelect(0);
    m_manager->removeSelectedFromList();
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, true, false}));

    // This takes out the last apple, and with it the mark.
    m_manager->songSelect(1);
    m_manager->removeSelectedFromList();
    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"Break"}));
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, false, false}));

    // A setlist as the source list marks each of its rows by file name.
    m_manager->document().appendSongs({song("apple")});
    m_manager->loadSource("Gig"); // apple, Zebra, apple
    // Both apple rows are marked although the setlist holds the song once.
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({true, false, true}));
}

// The clicks are on kiwi and then Zebra, but the songs are appended from the top of the source
// list down, so Zebra gets number 1.
void TestHomePageLogic::addSelectedAppendsInSourceOrder()
{
    m_manager->loadSourceAll(); // Mango, Zebra, apple, kiwi
    m_manager->sourceSelect(3);
    m_manager->sourceSelect(1);
    m_manager->addSelectedToList();

    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"Zebra", "kiwi"}));
    // The setlist row shares the library's song object, so a later change to the song is seen in
    // both places.
    QCOMPARE(m_manager->setlistItems()[0].item, song("Zebra"));
    QCOMPARE(selectedRows(m_manager->sourceItems()), QList<int>());
    QCOMPARE(selectedRows(m_manager->setlistItems()), QList<int>());
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({1, 2}));
    QCOMPARE(m_manager->songCount(), 2);
    // Zebra's 200 seconds and kiwi's 100.
    QCOMPARE(m_manager->netTime(), 300);
    QVERIFY(m_manager->modified());

    // A song that is on the setlist already may be added again, as a row of its own with the next
    // number.
    m_manager->sourceSelect(1);
    m_manager->addSelectedToList();
    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"Zebra", "kiwi", "Zebra"}));
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({1, 2, 3}));

    // Enter with nothing selected adds nothing and changes nothing.
    markSaved();
    m_manager->addSelectedToList();
    QCOMPARE(m_manager->setlistItems().size(), 3);
    QVERIFY(!m_manager->modified());
}

void TestHomePageLogic::removeSelectedKeepsTheOthersInOrder()
{
    m_manager->loadSourceAll();
    m_manager->sourceSelectBetween(0, 3);
    m_manager->addSelectedToList(); // Mango, Zebra, apple, kiwi
    // Adding the songs set the changed mark. It is taken off here so that the check after the
    // removal shows what the removal did.
    markSaved();
    // Rows 0 and 2 are Mango and apple. Taking out row 0 must not shift the second removal on to
    // kiwi, which the remaining titles show.
    m_manager->songSelect(0);
    m_manager->songSelect(2);
    m_manager->removeSelectedFromList();

    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"Zebra", "kiwi"}));
    QCOMPARE(m_manager->getSetlistArtists(), QStringList({"Queen", "Cure"}));
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({1, 2}));
    QCOMPARE(m_manager->songCount(), 2);
    QCOMPARE(m_manager->netTime(), 300);
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, true, false, true}));
    QVERIFY(m_manager->modified());

    // Delete with nothing selected removes nothing and changes nothing.
    markSaved();
    m_manager->removeSelectedFromList();
    QCOMPARE(m_manager->setlistItems().size(), 2);
    QVERIFY(!m_manager->modified());
}

// The target is a gap counted while the row still stands in its old place. Moving b from 1 to gap
// 3 puts it before d and gives a, c, b, d; gap 4 is the end. The gaps just before and just after
// the row are both its present place.
void TestHomePageLogic::moveItem_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("1 to 3") << 1 << 3 << QStringList{"a", "c", "b", "d"};
    QTest::newRow("3 to 1") << 3 << 1 << QStringList{"a", "d", "b", "c"};
    QTest::newRow("first to the end") << 0 << 4 << QStringList{"b", "c", "d", "a"};
    QTest::newRow("last to the top") << 3 << 0 << QStringList{"d", "a", "b", "c"};
    QTest::newRow("drop before itself") << 2 << 2 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("drop after itself") << 2 << 3 << QStringList{"a", "b", "c", "d"};
}

void TestHomePageLogic::moveItem()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, titles);

    QList<SetlistItemPtr> items;
    for (const QString &title : {"a", "b", "c", "d"})
        items.append(SetlistItem::song(title + QString(".cho"), title, "", "", 60, 0, 0));
    m_manager->restoreSetlist(items, QString(), false);
    m_manager->songSelect(from);
    // Taken before the move, since the index says nothing about the row afterwards; the title
    // finds the new position to compare with the selection.
    const QString moved = m_manager->setlistItems()[from].item->title();

    m_manager->moveItem(from, to);

    QCOMPARE(m_manager->getSetlistTitles(), titles);
    QCOMPARE(selectedRows(m_manager->setlistItems()), QList<int>({int(titles.indexOf(moved))}));
    // Numbers follow the position and not the song, so they read 1 to 4 after any move.
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({1, 2, 3, 4}));
    // A row dropped where it stood changes nothing.
    QCOMPARE(m_manager->modified(), titles != QStringList({"a", "b", "c", "d"}));
}

// Row strings in the notation of setSetlistRows, with the figures expected for the whole setlist
// and, in the last three columns, one entry per divider.
void TestHomePageLogic::figures_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<qint64>("timeBetween");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<qint64>("songs");
    QTest::addColumn<qint64>("running");
    QTest::addColumn<qint64>("net");
    QTest::addColumn<QList<qint64>>("sectionSongs");
    QTest::addColumn<QList<qint64>>("sectionTime");
    QTest::addColumn<QList<double>>("sectionEnergy");

    // A stands before the first divider and belongs to no section, so the sections hold 50 and 40
    // seconds of a total of 100. The first section's energy is (2 + 3) / 2 = 2.5, and the
    // instruction neither counts nor interrupts the numbering.
    const QString example = "S10:1 D S20:2 I S30:3 D S40:4"; // A D1 B I C D2 D
    QTest::newRow("numbers start again per section")
        << example << qint64(0) << true << QList<int>{1, -1, 1, -1, 2, -1, 1} << qint64(4)
        << qint64(100) << qint64(100) << QList<qint64>{2, 1} << QList<qint64>{50, 40}
        << QList<double>{2.5, 4.0};
    QTest::newRow("numbers run through")
        << example << qint64(0) << false << QList<int>{1, -1, 2, -1, 3, -1, 4} << qint64(4)
        << qint64(100) << qint64(100) << QList<qint64>{2, 1} << QList<qint64>{50, 40}
        << QList<double>{2.5, 4.0};
    // Energy 0 is left out of the average: (4 + 5) / 2 = 4.5, not 9 / 3.
    QTest::newRow("energies 4, 0 and 5")
        << "D S60:4 S60:0 S60:5" << qint64(0) << true << QList<int>{-1, 1, 2, 3} << qint64(3)
        << qint64(180) << qint64(180) << QList<qint64>{3} << QList<qint64>{180}
        << QList<double>{4.5};
    // No song counts towards the average here. The result is 0 and not a division by zero.
    QTest::newRow("all energies 0")
        << "D S60:0 S60:0" << qint64(0) << true << QList<int>{-1, 1, 2} << qint64(2) << qint64(120)
        << qint64(120) << QList<qint64>{2} << QList<qint64>{120} << QList<double>{0.0};
    // The sum is -2 + 4 = 2 and one song is counted, so the average is 2 / 1 = 2.0.
    QTest::newRow("negative energy is summed but not counted")
        << "D S60:-2 S60:4" << qint64(0) << true << QList<int>{-1, 1, 2} << qint64(2) << qint64(120)
        << qint64(120) << QList<qint64>{2} << QList<qint64>{120} << QList<double>{2.0};
    // A divider followed at once by another still has figures of its own, all of them zero.
    QTest::newRow("divider without songs")
        << "D D S100:3" << qint64(0) << true << QList<int>{-1, -1, 1} << qint64(1) << qint64(100)
        << qint64(100) << QList<qint64>{0, 1} << QList<qint64>{0, 100} << QList<double>{0.0, 3.0};
    // Two songs bring two pauses: 300 + 2 * 30 = 360. Without a divider the three section lists
    // stay empty.
    QTest::newRow("time between songs")
        << "S200:0 S100:0" << qint64(30) << true << QList<int>{1, 2} << qint64(2) << qint64(360)
        << qint64(300) << QList<qint64>{} << QList<qint64>{} << QList<double>{};
    // The instruction and the divider bring no pause: 500 + 3 * 30 = 590 in all, and 300 + 2 * 30
    // = 360 in the section. The song before the divider is in the totals alone.
    QTest::newRow("time between in the section time")
        << "S200:0 I D S200:0 S100:0" << qint64(30) << true << QList<int>{1, -1, -1, 1, 2}
        << qint64(3) << qint64(590) << qint64(500) << QList<qint64>{2} << QList<qint64>{360}
        << QList<double>{0.0};
    // Two durations at the maximum would overflow a plain sum. Total, net and section time stop at
    // the limit instead, and the pauses do not push them past it. One arg() call fills both places
    // marked %1.
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("huge durations stop at the limit")
        << QString("D S%1:0 S%1:0").arg(max) << qint64(30) << true << QList<int>{-1, 1, 2}
        << qint64(2) << max << max << QList<qint64>{2} << QList<qint64>{max} << QList<double>{0.0};
}

void TestHomePageLogic::figures()
{
    QFETCH(QString, rows);
    QFETCH(qint64, timeBetween);
    QFETCH(bool, reset);
    QFETCH(QList<int>, numbers);
    QFETCH(qint64, songs);
    QFETCH(qint64, running);
    QFETCH(qint64, net);
    QFETCH(QList<qint64>, sectionSongs);
    QFETCH(QList<qint64>, sectionTime);
    QFETCH(QList<double>, sectionEnergy);

    // The settings are read when the figures are worked out, so they have to be set before the
    // rows are put in and updated.
    m_global->settings.timeBetween = timeBetween;
    m_global->settings.resetNumbersPerSection = reset;
    setSetlistRows(rows);
    m_manager->updateSetlistContent();

    QCOMPARE(numbersOf(m_manager->setlistItems()), numbers);
    QCOMPARE(m_manager->songCount(), songs);
    QCOMPARE(m_manager->runningTime(), running);
    QCOMPARE(m_manager->netTime(), net);
    // Filled from the divider rows from top to bottom, so entry n belongs to the nth divider.
    QList<qint64> gotSongs, gotTime;
    QList<double> gotEnergy;
    for (const ListViewItem &row : std::as_const(m_manager->setlistItems())) {
        if (!row.item->isDivider)
            continue;
        gotSongs.append(row.facts().sectionSongCount);
        gotTime.append(row.facts().sectionDuration);
        gotEnergy.append(row.facts().sectionEnergy);
    }
    QCOMPARE(gotSongs, sectionSongs);
    QCOMPARE(gotTime, sectionTime);
    QCOMPARE(gotEnergy, sectionEnergy);
}

void TestHomePageLogic::addNonSong()
{
    setSetlistRows("S100:2 S50:4");
    m_manager->updateSetlistContent();

    // Without a title nothing is inserted, even though details were given, and the changed mark
    // stays off.
    m_manager->addNonSong(1, "", "no title", true);
    QCOMPARE(m_manager->setlistItems().size(), 2);
    QVERIFY(!m_manager->modified());

    // The index is the row the new entry will take, and the last argument chooses a divider (true)
    // or an instruction (false). Set 2 lands between the songs and moves from row 1 to row 2 when
    // Welcome goes in at the top.
    m_manager->addNonSong(1, "Set 2", "Capo 2\n", true);
    m_manager->addNonSong(0, "Welcome", "", false);
    QCOMPARE(m_manager->getSetlistTitles(), QStringList({"Welcome", "s1", "Set 2", "s2"}));
    const SetlistItem &divider = *m_manager->setlistItems()[2].item;
    QVERIFY(divider.isDivider && !divider.isInstruction);
    QCOMPARE(divider.details(), QString("Capo 2\n"));
    QVERIFY(m_manager->setlistItems()[0].item->isInstruction);
    QVERIFY(!m_manager->setlistItems()[0].item->isDivider);
    // The divider restarts the count, so s2 has number 1 again. Its section holds s2 alone, which
    // gives one song and 50 seconds just below.
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({-1, 1, -1, 1}));
    QCOMPARE(m_manager->setlistItems()[2].facts().sectionSongCount, 1);
    QCOMPARE(m_manager->setlistItems()[2].facts().sectionDuration, 50);
    QVERIFY(m_manager->modified());

    // An index equal to the number of rows is allowed and appends.
    m_manager->addNonSong(4, "Goodbye", "", false);
    QCOMPARE(m_manager->getSetlistTitles().last(), QString("Goodbye"));
}

// Loading a setlist puts the library's own items in the rows. An edit therefore has to give the
// row a different item and not write into the shared one, or the library would show text that was
// never saved.
void TestHomePageLogic::updateEntryKeepsTheLibraryCopyUntilASave()
{
    const QStringList file{"Set 1", "apple", "Hello", "Zebra", "apple"};
    m_global->currentSourcePath = m_dir->path();
    m_manager->loadSetlist("Gig");

    // Row 1 is a song. Its title belongs to the library, so the call changes neither the song nor
    // the changed mark.
    m_manager->updateEntry(1, "Not a song title", "x");
    QCOMPARE(song("apple")->title(), QString("apple"));
    QVERIFY(!m_manager->modified());

    m_manager->updateEntry(0, "Opening", "Capo 3\n");
    // An entry that exists may be emptied. The row stays, unlike in addNonSong, where an empty
    // title adds nothing.
    m_manager->updateEntry(2, "", "");
    QVERIFY(m_manager->modified());
    QCOMPARE(m_manager->getSetlistTitles(),
             QStringList({"Opening", "apple", "", "Zebra", "apple"}));
    QCOMPARE(m_manager->setlistItems()[0].item->details(), QString("Capo 3\n"));
    // The library's setlist reads as its file until a save.
    const SetlistPtr stored = m_global->getSetlist("Gig");
    QCOMPARE(stored->items[0]->title(), QString("Set 1"));
    QCOMPARE(stored->items[0]->details(), QString("Capo 2\n"));
    QCOMPARE(stored->items[2]->title(), QString("Hello"));

    // Undo and redo bring the texts back in the rows.
    QVERIFY(m_manager->undo());
    QVERIFY(m_manager->undo());
    QCOMPARE(m_manager->getSetlistTitles(), file);
    QCOMPARE(m_manager->setlistItems()[0].item->details(), QString("Capo 2\n"));
    // Undoing both edits leads back to the loaded state, so the changed mark goes off as well.
    QVERIFY(!m_manager->modified());
    QVERIFY(m_manager->redo());
    QVERIFY(m_manager->redo());
    QCOMPARE(m_manager->getSetlistTitles(),
             QStringList({"Opening", "apple", "", "Zebra", "apple"}));

    // Cleared without saving: loading again gives the file's texts.
    m_manager->clearSetlist();
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->getSetlistTitles(), file);

    // A saved edit shows wherever the library shows the setlist.
    m_manager->updateEntry(0, "Opening", "Capo 3\n");
    // No name is given, so the setlist is saved under the one it was loaded with, and the
    // library's Gig now holds the edited divider.
    QCOMPARE(m_manager->saveSetlist().code, WriteResult::Ok);
    QCOMPARE(m_global->getSetlist("Gig")->items[0]->title(), QString("Opening"));
    m_manager->clearSetlist();
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->getSetlistTitles(),
             QStringList({"Opening", "apple", "Hello", "Zebra", "apple"}));
}

void TestHomePageLogic::clearSetlist()
{
    // The source list is loaded first so that it carries marks for apple and Zebra, which clearing
    // has to take away again.
    m_manager->loadSourceAll();
    m_manager->loadSetlist("Gig");
    m_manager->addNonSong(0, "Intro", "", false);
    QVERIFY(m_manager->modified());

    m_manager->clearSetlist();
    QVERIFY(m_manager->setlistItems().isEmpty());
    QCOMPARE(m_manager->setlistName(), QString());
    QCOMPARE(m_manager->songCount(), 0);
    QCOMPARE(m_manager->runningTime(), 0);
    QCOMPARE(m_manager->netTime(), 0);
    QVERIFY(!m_manager->modified());
    QCOMPARE(m_manager->getSetlistTitle(), QString("<New Setlist>"));
    // The marks follow the cleared setlist at once.
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, false, false, false}));
}

void TestHomePageLogic::loadSetlist()
{
    m_global->settings.timeBetween = 10;
    m_manager->loadSourceAll();
    // An empty setlist marked as changed goes in first, so the check after the load shows that
    // loading takes the mark off.
    m_manager->restoreSetlist({}, QString(), true);
    QVERIFY(m_manager->modified());

    m_manager->loadSetlist("Gig");

    QCOMPARE(m_manager->setlistName(), QString("Gig"));
    QVERIFY(!m_manager->modified());
    const SetlistPtr saved = m_global->getSetlist("Gig");
    // Checked before the loop, which uses the saved setlist's indexes on the manager's rows.
    QCOMPARE(m_manager->setlistItems().size(), saved->items.size());
    for (int i = 0; i < saved->items.size(); ++i)
        QCOMPARE(m_manager->setlistItems()[i].item, saved->items[i]);
    // The instruction in row 2 has no number and does not restart the count; a divider would.
    QCOMPARE(numbersOf(m_manager->setlistItems()), QList<int>({-1, 1, -1, 2, 3}));
    QCOMPARE(m_manager->songCount(), 3);
    QCOMPARE(m_manager->netTime(), 560);
    // 560 seconds of music and three pauses of 10 seconds.
    QCOMPARE(m_manager->runningTime(), 590);
    QCOMPARE(m_manager->setlistItems()[0].facts().sectionSongCount, 3);
    QCOMPARE(m_manager->setlistItems()[0].facts().sectionEnergy, 13.0 / 3.0);
    QCOMPARE(usedMarks(m_manager->sourceItems()), QList<bool>({false, true, true, false}));
}

// An unknown or empty name leaves rows, name, figures and the changed mark alone, so unsaved work
// survives a failed load.
void TestHomePageLogic::loadSetlistUnknownNameChangesNothing()
{
    m_manager->loadSetlist("Gig");
    m_manager->addNonSong(0, "Intro", "", false);
    const QStringList titles = m_manager->getSetlistTitles();
    const qint64 running = m_manager->runningTime();

    m_manager->loadSetlist("Jazz");
    m_manager->loadSetlist("");

    QCOMPARE(m_manager->getSetlistTitles(), titles);
    QCOMPARE(m_manager->setlistName(), QString("Gig"));
    QCOMPARE(m_manager->runningTime(), running);
    QVERIFY(m_manager->modified());
}

void TestHomePageLogic::saveSetlist_data()
{
    QTest::addColumn<QString>("folder"); // "temp", "none" or "blocked"
    QTest::addColumn<QString>("nameBefore");
    QTest::addColumn<QString>("name");
    QTest::addColumn<WriteResult::Code>("code");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<bool>("modifiedAfter");
    QTest::addColumn<bool>("inLibrary");

    // Saving under another name works as a save under a new name: the setlist is called Gig 2 from
    // then on.
    QTest::newRow("written") << "temp"
                             << "Old"
                             << "Gig 2" << WriteResult::Ok << "Gig 2" << false << true;
    // With no name before and none given there is nothing to save under. The code is the same as
    // for a missing folder, so the test also asks for an error text here.
    QTest::newRow("no name at all") << "temp"
                                    << ""
                                    << "" << WriteResult::NoFolder << "" << true << false;
    // Nothing was written, so the setlist keeps its name: it is not saved under the new one.
    QTest::newRow("no source folder") << "none"
                                      << "Old"
                                      << "Gig 2" << WriteResult::NoFolder << "Old" << true << false;
    QTest::newRow("no source folder, new setlist")
        << "none"
        << ""
        << "Test" << WriteResult::NoFolder << "" << true << false;
    QTest::newRow("name not allowed")
        << "temp"
        << "Old"
        << "a/b" << WriteResult::InvalidName << "Old" << true << false;
    // Without a folder the name is still checked first: a name that can never be saved is not
    // taken.
    QTest::newRow("name not allowed, no source folder")
        << "none"
        << "Old"
        << "a/b" << WriteResult::InvalidName << "Old" << true << false;
    QTest::newRow("write fails") << "blocked"
                                 << "Old"
                                 << "Gig 2" << WriteResult::WriteFailed << "Old" << true << false;
}

void TestHomePageLogic::saveSetlist()
{
    QFETCH(QString, folder);
    QFETCH(QString, nameBefore);
    QFETCH(QString, name);
    QFETCH(WriteResult::Code, code);
    QFETCH(QString, nameAfter);
    QFETCH(bool, modifiedAfter);
    QFETCH(bool, inLibrary);

    // For "none" neither branch applies and the path stays empty. The comparison after them also
    // catches a blocked folder that could not be prepared.
    if (folder == "temp")
        m_global->currentSourcePath = m_dir->path();
    else if (folder == "blocked")
        m_global->currentSourcePath = blockedFolder();
    QCOMPARE(m_global->currentSourcePath.isEmpty(), folder == "none");
    m_manager->loadSourceAll();
    m_manager->sourceSelect(2);
    m_manager->addSelectedToList();
    m_manager->addNonSong(0, "Set 1", "Capo 2\n", true);
    // Puts the same two rows back, now with the earlier name and marked as changed, so the checks
    // can tell a kept name and mark from new ones.
    m_manager->restoreSetlist(itemsOf(m_manager->setlistItems()), nameBefore, true);
    const QStringList namesBefore = m_global->getSetlistNames();

    const WriteResult result = m_manager->saveSetlist(name);

    QCOMPARE(result.code, code);
    // An error text is required for the other failures and for an empty name. A missing folder
    // with a name given is exempt, because there the code itself tells the caller what happened.
    if ((code != WriteResult::Ok && code != WriteResult::NoFolder) || name.isEmpty())
        QVERIFY(!result.error.isEmpty()); // the screen shows why
    QCOMPARE(m_manager->setlistName(), nameAfter);
    QCOMPARE(m_manager->modified(), modifiedAfter);
    QCOMPARE(m_manager->setlistExists(name), inLibrary);
    const QString file = QDir(m_dir->path()).filePath("Setlists/" + name + ".txt");
    QCOMPARE(QFile::exists(file), inLibrary);
    if (!inLibrary) {
        // A failed save must not leave an entry in the library that has no file behind it.
        QCOMPARE(m_manager->getSetlistNames(), namesBefore);
        return;
    }
    const SetlistPtr saved = m_global->getSetlist(name);
    QCOMPARE(saved->items.size(), 2);
    // The library takes over the items from the rows, so both share the same objects after the
    // save, as they do after a load.
    QCOMPARE(saved->items[0], m_manager->setlistItems()[0].item);
    QCOMPARE(saved->items[1], song("apple"));
    QCOMPARE(m_manager->getSetlistTitle(), name);
}

void TestHomePageLogic::saveWithoutNameReplacesTheLoadedSetlist()
{
    m_global->currentSourcePath = m_dir->path();
    m_manager->loadSetlist("Gig");
    // Row 1 is the first apple. Its removal leaves four rows and puts the dot for unsaved changes
    // behind the name.
    m_manager->songSelect(1);
    m_manager->removeSelectedFromList();
    QCOMPARE(m_manager->getSetlistTitle(), QString("Gig •"));

    const WriteResult result = m_manager->saveSetlist();

    QCOMPARE(result.code, WriteResult::Ok);
    QVERIFY(!m_manager->modified());
    // Still two setlists: the saved Gig takes the place of the old one and is not appended as a
    // second entry.
    QCOMPARE(m_manager->getSetlistNames(), QStringList({"Gig", "Rock"}));
    QCOMPARE(m_global->dataLayer.source->setlists.size(), 2);
    QCOMPARE(m_global->dataLayer.source->setlists[0]->name, QString("Gig")); // kept its place
    QCOMPARE(m_global->getSetlist("Gig")->items.size(), 4);
    QVERIFY(QFile::exists(QDir(m_dir->path()).filePath("Setlists/Gig.txt")));
    QCOMPARE(m_manager->getSetlistTitle(), QString("Gig"));
}

void TestHomePageLogic::editThatChangesNothingKeepsTheMark_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("markBefore");

    // Every edit runs with the mark off and with it on. Testing only one state would miss an edit
    // that sets the mark or one that clears it.
    for (const bool mark : {false, true}) {
        const char *const suffix = mark ? ", changed before" : ", unchanged before";
        for (const char *edit : {"Enter, nothing selected", "Delete, nothing selected",
                                 "drop of nothing selected", "row dropped where it stood",
                                 "divider confirmed as it was", "instruction confirmed as it was"})
            QTest::newRow(qPrintable(QString::fromLatin1(edit) + QString::fromLatin1(suffix)))
                << QString::fromLatin1(edit) << mark;
    }
}

void TestHomePageLogic::editThatChangesNothingKeepsTheMark()
{
    QFETCH(QString, edit);
    QFETCH(bool, markBefore);

    m_manager->loadSourceAll();
    m_manager->loadSetlist("Gig"); // Set 1, apple, Hello, Zebra, apple
    // Sets the mark to the wanted state while rows, name and plan stay as loaded.
    m_manager->restoreSetlist(itemsOf(m_manager->setlistItems()), "Gig", markBefore,
                              m_manager->plan());
    const QString titleBefore = m_manager->getSetlistTitle();
    const QStringList rowsBefore = describe(itemsOf(m_manager->setlistItems()));

    // Chosen by the first words of the edit's name, so these must match the strings in the data.
    // The last branch takes what is left, the instruction.
    if (edit.startsWith("Enter"))
        m_manager->addSelectedToList();
    else if (edit.startsWith("Delete"))
        m_manager->removeSelectedFromList();
    else if (edit.startsWith("drop of nothing"))
        m_manager->insertSelectedAt(1);
    else if (edit.startsWith("row dropped"))
        m_manager->moveItem(1, 2);
    else if (edit.startsWith("divider"))
        m_manager->updateEntry(0, "Set 1", "Capo 2\n");
    else
        m_manager->updateEntry(2, "Hello", "");

    // The texts of the rows are compared as well as the mark, because an unchanged mark alone
    // would not show a silently altered row.
    QCOMPARE(describe(itemsOf(m_manager->setlistItems())), rowsBefore);
    QCOMPARE(m_manager->modified(), markBefore);
    QCOMPARE(m_manager->getSetlistTitle(), titleBefore);
}

void TestHomePageLogic::setlistTitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("title");

    // A setlist without a name never shows the dot, whether it is changed or not; the dot needs a
    // name to follow.
    QTest::newRow("new") << "" << false << "<New Setlist>";
    QTest::newRow("new, changed") << "" << true << "<New Setlist>";
    QTest::newRow("named") << "Gig" << false << "Gig";
    QTest::newRow("named, changed") << "Gig" << true << QString::fromUtf8("Gig \xE2\x80\xA2");
}

void TestHomePageLogic::setlistTitle()
{
    QFETCH(QString, name);
    QFETCH(bool, modified);
    QFETCH(QString, title);

    m_manager->restoreSetlist({}, name, modified);
    QCOMPARE(m_manager->getSetlistTitle(), title);
}

void TestHomePageLogic::print_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<WriteResult::Code>("code");
    QTest::addColumn<QString>("heading");

    QTest::newRow("named setlist") << "temp"
                                   << "Gig" << WriteResult::Ok << "<h1>Gig</h1>";
    // The heading uses New Setlist without the angle brackets that the title on the screen has.
    QTest::newRow("new setlist") << "temp"
                                 << "" << WriteResult::Ok << "<h1>New Setlist</h1>";
    QTest::newRow("no source folder") << "none"
                                      << "Gig" << WriteResult::NoFolder << "";
    QTest::newRow("folder cannot be made") << "blocked"
                                           << "Gig" << WriteResult::WriteFailed << "";
}

void TestHomePageLogic::print()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(WriteResult::Code, code);
    QFETCH(QString, heading);

    if (folder == "temp")
        m_global->currentSourcePath = m_dir->path();
    else if (folder == "blocked")
        m_global->currentSourcePath = blockedFolder();
    // The manager keeps the address of this local launcher, so no page may be opened once the
    // function has returned. The launcher records addresses and starts no browser.
    RecordingLauncher launcher;
    m_manager->setUrlLauncher(&launcher);
    m_manager->loadSetlist("Gig");
    // Gives the loaded rows the name from the data, since loadSetlist always calls them Gig.
    m_manager->restoreSetlist(itemsOf(m_manager->setlistItems()), name, false, m_manager->plan());

    QCOMPARE(m_manager->createHTML().code, code);
    QCOMPARE(m_manager->openHTMLFile(),
             code == WriteResult::Ok ? HomePageManager::PageOpening::Opened
                                     : HomePageManager::PageOpening::NothingToOpen);

    const QString page = QDir(m_dir->path()).filePath("Setlists/output.html");
    if (code != WriteResult::Ok) {
        // After a failed print neither a launch nor a page may be left behind.
        QVERIFY(launcher.launched.isEmpty());
        QVERIFY(!QFile::exists(page));
        return;
    }
    QCOMPARE(launcher.launched, QList<QUrl>({QUrl::fromLocalFile(page)}));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(heading), qPrintable(text.left(200)));
    QVERIFY(text.contains("<td>Set 1</td>"));
}

// Goes through the states in which openHTMLFile() must not launch anything. The steps build on
// each other: later ones need the page printed earlier and the folder kept in first.
void TestHomePageLogic::failedPrintOpensNothing()
{
    RecordingLauncher launcher;
    m_manager->setUrlLauncher(&launcher);
    m_global->currentSourcePath = m_dir->path();

    m_manager->openHTMLFile();
    QVERIFY(launcher.launched.isEmpty()); // nothing printed yet

    QCOMPARE(m_manager->createHTML().code, WriteResult::Ok);
    // The source path is switched several times below; this one is needed to return to the folder
    // that holds the page.
    const QString first = m_global->currentSourcePath;
    m_global->currentSourcePath = blockedFolder();
    // The earlier print succeeded, but the page opened must never be an old one after a newer
    // print has failed.
    QVERIFY(!m_manager->createHTML().ok());
    m_manager->openHTMLFile();
    QVERIFY(launcher.launched.isEmpty());

    // The page of the same folder cannot be replaced: a folder stands in its place.
    m_global->currentSourcePath = first;
    const QString page = QDir(first).filePath("Setlists/output.html");
    QVERIFY(QFile::remove(page));
    // The inner folder makes output.html a folder that is not empty, so writing a file over it
    // fails on the same source path that worked before.
    QVERIFY(QDir().mkpath(page + "/in-the-way"));
    QVERIFY(!m_manager->createHTML().ok());
    m_manager->openHTMLFile();
    QVERIFY(launcher.launched.isEmpty());
    // The obstacle has to go, or the print in the next step would fail too.
    QVERIFY(QDir(page).removeRecursively());

    // Another source chosen after a print: its folder holds no page from this print.
    m_global->currentSourcePath = first;
    QCOMPARE(m_manager->createHTML().code, WriteResult::Ok);
    QTemporaryDir other;
    m_global->currentSourcePath = other.path();
    m_manager->openHTMLFile();
    QVERIFY(launcher.launched.isEmpty());

    // Back at the source that was printed, the page may be opened again without a new print, and
    // this is the first address launched in the whole test.
    m_global->currentSourcePath = first;
    m_manager->openHTMLFile();
    QCOMPARE(launcher.launched.size(), 1);
}

void TestHomePageLogic::pageThatDoesNotOpenIsReported()
{
    RecordingLauncher launcher;
    launcher.opens = false; // no browser starts
    m_manager->setUrlLauncher(&launcher);
    m_global->currentSourcePath = m_dir->path();
    m_manager->loadSetlist("Gig");

    QCOMPARE(m_manager->createHTML().code, WriteResult::Ok);
    // Failed means that a page exists but the launcher refused it, which is different from
    // NothingToOpen. The caller can then offer the folder.
    QCOMPARE(m_manager->openHTMLFile(), HomePageManager::PageOpening::Failed);
    const QString page = QDir(m_dir->path()).filePath("Setlists/output.html");
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link. They are empty for a missing file, and two empty paths would be equal, so the
    // existence check that follows is needed.
    QCOMPARE(QFileInfo(m_manager->printedPage()).canonicalFilePath(),
             QFileInfo(page).canonicalFilePath());
    QVERIFY(QFile::exists(m_manager->printedPage()));

    // The folder that holds the page is what the user is offered instead.
    QVERIFY(!m_manager->openPrintedPageFolder());
    // The refused call before this and the accepted one after it show that openPrintedPageFolder()
    // passes on the launcher's answer.
    launcher.opens = true;
    QVERIFY(m_manager->openPrintedPageFolder());
    const QUrl folder = launcher.launched.last();
    QVERIFY(folder.isLocalFile());
    QCOMPARE(QFileInfo(folder.toLocalFile()).canonicalFilePath(),
             QFileInfo(QDir(m_dir->path()).filePath("Setlists")).canonicalFilePath());
}

// The text <dir> stands for the temporary folder and is replaced in the test, because QTest runs
// this function before init() has made the folder for the row.
void TestHomePageLogic::printOpensAnAbsoluteAddress_data()
{
    QTest::addColumn<QString>("folder"); // as stored for the source, seen from inside m_dir
    QTest::newRow("relative") << "lib";
    QTest::newRow("relative with dots") << "./lib/../lib/";
    QTest::newRow("absolute with dots") << "<dir>/lib/./";
}

// The browser does not know the program's working folder: the page's address must stand alone.
void TestHomePageLogic::printOpensAnAbsoluteAddress()
{
    QFETCH(QString, folder);
    folder.replace("<dir>", m_dir->path());
    QVERIFY(QDir(m_dir->path()).mkpath("lib"));
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process. The guard puts it back even when a failed
    // check returns early, so later tests and the removal of the temporary folder are not
    // affected.
    const auto restore = qScopeGuard([&before] {
        QDir::setCurrent(before);
    });
    // From here the relative paths in the data mean a place inside the temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));

    RecordingLauncher launcher;
    m_manager->setUrlLauncher(&launcher);
    m_global->currentSourcePath = folder;
    m_manager->loadSetlist("Gig");
    QCOMPARE(m_manager->createHTML().code, WriteResult::Ok);
    m_manager->openHTMLFile();

    // Built from the canonical folder, since the path may run through a symbolic link and is
    // compared with a canonical path at the end.
    const QString page = QDir(m_dir->path()).canonicalPath() + "/lib/Setlists/output.html";
    QVERIFY(QFile::exists(page));
    QCOMPARE(launcher.launched.size(), 1);
    const QUrl url = launcher.launched.first();
    QVERIFY(url.isLocalFile());
    QVERIFY2(QDir::isAbsolutePath(url.toLocalFile()), qPrintable(url.toString()));
    // cleanPath leaves the path as it is only when it has no dots or doubled slashes left, so the
    // address must have been cleaned before the launch.
    QCOMPARE(url.toLocalFile(), QDir::cleanPath(url.toLocalFile()));
    QCOMPARE(QFileInfo(url.toLocalFile()).canonicalFilePath(), page);
}

void TestHomePageLogic::saveReplacesTheFileItWasReadFrom_data()
{
    QTest::addColumn<QStringList>("files"); // setlist files on disk before the load, "name=lines"
    QTest::addColumn<QString>("written");   // the file that holds the setlist after the save

    // The file name's case and the extension's case are kept: a save goes to the file that was
    // read, and a new setlist gets a plain .txt.
    QTest::newRow("read from Gig.TXT") << QStringList{"Gig.TXT=apple"} << "Gig.TXT";
    QTest::newRow("read from Gig.txt") << QStringList{"Gig.txt=apple"} << "Gig.txt";
    QTest::newRow("read from gig.Txt") << QStringList{"gig.Txt=apple"} << "gig.Txt";
    QTest::newRow("a new setlist") << QStringList{"Other.TXT=kiwi"} << "Gig.txt";
    // Both are read into one setlist; the save replaces the first and moves the other aside,
    // so nothing of either is lost and the next load does not mix them again.
    QTest::newRow("Gig.TXT and Gig.txt") << QStringList{"Gig.TXT=apple", "Gig.txt=kiwi"} << "";
}

void TestHomePageLogic::saveReplacesTheFileItWasReadFrom()
{
    QFETCH(QStringList, files);
    QFETCH(QString, written);
    const QString folder = m_dir->filePath("Songs");
    const QString setlists = folder + "/Setlists";
    QVERIFY(QDir().mkpath(setlists));
    // Empty song files are enough. They let the setlist lines apple and kiwi find a song when the
    // folder is read.
    for (const char *name : {"apple.cho", "kiwi.cho"}) {
        QFile file(folder + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The bytes of each file before the save, used later for the list of expected names and to
    // check that the file moved aside kept its text.
    QHash<QString, QByteArray> before;
    for (const QString &entry : files) {
        const QString name = entry.section('=', 0, 0);
        before[name] = entry.section('=', 1).toUtf8() + '\n';
        QFile file(setlists + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before[name]);
    }
    // Reads the library from disk and so replaces the one from init(). Only a setlist that was
    // read from a file has a file to go back to.
    QCOMPARE(m_global->dataLayer.loadSource(folder), LoadCode::Loaded);
    m_global->currentSourcePath = folder;

    // The setlist's name is the file name without its extension, in the same case, so gig.Txt
    // gives gig. The row without a written file also uses Gig.
    const QString name = written.isEmpty() || written.startsWith("Gig") ? "Gig" : "gig";
    // In the row for a new setlist there is no Gig yet. The call changes nothing, the setlist
    // stays empty, and the save below creates it.
    m_manager->loadSetlist(name);
    m_manager->addNonSong(m_manager->setlistItems().size(), "Encore", "Bow\n", true);
    m_manager->loadSourceAll();
    m_manager->sourceSelect(1); // kiwi
    m_manager->addSelectedToList();
    QVERIFY(m_manager->saveSetlist(name).ok());
    const QStringList saved = describe(m_global->getSetlist(name)->items);

    // Reading the folder again compares what is really on disk with what the library held straight
    // after the save.
    QCOMPARE(m_global->dataLayer.loadSource(folder), LoadCode::Loaded);
    QCOMPARE(describe(m_global->getSetlist(name)->items), saved);

    QStringList after = QDir(setlists).entryList(QDir::Files, QDir::Name);
    if (!written.isEmpty()) {
        // The files from before, plus the written one if it is new. An extra, missing or renamed
        // file makes the lists differ; the sort is needed because a hash gives its keys in no
        // fixed order.
        QStringList expected = before.keys();
        if (!expected.contains(written))
            expected.append(written);
        expected.sort();
        QCOMPARE(after, expected);
        return;
    }
    // The one that was written holds the setlist; the other kept its text under a name that is
    // not read as a setlist.
    QCOMPARE(after.size(), 2);
    // value(0) gives an empty string when no backup was made, so the next check fails with the
    // list of files instead of reading past the end.
    const QString kept = after.filter(".bak").value(0);
    QVERIFY2(kept.endsWith(".txt.bak", Qt::CaseInsensitive), qPrintable(after.join(", ")));
    QFile backup(setlists + '/' + kept);
    QVERIFY(backup.open(QIODevice::ReadOnly));
    // Cutting the four characters of .bak gives back the old name: Gig.txt.bak becomes Gig.txt,
    // whose text was kiwi and a line break.
    QCOMPARE(backup.readAll(), before.value(kept.chopped(4)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source file, which is why moc's output has to be included at the end.
QTEST_GUILESS_MAIN(TestHomePageLogic)
#include "test_home_page_logic.moc"
