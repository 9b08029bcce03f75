/*
 * Feeds chart text to readChart and flattens the result with describe(), so that a whole chart
 * compares as one string and a failed row prints both sides in full. The tables cover text that is
 * already decoded (reads) and raw bytes (encodings). The header fields, which describe() leaves
 * out, have a test of their own. The last test builds a line of five megabytes and counts
 * characters instead of comparing text.
 */
#include "core/chart.h"

#include <QTest>

using namespace quillory;

namespace {

// The chart in a compact text a table row can hold: a section as "#kind label", "*" for a
// repeated chorus, then one line per chart line: "L text|position:chord ...", "-" for a blank
// line, "C", "CI", "CB" for comments, "T" and "G" for tab and grid lines.
QString describe(const Chart &chart)
{
    // Indexed by the numeric value of the section's kind, so the words must stand in the order of
    // that enum, and a new kind needs a word here or the lookup runs past the end. The same holds
    // for lineKinds and the kinds of a line.
    static const char *const sectionKinds[]
        = {"plain", "verse", "chorus", "bridge", "tab", "grid", "other"};
    static const char *const lineKinds[] = {"L", "-", "C", "CI", "CB", "T", "G"};
    QStringList out;
    for (const ChartSection &section : chart.sections) {
        // The blank before the label is written even when the label is empty, which is why
        // unlabelled sections are expected as "#plain " with a trailing space.
        out << QStringLiteral("#%1%2 %3")
                   .arg(QLatin1StringView(sectionKinds[int(section.kind)]),
                        section.isChorusReference ? QStringLiteral("*") : QString(), section.label);
        for (const ChartLine &line : section.lines) {
            QString text = QLatin1StringView(lineKinds[int(line.kind)]);
            if (line.kind != ChartLine::Kind::Blank)
                text += u' ' + line.text;
            if (!line.chords.isEmpty()) {
                QStringList chords;
                for (const PlacedChord &c : line.chords)
                    chords << QStringLiteral("%1:%2").arg(c.position).arg(c.chord);
                text += u'|' + chords.join(u' ');
            }
            out << text;
        }
    }
    return out.join(u'\n');
}

} // namespace

class TestChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reads_data();
    void reads();
    void header();
    void encodings_data();
    void encodings();
    void hugeLineKeepsEveryCharacter();
};

void TestChart::reads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("chart");

    // A chord's position counts the lyrics before it with the brackets taken out: "Amazing " has 8
    // characters, so C lands on 8, although it stands further right in the file.
    QTest::newRow("sections with labels")
        << "{sov: Verse 1}\n[G]Amazing [C]grace\n{eov}\n{soc}\nHow [D]sweet\n{eoc}"
        << "#verse Verse 1\nL Amazing grace|0:G 8:C\n#chorus Chorus\nL How sweet|4:D";
    QTest::newRow("long names and label attribute")
        << "{start_of_verse: label=\"Verse 2\"}\nLa\n{end_of_verse}\n{start_of_bridge}\nOh\n"
           "{end_of_bridge}"
        << "#verse Verse 2\nL La\n#bridge Bridge\nL Oh";
    // Two choruses come first, to show that the reference copies the lines, chords and label of
    // the nearest one before it, not those of "Refrain".
    QTest::newRow("chorus reference repeats the last chorus")
        << "{soc: Refrain}\n[G]Sing\n{eoc}\n{soc}\n[A]Other\n{eoc}\n{sov}\nVerse\n{eov}\n{chorus}"
        << "#chorus Refrain\nL Sing|0:G\n#chorus Chorus\nL Other|0:A\n#verse Verse\nL Verse\n"
           "#chorus* Chorus\nL Other|0:A";
    QTest::newRow("chorus reference with its own label")
        << "{soc}\nLa\n{eoc}\n{chorus: Last chorus}"
        << "#chorus Chorus\nL La\n#chorus* Last chorus\nL La";
    // With nothing to repeat, the reference still yields a section, with the default label and no
    // lines.
    QTest::newRow("chorus reference before any chorus") << "Words\n{chorus}"
                                                        << "#plain \nL Words\n#chorus* Chorus";
    // Long and short directive names give the same kind of line. The bare {c} at the end has no
    // text and leaves no line at all.
    QTest::newRow("comments of three kinds")
        << "{comment: Slowly}\n{c: Softer}\n{comment_italic: Rit.}\n{ci: x}\n{comment_box: Key "
           "change}\n{cb: Out}\n{c}"
        << "#plain \nC Slowly\nC Softer\nCI Rit.\nCI x\nCB Key change\nCB Out";
    QTest::newRow("comment inside a section") << "{soc}\n{c: Twice}\nLa\n{eoc}"
                                              << "#chorus Chorus\nC Twice\nL La";
    // A chord may sit just past the last character: "word " keeps its trailing blank, so C is at
    // 5. A line of chords alone has empty text, and both chords share position 0.
    QTest::newRow("chords at line start and end") << "[G]word [C]\n[D][G]"
                                                  << "#plain \nL word |0:G 5:C\nL |0:D 0:G";
    QTest::newRow("unknown directives are kept out")
        << "{new_song}\n{x_band_note: loud}\n{define: G base-fret 1}\n{textsize: 12}\n"
           "{duration: 3:00}\n{book: Rock}\n{tempo: 90}\nText"
        << "#plain \nL Text";
    QTest::newRow("unclosed bracket stands as written") << "La [G la\n[C]Oh [D"
                                                        << "#plain \nL La [G la\nL Oh [D|0:C";
    QTest::newRow("stray braces stand as written") << "{ hello\nworld }\n{Hello, world}\n{}"
                                                   << "#plain \nL { hello\nL world }\n"
                                                      "L {Hello, world}\nL {}";
    // The first bracket meets another one before it closes, so it is lyrics and pushes G to
    // position 1. The empty pair and the lone closing bracket stay in the text too.
    QTest::newRow("nested and empty brackets") << "[[G]x []y ]z"
                                               << "#plain \nL [x []y ]z|1:G";
    // Leading blanks carry the alignment of a tab and stay, while the three trailing ones go. [0]
    // is a fret here, not a chord.
    QTest::newRow("tab keeps its blanks and brackets") << "{sot}\n  e|--[0]--|   \n{eot}"
                                                       << "#tab Tab\nT   e|--[0]--|";
    QTest::newRow("grid lines as written")
        << "{start_of_grid}\n| G . . . | C . . . |\n{end_of_grid}"
        << "#grid Grid\nG | G . . . | C . . . |";
    // Blank lines survive between two paragraphs and at the start of a marked section. Those after
    // the title, before {sov}, before {eov} and at the end of the file are dropped.
    QTest::newRow("blank lines part paragraphs, not sections")
        << "{title: X}\n\nOne\n\nTwo\n\n{sov}\n\nThree\n\n{eov}\n\n"
        << "#plain \nL One\n-\nL Two\n#verse Verse\n-\nL Three";
    QTest::newRow("section left open at the end and by the next")
        << "{sov}\nA\n{soc}\nB"
        << "#verse Verse\nL A\n#chorus Chorus\nL B";
    QTest::newRow("end without start") << "{eoc}\nA"
                                       << "#plain \nL A";
    QTest::newRow("other sections by name") << "{start_of_intro}\n[Em]\n{end_of_intro}"
                                            << "#other Intro\nL |0:Em";
    QTest::newRow("file notes are no lyrics") << "# written 2019\nSong"
                                              << "#plain \nL Song";
}

void TestChart::reads()
{
    QFETCH(QString, file);
    QFETCH(QString, chart);
    QCOMPARE(describe(readChart(QStringView(file))), chart);
}

void TestChart::header()
{
    // The subtitle directive fills the artist field. The description at the end shows that none of
    // these directives leaves a line or a section behind in the song itself.
    const Chart chart = readChart(QStringView(
        u"{t: Amazing Grace}\n{st: Traditional}\n{key: G}\n{capo: 2}\n{meta: tempo 80}\n[G]A"));
    QCOMPARE(chart.title, QStringLiteral("Amazing Grace"));
    QCOMPARE(chart.artist, QStringLiteral("Traditional"));
    QCOMPARE(chart.key, QStringLiteral("G"));
    QCOMPARE(chart.capo, 2);
    QCOMPARE(describe(chart), QStringLiteral("#plain \nL A|0:G"));
}

void TestChart::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("chart");

    QTest::newRow("CRLF") << QByteArray("{soc}\r\n[G]La\r\n{eoc}\r\n")
                          << "#chorus Chorus\nL La|0:G";
    // The final CR ends line B and does not add a blank line after it.
    QTest::newRow("lone CR") << QByteArray("A\rB\r") << "#plain \nL A\nL B";
    QTest::newRow("BOM before a directive")
        << QByteArray("\xEF\xBB\xBF{c: Intro}\n[D]x") << "#plain \nC Intro\nL x|0:D";
    // E9 would open a three-byte UTF-8 sequence, but the input ends there, so one U+FFFD takes its
    // place and the rest of the line is unharmed.
    QTest::newRow("malformed bytes kept as replacement")
        << QByteArray("[G]caf\xE9") << QString::fromUtf8("#plain \nL caf\xEF\xBF\xBD|0:G");
    // Positions count characters of the decoded text, not bytes: the five characters before the
    // chord take seven bytes, and Am is at 5.
    QTest::newRow("umlauts and chord positions")
        << QByteArray("Gr\xC3\xBC\xC3\x9F [Am]dich")
        << QString::fromUtf8("#plain \nL Gr\xC3\xBC\xC3\x9F dich|5:Am");
}

void TestChart::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, chart);
    QCOMPARE(describe(readChart(bytes)), chart);
}

void TestChart::hugeLineKeepsEveryCharacter()
{
    // Five megabytes on one line, chords and unbalanced brackets mixed: every character is
    // either lyrics or inside a chord's brackets, and the unclosed tail is kept.
    QString line;
    // The repeated piece is 20 characters long and holds two real chords, G and Am. The count of
    // chords below relies on both numbers, so they must change together.
    while (line.size() < 5 * 1024 * 1024)
        line += QStringLiteral("[G]la ]la [[Am]x [] ");
    line += QStringLiteral("[unclosed tail");
    const Chart chart = readChart(QStringView(line));
    QCOMPARE(chart.sections.size(), 1);
    QCOMPARE(chart.sections[0].lines.size(), 1);
    const ChartLine &read = chart.sections[0].lines[0];
    // A chord's name is stored without its brackets, hence the 2 added for each chord. The sum
    // falls short if a character is lost and overshoots if one is kept twice.
    qsizetype accounted = read.text.size();
    for (const PlacedChord &chord : read.chords)
        accounted += chord.chord.size() + 2;
    QCOMPARE(accounted, line.size());
    QVERIFY(read.text.endsWith(QStringLiteral("[unclosed tail")));
    // The division drops the 14 characters of the tail: 5242894 / 20 is 262144 pieces, which makes
    // 524288 chords.
    QCOMPARE(read.chords.size(), (line.size() / 20) * 2);
}

// Starts the tests without a GUI application, so no display is needed. The moc file has to be
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestChart)
#include "test_chart.moc"
