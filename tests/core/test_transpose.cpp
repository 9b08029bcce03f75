/*
 * Checks moving chords, keys and whole charts by semitones, and choosing between sharps and flats.
 * The parts build on one another: playedKey compares the file's key, the capo and tonight's key
 * and gives a number of semitones and a spelling, and transposeChart applies both to the chords of
 * a chart. Text that is no chord or key has to come through unchanged, since a chart mixes chords
 * with other marks.
 */
#include "core/chart.h"
#include "core/transpose.h"

#include <QTest>

using namespace quillory;

// Lets the enum be a column type in the tables; it has to stand before the first use there.
Q_DECLARE_METATYPE(Spelling)

class TestTranspose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chord_data();
    void chord();
    void spelling_data();
    void spelling();
    void key_data();
    void key();
    void played_data();
    void played();
    void chartMovesLyricAndGridChords();
};

void TestTranspose::chord_data()
{
    QTest::addColumn<QString>("chord");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<Spelling>("spelling");
    QTest::addColumn<QString>("moved");

    const Spelling sharps = Spelling::Sharps;
    const Spelling flats = Spelling::Flats;
    // Every root, natural and with either accidental, one semitone up in sharps and down in
    // flats.
    const QStringList roots = {"C",  "C#", "Db", "D",  "D#", "Eb", "E",  "F", "F#",
                               "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B"};
    // Matched to the roots by position, so the three lists need the same length and order. C# and
    // Db both go up to D.
    const QStringList up = {"C#", "D",  "D", "D#", "E",  "E", "F", "F#", "G",
                            "G",  "G#", "A", "A",  "A#", "B", "B", "C"};
    const QStringList down = {"B", "C",  "C", "Db", "D",  "D", "Eb", "E", "F",
                              "F", "Gb", "G", "G",  "Ab", "A", "A",  "Bb"};
    for (qsizetype i = 0; i < roots.size(); ++i) {
        QTest::addRow("%s up", qPrintable(roots[i])) << roots[i] << 1 << sharps << up[i];
        QTest::addRow("%s down", qPrintable(roots[i])) << roots[i] << -1 << flats << down[i];
    }
    // The printed flat sign is read like the letter b, and the result is written in plain letters.
    QTest::newRow("music signs") << QString::fromUtf8("B\u266D7") << 2 << sharps << "C7";
    QTest::newRow("minor seventh") << "F#m7" << 1 << flats << "Gm7";
    QTest::newRow("slash with suffix") << "Bbmaj7/D" << 2 << sharps << "Cmaj7/E";
    QTest::newRow("bass spelled too") << "G/B" << 2 << sharps << "A/C#";
    QTest::newRow("bass in flats") << "D/F#" << -1 << flats << "Db/F";
    QTest::newRow("suspended") << "Asus4" << 2 << sharps << "Bsus4";
    // A slash followed by a number belongs to the chord's name. In the next row the last slash
    // does lead to a bass note, and E moves to F# along with the root.
    QTest::newRow("six nine keeps its slash") << "C6/9" << 2 << sharps << "D6/9";
    QTest::newRow("six nine with a bass") << "C6/9/E" << 2 << sharps << "D6/9/F#";
    // The b5 counts from the root, so it moves with it and is not rewritten; the same goes for #9
    // and b9 below.
    QTest::newRow("half diminished") << "Cm7b5" << 1 << flats << "Dbm7b5";
    QTest::newRow("altered ninth") << "E7#9" << 1 << sharps << "F7#9";
    QTest::newRow("added ninth") << "Cadd9" << 7 << sharps << "Gadd9";
    QTest::newRow("parenthesised tension") << "A7(b9)" << 2 << sharps << "B7(b9)";
    QTest::newRow("power chord") << "E5" << 5 << sharps << "A5";
    QTest::newRow("diminished sign")
        << QString::fromUtf8("B\u00B0") << 1 << sharps << QString::fromUtf8("C\u00B0");
    QTest::newRow("chord in parentheses") << "(G)" << 2 << sharps << "(A)";
    // A move by whole octaves returns the text as it stands. Respelling it in sharps would turn Bb
    // into A#.
    QTest::newRow("an octave is no move") << "Bb" << 12 << sharps << "Bb";
    QTest::newRow("zero keeps the spelling") << "A#m" << 0 << flats << "A#m";
    // -13 comes to the same as -1, so D becomes C#.
    QTest::newRow("more than an octave down") << "D" << -13 << sharps << "C#";
    // From here to the end the text is no chord and comes back whole. "C/X" shows that this holds
    // even when the root could be read: moving the C alone would leave half a chord.
    QTest::newRow("no chord") << "N.C." << 3 << sharps << "N.C.";
    QTest::newRow("a word") << "Chorus" << 3 << sharps << "Chorus";
    QTest::newRow("lower case") << "am" << 3 << sharps << "am";
    QTest::newRow("german H") << "H7" << 3 << sharps << "H7";
    QTest::newRow("bass that is no note") << "C/X" << 2 << sharps << "C/X";
    QTest::newRow("dangling slash") << "G/" << 2 << sharps << "G/";
    QTest::newRow("text after the bass") << "C/E7" << 2 << sharps << "C/E7";
    QTest::newRow("annotation") << "*Rit." << 2 << sharps << "*Rit.";
    QTest::newRow("empty") << "" << 2 << sharps << "";
    QTest::newRow("unbalanced parenthesis") << "(G" << 2 << sharps << "(G";
}

// Besides the moved text, this ties isChord to transposeChord. A move that is not a multiple of 12
// changes the root, so a chord has to come out different and other text the same. Multiples of 12
// are left out because chords stay the same there too.
void TestTranspose::chord()
{
    QFETCH(QString, chord);
    QFETCH(int, semitones);
    QFETCH(Spelling, spelling);
    QFETCH(QString, moved);
    QCOMPARE(transposeChord(chord, semitones, spelling), moved);
    // Only texts that are chords can move.
    if (semitones % 12 != 0)
        QCOMPARE(isChord(chord), moved != chord);
}

void TestTranspose::spelling_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Spelling>("spelling");

    // Besides plain keys, a written-out mode and words after the root must be understood: "D
    // minor" counts as Dm and "F (1 flat)" as F.
    const QStringList flatKeys = {"F",  "Bb", "Eb", "Ab",  "Db",  "Gb",      "Dm",
                                  "Gm", "Cm", "Fm", "Bbm", "Ebm", "D minor", "F (1 flat)"};
    // C and Am have no accidentals and take sharps, and so do an empty key and text that names
    // none.
    const QStringList sharpKeys = {"C",  "G",  "D",   "A",   "E",   "B",   "F#", "C#",       "Am",
                                   "Em", "Bm", "F#m", "C#m", "G#m", "A#m", "",   "not a key"};
    for (const QString &key : flatKeys)
        QTest::addRow("%s", qPrintable(key)) << key << Spelling::Flats;
    for (const QString &key : sharpKeys)
        QTest::addRow("%s", qPrintable(key)) << key << Spelling::Sharps;
}

void TestTranspose::spelling()
{
    QFETCH(QString, key);
    QFETCH(Spelling, spelling);
    QCOMPARE(spellingForKey(key), spelling);
}

void TestTranspose::key_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("moved");

    // No spelling is passed in; it follows from the key reached. D down one is Db and A up one is
    // Bb, while F up one is F# rather than Gb.
    QTest::newRow("G up a tone") << "G" << 2 << "A";
    QTest::newRow("C up to F") << "C" << 5 << "F";
    QTest::newRow("D down to Db") << "D" << -1 << "Db";
    QTest::newRow("F up to F#") << "F" << 1 << "F#";
    QTest::newRow("A up to Bb") << "A" << 1 << "Bb";
    QTest::newRow("minor keeps its mode") << "Am" << 5 << "Dm";
    QTest::newRow("minor in flats") << "Em" << 1 << "Fm";
    // Three semitones below E is C#, the usual name in minor, where the major key would be Db.
    QTest::newRow("minor in sharps") << "Em" << -3 << "C#m";
    // Only the root is replaced; what follows is carried over as text.
    QTest::newRow("words after the root") << "A (3 sharps)" << 2 << "B (3 sharps)";
    QTest::newRow("no key") << "" << 2 << "";
    QTest::newRow("no note") << "modal" << 2 << "modal";
}

void TestTranspose::key()
{
    QFETCH(QString, key);
    QFETCH(int, semitones);
    QFETCH(QString, moved);
    QCOMPARE(transposeKey(key, semitones), moved);
}

void TestTranspose::played_data()
{
    // The shapes are the key the chords are written in, and the sounding key is what is heard with
    // the capo on. Without a capo the two are equal, and the sounding key stays empty.
    QTest::addColumn<QString>("fileKey");
    QTest::addColumn<int>("capo");
    QTest::addColumn<QString>("tonight");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("shapes");
    QTest::addColumn<QString>("sounding");
    QTest::addColumn<Spelling>("spelling");
    QTest::addColumn<QString>("text");

    QTest::newRow("as written") << "G" << 0 << "" << 0 << "G"
                                << "" << Spelling::Sharps << QString::fromUtf16(u"Key G");
    QTest::newRow("capo: G shapes sound in A")
        << "G" << 2 << "" << 0 << "G"
        << "A" << Spelling::Sharps << QString::fromUtf16(u"Key G \u00B7 Capo 2 \u00B7 sounds A");
    QTest::newRow("tonight in A") << "G" << 0 << "A" << 2 << "A"
                                  << "" << Spelling::Sharps
                                  << QString::fromUtf16(u"Key A \u00B7 tonight");
    // Bb is ten semitones above C or two below, and the shorter way is taken.
    QTest::newRow("tonight in Bb")
        << "C" << 0 << "Bb" << -2 << "Bb"
        << "" << Spelling::Flats << QString::fromUtf16(u"Key Bb \u00B7 tonight");
    // The same move as to Bb, but the spelling follows the name chosen for tonight.
    QTest::newRow("tonight written in sharps")
        << "C" << 0 << "A#" << -2 << "A#"
        << "" << Spelling::Sharps << QString::fromUtf16(u"Key A# \u00B7 tonight");
    // To sound in B with capo 2 the shapes have to be in A, two semitones lower. The chords are in
    // G, so they move by 2, not by the 4 from G to B.
    QTest::newRow("capo and tonight: shapes move")
        << "G" << 2 << "B" << 2 << "A"
        << "B" << Spelling::Sharps
        << QString::fromUtf16(u"Key A \u00B7 Capo 2 \u00B7 sounds B \u00B7 tonight");
    // G shapes with capo 2 already sound in A, so nothing moves.
    QTest::newRow("capo already sounds tonight's key")
        << "G" << 2 << "A" << 0 << "G"
        << "A" << Spelling::Sharps
        << QString::fromUtf16(u"Key G \u00B7 Capo 2 \u00B7 sounds A \u00B7 tonight");
    // The mode comes from the file: E to F# is 2 semitones, and the song stays minor.
    QTest::newRow("minor file, root only tonight")
        << "Em" << 0 << "F#" << 2 << "F#m"
        << "" << Spelling::Sharps << QString::fromUtf16(u"Key F#m \u00B7 tonight");
    // A is 7 semitones above D but 5 below, hence -5.
    QTest::newRow("the shorter way down")
        << "D" << 0 << "A" << -5 << "A"
        << "" << Spelling::Sharps << QString::fromUtf16(u"Key A \u00B7 tonight");
    // With no key to start from there is no distance to work out, so the chords stay and the text
    // says why.
    QTest::newRow("file without key stays")
        << "" << 0 << "A" << 0 << ""
        << "" << Spelling::Sharps
        << QString::fromUtf16(u"Tonight in A (the song names no key to move from)");
    // An unreadable key for tonight moves nothing, and the spelling falls back to that of the
    // file's key, flats for F.
    QTest::newRow("tonight not a key")
        << "F" << 0 << "x" << 0 << "F"
        << "" << Spelling::Flats << QString::fromUtf16(u"Key F \u00B7 tonight");
}

void TestTranspose::played()
{
    QFETCH(QString, fileKey);
    QFETCH(int, capo);
    QFETCH(QString, tonight);
    QFETCH(int, semitones);
    QFETCH(QString, shapes);
    QFETCH(QString, sounding);
    QFETCH(Spelling, spelling);
    // The text below is built from this result, so a wrong field here would show there as well.
    const PlayedKey played = playedKey(fileKey, capo, tonight);
    QCOMPARE(played.semitones, semitones);
    QCOMPARE(played.shapesKey, shapes);
    QCOMPARE(played.soundingKey, sounding);
    QCOMPARE(played.spelling, spelling);
    QFETCH(QString, text);
    QCOMPARE(playedKeyText(played, tonight), text);
}

void TestTranspose::chartMovesLyricAndGridChords()
{
    // A lyric line with chords in brackets and a grid, which become the two sections checked
    // below. The N.C. and the x are there because they must not move.
    const Chart chart = readChart(QStringView(u"{key: G}\n[G]Amazing [C]grace, [N.C.]how [D]sweet\n"
                                              u"{sog}\n| G . C . | D/F# . . . |  x  |\n{eog}"));
    // G to A without a capo gives 2 semitones in sharps, the values the chart is then moved by.
    const PlayedKey played = playedKey(chart.key, 0, u"A");
    const Chart moved = transposeChart(chart, played.semitones, played.spelling);
    QCOMPARE(moved.key, QStringLiteral("A"));
    const ChartLine &lyrics = moved.sections[0].lines[0];
    // Chord positions count characters of the lyric without the brackets, so they hold only while
    // this text stays the same.
    QCOMPARE(lyrics.text, chart.sections[0].lines[0].text);
    QStringList chords;
    // Position and chord are joined for a single comparison: "8D" is the D at character 8, right
    // after "Amazing ".
    for (const PlacedChord &c : lyrics.chords)
        chords << QString::number(c.position) + c.chord;
    QCOMPARE(chords, QStringList({"0A", "8D", "15N.C.", "19E"}));
    // A grid line keeps its chords inside its text. They are replaced in place, bass notes
    // included, while bars, dots and blanks stay where they were.
    QCOMPARE(moved.sections[1].lines[0].text, QStringLiteral("| A . D . | E/G# . . . |  x  |"));
    // The chart it was made from is left as it was.
    QCOMPARE(chart.sections[0].lines[0].chords[0].chord, QStringLiteral("G"));
}

QTEST_GUILESS_MAIN(TestTranspose)
#include "test_transpose.moc"
