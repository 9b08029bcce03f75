/*
 * Takes one fixed played log through the report: the gigs found in it, the plays picked for a gig
 * or for a period, and the CSV made from the picked plays, which is then parsed back with the CSV
 * reader. The log is shared and constant, so no test depends on another. The last test uses no
 * log: it gives search text to a SongFilter and compares the weeks and the words left over.
 */
#include "core/csv.h"
#include "core/rights_report.h"
#include "core/song_filter.h"

#include <QTest>

using namespace quillory;

// The performing-rights report from the played log: the gigs, the plays of one gig or of a
// period, once per song per gig, and the CSV with its header row.

namespace {

// The start is in seconds from midnight and the duration in seconds, so 21 * 3600 + 210 is
// 21:03:30. The date has to be ISO text, because QDate::fromString gives an invalid date for other
// forms and raises no error.
PlayedSong played(const QString &date, const QString &venue, const QString &setlist,
                  const QString &fileName, qint64 start, qint64 duration)
{
    return PlayedSong{
        QDate::fromString(date, Qt::ISODate), venue, setlist, fileName, start, duration};
}

const QList<PlayedSong> &log()
{
    // The same venue and setlist name come back on a second date, so only the date tells those two
    // gigs apart.
    static const QList<PlayedSong> songs{
        played("2026-10-01", "The Anchor", "Friday", "a.cho", 21 * 3600, 200),
        played("2026-10-01", "The Anchor", "Friday", "b.cho", 21 * 3600 + 210, 5),
        played("2026-10-01", "The Anchor", "Friday", "b.cho", 21 * 3600 + 210, 250), // went back
        played("2026-11-20", "Hall", "Sunday", "c.cho", 20 * 3600, 180),
        played("2027-01-03", "The Anchor", "Friday", "a.cho", 22 * 3600, 190),
    };
    return songs;
}

} // namespace

class TestRightsReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gigs();
    void playsOfAGig();
    void playsOfAPeriod_data();
    void playsOfAPeriod();
    void csv();
    void notPlayedWord_data();
    void notPlayedWord();
};

void TestRightsReport::gigs()
{
    // Five records make three gigs, listed newest first although the log runs oldest first.
    const QList<PlayedGig> gigs = gigsOf(log());
    QCOMPARE(gigs,
             (QList<PlayedGig>{{QDate(2027, 1, 3), "The Anchor", "Friday"},
                               {QDate(2026, 11, 20), "Hall", "Sunday"},
                               {QDate(2026, 10, 1), "The Anchor", "Friday"}}));
}

void TestRightsReport::playsOfAGig()
{
    const QList<PlayedSong> plays = playsAt(log(), {QDate(2026, 10, 1), "The Anchor", "Friday"});
    QCOMPARE(plays.size(), 2);
    QCOMPARE(plays[0].fileName, QString("a.cho"));
    QCOMPARE(plays[1].fileName, QString("b.cho"));
    QCOMPARE(plays[1].duration, qint64(250)); // the later record of the song stands
}

void TestRightsReport::playsOfAPeriod_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("files");
    // The two dates are those of the first and the second gig, so a bound that left out its own
    // day would lose songs here. The two records of b.cho count once.
    QTest::newRow("both ends included")
        << QDate(2026, 10, 1) << QDate(2026, 11, 20) << QStringList{"a.cho", "b.cho", "c.cho"};
    QTest::newRow("a quarter") << QDate(2026, 10, 1) << QDate(2026, 12, 31)
                               << QStringList{"a.cho", "b.cho", "c.cho"};
    QTest::newRow("next year") << QDate(2027, 1, 1) << QDate(2027, 12, 31) << QStringList{"a.cho"};
    QTest::newRow("nothing") << QDate(2025, 1, 1) << QDate(2025, 12, 31) << QStringList{};
}

void TestRightsReport::playsOfAPeriod()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, files);
    QStringList found;
    for (const PlayedSong &song : playsBetween(log(), from, to))
        found.append(song.fileName);
    QCOMPARE(found, files);
}

void TestRightsReport::csv()
{
    const QList<PlayedSong> plays = playsAt(log(), {QDate(2026, 10, 1), "The Anchor", "Friday"});
    // The log holds no titles or credits, so the report asks for them by file name. The empty
    // answer for b.cho leaves its credits blank and its title becomes the file name without the
    // extension.
    const QByteArray bytes = rightsReportCsv(plays, [](const QString &fileName) {
        if (fileName == u"a.cho")
            return ReportedSong{"Song A", "Lee, Ann", "Bo \"B\" Day"};
        return ReportedSong{}; // no longer in the library
    });
    // 250 seconds become 4:10, and the start at 21:03:30 loses its seconds.
    QCOMPARE(bytes,
             QByteArray("Title,Composer,Lyricist,Duration,Date,Venue,Start,Setlist,File\r\n"
                        "Song A,\"Lee, Ann\",\"Bo \"\"B\"\" Day\",3:20,2026-10-01,"
                        "The Anchor,21:00,Friday,a.cho\r\n"
                        "b,,,4:10,2026-10-01,The Anchor,21:03,Friday,b.cho\r\n"));
    // The header counts as a record, so the first play is records[1].
    const QList<QStringList> records = readCsv(bytes);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[1][1], QString("Lee, Ann"));
    QCOMPARE(records[1][2], QString("Bo \"B\" Day"));
}

void TestRightsReport::notPlayedWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("weeks"); // -1: none
    QTest::addColumn<QStringList>("words");
    QTest::newRow("weeks") << "notplayed:8w" << 8 << QStringList{};
    QTest::newRow("bare number, with words")
        << "waltz NotPlayed:12 river" << 12 << QStringList{"waltz", "river"};
    // Without a number the text stays a plain search word instead of being dropped.
    QTest::newRow("not a number") << "notplayed:soon" << -1 << QStringList{"notplayed:soon"};
    QTest::newRow("no number") << "notplayed:" << -1 << QStringList{"notplayed:"};
    QTest::newRow("plain word") << "notplayed" << -1 << QStringList{"notplayed"};
}

void TestRightsReport::notPlayedWord()
{
    QFETCH(QString, text);
    QFETCH(int, weeks);
    QFETCH(QStringList, words);
    SongFilter filter;
    filter.setText(text);
    QCOMPARE(filter.notPlayedWeeks.value_or(-1), weeks);
    QCOMPARE(filter.words(), words);
    QCOMPARE(filter.isActive(), weeks >= 0 || !words.isEmpty());
}

QTEST_GUILESS_MAIN(TestRightsReport)
#include "test_rights_report.moc"
