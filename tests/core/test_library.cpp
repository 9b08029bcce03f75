#include "core/library.h"
#include "core/song_reader.h"
#include "library_files.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <thread>
#include <vector>

using namespace quillory;

class TestLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addKeepsTitleOrder();
    void titleOrderAsStableSort_data();
    void titleOrderAsStableSort();
    void longListsSortOnThreadsAsOnOne_data();
    void longListsSortOnThreadsAsOnOne();
    void nonSongFieldsGoWithTheirEntry();
    void titleAndFileNameStandApart_data();
    void titleAndFileNameStandApart();
    void numbersKeepTheirWholeRange_data();
    void numbersKeepTheirWholeRange();
    void anEntryLastsWhileAPointerHoldsIt();
    void aCopiedEntryIsHeldApart();
    void threadsShareAnEntry();
};

namespace {

// A name that the entry's title block gave: it holds that block alone once the entry is gone.
bool entryGone(const QString &fileNameOfEntry)
{
    return fileNameOfEntry.isDetached();
}

} // namespace

void TestLibrary::addKeepsTitleOrder()
{
    Source source;
    // Titles compare by code unit, case included, so the capitals C and D come before a and b.
    for (const char *title : {"b", "D", "a", "C"}) {
        const auto song = SetlistItem::song(QString(title) + ".cho", title, {}, {}, 0, 0, 0);
        source.addSong(song);
        source.addToBook("Mixed", song);
    }
    QCOMPARE(titlesOf(source.allSongs->items), (QStringList{"C", "D", "a", "b"}));
    QCOMPARE(titlesOf(source.findBook("Mixed")->items), (QStringList{"C", "D", "a", "b"}));

    // items[3] is "b" and items[0] is "C"; the setlist keeps them in this order although C sorts
    // first.
    source.addToSetlist("Gig", source.allSongs->items[3]);
    source.addToSetlist("Gig", source.allSongs->items[0]);
    QCOMPARE(titlesOf(source.findSetlist("Gig")->items), (QStringList{"b", "C"}));
}

void TestLibrary::titleOrderAsStableSort_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("equal titles keep their places") << QStringList{"b", "a", "b", "a", "b"};
    QTest::newRow("same first letters") << QStringList{"Song B", "Song A", "Song", "Son", "Song A"};
    QTest::newRow("shorter than the packed prefix") << QStringList{"ab", "a", "", "abc", "a", ""};
    QTest::newRow("zero units and case") << QStringList{
        QString::fromUtf16(u"a\0b", 3), "a", QString::fromUtf16(u"a\0", 2), "A", "B", "a"};
    QTest::newRow("beyond ASCII") << QStringList{
        QStringLiteral("\u00C9t\u00E9"), "Zoo",
        QStringLiteral("\uFFFD"),        QStringLiteral("\U0001F3B8 x"),
        QStringLiteral("\U0001F3B8"),    "zoo"};
}

// The packed prefixes must give exactly the order of a plain stable sort by title.
void TestLibrary::titleOrderAsStableSort()
{
    QFETCH(QStringList, titles);
    QList<SetlistItemPtr> items;
    for (const QString &title : titles)
        items.append(SetlistItem::song(title + ".cho", title, {}, {}, 0, 0, 0));
    // Positions are sorted, not titles: b, a, b, a, b gives 1, 3, 0, 2, 4.
    std::vector<qsizetype> expected(size_t(items.size()));
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&titles](qsizetype a, qsizetype b) {
        return QString::compare(titles[a], titles[b], Qt::CaseSensitive) < 0;
    });
    QCOMPARE(titleOrder(items), expected);
}

void TestLibrary::longListsSortOnThreadsAsOnOne_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("too short to share") << 9000 << 4;
    QTest::newRow("two runs") << 20000 << 2;
    QTest::newRow("three runs, the last carried over a round") << 30000 << 3;
    QTest::newRow("five runs") << 50000 << 5;
}

// Runs sorted on threads of their own and merged must give the order of one stable sort: equal
// texts spread over every run keep the order they stand in.
void TestLibrary::longListsSortOnThreadsAsOnOne()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        // Few distinct texts, many sharing the packed prefix, and some only a prefix of others.
        const int n = int((quint64(i) * 7919) % 613);
        texts.append(n % 3 == 0 ? QStringLiteral("Song title %1").arg(n % 50)
                                : QStringLiteral("Song title").left(4 + n % 7));
    }
    std::vector<QStringView> views(texts.cbegin(), texts.cend());
    std::vector<qsizetype> expected(views.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&texts](qsizetype a, qsizetype b) {
        return QString::compare(texts[a], texts[b], Qt::CaseSensitive) < 0;
    });
    QCOMPARE(textOrder(views, threads), expected);
}

// Details, break and target live apart from the song fields; a copy of an entry must own its
// own, and an entry without them reads as none.
void TestLibrary::nonSongFieldsGoWithTheirEntry()
{
    const auto divider = SetlistItem::divider("Set 1", "Capo 2\n");
    divider->setBreakLength(600);
    divider->setTarget(2700);
    auto copy = SetlistItemPtr::make(*divider);
    copy->editDetails() += "Tune down\n";
    copy->setBreakLength(0);
    QCOMPARE(divider->details(), "Capo 2\n");
    QCOMPARE(divider->breakLength(), 600);
    QCOMPARE(copy->details(), "Capo 2\nTune down\n");
    QCOMPARE(copy->breakLength(), 0);
    QCOMPARE(copy->target(), 2700);

    SetlistItem assigned = *SetlistItem::instruction("Pause");
    assigned = *copy;
    copy->setDetails({});
    QCOMPARE(assigned.details(), "Capo 2\nTune down\n");
    QCOMPARE(copy->details(), QString());

    const auto song = SetlistItem::song("a.cho", "A", {}, {}, 0, 0, 0);
    song->setDetails({});
    QCOMPARE(song->details(), QString());
    QCOMPARE(song->breakLength() + song->target(), 0);
}

void TestLibrary::titleAndFileNameStandApart_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << "Harbour Lights"
                           << "Harbour Lights.cho";
    QTest::newRow("in a subfolder") << "Lead Sheet"
                                    << "works/amazing-grace/lead-sheet.pro";
    QTest::newRow("no title") << ""
                              << "Untitled.cho";
    QTest::newRow("no file name") << "Set 1"
                                  << "";
    QTest::newRow("zero unit in the title")
        << QString::fromUtf16(u"a\0b", 3) << QString::fromUtf16(u"c\0d.cho", 7);
    QTest::newRow("beyond ASCII") << QStringLiteral("Caf\u00E9 \U0001F3B8")
                                  << QStringLiteral("caf\u00E9.cho");
    QTest::newRow("long") << QString(3000, u't') << QString(2000, u'f');
}

// The title and the file name share one block: each must read as a string of its own, ending in
// a zero, change without the other and outlive its song.
void TestLibrary::titleAndFileNameStandApart()
{
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    auto song = SetlistItem::song(fileName, title, {}, {}, 0, 0, 0);
    QCOMPARE(song->title(), title);
    QCOMPARE(song->fileName(), fileName);
    QCOMPARE(song->title().constData()[title.size()], QChar(u'\0'));
    QCOMPARE(song->fileName().constData()[fileName.size()], QChar(u'\0'));
    QCOMPARE(song->fileNameView(), fileName);

    const QString kept = song->fileName();
    SetlistItem copy = *song;
    song->setTitle(QStringLiteral("Renamed"));
    QCOMPARE(song->title(), "Renamed");
    QCOMPARE(song->fileName(), fileName);
    song->setFileName(QStringLiteral("moved.cho"));
    QCOMPARE(song->title(), "Renamed");
    QCOMPARE(song->fileName(), "moved.cho");
    QCOMPARE(copy.title(), title);
    QCOMPARE(copy.fileName(), fileName);

    QString grown = copy.title();
    song.reset();
    copy = *SetlistItem::divider("Set 2");
    grown += u'!';
    QCOMPARE(kept, fileName);
    QCOMPARE(grown, title + u'!');
}

void TestLibrary::numbersKeepTheirWholeRange_data()
{
    using Limits32 = std::numeric_limits<qint32>;
    using Limits64 = std::numeric_limits<qint64>;
    QTest::addColumn<qint64>("value");
    QTest::newRow("zero") << qint64(0);
    QTest::newRow("largest of 8 bits") << qint64(127);
    QTest::newRow("one beyond 8 bits") << qint64(128);
    QTest::newRow("one below 8 bits") << qint64(-129);
    QTest::newRow("largest of 16 bits") << qint64(32767);
    QTest::newRow("one beyond 16 bits") << qint64(32768);
    QTest::newRow("smallest of 16 bits") << qint64(-32768);
    QTest::newRow("one below 16 bits") << qint64(-32769);
    QTest::newRow("largest of 32 bits") << qint64(Limits32::max());
    QTest::newRow("one beyond 32 bits") << qint64(Limits32::max()) + 1;
    QTest::newRow("smallest of 32 bits") << qint64(Limits32::min());
    QTest::newRow("one below 32 bits") << qint64(Limits32::min()) - 1;
    QTest::newRow("largest of 64 bits") << Limits64::max();
    QTest::newRow("smallest of 64 bits") << Limits64::min();
}

// Numbers are held in small fields where they fit and whole beside the rare fields where they do
// not: every number a file gives must come back as read, through copies and later changes.
void TestLibrary::numbersKeepTheirWholeRange()
{
    QFETCH(qint64, value);
    const QByteArray number = QByteArray::number(value);
    const QByteArray file = "{tempo: " + number + "}\n{energy: " + number
        + "}\n{duration: " + number + "}\n{capo: " + number + "}\n{time: 3/4}\n";
    SongReading reading;
    QStringList books;
    const SetlistItemPtr song = buildSongFromBytes("A.cho", file, &books, &reading);
    // Lengths and capo frets below zero count as none.
    const qint64 notNegative = std::max<qint64>(value, 0);
    QCOMPARE(song->tempo(), value);
    QCOMPARE(song->energy(), value);
    QCOMPARE(song->duration(), notNegative);
    QCOMPARE(song->capo(), notNegative);
    QCOMPARE(song->time(), "3/4");

    SetlistItem copy = *song;
    copy.setTempo(96);
    copy.setEnergy(~value);
    QCOMPARE(copy.tempo(), 96);
    QCOMPARE(copy.energy(), ~value);
    QCOMPARE(copy.duration(), notNegative);
    QCOMPARE(copy.capo(), notNegative);
    QCOMPARE(song->tempo(), value);
    QCOMPARE(song->energy(), value);

    SetlistItem assigned = *SetlistItem::divider("Set 1");
    assigned = copy;
    copy.setDuration(value);
    QCOMPARE(assigned.duration(), notNegative);
    QCOMPARE(copy.duration(), value);
    QCOMPARE(assigned.energy(), ~value);
}

// Lists of all songs, books and rows hold the same entry; it goes with the last of them, however
// they were copied, moved or moved about inside a list.
void TestLibrary::anEntryLastsWhileAPointerHoldsIt()
{
    SetlistItemPtr song = SetlistItem::song("a.cho", "A", {}, {}, 0, 0, 0);
    const QString name = song->fileName();
    QVERIFY(!entryGone(name));

    QList<SetlistItemPtr> list;
    for (int i = 0; i < 1000; ++i) // grows, so the pointers are moved to new blocks
        list.append(song);
    song.reset();
    QVERIFY(!song);
    list.remove(0, 999);
    QVERIFY(!entryGone(name));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0]->title(), "A");

    SetlistItemPtr kept = std::move(list[0]);
    QVERIFY(!list[0]);
    list.clear();
    QVERIFY(!entryGone(name));
    SetlistItemPtr &same = kept;
    kept = same;
    QVERIFY(!entryGone(name));
    kept = SetlistItem::divider("Set 2");
    QVERIFY(entryGone(name));
}

// A setlist's own copy of a song (tonight's key, flex) is a new entry: it is not held by the
// library's pointers to the song, nor does it hold the song.
void TestLibrary::aCopiedEntryIsHeldApart()
{
    SetlistItemPtr song = SetlistItem::song("a.cho", "A", {}, {}, 0, 0, 0);
    SetlistItemPtr inBook = song;
    const QString songName = song->fileName();
    SetlistItemPtr copy = SetlistItemPtr::make(*song);
    copy->setFileName("b.cho"); // a block of its own, to tell the copy's going apart
    const QString copyName = copy->fileName();

    song.reset();
    inBook.reset();
    QVERIFY(entryGone(songName));
    QVERIFY(!entryGone(copyName));
    QCOMPARE(copy->title(), "A");
    copy.reset();
    QVERIFY(entryGone(copyName));

    // Assigning one entry to another leaves each held by its own pointers.
    SetlistItemPtr first = SetlistItem::song("c.cho", "C", {}, {}, 0, 0, 0);
    SetlistItemPtr second = SetlistItem::song("d.cho", "D", {}, {}, 0, 0, 0);
    SetlistItemPtr alsoSecond = second;
    *first = *second;
    first->setFileName("e.cho");
    const QString firstName = first->fileName();
    first.reset();
    QVERIFY(entryGone(firstName));
    QCOMPARE(alsoSecond->fileName(), "d.cho");
}

// The loader's threads and the UI thread copy and drop pointers to the same songs at once.
void TestLibrary::threadsShareAnEntry()
{
    SetlistItemPtr song = SetlistItem::song("a.cho", "A", {}, {}, 0, 0, 0);
    const QString name = song->fileName();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&song] {
            std::array<SetlistItemPtr, 16> held;
            for (int i = 0; i < 200000; ++i)
                held[size_t(i) % held.size()] = song;
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QVERIFY(!entryGone(name));
    song.reset();
    QVERIFY(entryGone(name));
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
