/*
 * Checks that the setlist and HTML writers refuse to write until GlobalDataManager holds a source
 * path, and then put their files in its Setlists subfolder. That path is shared through the
 * service registry, so each test starts on a registry that is emptied and set up again, and leaves
 * it empty.
 */
#include "core/file_operations.h"
#include "core/global_data.h"
#include "core/service_locator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

// The writers without a folder argument work in the folder of the loaded source.
class TestFileOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ServiceRegistry::instance().reset();
        setupServiceRegistry();
    }
    void cleanup() { ServiceRegistry::instance().reset(); }

    void writersUseTheActiveSource()
    {
        QTemporaryDir dir;
        Setlist setlist;
        setlist.name = "Gig";
        setlist.items = {SetlistItem::instruction("Hello")};

        // Nothing loaded yet: no folder, nothing written.
        QCOMPARE(getService<GlobalDataManager>().currentSourcePath, QString());
        QCOMPARE(saveSetlist(setlist).code, WriteResult::NoFolder);
        QCOMPARE(saveHTMLFile(QStringLiteral("<p>x</p>")).code, WriteResult::NoFolder);

        getService<GlobalDataManager>().currentSourcePath = dir.path();
        const WriteResult saved = saveSetlist(setlist);
        QVERIFY2(saved.ok(), qPrintable(saved.error));
        QVERIFY(saveHTMLFile(QStringLiteral("<p>x</p>")).ok());
        // The test never makes the Setlists folder, so the writers must create it. Sorting by name
        // fixes the order the comparison relies on.
        QCOMPARE(QDir(dir.filePath("Setlists")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Gig.txt", "output.html"}));

        QFile file(dir.filePath("Setlists/Gig.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "- Hello -\n");
    }
};

QTEST_GUILESS_MAIN(TestFileOperations)
#include "test_file_operations.moc"
