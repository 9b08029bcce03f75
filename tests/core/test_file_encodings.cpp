// Song and setlist files in every encoding that real folders hold, read through the loader's
// own reading of the bytes: UTF-8 with or without its mark, Latin-1 and Windows-1252 (files that
// are not UTF-8), and UTF-16 by its mark.
#include "core/source_loader.h"
#include "library_files.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

class TestFileEncodings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodingsOfSongAndSetlistFiles_data();
    void encodingsOfSongAndSetlistFiles();
};

void TestFileEncodings::encodingsOfSongAndSetlistFiles_data()
{
    QTest::addColumn<QString>("encoding"); // how the texts are written
    QTest::addColumn<QByteArray>("mark");  // the bytes before them

    QTest::newRow("UTF-8") << "UTF-8" << QByteArray();
    QTest::newRow("UTF-8 with its mark") << "UTF-8" << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("Latin-1") << "ISO-8859-1" << QByteArray();
    QTest::newRow("Windows-1252") << "windows-1252" << QByteArray();
    QTest::newRow("UTF-16 little-endian") << "UTF-16LE" << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16 big-endian") << "UTF-16BE" << QByteArray("\xFE\xFF");
}

// A song and a setlist file read alike in every encoding that real folders hold, through the
// loader's own reading of the bytes.
void TestFileEncodings::encodingsOfSongAndSetlistFiles()
{
    QFETCH(QString, encoding);
    QFETCH(QByteArray, mark);
    const bool cp1252 = encoding == "windows-1252";
    // Latin-1 and UTF-8 files hold no curly quotes here: Qt's Latin-1 encoder has none.
    const QString artist = cp1252 ? QStringLiteral("\u201CZo\u00EB\u201D \u20AC")
                                  : QStringLiteral("Zo\u00EB \u00C5se");
    const QString song
        = QStringLiteral("{title: Caf\u00E9 cr\u00E8me}\r\n{artist: %1}\r\n").arg(artist);
    const QString setlist = QStringLiteral("Cafe\n- Merci \u00E0 tous -\n/D\u00E9j\u00E0 vu\n");
    auto encode = [&](const QString &text) {
        if (cp1252) {
            // Qt may have no Windows-1252 encoder: the few characters used here by hand.
            QByteArray bytes;
            for (const QChar c : text) {
                switch (c.unicode()) {
                case 0x201C:
                    bytes += '\x93';
                    break;
                case 0x201D:
                    bytes += '\x94';
                    break;
                case 0x20AC:
                    bytes += '\x80';
                    break;
                default:
                    bytes += char(c.unicode());
                }
            }
            return bytes;
        }
        QStringEncoder encoder(qPrintable(encoding));
        return QByteArray(encoder.encode(text));
    };
    QTemporaryDir dir;
    writeFile(dir.filePath("Cafe.cho"), mark + encode(song));
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    writeFile(dir.filePath("Setlists/Gig.txt"), mark + encode(setlist));

    const SourceLoad load = readSource(dir.path());
    QCOMPARE(load.source->allSongs->items.size(), 1);
    const SetlistItemPtr read = load.source->allSongs->items[0];
    QCOMPARE(read->title(), QStringLiteral("Caf\u00E9 cr\u00E8me"));
    QCOMPARE(read->artist(), artist);
    const SetlistPtr gig = load.source->findSetlist("Gig");
    QVERIFY(gig);
    QCOMPARE(gig->items.size(), 2);
    QVERIFY(gig->items[0] == read);
    QCOMPARE(gig->items[1]->title(), QStringLiteral("Merci \u00E0 tous"));
    QCOMPARE(gig->items[1]->details(), QStringLiteral("D\u00E9j\u00E0 vu\n"));
}

QTEST_GUILESS_MAIN(TestFileEncodings)
#include "test_file_encodings.moc"
