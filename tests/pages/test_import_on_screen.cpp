// "Import…" beside Load: a set list from elsewhere becomes the working setlist, unnamed and
// changed, after unsaved changes were asked about; a cancelled import changes nothing.
#include "pages/home_page_fixture.h"

#include <QToolButton>

using namespace quillory;

class TestImportOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    void clickImport()
    {
        auto *button = f.page->findChild<QToolButton *>(QStringLiteral("importButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { f.reset(); }

    void importedListBecomesTheSetlist()
    {
        f.prompts().setNextImport(
            QStringLiteral("--- Set 1 ---\n1. Bravo - Amy\n2. charlie (4:00)\n"
                           "Nobody's Song\nSet 2:\n#3 DELTA"));
        clickImport();
        QCOMPARE(f.titles(f.hpm->setlistItems()),
                 (QStringList{"Set 1", "Bravo", "Charlie", "Nobody's Song", "Set 2", "Delta"}));
        QVERIFY(f.hpm->setlistItems()[0].item->isDivider);
        QVERIFY(f.hpm->setlistItems()[3].item->isInstruction);
        QCOMPARE(f.hpm->setlistName(), QString());
        QVERIFY(f.hpm->modified());
        QCOMPARE(f.hpm->songCount(), 3);
        // The songs are the library's own: the source list marks them used.
        QVERIFY(f.hpm->sourceItems()[1].used && f.hpm->sourceItems()[3].used);
        QVERIFY(f.hpm->canUndo());
    }

    void unsavedChangesAreAskedAboutFirst()
    {
        f.page->loadSetlist(QStringLiteral("Gig"));
        f.addToSetlist({4});
        const QStringList mine = f.titles(f.hpm->setlistItems());
        f.prompts().setNextSaveChanges(SaveChanges::Cancel);
        f.prompts().setNextImport(QStringLiteral("Bravo"));
        clickImport();
        QCOMPARE(f.prompts().lastSaveChangesRequest(),
                 std::optional<QString>(QStringLiteral("Save changes to Gig?")));
        QCOMPARE(f.titles(f.hpm->setlistItems()), mine);

        // Cancelled in the review: nothing changes either.
        f.prompts().clearForTests();
        f.prompts().setNextSaveChanges(SaveChanges::Discard);
        f.prompts().setNextImport(std::nullopt);
        clickImport();
        QCOMPARE(f.titles(f.hpm->setlistItems()), mine);
        QCOMPARE(f.hpm->setlistName(), QStringLiteral("Gig"));
    }
};

QTEST_MAIN(TestImportOnScreen)
#include "test_import_on_screen.moc"
