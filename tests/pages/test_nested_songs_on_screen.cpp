// Songs in subfolders on the home screen: a setlist line that gives only a base name that other
// songs share finds the first of them in title order, and its row says which others share it.
#include "pages/home_page_fixture.h"

#include "pages/home_page/list_models.h"

#include <QDir>

using namespace quillory;

class TestNestedSongsOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QVariant setlistData(int row, int role) const
    {
        QAbstractItemModel *model = f.setlistList()->model();
        return model->data(model->index(row, 0), role);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.setUp());
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("works/a")));
        QVERIFY(QDir(f.folder.path()).mkpath(QStringLiteral("works/b")));
        f.writeSong("works/a/intro.cho", "{title: Zeta Intro}\n");
        f.writeSong("works/b/intro.cho", "{title: Alpha Intro}\n");
        f.writeSong("Setlists/Nested.txt", "intro\nworks/b/intro\nworks/a/intro\nbravo\n");
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->includeSubfolders();
        QVERIFY(loaded.count() > 0 || loaded.wait(10000));
        QCOMPARE(f.hpm->sourceItems().size(), 10);
    }
    void init() { f.reset(); }

    void sharedBaseNameIsMarkedUntilSaved()
    {
        f.page->loadSetlist(QStringLiteral("Nested"));
        QCOMPARE(f.titles(f.hpm->setlistItems()),
                 (QStringList{"Alpha Intro", "Alpha Intro", "Zeta Intro", "Bravo"}));
        const QStringList marked = setlistData(0, RowListModel::CellsRole).toStringList();
        // The song stands twice in the setlist (its bare name and its path), so it is marked so.
        QCOMPARE(marked.value(1), QStringLiteral("Alpha Intro (also: works/a/intro) (\u00D72)"));
        QVERIFY(
            setlistData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("works/a/intro")));
        // A line that gives the whole path names one song and needs no mark, even for the
        // song that the bare line found.
        for (int row : {1, 2}) {
            QVERIFY(!setlistData(row, RowListModel::CellsRole)
                         .toStringList()
                         .value(1)
                         .contains("also"));
            QVERIFY(!setlistData(row, Qt::ToolTipRole).isValid());
        }
        // The mark moves with its row.
        f.page->onDragAndDrop(0, 4);
        QCOMPARE(setlistData(3, RowListModel::CellsRole).toStringList().value(1),
                 QStringLiteral("Alpha Intro (also: works/a/intro) (\u00D72)"));

        // Saved, the file names every song by its path, and the mark goes.
        f.page->onSaveButtonClick();
        QTRY_VERIFY(!f.hpm->modified());
        QFile file(f.folder.filePath(QStringLiteral("Setlists/Nested.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("works/b/intro\nworks/a/intro\nbravo\nworks/b/intro\n"));
        QCOMPARE(setlistData(3, RowListModel::CellsRole).toStringList().value(1),
                 QStringLiteral("Alpha Intro (\u00D72)"));
    }
};

QTEST_MAIN(TestNestedSongsOnScreen)
#include "test_nested_songs_on_screen.moc"
