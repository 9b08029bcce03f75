/*
 * Tests SourceList against a small library of four songs that is built afresh for each test. The
 * tests load a list by name, change its used marks or selection, and compare the rows it then
 * shows. The list takes its songs from the GlobalDataManager it was made with, so the library is
 * installed before the list loads anything.
 */
#include "core/global_data.h"
#include "core/source_list.h"

#include <QTest>

#include <memory>

using namespace quillory;

namespace {

// Sorting at the end makes the positions alphabetical whatever the order of the titles, and the
// tests pick songs by position.
std::shared_ptr<Source> libraryOf(const QStringList &titles)
{
    auto library = std::make_shared<Source>();
    for (const QString &title : titles) {
        library->addSong(
            SetlistItem::song(title.toLower() + ".cho", title, "Artist", "", 200, 100, 3));
    }
    library->sortByTitle();
    return library;
}

QList<ListViewItem> rowsWith(const QList<SetlistItemPtr> &items)
{
    return SourceList::rowsOf(items);
}

} // namespace

// The source list on its own: the setlist reaches it only as rows handed in.
class TestSourceList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each table row, so changes to marks or selection do not carry
    // over.
    void init()
    {
        m_global = std::make_unique<GlobalDataManager>();
        auto library = libraryOf({"Alpha", "Bravo", "Charlie", "Delta"});
        // Position 1 is Bravo and, below, position 3 is Delta.
        library->addToBook("Slow", library->allSongs->items.at(1));
        library->addToSetlist("Gig", SetlistItem::divider("Set 1", ""));
        library->addToSetlist("Gig", library->allSongs->items.at(3));
        m_global->dataLayer.installSource(library);
        m_list = std::make_unique<SourceList>(*m_global);
    }
    void cleanup()
    {
        // The list was made with a reference to the manager, so it has to go first.
        m_list.reset();
        m_global.reset();
    }

    // An empty name stands for all songs, the prefix "Book\" for a book, and another name for a
    // setlist, whose divider must not appear as a row.
    void loadGivesTheKindOfList_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<SourceListKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("all songs") << "" << SourceListKind::AllSongs << ""
                                   << QStringList{"Alpha", "Bravo", "Charlie", "Delta"};
        QTest::newRow("a book") << "Book\\Slow" << SourceListKind::Book << "Slow"
                                << QStringList{"Bravo"};
        QTest::newRow("a setlist, its songs only")
            << "Gig" << SourceListKind::Setlist << "Gig" << QStringList{"Delta"};
    }
    void loadGivesTheKindOfList()
    {
        QFETCH(QString, listName);
        QFETCH(SourceListKind, kind);
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        // Loading a book first shows that the next load replaces kind, name and rows; otherwise a
        // leftover "Slow" could go unnoticed.
        m_list->load(QStringLiteral("Book\\Slow"), {});
        m_list->load(listName, {});
        QCOMPARE(m_list->kind(), kind);
        QCOMPARE(m_list->name(), name);
        QCOMPARE(rowTitles(m_list->rows()), titles);
    }

    // The used marks come from the rows handed in, at a load and at each markUsed; with "Hide
    // used songs" on, the rows follow them.
    void usedMarksFollowTheSetlistRowsHandedIn()
    {
        const QList<SetlistItemPtr> songs = m_global->getAllSongs()->items;
        m_list->setHideUsed(true);
        m_list->load(QString(), rowsWith({songs.at(1)}));
        QCOMPARE(rowTitles(m_list->rows()), (QStringList{"Alpha", "Charlie", "Delta"}));
        QCOMPARE(m_list->countText(), QStringLiteral("3 of 4 songs"));

        // The index counts visible rows: with Bravo hidden, row 2 is Delta.
        m_list->select(2); // Delta
        // The new rows replace the earlier marks, so Bravo returns and Delta disappears. The
        // divider matches no song.
        m_list->markUsed(rowsWith({songs.at(3), SetlistItem::divider("Set 2", "")}));
        QCOMPARE(rowTitles(m_list->rows()), (QStringList{"Alpha", "Bravo", "Charlie"}));

        m_list->setHideUsed(false);
        QCOMPARE(rowTitles(m_list->rows()), rowTitles(rowsWith(songs)));
        for (const ListViewItem &row : m_list->rows()) {
            // Compares the pointers, so the row must hold the very song of the library.
            QCOMPARE(row.used, row.item == songs.at(3));
            QVERIFY2(!row.selected, "a row that was hidden keeps no selection");
        }
    }

    // Rows shown from a library that a load has since replaced go nowhere.
    void takenSongsAreOfTheLoadedLibraryOnly()
    {
        m_list->load(QString(), {});
        // The ends may come in either order; this selects rows 0 to 2.
        m_list->selectBetween(2, 0);
        QVERIFY(m_list->rowsOfLoadedLibrary());
        // Returns the songs in row order and clears the selection.
        const QList<SetlistItemPtr> taken = m_list->takeSelected();
        QCOMPARE(taken, m_global->getAllSongs()->items.first(3));
        for (const ListViewItem &row : m_list->rows())
            QVERIFY(!row.selected);

        // Installing a library leaves the shown rows as they are, so they belong to the old one
        // until the next load.
        m_global->dataLayer.installSource(libraryOf({"Echo"}));
        QVERIFY(!m_list->rowsOfLoadedLibrary());
        m_list->load(QString(), {});
        QVERIFY(m_list->rowsOfLoadedLibrary());
        QCOMPARE(rowTitles(m_list->rows()), QStringList{"Echo"});
    }

private:
    // Declared before the list so that it is also destroyed after it.
    std::unique_ptr<GlobalDataManager> m_global;
    std::unique_ptr<SourceList> m_list;
};

QTEST_GUILESS_MAIN(TestSourceList)
#include "test_source_list.moc"
