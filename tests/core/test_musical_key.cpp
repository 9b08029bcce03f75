/*
 * Checks how the text of a song's key becomes a sorting rank, how songs are ordered by key, and
 * what the key column shows for them. The rank tests feed single texts to keyRank(), while the
 * sorting test builds whole songs and compares the order of their titles after keyLess() has
 * sorted them. The column tests set key and capo on songs, put a divider among them, and check
 * keyText(), anySongHasKey() and keyColumnTexts(), which differ in whether a capo alone counts.
 */
#include "core/musical_key.h"

#include <QTest>

using namespace quillory;

class TestMusicalKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rank_data();
    void rank();
    void sortOrder();
    void columnText_data();
    void columnText();
    void columnTextsOnce();
};

// A major key ranks at twice its semitones above C. A minor key takes the rank of the major key
// three semitones higher, plus one: F#m goes with A, 9 semitones above C, so 2 * 9 + 1 = 19.
void TestMusicalKey::rank_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("rank");

    QTest::newRow("C") << "C" << 0;
    QTest::newRow("Am is after C") << "Am" << 1;
    QTest::newRow("C#") << "C#" << 2;
    QTest::newRow("Db equals C#") << "Db" << 2;
    QTest::newRow("Bbm after Db") << "Bbm" << 3;
    QTest::newRow("A#m equals Bbm") << "A#m" << 3;
    QTest::newRow("G") << "G" << 14;
    QTest::newRow("Em after G") << "Em" << 15;
    QTest::newRow("F#m after A") << "F#m" << 19;
    QTest::newRow("B") << "B" << 22;
    QTest::newRow("G#m after B") << "G#m" << 23;
    // Accidentals wrap around the octave: Cb is 0 - 1, taken as 11, so its rank is 22, and B# is
    // 11 + 1, taken as 0.
    QTest::newRow("Cb wraps to B") << "Cb" << 22;
    QTest::newRow("B# wraps to C") << "B#" << 0;
    QTest::newRow("Amin") << "Amin" << 1;
    QTest::newRow("A- is minor") << "A-" << 1;
    // The m of "maj" must not be read as the sign for minor, which would give 1.
    QTest::newRow("Cmaj is major") << "Cmaj7" << 0;
    QTest::newRow("words after the note") << "A (3 sharps)" << 18;
    QTest::newRow("lower case letter") << "bb" << 20;
    QTest::newRow("music sharp sign") << QStringLiteral("F\u266F") << 12;
    QTest::newRow("blanks around") << " D " << 4;
    QTest::newRow("not a note") << "H" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestMusicalKey::rank()
{
    QFETCH(QString, key);
    QTEST(keyRank(key), "rank");
}

void TestMusicalKey::sortOrder()
{
    const auto song = [](const char *title, const char *key, qint64 capo = 0) {
        SetlistItemPtr s = SetlistItem::song(QString(), title, {}, {}, 0, 0, 0);
        s->setKey(QString::fromUtf8(key));
        s->setCapo(capo);
        return s;
    };
    // Shuffled on purpose; the expected order is known keys by place, capo, title, then
    // texts that are no key, then songs without a key.
    QList<SetlistItemPtr> songs = {
        song("no key", ""),      song("x-text", "unknown"), song("g2", "G", 2), song("db", "Db"),
        song("em", "Em"),        song("am", "Am"),          song("c", "C"),     song("g", "G"),
        song("a-text", "?"),     song("b", "B"),            song("csharp", "C#"),
    };
    // C# and Db tie on rank 2 and capo 0, so the title decides. The input has db before csharp, so
    // the expected order cannot come from the input by chance.
    std::sort(songs.begin(), songs.end(),
              [](const SetlistItemPtr &a, const SetlistItemPtr &b) { return keyLess(*a, *b); });
    QStringList titles;
    for (const SetlistItemPtr &s : songs)
        titles.append(s->title());
    QCOMPARE(titles, (QStringList{"c", "am", "csharp", "db", "g", "g2", "em", "b", "a-text",
                                  "x-text", "no key"}));
}

void TestMusicalKey::columnText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("capo");
    QTest::addColumn<QString>("text");

    QTest::newRow("key only") << "G" << qint64(0) << "G";
    QTest::newRow("key and capo") << "G" << qint64(2) << "G (capo 2)";
    QTest::newRow("capo only") << "" << qint64(3) << "(capo 3)";
    QTest::newRow("nothing") << "" << qint64(0) << "";
}

void TestMusicalKey::columnText()
{
    QFETCH(QString, key);
    QFETCH(qint64, capo);
    SetlistItemPtr s = SetlistItem::song(QStringLiteral("a.cho"), QStringLiteral("a"), {}, {}, 0,
                                         0, 0);
    s->setKey(key);
    s->setCapo(capo);
    QTEST(keyText(*s), "text");

    Setlist list;
    // The divider stands first so that the search has to go past an entry that is no song. With a
    // capo but no key the answer is still false, although keyText() gives "(capo 3)".
    list.items = {SetlistItem::divider(QStringLiteral("Set")), s};
    QCOMPARE(anySongHasKey(list), !key.isEmpty());
}

// The Key column is as wide as its widest text: each text once, from songs only, a capo alone
// counting too.
void TestMusicalKey::columnTextsOnce()
{
    const auto song = [](const char *title, const char *key, qint64 capo) {
        SetlistItemPtr s = SetlistItem::song(QString::fromLatin1(title) + QStringLiteral(".cho"),
                                             QString::fromLatin1(title), {}, {}, 0, 0, 0);
        s->setKey(QString::fromLatin1(key));
        s->setCapo(capo);
        return s;
    };
    Setlist list;
    list.items = {song("a", "G", 0),   song("b", "", 0),  song("c", "G", 2),
                  song("d", "G", 0),   song("e", "", 3),  SetlistItem::divider(QStringLiteral("F#m")),
                  song("f", "G", 2),   song("g", "Bbm", 0)};
    // Texts come in the order of their first song: a gives "G", c "G (capo 2)", e "(capo 3)" and g
    // "Bbm", while d and f repeat earlier ones.
    QCOMPARE(keyColumnTexts(list), (QStringList{"G", "G (capo 2)", "(capo 3)", "Bbm"}));
    // A song with neither key nor capo adds no text at all, not an empty one.
    list.items = {song("b", "", 0)};
    QCOMPARE(keyColumnTexts(list), QStringList());
}

QTEST_GUILESS_MAIN(TestMusicalKey)
#include "test_musical_key.moc"
