/*
 * Tests the gig facts of a setlist plan on their way through the setlist file, the document's
 * edits and the recovery content. The file tests write a plan above fixed songs, compare the exact
 * bytes and read them back, while malformed lines must leave the plan empty and the songs in
 * place. The document test makes edits in a set order, because its undo and redo checks rely on
 * that order.
 */
#include "core/plan_format.h"
#include "core/setlist_description.h"
#include "core/setlist_document.h"
#include "core/setlist_format.h"
#include "core/setlist_recovery.h"
#include "core/settings.h"

#include "core/plan_library.h"

#include <QTest>

using namespace quillory;

// The day, the place and the curfew of a gig, kept as plan lines above the first entry.

namespace {

SetPlan planOf(const QString &date, const QString &venue, qint64 curfew = -1, qint64 start = -1)
{
    SetPlan plan;
    // An empty or malformed text gives an invalid QDate, which is how a plan without a date is
    // built.
    plan.date = QDate::fromString(date, Qt::ISODate);
    plan.venue = venue;
    // Negative means unset, since 0 is midnight and a valid time.
    if (curfew >= 0)
        plan.curfew = curfew;
    if (start >= 0)
        plan.startTime = start;
    return plan;
}

} // namespace

Q_DECLARE_METATYPE(SetPlan)

class TestGigPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAndReadBack_data();
    void writtenAndReadBack();
    void lineThatIsNoGigFact_data();
    void lineThatIsNoGigFact();
    void documentEditsAreUndone();
    void recoveryKeepsTheGig();
};

void TestGigPlan::writtenAndReadBack_data()
{
    QTest::addColumn<SetPlan>("plan");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray songs("Song A\n--- Set 2 ---\n/Bring capo\nSong B\n");
    QTest::newRow("no gig facts: as before") << SetPlan() << songs;
    QTest::newRow("date and venue")
        << planOf("2026-12-19", "The Anchor")
        << QByteArray("/{date: 2026-12-19}\n/{venue: The Anchor}\n") + songs;
    // The value runs to the closing brace at the end of the line; stopping at the first one would
    // cut the venue to "Bar {West".
    QTest::newRow("venue only, with a brace in it")
        << planOf("", "Bar {West}") << QByteArray("/{venue: Bar {West}}\n") + songs;
    // Times are seconds since midnight: 23 * 3600 + 30 * 60 = 84600 is written as 23:30. The lines
    // keep a fixed order, with date, venue, start and curfew before the first song.
    QTest::newRow("with start and curfew")
        << planOf("2027-01-02", "Hall", 23 * 3600 + 30 * 60, 21 * 3600)
        << QByteArray("/{date: 2027-01-02}\n/{venue: Hall}\n/{start: 21:00}\n"
                      "/{curfew: 23:30}\n")
            + songs;
}

void TestGigPlan::writtenAndReadBack()
{
    QFETCH(SetPlan, plan);
    QFETCH(QByteArray, bytes);

    const SongLookup lookup(library());
    Setlist setlist;
    setlist.name = "Gig";
    setlist.plan = plan;
    // The indexes must point at the entries written as "Song A" and "Song B" in the expected
    // bytes. The divider's note becomes the line "/Bring capo" below it.
    setlist.items = {library().allSongs->items[1], SetlistItem::divider("Set 2", "Bring capo\n"),
                     library().allSongs->items[2]};
    QCOMPARE(setlistFileContent(setlist), bytes);

    SetPlan read;
    const QList<SetlistItemPtr> entries = readSetlist(bytes, lookup, &read);
    QCOMPARE(read, plan);
    QCOMPARE(describe(entries), describe(setlist.items));
    // A reader that knows no plans passes over the lines and keeps every entry.
    QCOMPARE(describe(readSetlist(bytes, lookup)), describe(setlist.items));
}

void TestGigPlan::lineThatIsNoGigFact_data()
{
    QTest::addColumn<QByteArray>("line");
    // February has no 30th, so the right pattern alone is not enough; the day must exist.
    QTest::newRow("no such day") << QByteArray("/{date: 2026-02-30}\n");
    QTest::newRow("another spelling") << QByteArray("/{date: 19.12.2026}\n");
    QTest::newRow("date with time") << QByteArray("/{date: 2026-12-19T20:00}\n");
    QTest::newRow("empty venue") << QByteArray("/{venue:   }\n");
    QTest::newRow("curfew no clock time") << QByteArray("/{curfew: 25:00}\n");
}

void TestGigPlan::lineThatIsNoGigFact()
{
    QFETCH(QByteArray, line);
    const SongLookup lookup(library());
    SetPlan read;
    const QList<SetlistItemPtr> entries = readSetlist(line + "Song A\n", lookup, &read);
    // The refused line leaves no value in the plan and adds no entry of its own, and the song
    // after it is still read.
    QVERIFY(read.isEmpty());
    QCOMPARE(describe(entries), QStringList{"song:Song A.cho"});
}

void TestGigPlan::documentEditsAreUndone()
{
    Settings settings;
    SetlistDocument document(settings);
    QVERIFY(document.setGig(QDate(2026, 12, 19), {}));
    // Line breaks and runs of spaces become single spaces and the ends are trimmed, so the venue
    // is kept as "The Anchor" and cannot split its one line in the file.
    QVERIFY(document.setGig(QDate(2026, 12, 19), "  The\nAnchor  "));
    QVERIFY(document.setCurfew(23 * 3600));
    QCOMPARE(document.plan().venue, QString("The Anchor"));
    QVERIFY(document.isModified());
    QVERIFY(!document.setGig(QDate(2026, 12, 19), "The Anchor")); // the same gig is no edit
    // A curfew must lie below a full day; 24:00 is refused.
    QVERIFY(!document.setCurfew(kSecondsPerDay));

    // Three edits were accepted and two refused. The first undo takes back the curfew and the
    // second the venue, so refused edits must leave no step of their own; the date from the first
    // edit stays.
    QVERIFY(document.undo());
    QVERIFY(!document.plan().curfew);
    QVERIFY(document.undo());
    QCOMPARE(document.plan().venue, QString());
    QCOMPARE(document.plan().date, QDate(2026, 12, 19));
    QVERIFY(document.redo());
    QCOMPARE(document.plan().venue, QString("The Anchor"));
    // An invalid date is accepted as an edit and clears the day.
    QVERIFY(document.setGig(QDate(), "The Anchor"));
    QVERIFY(!document.plan().date.isValid());
}

void TestGigPlan::recoveryKeepsTheGig()
{
    const SetPlan plan = planOf("2026-12-19", "The Anchor", 23 * 3600, 21 * 3600);
    // The entry list is empty, so the plan has to survive even when there are no songs to recover.
    const QByteArray content
        = recoveryContent({}, "Gig", true, "/songs", QDateTime::currentDateTimeUtc(), plan);
    const std::optional<RecoveredSetlist> recovered = readRecovery(content);
    QVERIFY(recovered);
    QCOMPARE(recovered->plan, plan);
}

QTEST_GUILESS_MAIN(TestGigPlan)
#include "test_gig_plan.moc"
