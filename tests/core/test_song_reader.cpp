#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QRegularExpression>
#include <QTest>

using namespace quillory;

namespace {

// The directive patterns spelled out for PCRE2 with the meaning they have in ECMAScript:
// "\s" as its exact class (U+FEFF in, U+0085 out), "." without the line terminators, and
// keywords folded only within ASCII.
struct OraclePattern
{
    Directive directive;
    QRegularExpression regex;
};

QList<OraclePattern> oraclePatterns()
{
    const QString space = QStringLiteral(
        "[\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
    const QString any = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
    const auto keyword = [](const QString &word) {
        QString pattern;
        for (QChar c : word)
            pattern += u'[' + QString(c.toUpper()) + QString(c.toLower()) + u']';
        return pattern;
    };
    const auto make = [&](Directive directive, const QStringList &words) {
        QStringList alternatives;
        for (const QString &word : words)
            alternatives.append(keyword(word));
        const QString pattern = QStringLiteral("\\A\\{(?:") + alternatives.join(u'|')
            + QStringLiteral("):") + space + QStringLiteral("*(") + any + QStringLiteral("+?)")
            + space + QStringLiteral("*\\}\\z");
        return OraclePattern{directive, QRegularExpression(pattern)};
    };
    return {make(Directive::Title, {"title", "t"}),
            make(Directive::Artist, {"artist", "subtitle", "st"}),
            make(Directive::Duration, {"duration"}),
            make(Directive::Color, {"color"}),
            make(Directive::Tempo, {"tempo"}),
            make(Directive::Energy, {"energy"}),
            make(Directive::Book, {"book"})};
}

} // namespace

class TestSongReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directive_data();
    void directive();
    void buildSongFields_data();
    void buildSongFields();
};

void TestSongReader::directive_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("directive");
    QTest::addColumn<QString>("value");

    const int none = int(Directive::None);
    const int title = int(Directive::Title);
    const int artist = int(Directive::Artist);
    QTest::newRow("short title") << "{t: Hello}" << title << "Hello";
    QTest::newRow("upper keyword, trailing blank") << "{TITLE:Hello }" << title << "Hello";
    QTest::newRow("mixed case") << "{Title: x}" << title << "x";
    QTest::newRow("blank value keeps one char") << "{title: }" << title << " ";
    QTest::newRow("three blanks") << "{title:   }" << title << " ";
    QTest::newRow("no-break space value") << QStringLiteral("{title:\u00A0}") << title
                                         << QStringLiteral("\u00A0");
    QTest::newRow("empty value") << "{title:}" << none << "";
    QTest::newRow("blank before keyword") << "{ title: x}" << none << "";
    QTest::newRow("blank before colon") << "{title : x}" << none << "";
    QTest::newRow("brace inside value") << "{t:a}b}" << title << "a}b";
    QTest::newRow("brace opens value") << "{title:{x}" << title << "{x";
    QTest::newRow("double closing brace") << "{title:x}}" << title << "x}";
    QTest::newRow("colon inside value") << "{t::x}" << title << ":x";
    QTest::newRow("longer keyword") << "{titles: x}" << none << "";
    QTest::newRow("no braces") << "title: x" << none << "";
    QTest::newRow("no closing brace") << "{title: x" << none << "";
    QTest::newRow("inner blanks kept") << "{artist:   The  Band   }" << artist << "The  Band";
    QTest::newRow("st") << "{st: Band}" << artist << "Band";
    QTest::newRow("subtitle") << "{subtitle:x}" << artist << "x";
    QTest::newRow("book mixed case") << "{booK: Rock}" << int(Directive::Book) << "Rock";
    QTest::newRow("duration") << "{duration: 3:45}" << int(Directive::Duration) << "3:45";
    QTest::newRow("color") << "{color: R}" << int(Directive::Color) << "R";
    QTest::newRow("tempo") << "{tempo: 0x78}" << int(Directive::Tempo) << "0x78";
    QTest::newRow("energy") << "{energy:5}" << int(Directive::Energy) << "5";
    QTest::newRow("tabs") << "{T:\tTab\t}" << title << "Tab";
    QTest::newRow("line separator before value") << QStringLiteral("{title:\u2028x}") << title << "x";
    QTest::newRow("line separator after value") << QStringLiteral("{title: a \u2028 }") << title
                                               << "a";
    QTest::newRow("line separator inside value") << QStringLiteral("{title:a\u2028b}") << none << "";
    QTest::newRow("paragraph separator inside") << QStringLiteral("{title:a \u2029 b}") << none
                                               << "";
    QTest::newRow("only a line separator") << QStringLiteral("{title:\u2028}") << none << "";
    QTest::newRow("separators only") << QStringLiteral("{title:\u2029\u2028}") << none << "";
    QTest::newRow("blank then separator") << QStringLiteral("{title: \u2028}") << title << " ";
    QTest::newRow("separator then blank") << QStringLiteral("{title:\u2028 }") << title << " ";
    QTest::newRow("byte-order marks around") << QStringLiteral("{title:\uFEFFx\uFEFF}") << title
                                            << "x";
    QTest::newRow("U+0085 is no pattern space")
        << QStringLiteral("{title:\u0085x\u0085}") << title << QStringLiteral("\u0085x\u0085");
    QTest::newRow("ideographic space") << QStringLiteral("{title: x\u3000}") << title << "x";
    QTest::newRow("emoji value") << QStringLiteral("{title: \U0001F600}") << title
                                 << QStringLiteral("\U0001F600");
    QTest::newRow("long s does not fold") << QStringLiteral("{\u017Ft: x}") << none << "";
    QTest::newRow("Kelvin sign does not fold") << QStringLiteral("{boo\u212A: x}") << none << "";
    QTest::newRow("fullwidth keyword") << QStringLiteral("{\uFF54: x}") << none << "";
    QTest::newRow("unknown directive") << "{start_of_chorus}" << none << "";
    QTest::newRow("comment") << "{comment: Bridge}" << none << "";
}

void TestSongReader::directive()
{
    QFETCH(QString, line);
    QFETCH(int, directive);
    QFETCH(QString, value);

    QStringView found;
    const Directive got = matchDirective(line, &found);
    QCOMPARE(int(got), directive);
    if (got != Directive::None)
        QCOMPARE(found.toString(), value);

    // The same line through the real patterns.
    Directive oracle = Directive::None;
    QString oracleValue;
    for (const OraclePattern &pattern : oraclePatterns()) {
        QVERIFY2(pattern.regex.isValid(), qPrintable(pattern.regex.errorString()));
        const QRegularExpressionMatch match = pattern.regex.match(line);
        if (!match.hasMatch())
            continue;
        QCOMPARE(int(oracle), int(Directive::None)); // the keywords exclude each other
        oracle = pattern.directive;
        oracleValue = match.captured(1);
    }
    QCOMPARE(int(got), int(oracle));
    QCOMPARE(found.toString(), oracleValue);
}

void TestSongReader::buildSongFields_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("color");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("tempo");
    QTest::addColumn<qint64>("energy");
    QTest::addColumn<QStringList>("books");

    QTest::newRow("all directives")
        << "Rain.cho"
        << "{title: Rain}\n{artist: The Band}\n{tempo: 0x78}\n{energy: 4}\n{duration: 3:45}\n"
           "{color: R}\n{book: Rock}\n[G]Rain on the [D]road\n"
        << "Rain" << "The Band" << "R" << qint64(225) << qint64(120) << qint64(4)
        << QStringList{"Rock"};
    QTest::newRow("empty file") << "My Song.cho" << "" << "My Song" << "" << "" << qint64(0)
                                << qint64(0) << qint64(0) << QStringList();
    QTest::newRow("title from name, last extension only")
        << "Live.2024.chopro" << "{artist: X}" << "Live.2024" << "X" << "" << qint64(0) << qint64(0)
        << qint64(0) << QStringList();
    QTest::newRow("blank title is kept") << "Name.cho" << "{title: }" << " " << "" << ""
                                         << qint64(0) << qint64(0) << qint64(0) << QStringList();
    QTest::newRow("last directive wins")
        << "A.cho" << "{title: First}\n{t: Second}\n{tempo: 90}\n{tempo: 120 bpm}\n{st: A}\n{artist: B}"
        << "Second" << "B" << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    QTest::newRow("books accumulate with duplicates")
        << "A.cho" << "{book: Rock}\n{book: Slow}\n{book: Rock}" << "A" << "" << "" << qint64(0)
        << qint64(0) << qint64(0) << QStringList{"Rock", "Slow", "Rock"};
    QTest::newRow("lines are trimmed first")
        << "A.cho" << QStringLiteral("\uFEFF  {title: Padded}\u0085\t\n\u3000{energy: -2} ")
        << "Padded" << "" << "" << qint64(0) << qint64(0) << qint64(-2) << QStringList();
    QTest::newRow("numbers that are no numbers")
        << "A.cho" << "{tempo: fast}\n{energy: 3.5}\n{duration: 1:02:03:04}" << "A" << "" << ""
        << qint64(60) << qint64(0) << qint64(0) << QStringList();
    // A song cannot last less than nothing: a negative length counts as none.
    QTest::newRow("negative seconds") << "A.cho"
                                      << "{duration: -90}"
                                      << "A"
                                      << ""
                                      << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    QTest::newRow("negative minutes") << "A.cho"
                                      << "{duration: -1:30}"
                                      << "A"
                                      << ""
                                      << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    QTest::newRow("negative seconds part")
        << "A.cho"
        << "{duration: 1:-30}"
        << "A"
        << ""
        << "" << qint64(30) << qint64(0) << qint64(0) << QStringList();
}

void TestSongReader::buildSongFields()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QFETCH(QStringList, books);

    QStringList foundBooks;
    const SetlistItemPtr song = buildSong(fileName, text, &foundBooks);
    QVERIFY(song->isSong());
    QCOMPARE(song->fileName, fileName);
    QTEST(song->title, "title");
    QTEST(song->artist, "artist");
    QTEST(song->color, "color");
    QTEST(song->duration, "duration");
    QTEST(song->tempo, "tempo");
    QTEST(song->energy, "energy");
    QCOMPARE(song->details, QString());
    QCOMPARE(foundBooks, books);

}

QTEST_GUILESS_MAIN(TestSongReader)
#include "test_song_reader.moc"
