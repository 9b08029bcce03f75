/*
 * Checks the CSV layer, the log file on top of it and the questions answered from its records.
 * Most tests work in memory; appending uses a real file in a temporary directory. The crash test
 * needs a second process, so the program starts itself again with an environment variable that
 * holds the log's path, and main() then appends records instead of running tests. The child prints
 * a line for each finished append, and the parent kills it and compares those lines with the file.
 */
#include "core/csv.h"
#include "core/played_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace quillory;

// The played log: records appended and read back, a record cut short by a crash left out, the
// sums per song (last played, plays), the "not played lately" test and the venue's last visit.

namespace {

// start is in seconds from midnight and duration in seconds. The defaults serve tests in which
// neither matters. The date must be in ISO form, as any other text gives an invalid QDate.
PlayedSong played(const QString &date, const QString &venue, const QString &setlist,
                  const QString &fileName, qint64 start = 21 * 3600, qint64 duration = 200)
{
    return PlayedSong{
        QDate::fromString(date, Qt::ISODate), venue, setlist, fileName, start, duration};
}

// The child's part of crashTest: appends records until it is killed, telling each one done.
int appendUntilKilled(const QString &path)
{
    // The number in the file name is the record's place in the log, so the parent can check the
    // order as well as the count.
    for (int i = 0;; ++i) {
        const QString error = appendPlayed(
            path, played("2026-12-19", "The Anchor", "Gig", QStringLiteral("song %1.cho").arg(i)));
        if (!error.isEmpty())
            return 1;
        // Printed only after the append has succeeded, and flushed at once: output to a pipe is
        // buffered, and a line held back would make the parent count too few or wait in vain.
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

} // namespace

class TestPlayedLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvRecords_data();
    void csvRecords();
    void appendedAndReadBack();
    void recordsThatAreNoSong();
    void sums();
    void notPlayedLately_data();
    void notPlayedLately();
    void lastVisit();
    void killDuringAGigLosesNoRecord();
};

void TestPlayedLog::csvRecords_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("bytes");
    // The empty last field survives as the comma at the end; without it the record would read back
    // with two fields.
    QTest::newRow("plain") << QStringList{"a", "b c", ""} << QByteArray("a,b c,\r\n");
    QTest::newRow("comma") << QStringList{"Smith, J."} << QByteArray("\"Smith, J.\"\r\n");
    // A quote inside a field is doubled and the whole field is quoted, hence three quotes in a row
    // at its end.
    QTest::newRow("quote") << QStringList{"The \"Anchor\""}
                           << QByteArray("\"The \"\"Anchor\"\"\"\r\n");
    QTest::newRow("line break") << QStringList{"a\nb", "x"} << QByteArray("\"a\nb\",x\r\n");
    QTest::newRow("not ASCII") << QStringList{"Caf\u00E9"} << QByteArray("Caf\xC3\xA9\r\n");
}

void TestPlayedLog::csvRecords()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, bytes);
    QCOMPARE(csvRecord(fields), bytes);
    QCOMPARE(readCsv(bytes), QList<QStringList>{fields});
    // Two records in one text must come back as two, also when a quoted field holds a line break,
    // which must not end the record.
    QCOMPARE(readCsv(bytes + bytes, true), (QList<QStringList>{fields, fields}));
    // Cut short before its line end, a record is left out by a reader that wants it whole.
    QCOMPARE(readCsv(bytes.chopped(2), true), QList<QStringList>{});
}

void TestPlayedLog::appendedAndReadBack()
{
    QTemporaryDir dir;
    const QString path = playedLogPath(dir.path());
    QCOMPARE(path, dir.filePath("Setlists/played.csv"));
    // 75850 seconds are written as 21:04:10 and 232 as 3:52. The second record starts on a full
    // minute, so its time has no seconds: 21:08.
    const PlayedSong first
        = played("2026-12-19", "The Anchor", "Gig", "Song A.cho", 21 * 3600 + 4 * 60 + 10, 232);
    const PlayedSong second
        = played("2026-12-19", "Bar, \"West\"", "Gig", "works/b.cho", 21 * 3600 + 8 * 60, 61);
    // An empty string means success. The test makes neither the file nor its Setlists directory,
    // and although there are two calls the heading line must appear once.
    QCOMPARE(appendPlayed(path, first), QString());
    QCOMPARE(appendPlayed(path, second), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes,
             QByteArray("date,venue,setlist,song,start,duration\r\n"
                        "2026-12-19,The Anchor,Gig,Song A.cho,21:04:10,3:52\r\n"
                        "2026-12-19,\"Bar, \"\"West\"\"\",Gig,works/b.cho,21:08,1:01\r\n"));
    QCOMPARE(readPlayedLogFile(path), (QList<PlayedSong>{first, second}));
    // A log that does not exist yet reads as empty.
    QCOMPARE(readPlayedLogFile(dir.filePath("none.csv")), QList<PlayedSong>{});
}

void TestPlayedLog::recordsThatAreNoSong()
{
    // Only a.cho is complete. The others have a bad date, no song, too few fields, an hour of 25,
    // and a last record that breaks off before its line end.
    const QByteArray bytes("date,venue,setlist,song,start,duration\r\n"
                           "2026-12-19,V,Gig,a.cho,21:00,3:00\r\n"
                           "not a date,V,Gig,b.cho,21:00,3:00\r\n"
                           "2026-12-19,V,Gig,,21:00,3:00\r\n"
                           "2026-12-19,V,Gig,c.cho\r\n"
                           "2026-12-19,V,Gig,d.cho,25:00,3:00\r\n"
                           "2026-12-20,V,Gig,e.cho,21:00,3:");
    const QList<PlayedSong> songs = readPlayedLog(bytes);
    QCOMPARE(songs.size(), 1);
    QCOMPARE(songs[0].fileName, QString("a.cho"));
}

void TestPlayedLog::sums()
{
    // a.cho has three records but two plays, as the two from 2026-10-01 share date, venue and
    // setlist. The last record of b.cho is the older one, so the last played date has to be the
    // latest date and not the last one read.
    const QList<PlayedSong> log{
        played("2026-10-01", "The Anchor", "Gig", "a.cho"),
        played("2026-10-01", "The Anchor", "Gig", "b.cho"),
        // moved on twice at one gig (the band went back): one play
        played("2026-10-01", "The Anchor", "Gig", "a.cho", 21 * 3600 + 600),
        played("2026-11-05", "Hall", "Gig", "a.cho"),
        played("2026-09-01", "Hall", "Other", "b.cho"),
    };
    const PlayedIndex index = sumPlayed(log);
    QCOMPARE(index.value("a.cho"), (PlaySums{QDate(2026, 11, 5), 2}));
    QCOMPARE(index.value("b.cho"), (PlaySums{QDate(2026, 10, 1), 2}));
    QCOMPARE(index.value("c.cho"), PlaySums{});
}

void TestPlayedLog::notPlayedLately_data()
{
    QTest::addColumn<QString>("lastPlayed"); // "" for never
    QTest::addColumn<int>("weeks");
    QTest::addColumn<bool>("within");
    // Today is 2026-12-19; four weeks back is 2026-11-21.
    QTest::newRow("yesterday") << "2026-12-18" << 4 << true;
    QTest::newRow("the day after the limit") << "2026-11-22" << 4 << true;
    // The limit itself is outside: today less 4 * 7 days is 2026-11-21, and a song counts as
    // played lately only if its date is later.
    QTest::newRow("on the limit") << "2026-11-21" << 4 << false;
    QTest::newRow("long ago") << "2025-01-01" << 4 << false;
    QTest::newRow("never") << "" << 4 << false;
    // With zero weeks the limit is today, so even a song played today is not within it.
    QTest::newRow("today, zero weeks") << "2026-12-19" << 0 << false;
}

void TestPlayedLog::notPlayedLately()
{
    QFETCH(QString, lastPlayed);
    QFETCH(int, weeks);
    QFETCH(bool, within);
    QList<PlayedSong> log;
    // For "never" the log stays empty, so the song is missing from the index altogether.
    if (!lastPlayed.isEmpty())
        log.append(played(lastPlayed, "V", "Gig", "a.cho"));
    QCOMPARE(playedWithin(sumPlayed(log), "a.cho", weeks, QDate(2026, 12, 19)), within);
}

void TestPlayedLog::lastVisit()
{
    // Venue names match regardless of case and of blanks at the end, so "the anchor " counts. Only
    // the latest earlier date is taken, which leaves out old.cho, and the gig's own date is not a
    // visit before it, which leaves out tonight.cho.
    const QList<PlayedSong> log{
        played("2026-06-01", "The Anchor", "Gig", "old.cho"),
        played("2026-10-01", "the anchor ", "Gig", "a.cho"),
        played("2026-10-01", "The Anchor", "Gig", "b.cho"),
        played("2026-11-01", "Hall", "Gig", "c.cho"),
        played("2026-12-19", "The Anchor", "Gig", "tonight.cho"),
    };
    // The namespace is needed: inside this class the plain name finds the test method lastVisit().
    const LastVisit visit = quillory::lastVisit(log, "The Anchor", QDate(2026, 12, 19));
    QCOMPARE(visit.date, QDate(2026, 10, 1));
    QCOMPARE(visit.fileNames, (QSet<QString>{"a.cho", "b.cho"}));
    QVERIFY(quillory::lastVisit(log, "Nowhere", QDate(2026, 12, 19)).fileNames.isEmpty());
    // An empty venue matches no record.
    QVERIFY(quillory::lastVisit(log, "", QDate(2026, 12, 19)).fileNames.isEmpty());
    // Without a date of its own the gig's last visit is the latest.
    QCOMPARE(quillory::lastVisit(log, "The Anchor", QDate()).fileNames,
             QSet<QString>{"tonight.cho"});
}

void TestPlayedLog::killDuringAGigLosesNoRecord()
{
    QTemporaryDir dir;
    const QString path = playedLogPath(dir.path());
    QProcess child;
    // Starts from the system's environment, so that the child keeps what it needs to run, and adds
    // the variable that main() looks for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLORY_PLAYED_LOG_CHILD", path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray told;
    // The wait returns false after ten seconds without output or when the child has ended. The
    // loop then stops short of 40 lines, and the check of done below fails instead of hanging.
    while (told.count('\n') < 40 && child.waitForReadyRead(10000))
        told += child.readAllStandardOutput();
    child.kill(); // no chance to finish what it was writing
    QVERIFY(child.waitForFinished());
    // Fetches what the child printed between the last read and its end. Without it done could be
    // too low, and the file would seem to hold too many records.
    told += child.readAllStandardOutput();
    const qsizetype done = told.count('\n');
    QVERIFY2(done >= 40, told.constData());

    const QList<PlayedSong> songs = readPlayedLogFile(path);
    // Every record the child finished is there, in order; at most one more it was writing.
    QVERIFY(songs.size() >= done);
    QVERIFY(songs.size() <= done + 1);
    for (qsizetype i = 0; i < songs.size(); ++i)
        QCOMPARE(songs[i].fileName, QStringLiteral("song %1.cho").arg(i));
}

// The variable is checked before any test runs. Otherwise the child would run the tests too and
// start a child of its own, and so on without end.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUILLORY_PLAYED_LOG_CHILD")) {
        QCoreApplication app(argc, argv);
        return appendUntilKilled(qEnvironmentVariable("QUILLORY_PLAYED_LOG_CHILD"));
    }
    QCoreApplication app(argc, argv);
    TestPlayedLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_played_log.moc"
