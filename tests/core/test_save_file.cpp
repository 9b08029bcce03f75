/*
 * Checks that failed writes are reported and do no damage. A device with limited room stands in
 * for a full disk under the setlist and byte writers, and the atomic save is run in a temporary
 * folder, first with a writer that gives up and then with one that succeeds.
 */
#include "core/library.h"
#include "core/save_file.h"
#include "core/setlist_format.h"
#include "fail_device.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that can't be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

Setlist gig()
{
    Setlist setlist;
    setlist.name = QStringLiteral("Gig");
    setlist.items = {SetlistItem::divider(QStringLiteral("Set 1"), QStringLiteral("Capo 2\n")),
                     SetlistItem::instruction(QStringLiteral("Thank you"))};
    return setlist;
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writersReportAFullDevice_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("nothing fits") << qint64(0);
        QTest::newRow("cut short") << qint64(5);
    }

    // A disk that fills up under the writer: the setlist and page writers say so.
    void writersReportAFullDevice()
    {
        QFETCH(qint64, room);
        const Setlist setlist = gig();
        FailDevice forSetlist(room);
        QVERIFY(forSetlist.open(QIODevice::WriteOnly));
        QVERIFY(!writeSetlist(forSetlist, setlist));
        // What was accepted before the failure must be the exact start of the file's content:
        // nothing for 0 bytes of room, the first five bytes for 5.
        QCOMPARE(forSetlist.written, setlistFileContent(setlist).first(room));

        FailDevice forPage(room);
        QVERIFY(forPage.open(QIODevice::WriteOnly));
        QVERIFY(!writeAll(forPage, QByteArray("<p>the page</p>")));
    }

    // A write that fails half way leaves the old file whole and no temporary file beside it.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Gig.txt"));
        {
            // The inner scope closes the file, so its text is on disk before the save replaces it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old text\n"), 9);
        }
        const QString error = saveFileAtomically(path, [](QIODevice &device) {
            device.write("half of the new");
            return false;
        });
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("old text\n"));
        // Hidden files are listed too, so a leftover with a dot name would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Gig.txt"});

        // An empty string means success.
        QCOMPARE(saveFileAtomically(path,
                                    [](QIODevice &device) { return writeAll(device, "new\n"); }),
                 QString());
        QCOMPARE(readAll(path), QByteArray("new\n"));
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_save_file.moc"
