#include "core/library.h"
#include "library_files.h"

#include <QTest>

#include <algorithm>
#include <numeric>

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
};

void TestLibrary::addKeepsTitleOrder()
{
    Source source;
    for (const char *title : {"b", "D", "a", "C"}) {
        const auto song = SetlistItem::song(QString(title) + ".cho", title, {}, {}, 0, 0, 0);
        source.addSong(song);
        source.addToBook("Mixed", song);
    }
    QCOMPARE(titlesOf(source.allSongs->items), (QStringList{"C", "D", "a", "b"}));
    QCOMPARE(titlesOf(source.findBook("Mixed")->items), (QStringList{"C", "D", "a", "b"}));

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
    auto copy = std::make_shared<SetlistItem>(*divider);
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

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
