/*
 * Checks the reading of song directives at three depths: a single line through matchDirective, a
 * whole text through buildSong, and raw file bytes through buildSongFromBytes. The line tables are
 * also held against regular expressions built here, and the byte tables against the song that
 * comes from decoding the whole file first, so a shortcut in the reader shows up as a difference.
 * Table rows share no state; a row is fetched, read into a new song and compared.
 */
#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QRegularExpression>
#include <QTest>

using namespace quillory;

namespace {

// The directive and value that the matcher finds in one line of a table row.
void checkMatch(const QString &line, int directive, const QString &value)
{
    // This is a view and not a copy, so the value is compared while the caller's line is still
    // alive.
    QStringView found;
    const Directive got = matchDirective(line, &found);
    // A failing QCOMPARE returns from this helper but not from its caller, which therefore has to
    // ask QTest::currentTestFailed() before going on.
    QCOMPARE(int(got), directive);
    // Rows that expect no directive carry an empty value column, and whatever stands in the view
    // is then not looked at.
    if (got != Directive::None)
        QCOMPARE(found.toString(), value);
}

// Every field a song file gives, in one line, so that two readings compare in one QCOMPARE.
QString fieldsOf(const SetlistItemPtr &song, const QStringList &books)
{
    // The order matters to fromBytes, which cuts the title out as section 1 between slashes. A
    // value with a slash, such as the time 3/4, shifts the sections after it, so fields behind it
    // cannot be picked by index.
    return QStringList{song->fileName(),
                       song->title(),
                       song->artist(),
                       song->color(),
                       song->key(),
                       song->time(),
                       QString::number(song->duration()),
                       QString::number(song->tempo()),
                       QString::number(song->energy()),
                       QString::number(song->capo()),
                       books.join(u'|')}
        .join(u'/');
}

} // namespace

namespace {

// The directive patterns spelled out for PCRE2 with the meaning they have in ECMAScript:
// "\s" as its exact class (U+FEFF in, U+0085 out), "." without the line terminators, and
// keywords folded only within ASCII.
struct OraclePattern
{
    // What matchDirective has to return for a line that the regex matches.
    Directive directive;
    // Capture group 1 holds the value without the blanks around it.
    QRegularExpression regex;
};

// Builds the seven patterns anew at each call, one for each directive and not for each keyword:
// "title" and "t" share one.
QList<OraclePattern> oraclePatterns()
{
    // Listed by code point because a plain "\s" in QRegularExpression covers just the ASCII blanks
    // unless Unicode properties are switched on, and would miss U+00A0 or U+3000.
    const QString space = QStringLiteral(
        "[\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
    // U+2028 and U+2029 are in the blank class but not in this one. They can stand before or after
    // a value, but a value cannot contain them.
    const QString any = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
    // Turns each letter into a class of its two cases, so "st" becomes "[Ss][Tt]". The
    // case-insensitive option would not do: in Unicode matching it also takes U+017F for "s" and
    // U+212A for "k".
    const auto keyword = [](const QString &word) {
        QString pattern;
        for (QChar c : word)
            pattern += u'[' + QString(c.toUpper()) + QString(c.toLower()) + u']';
        return pattern;
    };
    // Captures the helpers and both classes by reference, which holds because it is called before
    // this function returns.
    const auto make = [&](Directive directive, const QStringList &words) {
        QStringList alternatives;
        for (const QString &word : words)
            alternatives.append(keyword(word));
        // The value is lazy, so blanks at its end go to the closing run: "{title:Hello }" captures
        // "Hello". It needs one character, so for three blanks the greedy leading run gives the
        // last one back and the value is " ". The anchors make the pattern cover the whole line,
        // which lets "{t:a}b}" capture "a}b".
        const QString pattern = QStringLiteral("\\A\\{(?:") + alternatives.join(u'|')
            + QStringLiteral("):") + space + QStringLiteral("*(") + any + QStringLiteral("+?)")
            + space + QStringLiteral("*\\}\\z");
        return OraclePattern{directive, QRegularExpression(pattern)};
    };
    // The order of the words within a pattern does not matter, as the colon after the group
    // rejects "t" as a mere beginning of "title".
    return {make(Directive::Title, {"title", "t"}),
            make(Directive::Artist, {"artist", "subtitle", "st"}),
            make(Directive::Duration, {"duration"}),
            make(Directive::Color, {"color"}),
            make(Directive::Tempo, {"tempo"}),
            make(Directive::Energy, {"energy"}),
            make(Directive::Book, {"book"})};
}

} // namespace

// Qt Test runs a slot once for each row of the table that the slot of the same name with "_data"
// fills. The class has no fields, so rows cannot influence one another.
class TestSongReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void directive_data();
    void directive();
    void buildSongFields_data();
    void buildSongFields();
    void laterForms_data();
    void laterForms();
    void laterFields_data();
    void laterFields();
    void fromBytes_data();
    void fromBytes();
    void songFileExtensions_data();
    void songFileExtensions();
};

// Fills the lines that both matchDirective and the seven patterns must judge alike. Forms the
// patterns do not know belong in laterForms_data, since directive() would fail on them.
void TestSongReader::directive_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("directive");
    QTest::addColumn<QString>("value");

    // Directives go through the table as plain ints, and checkMatch converts the one it finds in
    // the same way.
    const int none = int(Directive::None);
    const int title = int(Directive::Title);
    const int artist = int(Directive::Artist);
    QTest::newRow("short title") << "{t: Hello}" << title << "Hello";
    QTest::newRow("upper keyword, trailing blank") << "{TITLE:Hello }" << title << "Hello";
    QTest::newRow("mixed case") << "{Title: x}" << title << "x";
    // The value must have at least one character, so the blank that could have been skipped
    // becomes the value. buildSong later treats such a value as not given.
    QTest::newRow("blank value keeps one char") << "{title: }" << title << " ";
    QTest::newRow("three blanks") << "{title:   }" << title << " ";
    QTest::newRow("no-break space value")
        << QStringLiteral("{title:\u00A0}") << title << QStringLiteral("\u00A0");
    // Nothing stands between colon and brace, so there is no character that could be the value and
    // the line is no directive.
    QTest::newRow("empty value") << "{title:}" << none << "";
    QTest::newRow("blank before keyword") << "{ title: x}" << none << "";
    QTest::newRow("blank before colon") << "{title : x}" << none << "";
    // A closing brace ends the directive just at the end of the line; an earlier one is part of
    // the value.
    QTest::newRow("brace inside value") << "{t:a}b}" << title << "a}b";
    QTest::newRow("brace opens value") << "{title:{x}" << title << "{x";
    QTest::newRow("double closing brace") << "{title:x}}" << title << "x}";
    // The first colon ends the keyword, and the second is already text of the value.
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
    // The separator counts as a blank here and is skipped, although it could not be part of the
    // value.
    QTest::newRow("line separator before value")
        << QStringLiteral("{title:\u2028x}") << title << "x";
    // The closing run takes blank, separator and blank together, which leaves "a".
    QTest::newRow("line separator after value")
        << QStringLiteral("{title: a \u2028 }") << title << "a";
    // The value stops before the separator, and the blanks after it cannot reach over the "b" to
    // the brace, so nothing matches.
    QTest::newRow("line separator inside value")
        << QStringLiteral("{title:a\u2028b}") << none << "";
    QTest::newRow("paragraph separator inside")
        << QStringLiteral("{title:a \u2029 b}") << none << "";
    // The separator could be skipped as a blank, but then no character is left for the value, and
    // it cannot be the value itself.
    QTest::newRow("only a line separator") << QStringLiteral("{title:\u2028}") << none << "";
    QTest::newRow("separators only") << QStringLiteral("{title:\u2029\u2028}") << none << "";
    // The leading run first takes both characters and has to give both back: the separator cannot
    // be a value, the blank can. The separator then falls to the closing run.
    QTest::newRow("blank then separator") << QStringLiteral("{title: \u2028}") << title << " ";
    // Here the leading run gives back just the last character, which is the blank.
    QTest::newRow("separator then blank") << QStringLiteral("{title:\u2028 }") << title << " ";
    QTest::newRow("byte-order marks around")
        << QStringLiteral("{title:\uFEFFx\uFEFF}") << title << "x";
    // Inside the braces U+0085 is text and stays in the value. Around the braces it is trimmed, as
    // the row "lines are trimmed first" in buildSongFields_data shows.
    QTest::newRow("U+0085 is no pattern space")
        << QStringLiteral("{title:\u0085x\u0085}") << title << QStringLiteral("\u0085x\u0085");
    QTest::newRow("ideographic space") << QStringLiteral("{title: x\u3000}") << title << "x";
    // The character takes two UTF-16 units, and the value has to hold both.
    QTest::newRow("emoji value") << QStringLiteral("{title: \U0001F600}") << title
                                 << QStringLiteral("\U0001F600");
    // U+017F has the upper case "S", so a comparison that folds beyond ASCII would read this as
    // "{st: x}".
    QTest::newRow("long s does not fold") << QStringLiteral("{\u017Ft: x}") << none << "";
    // U+212A has the lower case "k", so a wider folding would find "book" here.
    QTest::newRow("Kelvin sign does not fold") << QStringLiteral("{boo\u212A: x}") << none << "";
    QTest::newRow("fullwidth keyword") << QStringLiteral("{\uFF54: x}") << none << "";
    QTest::newRow("unknown directive") << "{start_of_chorus}" << none << "";
    QTest::newRow("comment") << "{comment: Bridge}" << none << "";
}

// Compares in two steps, the reader with the table and then the table with the patterns, so a
// wrong expectation in a row fails as well.
void TestSongReader::directive()
{
    QFETCH(QString, line);
    QFETCH(int, directive);
    QFETCH(QString, value);
    checkMatch(line, directive, value);
    if (QTest::currentTestFailed())
        return;

    // The same line through the real patterns.
    Directive oracle = Directive::None;
    // Stays null when no pattern matches, which is what the last comparison expects of a line
    // without a directive.
    QString oracleValue;
    // The loop goes on after a match so that a second matching pattern is noticed.
    for (const OraclePattern &pattern : oraclePatterns()) {
        // An invalid expression matches nothing, and without this check the rows that expect no
        // directive would pass because of it.
        QVERIFY2(pattern.regex.isValid(), qPrintable(pattern.regex.errorString()));
        const QRegularExpressionMatch match = pattern.regex.match(line);
        if (!match.hasMatch())
            continue;
        QCOMPARE(int(oracle), int(Directive::None)); // the keywords exclude each other
        oracle = pattern.directive;
        oracleValue = match.captured(1);
    }
    QCOMPARE(directive, int(oracle));
    QCOMPARE(directive == int(Directive::None) ? QString() : value, oracleValue);
}

// Rows give a file name and a whole text. Numbers left unset are expected as 0 and texts as empty,
// while a missing title falls back to the file name.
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

    // The duration is in seconds, 3 * 60 + 45 = 225, and the tempo is read as hexadecimal, 7 * 16
    // + 8 = 120. The lyric line sets no field.
    QTest::newRow("all directives")
        << "Rain.cho"
        << "{title: Rain}\n{artist: The Band}\n{tempo: 0x78}\n{energy: 4}\n{duration: 3:45}\n"
           "{color: R}\n{book: Rock}\n[G]Rain on the [D]road\n"
        << "Rain"
        << "The Band"
        << "R" << qint64(225) << qint64(120) << qint64(4) << QStringList{"Rock"};
    QTest::newRow("empty file") << "My Song.cho"
                                << ""
                                << "My Song"
                                << ""
                                << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // Just ".chopro" is cut off; the dot before 2024 belongs to the title.
    QTest::newRow("title from name, last extension only")
        << "Live.2024.chopro"
        << "{artist: X}"
        << "Live.2024"
        << "X"
        << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // matchDirective does report a title of " " for this line, so it is buildSong that has to drop
    // it and fall back to the name.
    QTest::newRow("blank title counts as none")
        << "Name.cho"
        << "{title: }"
        << "Name"
        << ""
        << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // Each blank line comes after a good one for the same field and must not clear it: color g, 3
    // * 60 = 180 seconds, tempo 90, energy 4 and artist B remain. A blank book adds no entry, in
    // the plain form or the meta form.
    QTest::newRow("blank values set nothing")
        << "A.cho"
        << QStringLiteral("{color: g}\n{color:  }\n{duration: 3:00}\n{duration:\u00A0}\n"
                          "{tempo: 90}\n{tempo: \u3000}\n{energy: 4}\n{energy:\t}\n{book: }\n"
                          "{meta: book \uFEFF}\n{artist: B}\n{subtitle: }")
        << "A"
        << "B"
        << "g" << qint64(180) << qint64(90) << qint64(4) << QStringList();
    // "120 bpm" is not blank, so it replaces 90 although it is no number, and the tempo ends as 0.
    // The keywords st and artist write the same field, so the later B stays.
    QTest::newRow("last directive wins")
        << "A.cho"
        << "{title: First}\n{t: Second}\n{tempo: 90}\n{tempo: 120 bpm}\n{st: A}\n{artist: B}"
        << "Second"
        << "B"
        << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // Names are handed out in file order, and the reader does not merge repeated ones.
    QTest::newRow("books accumulate with duplicates")
        << "A.cho"
        << "{book: Rock}\n{book: Slow}\n{book: Rock}"
        << "A"
        << ""
        << "" << qint64(0) << qint64(0) << qint64(0) << QStringList{"Rock", "Slow", "Rock"};
    // Byte-order mark, U+0085 and U+3000 around the braces go before the line is matched. The
    // energy keeps its minus sign, unlike duration and capo.
    QTest::newRow("lines are trimmed first")
        << "A.cho" << QStringLiteral("\uFEFF  {title: Padded}\u0085\t\n\u3000{energy: -2} ")
        << "Padded"
        << ""
        << "" << qint64(0) << qint64(0) << qint64(-2) << QStringList();
    // A fraction is no whole number, so 3.5 gives 0 and not 3. The duration comes to 1 * 60 from
    // its first part, and the rest after the first colon adds nothing.
    QTest::newRow("numbers that are no numbers")
        << "A.cho"
        << "{tempo: fast}\n{energy: 3.5}\n{duration: 1:02:03:04}"
        << "A"
        << ""
        << "" << qint64(60) << qint64(0) << qint64(0) << QStringList();
    // A song cannot last less than nothing: a negative length counts as none.
    QTest::newRow("negative seconds") << "A.cho"
                                      << "{duration: -90}"
                                      << "A"
                                      << ""
                                      << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // The parts add up to -60 + 30 = -30, and the negative sum becomes 0.
    QTest::newRow("negative minutes") << "A.cho"
                                      << "{duration: -1:30}"
                                      << "A"
                                      << ""
                                      << "" << qint64(0) << qint64(0) << qint64(0) << QStringList();
    // The sign is judged on the sum and not on the parts: 60 - 30 = 30 is a valid length.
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

    // The books a song belongs to are not a field of the song; they come back through this list.
    QStringList foundBooks;
    const SetlistItemPtr song = buildSong(fileName, text, &foundBooks);
    QVERIFY(song->isSong());
    QCOMPARE(song->fileName(), fileName);
    QTEST(song->title(), "title");
    QTEST(song->artist(), "artist");
    QTEST(song->color(), "color");
    QTEST(song->duration(), "duration");
    QTEST(song->tempo(), "tempo");
    QTEST(song->energy(), "energy");
    // Nothing in a song file fills the details, so they must stay empty.
    QCOMPARE(song->details(), QString());
    QCOMPARE(foundBooks, books);
}

// Forms read beside the seven original patterns: none of those patterns matches these lines, so
// adding them changes nothing that was read before.
void TestSongReader::laterForms_data()
{
    // The columns are those of directive_data, so that checkMatch serves both tables.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("directive");
    QTest::addColumn<QString>("value");

    const int none = int(Directive::None);
    QTest::newRow("meta title") << "{meta: title Rain}" << int(Directive::Title) << "Rain";
    QTest::newRow("meta keyword any case")
        << "{META: Title Rain}" << int(Directive::Title) << "Rain";
    QTest::newRow("meta without blank")
        << "{meta:artist The  Band }" << int(Directive::Artist) << "The  Band";
    // Any mix of blanks between name and value is skipped, and the blank inside "A B" stays.
    QTest::newRow("meta value after run of blanks")
        << "{meta: artist \t  A B}" << int(Directive::Artist) << "A B";
    QTest::newRow("meta subtitle") << "{meta: subtitle X}" << int(Directive::Artist) << "X";
    QTest::newRow("meta composer")
        << "{meta: composer J. S. Bach}" << int(Directive::Composer) << "J. S. Bach";
    QTest::newRow("meta duration") << "{meta: duration 3:45}" << int(Directive::Duration) << "3:45";
    QTest::newRow("meta tempo") << "{meta: tempo 120}" << int(Directive::Tempo) << "120";
    QTest::newRow("meta energy") << "{meta: energy 4}" << int(Directive::Energy) << "4";
    QTest::newRow("meta color") << "{meta: color r}" << int(Directive::Color) << "r";
    QTest::newRow("meta book") << "{meta: book Gospel}" << int(Directive::Book) << "Gospel";
    QTest::newRow("meta key") << "{meta: key F#m}" << int(Directive::Key) << "F#m";
    QTest::newRow("meta capo") << "{meta: capo 3}" << int(Directive::Capo) << "3";
    QTest::newRow("meta time") << "{meta: time 6/8}" << int(Directive::Time) << "6/8";
    QTest::newRow("meta name without value") << "{meta: title}" << none << "";
    // Differs from "{title:   }", where one blank is kept as the value: after a meta name, blanks
    // alone are no value and the line is no directive.
    QTest::newRow("meta name, blanks, no value") << "{meta: title   }" << none << "";
    QTest::newRow("meta unknown name") << "{meta: album Blue}" << none << "";
    // The name ends at a blank, so the colon would belong to it, and "title:" is not a known name.
    QTest::newRow("meta name with colon") << "{meta: title: X}" << none << "";
    QTest::newRow("meta empty") << "{meta:}" << none << "";
    QTest::newRow("meta of meta") << "{meta: meta title X}" << none << "";
    QTest::newRow("composer") << "{composer: Hank}" << int(Directive::Composer) << "Hank";
    // The value is passed on as written, with the remark in parentheses.
    QTest::newRow("key") << "{key: A (3 sharps)}" << int(Directive::Key) << "A (3 sharps)";
    QTest::newRow("key upper case") << "{KEY:Bb}" << int(Directive::Key) << "Bb";
    QTest::newRow("capo") << "{capo: 2}" << int(Directive::Capo) << "2";
    QTest::newRow("time") << "{time: 3/4}" << int(Directive::Time) << "3/4";
    QTest::newRow("metronome") << "{metronome: 96}" << int(Directive::Metronome) << "96";
    // There is no separate directive for tags; they are reported as books from here on.
    QTest::newRow("tag is a book") << "{tag: Trio}" << int(Directive::Book) << "Trio";
    QTest::newRow("meta tag") << "{meta: tag Duo}" << int(Directive::Book) << "Duo";
    QTest::newRow("lyricist") << "{lyricist: John Newton}" << int(Directive::Lyricist)
                              << "John Newton";
    QTest::newRow("music") << "{Music: Trad.}" << int(Directive::Music) << "Trad.";
    QTest::newRow("words") << "{words: Anon}" << int(Directive::Words) << "Anon";
    QTest::newRow("tags is no tag") << "{tags: Trio}" << none << "";
    QTest::newRow("keys is no key") << "{keys: G}" << none << "";
    QTest::newRow("blank before colon") << "{key : G}" << none << "";
    QTest::newRow("no value") << "{capo:}" << none << "";
}

// Does the reverse of directive() with the patterns: a row that any of the seven matches does not
// belong in this table and fails.
void TestSongReader::laterForms()
{
    QFETCH(QString, line);
    QFETCH(int, directive);
    QFETCH(QString, value);
    checkMatch(line, directive, value);
    if (QTest::currentTestFailed())
        return;
    for (const OraclePattern &pattern : oraclePatterns())
        QVERIFY(!pattern.regex.match(line).hasMatch());
}

// There is no file name column, as laterFields() reads every row as "S.chordpro". A title of "S"
// therefore means that the text gave none.
void TestSongReader::laterFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<qint64>("tempo");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("capo");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("books");

    QTest::newRow("meta forms fill every field")
        << "{meta: title Rain}\n{meta: artist Band}\n{meta: tempo 90}\n{meta: key G}\n"
           "{meta: capo 2}\n{meta: time 3/4}\n{meta: book Folk}"
        << "Rain"
        << "Band" << qint64(90) << "G" << qint64(2) << "3/4" << QStringList{"Folk"};
    // The plain and the meta form write the same field, so the order of lines alone decides: title
    // B and key D.
    QTest::newRow("later line wins, meta then plain")
        << "{meta: title A}\n{title: B}\n{key: C}\n{meta: key D}"
        << "B"
        << "" << qint64(0) << "D" << qint64(0) << "" << QStringList();
    QTest::newRow("later line wins, plain then meta")
        << "{title: B}\n{meta: title A}\n{artist: X}\n{meta: subtitle Y}"
        << "A"
        << "Y" << qint64(0) << "" << qint64(0) << "" << QStringList();
    // The artist field shows the composer when no artist is given. The rows below fix that this
    // goes by rank and not by the order of lines.
    QTest::newRow("composer stands in for a missing artist")
        << "{composer: Hank}"
        << "S"
        << "Hank" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("meta composer stands in")
        << "{meta: composer Hank}"
        << "S"
        << "Hank" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("artist beats a later composer")
        << "{artist: Band}\n{composer: Hank}"
        << "S"
        << "Band" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("subtitle beats an earlier composer")
        << "{composer: Hank}\n{st: Band}"
        << "S"
        << "Band" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("meta artist beats composer")
        << "{meta: composer Hank}\n{meta: artist Band}"
        << "S"
        << "Band" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("metronome gives a missing tempo")
        << "{metronome: 96}"
        << "S"
        << "" << qint64(96) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("tempo beats a later metronome")
        << "{tempo: 120}\n{metronome: 96}"
        << "S"
        << "" << qint64(120) << "" << qint64(0) << "" << QStringList();
    // Tempo outranks metronome wherever it stands, and 0x78 is 120.
    QTest::newRow("tempo beats an earlier metronome")
        << "{metronome: 96}\n{tempo: 0x78}"
        << "S"
        << "" << qint64(120) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("capo by the number rule")
        << "{key: Bb}\n{capo: 0x3}"
        << "S"
        << "" << qint64(0) << "Bb" << qint64(3) << "" << QStringList();
    QTest::newRow("capo that is no number")
        << "{capo: two}"
        << "S"
        << "" << qint64(0) << "" << qint64(0) << "" << QStringList();
    // A negative capo is set to 0 like a negative duration, while a negative energy is kept.
    QTest::newRow("negative capo counts as none")
        << "{capo: -2}"
        << "S"
        << "" << qint64(0) << "" << qint64(0) << "" << QStringList();
    // Books and tags fill one list in the order of their lines, and the second Trio is kept.
    QTest::newRow("tags put the song into books beside its books")
        << "{book: Hymns}\n{tag: Trio}\n{meta: tag Full Band}\n{tag: Trio}"
        << "S"
        << "" << qint64(0) << "" << qint64(0) << ""
        << QStringList{"Hymns", "Trio", "Full Band", "Trio"};
    // The lines stand in reverse rank, so a reader that took the first writer would give W. The
    // rank is composer, lyricist, music, words.
    QTest::newRow("lyricist stands in when there is no composer")
        << "{words: W}\n{music: M}\n{lyricist: L}"
        << "S"
        << "L" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("composer before lyricist")
        << "{lyricist: L}\n{composer: C}"
        << "S"
        << "C" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("music before words")
        << "{words: W}\n{meta: music M}"
        << "S"
        << "M" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("words alone") << "{words: W}"
                                 << "S"
                                 << "W" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("artist before every writer")
        << "{words: W}\n{lyricist: L}\n{st: Band}\n{music: M}"
        << "S"
        << "Band" << qint64(0) << "" << qint64(0) << "" << QStringList();
    // A blank composer and a blank lyricist count as not given, so the third in rank is used.
    QTest::newRow("a blank writer lets the next stand in")
        << "{composer:  }\n{lyricist:\u00A0 }\n{music: M}"
        << "S"
        << "M" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("blank subtitle lets the composer stand in")
        << "{subtitle: }\n{composer: Hank}"
        << "S"
        << "Hank" << qint64(0) << "" << qint64(0) << "" << QStringList();
    // The blank tempo must not count as a given one, or it would suppress the metronome and leave
    // 0.
    QTest::newRow("blank tempo lets the metronome stand in")
        << "{metronome: 96}\n{tempo:  }"
        << "S"
        << "" << qint64(96) << "" << qint64(0) << "" << QStringList();
    // Uses several kinds of blanks, among them U+2003, U+00A0 and U+FEFF, so that a test for ASCII
    // blanks alone would let some of these values through.
    QTest::newRow("blank values in every other field")
        << QStringLiteral(
               "{t:\u2003}\n{key:\u00A0}\n{capo: }\n{time:   }\n{composer: }\n{st:\uFEFF}")
        << "S"
        << "" << qint64(0) << "" << qint64(0) << "" << QStringList();
    QTest::newRow("a blank later line keeps the value before")
        << "{title: Rain}\n{title: }\n{key: G}\n{key: }"
        << "Rain"
        << "" << qint64(0) << "G" << qint64(0) << "" << QStringList();
    // The mark before the first brace and the CR after the last one would both keep a line from
    // matching if they were not trimmed.
    QTest::newRow("CRLF and byte-order mark")
        << QStringLiteral("\uFEFF{meta: title Waltz}\r\n{time: 3/4}\r\n{key: A (3 sharps)}\r\n")
        << "Waltz"
        << "" << qint64(0) << "A (3 sharps)" << qint64(0) << "3/4" << QStringList();
}

void TestSongReader::laterFields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, books);

    QStringList foundBooks;
    // The fixed name supplies the fallback title "S" that the table counts on.
    const SetlistItemPtr song = buildSong(QStringLiteral("S.chordpro"), text, &foundBooks);
    QTEST(song->title(), "title");
    QTEST(song->artist(), "artist");
    QTEST(song->tempo(), "tempo");
    QTEST(song->key(), "key");
    QTEST(song->capo(), "capo");
    QTEST(song->time(), "time");
    QCOMPARE(foundBooks, books);
}

// The loader reads ASCII lines straight from a file's bytes and decodes the others; either way a
// song must come out as from the file's whole decoded text.
void TestSongReader::fromBytes_data()
{
    // The table gives just the title in full. The other fields are compared with the reading of
    // the decoded text, so rows may set any of them without a column.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");

    // Only the lyric below it makes the file Windows-1252, so the title is read so too.
    QTest::newRow("Windows-1252 told by a later line")
        << QByteArray("{artist: Band}\n{title: Caf\xc3\xa9}\n[C]na\xefve\n{key: G}\n")
        << QStringLiteral("Caf\u00c3\u00a9");
    QTest::newRow("UTF-8 after ASCII lines")
        << QByteArray("{tempo: 90}\n{title: Caf\xc3\xa9}\n[C]na\xc3\xafve")
        << QStringLiteral("Caf\u00e9");
    // The mark at the start settles on UTF-8, so the bad byte FF becomes U+FFFD and does not turn
    // the file into Windows-1252.
    QTest::newRow("UTF-8 with its mark, malformed byte in a value")
        << QByteArray("\xef\xbb\xbf{title: A\xff}\n{artist: B}") << QStringLiteral("A\ufffd");
    // A0 standing alone is not valid UTF-8, so it is read as the no-break space of Windows-1252
    // and trimmed before the brace is looked for.
    QTest::newRow("Windows-1252 blanks around the braces")
        << QByteArray("\xa0{title: Rain}\xa0\r\n{color: r}\x85\r\n{artist: \x93Q\x94}")
        << QStringLiteral("Rain");
    // A CR with no LF after it ends a line too; taken as one line, this text would give one long
    // title.
    QTest::newRow("lone CRs, empty lines between")
        << QByteArray("{title: A}\r{key: G}\r\r{tempo: 90}\r{capo: 2}\r") << QStringLiteral("A");
    QTest::newRow("CR LF and CR mixed, no end at the end")
        << QByteArray("{t: A}\r\n\r{time: 3/4}\n\r\n{energy: 3}") << QStringLiteral("A");
    // A directive must fill its trimmed line. "Verse {title: No}" does not begin with a brace and
    // "{key: G}{" does not end with a closing one, so neither counts, while "{artist: A} {b}" does
    // and has the value "A} {b".
    QTest::newRow("braces inside lines")
        << QByteArray("\t {title: Yes}  \r[C]{x}\rVerse {title: No}\n{artist: A} {b}\n{key: G}{\n"
                      "\xc2\xa0{time: 3/4}\n{{color: r}\n {capo: 2}")
        << QStringLiteral("Yes");
    // Two ways of reading set the same field here, and the later line must win across them. The
    // blank title at the end changes nothing.
    QTest::newRow("ASCII title, then one decoded")
        << QByteArray("{title: Plain}\n{title: Caf\xc3\xa9}\n{t: }") << QStringLiteral("Caf\u00e9");
    QTest::newRow("decoded title, then an ASCII one")
        << QByteArray("{title: Caf\xc3\xa9}\n{t: Plain}\n{title:\xc2\xa0}")
        << QStringLiteral("Plain");
    QTest::newRow("a brace first and last") << QByteArray("{title: A}") << QStringLiteral("A");
    QTest::newRow("ASCII control blanks")
        << QByteArray("\t\v{title:\f X \v}\t\n{meta:\tkey\t\tF#m }\n{artist:\t}\n{book: \x0c}")
        << QStringLiteral("X");
    // E2 80 A8 is U+2028 in UTF-8. Inside the title it prevents a match, so the title falls back
    // to "S"; after the artist it is a blank. The literal is split because "B" would otherwise be
    // read as another hex digit of the escape.
    QTest::newRow("line separator in a value") << QByteArray("{title: A\xe2\x80\xa8"
                                                             "B}\n{artist: C\xe2\x80\xa8}")
                                               << QStringLiteral("S");
    QTest::newRow("meta and writers")
        << QByteArray("{meta: title Meta}\n{composer: Hank}\n{metronome: 96}\n{META: Book Rock}\n"
                      "{tag: Trio}\n{meta: duration -1:30}")
        << QStringLiteral("Meta");
    // Values repeat or begin alike across fields, so a lookup of shared texts that mixed up "B",
    // "Ba", "Bb" and "Band" would show.
    QTest::newRow("texts alike") << QByteArray(
        "{artist: Band}\n{color: B}\n{key: Bb}\n{time: Ba}\n{book: Band}\n{t: B}")
                                 << QStringLiteral("B");
    // Both readings must agree on a long run of leading zeros, on hexadecimal, and on a metronome
    // value larger than a qint64 can hold.
    QTest::newRow("long and odd numbers") << QByteArray(
        "{tempo: 0000000000000000000000000000000000000000000000000000000000000000120}\n"
        "{energy: 0x1F}\n{duration: 1:02:03}\n{capo: -3}\n{metronome: 9999999999999999999}")
                                          << QStringLiteral("S");
    // EF BC 91 is the fullwidth digit one, which the byte reading and the text reading have to
    // judge alike.
    QTest::newRow("wide number in a decoded line")
        << QByteArray("{tempo: \xef\xbc\x91}\n{duration: 3:45\xc2\xa0}") << QStringLiteral("S");
    // The length is given because the data contains zero bytes, at which a QByteArray made from a
    // plain literal would end. It is 2 bytes of mark and 8 characters of 2 bytes.
    QTest::newRow("UTF-16 little-endian")
        << QByteArray("\xff\xfe{\0t\0:\0 \0A\0}\0\r\0\n\0", 18) << QStringLiteral("A");
}

// Reads the bytes in three ways and compares each with one expected line: without shared texts,
// with them, and with books as pool numbers.
void TestSongReader::fromBytes()
{
    QFETCH(QByteArray, bytes);
    const QString name = QStringLiteral("S.cho");
    QStringList books;
    // The books are filled by the inner call. That is in time because fieldsOf takes the list by
    // reference and reads it after all its arguments are evaluated.
    const QString expected = fieldsOf(buildSong(name, decodeFileText(bytes), &books), books);
    // Section 1 is the title. Checking it against the table keeps both readings from being wrong
    // in the same way unnoticed.
    QTEST(expected.section(u'/', 1, 1), "title");

    QStringList byteBooks;
    const SetlistItemPtr fromBytes = buildSongFromBytes(name, bytes, &byteBooks);
    QCOMPARE(fieldsOf(fromBytes, byteBooks), expected);
    // A loader's thread reads many files with the texts they share at hand: the second reading
    // finds them there.
    SongReading reading;
    // The first pass starts with an empty SongReading and the second with what the first left
    // there; the result must not depend on that.
    for (int pass = 0; pass < 2; ++pass) {
        QStringList sharedBooks;
        const SetlistItemPtr shared = buildSongFromBytes(name, bytes, &sharedBooks, &reading);
        QCOMPARE(fieldsOf(shared, sharedBooks), expected);
        // The loader has the books by the pool's numbers of their names.
        std::vector<TextId> bookIds;
        // This overload fills ids and takes the SongReading by reference, where the one above
        // takes an optional pointer.
        const SetlistItemPtr loaded = buildSongFromBytes(name, bytes, &bookIds, reading);
        QStringList names;
        // The ids are turned back into names in their order, so a lost, added or swapped book
        // changes the compared line.
        for (const TextId book : bookIds)
            names.append(text_pool::textOf(book));
        QCOMPARE(fieldsOf(loaded, names), expected);
    }
}

void TestSongReader::songFileExtensions_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("song");

    // Letter case is ignored. ".hidden.chord" is accepted because there is a name before its last
    // dot.
    for (const char *name : {"a.txt", "a.CHO", "a.pro", "a.ChoPro", "a.chordpro", "a.CHORDPRO",
                             "a.chord", "a.Crd", "Live.2024.crd", ".hidden.chord"})
        QTest::newRow(name) << name << true;
    // Just the last extension counts, so "a.chord.bak" is out. ".chordpro" has nothing before its
    // dot and "chordpro" has no dot, so neither is a song.
    for (const char *name :
         {"a.md", "a.pdf", "a.chord.bak", "a.chords", "a.crdx", ".chordpro", "chordpro", "a."})
        QTest::newRow(name) << name << false;
}

void TestSongReader::songFileExtensions()
{
    QFETCH(QString, fileName);
    QFETCH(bool, song);
    QCOMPARE(isSongFileName(fileName), song);
    if (song) {
        // The title falls back to the name without its last extension.
        const SetlistItemPtr item = buildSong(fileName, {}, nullptr);
        // "Live.2024.crd" gives "Live.2024" and ".hidden.chord" gives ".hidden". The call above
        // also shows that buildSong takes a null book list for a text without books.
        QCOMPARE(item->title(), fileName.left(fileName.lastIndexOf(u'.')));
    }
}

// Makes a main() without a GUI application. The moc file has to be included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestSongReader)
#include "test_song_reader.moc"
