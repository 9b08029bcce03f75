#include "core/data_layer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <limits>

using namespace quillory;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList titlesOf(const QList<SetlistItemPtr> &items)
{
    QStringList titles;
    for (const SetlistItemPtr &item : items)
        titles.append(item->title);
    return titles;
}

QSet<QString> fileNamesOf(const QList<SetlistItemPtr> &items)
{
    QSet<QString> names;
    for (const SetlistItemPtr &item : items)
        names.insert(item->fileName);
    return names;
}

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

class TestDataLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directive_data();
    void directive();
    void buildSongFields_data();
    void buildSongFields();
    void toInt_data();
    void toInt();
    void toDuration_data();
    void toDuration();
    void splitLines_data();
    void splitLines();
    void decodeUtf8_data();
    void decodeUtf8();
    void trimmed_data();
    void trimmed();
    void readFileDecodesAndSplits();
    void titleOrder();
    void addKeepsTitleOrder();
    void songFileSelection();
    void songsFromFiles();
    void booksCollectSongs();
    void missingFolder_data();
    void missingFolder();
    void loadReplacesLibrary();
    void unreadableFilesAreSkipped();
    void readStopsAtTheNextFileWhenAsked_data();
    void readStopsAtTheNextFileWhenAsked();
    void lookupsOfMissingNames();
    void saveSetlistReplacesOrAppends();
    void setlistNamesAndCase();
    void fixtureLibrary();
};

void TestDataLayer::directive_data()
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

void TestDataLayer::directive()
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

void TestDataLayer::buildSongFields_data()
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

void TestDataLayer::buildSongFields()
{
    QFETCH(QString, fileName);
    QFETCH(QString, text);
    QFETCH(QStringList, books);

    QStringList foundBooks;
    const SetlistItemPtr song = buildSong(fileName, ::splitLines(text), &foundBooks);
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

    // The loader's path over the whole text gives the same song.
    QStringList textBooks;
    const SetlistItemPtr fromText = buildSongFromText(fileName, text, &textBooks);
    QCOMPARE(fromText->title, song->title);
    QCOMPARE(fromText->duration, song->duration);
    QCOMPARE(textBooks, books);
}

void TestDataLayer::toInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("hex") << "0x78" << qint64(120);
    QTest::newRow("hex upper prefix and digits") << "0X1F" << qint64(31);
    QTest::newRow("unit after number") << "120 bpm" << qint64(0);
    QTest::newRow("negative") << "-2" << qint64(-2);
    QTest::newRow("plus") << "+5" << qint64(5);
    QTest::newRow("negative hex") << "-0x10" << qint64(-16);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("trimmed set") << QStringLiteral("\u00A0\u0085 42\uFEFF\u3000") << qint64(42);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("blank") << "  " << qint64(0);
    QTest::newRow("sign alone") << "-" << qint64(0);
    QTest::newRow("prefix alone") << "0x" << qint64(0);
    QTest::newRow("two signs") << "--5" << qint64(0);
    QTest::newRow("sign after prefix") << "0x-5" << qint64(0);
    QTest::newRow("blank after sign") << "- 5" << qint64(0);
    QTest::newRow("decimal point") << "3.5" << qint64(0);
    QTest::newRow("exponent") << "1e3" << qint64(0);
    QTest::newRow("bad hex digit") << "0x1g" << qint64(0);
    QTest::newRow("hex digits without prefix") << "ff" << qint64(0);
    QTest::newRow("non-ASCII digits") << QStringLiteral("\u0661\u0662") << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << max;
    QTest::newRow("one past largest") << "9223372036854775808" << qint64(0);
    QTest::newRow("smallest") << "-9223372036854775808" << min;
    QTest::newRow("one below smallest") << "-9223372036854775809" << qint64(0);
    QTest::newRow("far too large") << "99999999999999999999999999" << qint64(0);
    QTest::newRow("largest hex") << "0x7fffffffffffffff" << max;
    QTest::newRow("hex 2^63") << "0x8000000000000000" << qint64(0);
    QTest::newRow("smallest hex") << "-0x8000000000000000" << min;
    QTest::newRow("hex 2^64") << "0x10000000000000000" << qint64(0);
}

void TestDataLayer::toInt()
{
    QFETCH(QString, text);
    QTEST(::toInt(text), "value");
}

void TestDataLayer::toDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");

    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("m:s") << "3:45" << qint64(225);
    QTest::newRow("seconds") << "200" << qint64(200);
    QTest::newRow("decimal") << "3.5" << qint64(0);
    QTest::newRow("h:m:s") << "1:02:03" << qint64(3723);
    QTest::newRow("no minutes") << ":30" << qint64(30);
    QTest::newRow("no seconds") << "4:" << qint64(240);
    QTest::newRow("three colons") << "1:2:3:4" << qint64(60);
    QTest::newRow("two colons only") << "::" << qint64(0);
    QTest::newRow("text minutes") << "x:30" << qint64(30);
    QTest::newRow("blanks around parts") << "1 : 30" << qint64(90);
    QTest::newRow("negative minutes") << "-1:30" << qint64(-30);
    QTest::newRow("hex parts") << "0x1:0x1" << qint64(61);
    QTest::newRow("largest seconds") << "0:9223372036854775807" << max;
    QTest::newRow("minutes overflow the add") << "1:9223372036854775807" << qint64(0);
    QTest::newRow("minutes overflow the multiply") << "153722867280912931:0" << qint64(0);
    QTest::newRow("most negative minutes") << "-9223372036854775808:0" << qint64(0);
    QTest::newRow("hours up to the largest") << "2562047788015215:30:07" << max;
    QTest::newRow("hours one past the largest") << "2562047788015215:30:08" << qint64(0);
    QTest::newRow("hours overflow") << "9223372036854775807:0:0" << qint64(0);
}

void TestDataLayer::toDuration()
{
    QFETCH(QString, text);
    QTEST(::toDuration(text), "seconds");
}

void TestDataLayer::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb\rc" << QStringList{"a", "b", "c"};
    QTest::newRow("final LF adds nothing") << "a\n" << QStringList{"a"};
    QTest::newRow("final CR LF adds nothing") << "a\r\n" << QStringList{"a"};
    QTest::newRow("empty line before the end") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("only a terminator") << "\n" << QStringList{""};
    QTest::newRow("only a CR") << "\r" << QStringList{""};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF then CR") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("line separator is no terminator")
        << QStringLiteral("a\u2028b\u0085c") << QStringList{QStringLiteral("a\u2028b\u0085c")};
    QTest::newRow("blanks kept") << " a \n\tb" << QStringList{" a ", "\tb"};
}

void TestDataLayer::splitLines()
{
    QFETCH(QString, text);
    QTEST(::splitLines(text), "lines");
}

void TestDataLayer::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Each byte of a malformed sequence becomes its own U+FFFD.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFX") << "X";
    QTest::newRow("only the first mark dropped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFX") << QStringLiteral("\uFEFFX");
    QTest::newRow("mark in the middle kept") << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF");
    QTest::newRow("two-byte lead before ASCII") << QByteArray("\xC3\x28") << QStringLiteral("\uFFFD(");
    QTest::newRow("truncated at the end")
        << QByteArray("a\xE2\x82") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("truncated before ASCII")
        << QByteArray("\xE2\x82(") << QStringLiteral("\uFFFD\uFFFD(");
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("stray continuation bytes") << QByteArray("\x80\x80") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("invalid byte") << QByteArray("a\xFF" "b") << QStringLiteral("a\uFFFDb");
    QTest::newRow("four-byte sequence")
        << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
    QTest::newRow("Latin-1 text") << QByteArray("Caf\xE9") << QStringLiteral("Caf\uFFFD");
}

void TestDataLayer::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    QTEST(::decodeUtf8(bytes), "text");
}

void TestDataLayer::trimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QString allSpaces = QStringLiteral("\t\n\u000B\f\r \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000\uFEFF");
    for (char16_t c = 0x2000; c <= 0x200A; ++c)
        allSpaces += QChar(c);
    QTest::newRow("whole set") << allSpaces + QStringLiteral("x y") + allSpaces << "x y";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFTitle") << "Title";
    QTest::newRow("zero width space stays") << QStringLiteral("\u200Bx") << QStringLiteral("\u200Bx");
    QTest::newRow("Mongolian vowel separator stays")
        << QStringLiteral("x\u180E") << QStringLiteral("x\u180E");
    QTest::newRow("only spaces") << QStringLiteral(" \u3000 ") << "";
}

void TestDataLayer::trimmed()
{
    QFETCH(QString, text);
    QTEST(::trimmed(text), "result");
}

void TestDataLayer::readFileDecodesAndSplits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("song.cho");
    writeFile(path, "\xEF\xBB\xBF{title: X}\r{artist: \xC3\xA9\xFF}\r\n\r\nlast\r");
    bool ok = false;
    QCOMPARE(_readFile(path, &ok), (QStringList{"{title: X}", QStringLiteral("{artist: \u00E9\uFFFD}"),
                                                "", "last"}));
    QVERIFY(ok);

    QCOMPARE(_readFile(dir.filePath("missing.cho"), &ok), QStringList());
    QVERIFY(!ok);
}

void TestDataLayer::titleOrder()
{
    // UTF-16 code units: upper case before lower case, and a surrogate pair (D83D) before
    // U+FF21 even though its code point is higher.
    QTemporaryDir dir;
    const QStringList titles = {"apple", "Zebra", QStringLiteral("\uFF21"), QStringLiteral("\U0001F600"),
                                QStringLiteral("\u00C9clair"), "ab", "a", "Apple"};
    for (qsizetype i = 0; i < titles.size(); ++i)
        writeFile(dir.filePath(QStringLiteral("%1.cho").arg(i)),
                  QStringLiteral("{title: %1}\n{book: All}").arg(titles[i]).toUtf8());

    const SourceLoad load = DataLayer::readSource(dir.path());
    const QStringList expected = {"Apple", "Zebra", "a", "ab", "apple", QStringLiteral("\u00C9clair"),
                                  QStringLiteral("\U0001F600"), QStringLiteral("\uFF21")};
    QCOMPARE(titlesOf(load.source->allSongs->items), expected);
    QCOMPARE(titlesOf(load.source->findBook("All")->items), expected);
}

void TestDataLayer::addKeepsTitleOrder()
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

void TestDataLayer::songFileSelection()
{
    QTemporaryDir dir;
    for (const char *name : {"a.TXT", "b.ChoPro", "c.md", ".cho", ".hidden.pro", "noext", "d.cho.bak",
                             "e.Cho"})
        writeFile(dir.filePath(name), "");
    QVERIFY(QDir(dir.path()).mkpath("folder.cho"));
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    writeFile(dir.filePath("Setlists/nested.cho"), "");

    const SourceLoad load = DataLayer::readSource(dir.path());
    QCOMPARE(load.code, 0);
    QCOMPARE(fileNamesOf(load.source->allSongs->items),
             (QSet<QString>{"a.TXT", "b.ChoPro", ".hidden.pro", "e.Cho"}));
    QVERIFY(load.skippedFiles.isEmpty());
}

void TestDataLayer::songsFromFiles()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("My Song.cho"), "");
    writeFile(dir.filePath("bom.cho"), "\xEF\xBB\xBF{title: X}\n{color: R}\n");
    writeFile(dir.filePath("cr.txt"), "{title: Carriage}\r{artist: Returns}\r{tempo: 96}\r");
    QVERIFY(QFile::link(dir.filePath("cr.txt"), dir.filePath("linked.pro")));

    DataLayer layer;
    QCOMPARE(layer.loadSource(dir.path()), 0);
    const QList<SetlistItemPtr> &songs = layer.source->allSongs->items;
    QCOMPARE(titlesOf(songs), (QStringList{"Carriage", "Carriage", "My Song", "X"}));

    const SetlistItemPtr empty = songs[2];
    QCOMPARE(empty->fileName, "My Song.cho");
    QCOMPARE(empty->artist, QString());
    QCOMPARE(empty->color, QString());
    QCOMPARE(empty->duration + empty->tempo + empty->energy, 0);
    QVERIFY(empty->isSong());

    QCOMPARE(songs[3]->color, "R");
    QCOMPARE(songs[0]->artist, "Returns");
    QCOMPARE(songs[0]->tempo, 96);
}

void TestDataLayer::booksCollectSongs()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("b.cho"), "{title: Beta}\n{book: Rock}\n{book: Rock}\n{book: Slow}");
    writeFile(dir.filePath("a.cho"), "{title: Alpha}\n{book: Rock}");
    writeFile(dir.filePath("c.cho"), "{title: Gamma}");

    DataLayer layer;
    layer.loadSource(dir.path());
    QCOMPARE(layer.getBookNames(), (QStringList{"Rock", "Slow"}));
    const SetlistPtr rock = layer.getBook("Rock");
    QCOMPARE(titlesOf(rock->items), (QStringList{"Alpha", "Beta", "Beta"}));
    // The book holds the library's own song objects, not copies.
    QVERIFY(rock->items[1] == layer.source->allSongs->items[1]);
    QVERIFY(rock->items[1] == rock->items[2]);
    QCOMPARE(titlesOf(layer.getBook("Slow")->items), QStringList{"Beta"});
    QCOMPARE(layer.getBook("rock")->name, QString());
}

void TestDataLayer::missingFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("empty path") << QString();
    QTest::newRow("no such folder") << "absent";
    QTest::newRow("a file instead of a folder") << "file.cho";
}

void TestDataLayer::missingFolder()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    writeFile(dir.filePath("file.cho"), "{title: Here}");
    const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);

    DataLayer layer;
    QCOMPARE(layer.loadSource(dir.path()), 0);
    QCOMPARE(layer.source->allSongs->items.size(), 1);

    QCOMPARE(layer.loadSource(path), -1);
    QVERIFY(layer.source->allSongs->items.isEmpty());
    QVERIFY(layer.source->books.isEmpty());
    QVERIFY(layer.source->setlists.isEmpty());
}

void TestDataLayer::loadReplacesLibrary()
{
    QTemporaryDir first, second;
    writeFile(first.filePath("a.cho"), "{title: Old}\n{book: Old book}");
    QVERIFY(QDir(first.path()).mkpath("Setlists"));
    writeFile(first.filePath("Setlists/Old gig.txt"), "a\n");
    writeFile(second.filePath("b.cho"), "{title: New}");

    DataLayer layer;
    const std::shared_ptr<Source> library = layer.source;
    layer.loadSource(first.path());
    const SetlistPtr oldGig = layer.getSetlist("Old gig");
    QCOMPARE(oldGig->items.size(), 1);

    layer.loadSource(second.path());
    QVERIFY(layer.source == library); // the same library object for the whole run
    QCOMPARE(titlesOf(layer.source->allSongs->items), QStringList{"New"});
    QVERIFY(layer.getBookNames().isEmpty());
    QVERIFY(layer.getSetlistNames().isEmpty());
    // A setlist handed out earlier stays usable but is no longer the library's.
    QCOMPARE(oldGig->items.size(), 1);
    QCOMPARE(layer.getSetlist("Old gig")->name, QString());
}

void TestDataLayer::unreadableFilesAreSkipped()
{
    // A link whose target is gone is listed but cannot be opened: it stands for a song file that
    // was removed during the load or that the user may not read (tests run as root, so
    // permissions cannot show it).
    QTemporaryDir dir;
    writeFile(dir.filePath("good.cho"), "{title: Good}");
    if (!QFile::link(dir.filePath("gone.cho"), dir.filePath("broken.cho")))
        QSKIP("This file system cannot make symbolic links");
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    writeFile(dir.filePath("Setlists/Gig.txt"), "good\n");
    QVERIFY(QFile::link(dir.filePath("Setlists/gone.txt"), dir.filePath("Setlists/Lost.txt")));

    const SourceLoad load = DataLayer::readSource(dir.path());
    QCOMPARE(load.code, 0);
    QCOMPARE(titlesOf(load.source->allSongs->items), QStringList{"Good"});
    QCOMPARE(load.source->getSetlistNames(), QStringList{"Gig"});
    QCOMPARE(QSet<QString>(load.skippedFiles.cbegin(), load.skippedFiles.cend()),
             (QSet<QString>{dir.filePath("broken.cho"), dir.filePath("Setlists/Lost.txt")}));
}

void TestDataLayer::readStopsAtTheNextFileWhenAsked_data()
{
    QTest::addColumn<int>("stopAfter"); // files read when the stop comes; 0 reads everything
    QTest::newRow("among the songs") << 2;
    QTest::newRow("among the setlists") << 6;
    QTest::newRow("never") << 0;
}

// Quitting the program stops a running read: it must not read a large folder to the end first.
void TestDataLayer::readStopsAtTheNextFileWhenAsked()
{
    QFETCH(int, stopAfter);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("Setlists"));
    for (const char *name : {"a.cho", "b.cho", "c.cho", "d.cho", "e.cho", "Setlists/One.txt",
                             "Setlists/Two.txt", "Setlists/Three.txt"})
        writeFile(dir.filePath(name), "a\n");

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    setReadHookForTests([&](const QString &path) {
        if (path.endsWith(".cho") || path.endsWith(".txt")) {
            if (++reads == stopAfter)
                stop.store(true);
        }
        return true;
    });
    const auto restore = qScopeGuard([] {
        setReadHookForTests({});
    });

    const SourceLoad load = DataLayer::readSource(dir.path(), &stop);
    QCOMPARE(reads.load(), stopAfter ? stopAfter : 8);
    QCOMPARE(load.cancelled, stopAfter != 0);
    if (!stopAfter) {
        QCOMPARE(load.source->allSongs->items.size(), 5);
        QCOMPARE(load.source->setlists.size(), 3);
    }
}

void TestDataLayer::lookupsOfMissingNames()
{
    DataLayer layer;
    layer.source->addToSetlist("Gig", SetlistItem::instruction("Hello"));
    QCOMPARE(layer.getSetlist("Gig"), layer.source->setlists.first());

    const SetlistPtr missing = layer.getSetlist("Nothing");
    QVERIFY(missing);
    QCOMPARE(missing->name, QString());
    QVERIFY(missing->items.isEmpty());
    QVERIFY(!layer.source->setlists.contains(missing));
    const SetlistPtr noBook = layer.getBook("Nothing");
    QVERIFY(noBook);
    QCOMPARE(noBook->name, QString());
    QVERIFY(noBook->items.isEmpty());
}

void TestDataLayer::saveSetlistReplacesOrAppends()
{
    DataLayer layer;
    for (const char *name : {"B", "A", "C"})
        layer.source->addToSetlist(name, SetlistItem::instruction(name));

    auto replacement = std::make_shared<Setlist>();
    replacement->name = "A";
    replacement->items = {SetlistItem::divider("New")};
    layer.saveSetlist(replacement);
    auto added = std::make_shared<Setlist>();
    added->name = "D";
    layer.saveSetlist(added);

    QCOMPARE(layer.source->setlists.size(), 4);
    QCOMPARE(layer.source->setlists[1], replacement);
    QCOMPARE(layer.source->setlists[3], added);
    QCOMPARE(layer.getSetlistNames(), (QStringList{"A", "B", "C", "D"}));
    QVERIFY(layer.setlistExists("D"));
    QVERIFY(!layer.setlistExists("E"));
}

void TestDataLayer::setlistNamesAndCase()
{
    DataLayer layer;
    layer.source->addToSetlist("Gig", SetlistItem::instruction("old"));
    auto lower = std::make_shared<Setlist>();
    lower->name = "gig";
    layer.saveSetlist(lower);
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // One file on these systems, so one setlist.
    QVERIFY(layer.setlistExists("GIG"));
    QCOMPARE(layer.source->setlists.size(), 1);
    QCOMPARE(layer.source->setlists[0], lower);
#else
    QVERIFY(!layer.setlistExists("GIG"));
    QCOMPARE(layer.getSetlistNames(), (QStringList{"Gig", "gig"}));
#endif
    // Lookups by name stay exact everywhere.
    QCOMPARE(layer.getSetlist("GIG")->name, QString());
}

void TestDataLayer::fixtureLibrary()
{
    const SourceLoad load = DataLayer::readSource(QUILLORY_FIXTURES "/library_basic");
    QCOMPARE(load.code, 0);
    QVERIFY(load.skippedFiles.isEmpty());
    const Source &source = *load.source;
    QCOMPARE(titlesOf(source.allSongs->items),
             (QStringList{"Amazing Grace", "Blue Moon Rising", "House of Stone", "Wayfaring Stranger",
                          "midnight train"}));
    QCOMPARE(source.getBookNames(), (QStringList{"Folk", "Gospel", "Openers"}));
    QCOMPARE(titlesOf(source.findBook("Folk")->items),
             (QStringList{"House of Stone", "Wayfaring Stranger"}));
    QCOMPARE(source.getSetlistNames(), (QStringList{"Friday Pub", "Sunday"}));

    const SetlistPtr pub = source.findSetlist("Friday Pub");
    QCOMPARE(titlesOf(pub->items), (QStringList{"Set 1", "midnight train", "House of Stone",
                                                "Tune the G string", "Amazing Grace"}));
    QVERIFY(pub->items[0]->isDivider);
    QCOMPARE(pub->items[0]->details, "Capo 2 on the first two\n");
    QVERIFY(pub->items[3]->isInstruction);
    QVERIFY(pub->items[1] == source.allSongs->items[4]);

    const SetlistItemPtr grace = source.allSongs->items[0];
    QCOMPARE(grace->artist, "Traditional");
    QCOMPARE(grace->duration, 245);
    QCOMPARE(grace->tempo, 72);
    QCOMPARE(grace->energy, 2);
    QCOMPARE(grace->color, "b");
}

QTEST_GUILESS_MAIN(TestDataLayer)
#include "test_data_layer.moc"
