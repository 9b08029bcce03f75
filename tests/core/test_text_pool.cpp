#include "core/library.h"
#include "core/song_reader.h"
#include "core/text_pool.h"

#include <QTest>

#include <algorithm>
#include <thread>
#include <vector>

using namespace quillory;

class TestTextPool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsComeBackAsGiven_data();
    void textsComeBackAsGiven();
    void threadsAgreeOnNumbers();
    void songsShareTextsButChangeAlone();
    void aThreadFindsEveryTextAgain();
};

void TestTextPool::textsComeBackAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("other"); // a text close to it that must get a number of its own
    QTest::newRow("colour") << "r"
                            << "R";
    QTest::newRow("key with words") << "A (3 sharps)"
                                    << "A (3 sharps) ";
    QTest::newRow("beyond ASCII") << QStringLiteral("F\u266Fm") << QStringLiteral("F\u266F");
    QTest::newRow("zero unit inside") << QString::fromUtf16(u"a\0b", 3) << "a";
    QTest::newRow("only blanks") << " "
                                 << "  ";
    QTest::newRow("long") << QString(5000, u'x') << QString(4999, u'x');
}

void TestTextPool::textsComeBackAsGiven()
{
    QFETCH(QString, text);
    QFETCH(QString, other);
    const TextId id = text_pool::idOf(text);
    QVERIFY(id != TextId::Empty);
    QCOMPARE(text_pool::textOf(id), text);
    // Met again, from another string, the text gets its number back.
    QCOMPARE(text_pool::idOf(QString(text.constData(), text.size())), id);
    const TextId otherId = text_pool::idOf(other);
    QVERIFY(otherId != id);
    QCOMPARE(text_pool::textOf(otherId), other);
    QCOMPARE(text_pool::textOf(id), text);
    QCOMPARE(text_pool::idOf(QString()), TextId::Empty);
    QCOMPARE(text_pool::idOf(u""), TextId::Empty);
    QCOMPARE(text_pool::textOf(TextId::Empty), QString());
}

// The reading threads of a load add texts at once; enough of them to need new blocks while the
// other thread reads.
void TestTextPool::threadsAgreeOnNumbers()
{
    constexpr int kTexts = 10000;
    std::vector<QString> texts;
    for (int i = 0; i < kTexts; ++i)
        texts.push_back(QStringLiteral("Threads agree %1").arg(i));
    std::vector<TextId> forward(kTexts), backward(kTexts);
    std::thread other([&] {
        for (int i = kTexts - 1; i >= 0; --i)
            backward[size_t(i)] = text_pool::idOf(texts[size_t(i)]);
    });
    for (int i = 0; i < kTexts; ++i) {
        forward[size_t(i)] = text_pool::idOf(texts[size_t(i)]);
        QCOMPARE(text_pool::textOf(forward[size_t(i)]), texts[size_t(i)]);
    }
    other.join();
    QVERIFY(forward == backward);
    std::vector<TextId> sorted = forward;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    for (int i = 0; i < kTexts; ++i)
        QCOMPARE(text_pool::textOf(backward[size_t(i)]), texts[size_t(i)]);
}

// Songs of one library name the same colour, artist and key; a change to one song's must leave
// the others as their files say, and a copy (a setlist's own) keeps what it was given.
void TestTextPool::songsShareTextsButChangeAlone()
{
    SongReading reading;
    QStringList books;
    const QByteArray file = "{artist: The Band}\n{color: r}\n{key: Em}\n";
    const SetlistItemPtr first = buildSongFromBytes("a.cho", file, &books, &reading);
    const SetlistItemPtr second = buildSongFromBytes("b.cho", file, &books, &reading);
    const SetlistItemPtr alone = buildSong("c.cho", QString::fromUtf8(file), &books);
    SetlistItem copy = *first;

    first->setColor(QStringLiteral("g"));
    first->setArtist(QStringLiteral("The Other Band"));
    first->setKey(QString());
    QCOMPARE(first->color(), "g");
    QCOMPARE(first->artist(), "The Other Band");
    QCOMPARE(first->key(), QString());
    for (const SetlistItem *song : {second.get(), alone.get(), &copy}) {
        QCOMPARE(song->color(), "r");
        QCOMPARE(song->artist(), "The Band");
        QCOMPARE(song->key(), "Em");
    }
}

// A loader's thread meets texts as Latin-1 bytes and as decoded text; however many it keeps, each
// must come back with its own number, the pool's, either way, and texts that differ only in
// their last bytes or their length must not be taken for one another.
void TestTextPool::aThreadFindsEveryTextAgain()
{
    SharedTexts shared;
    QList<QByteArray> texts;
    for (int i = 0; i < 3000; ++i) {
        QByteArray text = "Artist name " + QByteArray::number(i);
        texts.append(text);
        texts.append(text + ' ');
        texts.append(text.left(i % 16 + 1));
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const QByteArray &text : std::as_const(texts)) {
            const TextId id = shared.take(QLatin1StringView(text));
            QCOMPARE(text_pool::textOf(id), QString::fromLatin1(text));
            QCOMPARE(id, text_pool::idOf(QString::fromLatin1(text)));
            QCOMPARE(shared.take(QStringView(QString::fromLatin1(text))), id);
        }
    }
}

QTEST_GUILESS_MAIN(TestTextPool)
#include "test_text_pool.moc"
