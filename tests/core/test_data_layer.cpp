/*
 * Checks how DataLayer fills its library from a folder and how books and setlists are then found,
 * saved and listed by name. The loading tests write small files into temporary folders and load
 * those, while the others fill the library directly through its source. Setlists are often
 * compared as pointers, since it matters whether a caller holds the library's own object or a
 * separate one.
 */
#include "core/data_layer.h"
#include "library_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

class TestDataLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFolder_data();
    void missingFolder();
    void loadReplacesLibrary();
    void lookupsOfMissingNames();
    void saveSetlistReplacesOrAppends();
    void setlistNamesAndCase();
    void namesInNaturalOrder();
};

void TestDataLayer::missingFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("empty path") << QString();
    QTest::newRow("no such folder") << "absent";
    QTest::newRow("a file instead of a folder") << "file.cho";
}

void TestDataLayer::missingFolder()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    writeFile(dir.filePath("file.cho"), "{title: Here}");
    // An empty path is passed on as it is. Through filePath() it would name the temporary folder
    // itself, which exists and would load.
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);

    DataLayer layer;
    // A good load comes first, so that the empty lists below prove that a failed load clears the
    // library and does not leave the old songs standing.
    QCOMPARE(layer.loadSource(dir.path()), LoadCode::Loaded);
    QCOMPARE(layer.source->allSongs->items.size(), 1);

    QCOMPARE(layer.loadSource(path), LoadCode::NoFolder);
    QVERIFY(layer.source->allSongs->items.isEmpty());
    QVERIFY(layer.source->books.isEmpty());
    QVERIFY(layer.source->setlists.isEmpty());
}

void TestDataLayer::loadReplacesLibrary()
{
    QTemporaryDir first, second;
    writeFile(first.filePath("a.cho"), "{title: Old}\n{book: Old book}");
    QVERIFY(QDir(first.path()).mkpath("Setlists"));
    writeFile(first.filePath("Setlists/Old gig.txt"), "a\n");
    writeFile(second.filePath("b.cho"), "{title: New}");

    DataLayer layer;
    // Keeps a pointer to the library from before any load, to compare with after the second one.
    const std::shared_ptr<Source> library = layer.source;
    layer.loadSource(first.path());
    const SetlistPtr oldGig = layer.getSetlist("Old gig");
    QCOMPARE(oldGig->items.size(), 1);

    layer.loadSource(second.path());
    QVERIFY(layer.source == library); // the same library object for the whole run
    QCOMPARE(titlesOf(layer.source->allSongs->items), QStringList{"New"});
    QVERIFY(layer.getBookNames().isEmpty());
    QVERIFY(layer.getSetlistNames().isEmpty());
    // A setlist handed out earlier stays usable but is no longer the library's.
    QCOMPARE(oldGig->items.size(), 1);
    // A setlist without a name is how a failed lookup shows itself, so this means that the old one
    // is gone from the library.
    QCOMPARE(layer.getSetlist("Old gig")->name, QString());
}

void TestDataLayer::lookupsOfMissingNames()
{
    DataLayer layer;
    layer.source->addToSetlist("Gig", SetlistItem::instruction("Hello"));
    // Compares pointers: the lookup hands out the library's own setlist, not a copy of it.
    QCOMPARE(layer.getSetlist("Gig"), layer.source->setlists.first());

    // A missing name gives an empty, nameless setlist and no null pointer, so callers can read it
    // without a check. It is not part of the library, so entries added to it would not be found
    // there later.
    const SetlistPtr missing = layer.getSetlist("Nothing");
    QVERIFY(missing);
    QCOMPARE(missing->name, QString());
    QVERIFY(missing->items.isEmpty());
    QVERIFY(!layer.source->setlists.contains(missing));
    const SetlistPtr noBook = layer.getBook("Nothing");
    QVERIFY(noBook);
    QCOMPARE(noBook->name, QString());
    QVERIFY(noBook->items.isEmpty());
}

void TestDataLayer::saveSetlistReplacesOrAppends()
{
    DataLayer layer;
    // Added out of alphabetical order on purpose, to tell the library's own order from the sorted
    // one that getSetlistNames() returns.
    for (const char *name : {"B", "A", "C"})
        layer.source->addToSetlist(name, SetlistItem::instruction(name));

    auto replacement = std::make_shared<Setlist>();
    replacement->name = "A";
    replacement->items = {SetlistItem::divider("New")};
    layer.saveSetlist(replacement);
    auto added = std::make_shared<Setlist>();
    added->name = "D";
    layer.saveSetlist(added);

    QCOMPARE(layer.source->setlists.size(), 4);
    // The replacement takes the place of the old A at index 1 and is stored as the very object
    // that was saved. D matches no name and goes to the end.
    QCOMPARE(layer.source->setlists[1], replacement);
    QCOMPARE(layer.source->setlists[3], added);
    QCOMPARE(layer.getSetlistNames(), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(layer.setlistExists("D"));
    QVERIFY(!layer.setlistExists("E"));
}

// The Load menu and the list selector count as people do: Book 2 before Book 10.
void TestDataLayer::namesInNaturalOrder()
{
    DataLayer layer;
    const SetlistItemPtr song = SetlistItem::song("a.cho", "A", "", "", 60, 0, 0);
    // Compared character by character, "Book 10" would come before "Book 2", because 1 sorts
    // before 2. The same trap is set for "Gig 12" and "Gig 3".
    for (const char *name : {"Book 10", "Book 2", "Book 1"})
        layer.source->addToBook(name, song);
    for (const char *name : {"Gig 12", "Gig 3", "Encore"})
        layer.source->addToSetlist(name, song);
    QCOMPARE(layer.getBookNames(), (QStringList{"Book 1", "Book 2", "Book 10"}));
    QCOMPARE(layer.getSetlistNames(), (QStringList{"Encore", "Gig 3", "Gig 12"}));
}

void TestDataLayer::setlistNamesAndCase()
{
    DataLayer layer;
    layer.source->addToSetlist("Gig", SetlistItem::instruction("old"));
    auto lower = std::make_shared<Setlist>();
    lower->name = "gig";
    layer.saveSetlist(lower);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // One file on these systems, so one setlist.
    QVERIFY(layer.setlistExists("GIG"));
    // Saving "gig" takes the place of "Gig", and the spelling saved last is the one that stays.
    QCOMPARE(layer.source->setlists.size(), 1);
    QCOMPARE(layer.source->setlists[0], lower);
#else
    QVERIFY(!layer.setlistExists("GIG"));
    // Elsewhere the two spellings are separate setlists, and a third one, "GIG", matches neither.
    QCOMPARE(layer.getSetlistNames(), (QStringList{"Gig", "gig"}));
#endif
    // Lookups by name stay exact everywhere.
    QCOMPARE(layer.getSetlist("GIG")->name, QString());
}

QTEST_GUILESS_MAIN(TestDataLayer)
#include "test_data_layer.moc"
