/*
 * Pins down the exact results of small text helpers: numbers, durations, lines, byte decoding,
 * trimming and name order. A slot runs once for each row its _data partner adds, and the two meet
 * only in the column names. The number and duration parsers report no errors; a text or part they
 * cannot read counts as 0, so the rows spell out what is unreadable. The decoders differ in kind:
 * decodeUtf8 replaces bad bytes one by one, while decodeFileText first settles on one encoding for
 * the whole content.
 */
#include "core/text_rules.h"

#include <QTest>

#include <algorithm>

#include <limits>

using namespace quillory;

class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toInt_data();
    void toInt();
    void toDuration_data();
    void toDuration();
    void splitLines_data();
    void splitLines();
    void decodeUtf8_data();
    void decodeUtf8();
    void decodeFileText_data();
    void decodeFileText();
    void trimmed_data();
    void trimmed();
    void durationText_data();
    void durationText();
    void naturalOrder_data();
    void naturalOrder();
};

void TestTextRules::toInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("hex") << "0x78" << qint64(120);
    QTest::newRow("hex upper prefix and digits") << "0X1F" << qint64(31);
    // The whole text has to be a number: a trailing unit, a decimal point or a bad digit gives 0,
    // not the digits read so far.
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
    // The smallest value has a magnitude one above the largest, so 2^63 is accepted with a minus
    // sign and turned down without one.
    QTest::newRow("smallest") << "-9223372036854775808" << min;
    QTest::newRow("one below smallest") << "-9223372036854775809" << qint64(0);
    QTest::newRow("far too large") << "99999999999999999999999999" << qint64(0);
    QTest::newRow("largest hex") << "0x7fffffffffffffff" << max;
    // Hex is read as a magnitude, not as a bit pattern: 0x8000000000000000 does not become the
    // smallest value but is too large and gives 0.
    QTest::newRow("hex 2^63") << "0x8000000000000000" << qint64(0);
    QTest::newRow("smallest hex") << "-0x8000000000000000" << min;
    QTest::newRow("hex 2^64") << "0x10000000000000000" << qint64(0);
}

void TestTextRules::toInt()
{
    QFETCH(QString, text);
    // Inside the class the slot hides the function it tests, hence the leading ::. QTEST fetches
    // the expected value from the named column by itself.
    QTEST(::toInt(text), "value");
}

void TestTextRules::toDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");

    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("m:s") << "3:45" << qint64(225);
    QTest::newRow("seconds") << "200" << qint64(200);
    QTest::newRow("decimal") << "3.5" << qint64(0);
    QTest::newRow("h:m:s") << "1:02:03" << qint64(3723);
    // An empty part counts as 0, and so does a part that is no number: ":30" and "x:30" are both
    // 30, and "4:" is 240.
    QTest::newRow("no minutes") << ":30" << qint64(30);
    QTest::newRow("no seconds") << "4:" << qint64(240);
    // With four parts only the 1 counts, as minutes: 1 * 60 + 0 = 60.
    QTest::newRow("three colons") << "1:2:3:4" << qint64(60);
    QTest::newRow("two colons only") << "::" << qint64(0);
    QTest::newRow("text minutes") << "x:30" << qint64(30);
    QTest::newRow("blanks around parts") << "1 : 30" << qint64(90);
    // The sign belongs to the minutes alone: -1 * 60 + 30 = -30, not -90.
    QTest::newRow("negative minutes") << "-1:30" << qint64(-30);
    QTest::newRow("hex parts") << "0x1:0x1" << qint64(61);
    QTest::newRow("largest seconds") << "0:9223372036854775807" << max;
    QTest::newRow("minutes overflow the add") << "1:9223372036854775807" << qint64(0);
    // The largest value divided by 60 is a little over 153722867280912930, so these minutes are
    // the first whose seconds no longer fit.
    QTest::newRow("minutes overflow the multiply") << "153722867280912931:0" << qint64(0);
    QTest::newRow("most negative minutes") << "-9223372036854775808:0" << qint64(0);
    // 2562047788015215 * 3600 is 9223372036854774000, and 30:07 adds 1807 to reach
    // 9223372036854775807 exactly; one second more overflows and gives 0.
    QTest::newRow("hours up to the largest") << "2562047788015215:30:07" << max;
    QTest::newRow("hours one past the largest") << "2562047788015215:30:08" << qint64(0);
    QTest::newRow("hours overflow") << "9223372036854775807:0:0" << qint64(0);
}

void TestTextRules::toDuration()
{
    QFETCH(QString, text);
    QTEST(::toDuration(text), "seconds");
}

void TestTextRules::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone CR") << "a\rb\rc" << QStringList{"a", "b", "c"};
    // A terminator ends a line and does not open a new one, so "a\n" is one line and "a\n\n" is
    // "a" and an empty one. By the same rule "\n" is one empty line, while an empty text has none.
    QTest::newRow("final LF adds nothing") << "a\n" << QStringList{"a"};
    QTest::newRow("final CR LF adds nothing") << "a\r\n" << QStringList{"a"};
    QTest::newRow("empty line before the end") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("only a terminator") << "\n" << QStringList{""};
    QTest::newRow("only a CR") << "\r" << QStringList{""};
    QTest::newRow("empty") << "" << QStringList();
    // CR and LF are a pair only when the LF follows directly: here the first CR ends "a" and the
    // pair ends an empty line. In the next row LF and CR come the other way round and are two
    // terminators.
    QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF then CR") << "a\n\rb" << QStringList{"a", "", "b"};
    // trimmed drops both of these characters at the ends of a text, yet here they are ordinary
    // characters within a line.
    QTest::newRow("line separator is no terminator")
        << QStringLiteral("a\u2028b\u0085c") << QStringList{QStringLiteral("a\u2028b\u0085c")};
    QTest::newRow("blanks kept") << " a \n\tb" << QStringList{" a ", "\tb"};
}

void TestTextRules::splitLines()
{
    QFETCH(QString, text);
    QTEST(::splitLines(text), "lines");
}

void TestTextRules::decodeUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Each byte of a malformed sequence becomes its own U+FFFD.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBFX") << "X";
    QTest::newRow("only the first mark dropped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFX") << QStringLiteral("\uFEFFX");
    QTest::newRow("mark in the middle kept")
        << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF");
    QTest::newRow("two-byte lead before ASCII")
        << QByteArray("\xC3\x28") << QStringLiteral("\uFFFD(");
    QTest::newRow("truncated at the end")
        << QByteArray("a\xE2\x82") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("truncated before ASCII")
        << QByteArray("\xE2\x82(") << QStringLiteral("\uFFFD\uFFFD(");
    // C0 AF would decode to "/" in two bytes where one is enough; UTF-8 allows only the shortest
    // form.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD\uFFFD");
    // ED A0 80 would be U+D800, half of a surrogate pair, which UTF-8 may not carry.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
    QTest::newRow("stray continuation bytes")
        << QByteArray("\x80\x80") << QStringLiteral("\uFFFD\uFFFD");
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xFFb"
    // would be read as one number.
    QTest::newRow("invalid byte") << QByteArray("a\xFF"
                                                "b")
                                  << QStringLiteral("a\uFFFDb");
    QTest::newRow("four-byte sequence")
        << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
    QTest::newRow("Latin-1 text") << QByteArray("Caf\xE9") << QStringLiteral("Caf\uFFFD");
}

void TestTextRules::decodeUtf8()
{
    QFETCH(QByteArray, bytes);
    QTEST(::decodeUtf8(bytes), "text");
}

void TestTextRules::decodeFileText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("well-formed UTF-8 as it is")
        << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")
        << QStringLiteral("Caf\u00E9 \u20AC \U0001F600");
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                      "Caf\xC3\xA9")
                                        << QStringLiteral("Caf\u00E9");
    // The mark settles the encoding, so a bad byte is replaced and does not turn the file into
    // Windows-1252, as it would without the mark.
    QTest::newRow("marked UTF-8 keeps U+FFFD for a stray byte")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9 \xFF") << QStringLiteral("\u00E9 \uFFFD");
    QTest::newRow("Latin-1") << QByteArray("Caf\xE9 cr\xE8me \xA0\xFF")
                             << QStringLiteral("Caf\u00E9 cr\u00E8me \u00A0\u00FF");
    QTest::newRow("Windows-1252 quotes, euro, dash")
        << QByteArray("\x93Hi\x94 \x80 \x96 \x85")
        << QStringLiteral("\u201CHi\u201D \u20AC \u2013 \u2026");
    // Windows-1252 assigns no character to these five bytes; they become the control characters of
    // the same number, so each byte still leaves a trace in the text.
    QTest::newRow("bytes the code page leaves out")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // Without a mark one invalid byte is enough: the valid pair C3 A9 then reads as two characters
    // instead of one.
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("Caf\xC3\xA9 \xFF") << QStringLiteral("Caf\u00C3\u00A9 \u00FF");
    QTest::newRow("encoded surrogate is not UTF-8")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ED\u00A0\u20AC");
    QTest::newRow("truncated sequence at the end is not UTF-8")
        << QByteArray("a\xE2\x82") << QStringLiteral("a\u00E2\u201A");
    // The size is passed because the data holds zero bytes, at which a plain C string would end: 2
    // bytes for the mark and 5 * 2 for the characters.
    QTest::newRow("UTF-16 little-endian") << QByteArray("\xFF\xFE"
                                                        "C\0a\0f\0\xE9\0\n\0",
                                                        12)
                                          << QStringLiteral("Caf\u00E9\n");
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0C\0a\0f\0\xE9\xD8\x3D\xDE\x00", 14)
                                       << QStringLiteral("Caf\u00E9\U0001F600");
    // Halves of surrogate pairs on their own, a high one before a letter and a low one alone.
    QTest::newRow("UTF-16 with broken pairs")
        << QByteArray("\xFE\xFF\xD8\x3D\0a\xDE\x00\0b", 10) << QStringLiteral("\uFFFDa\uFFFDb");
}

// Files that are not UTF-8 are read by what their bytes say: UTF-16 after its mark, else
// Windows-1252; a well-formed UTF-8 file reads exactly as decodeUtf8 reads it.
void TestTextRules::decodeFileText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(::decodeFileText(bytes), text);
    // Applies to rows that are valid UTF-8 and expect no replacement. The UTF-16 rows drop out by
    // themselves, as the bytes FF and FE of their marks never occur in UTF-8.
    if (!text.contains(QChar::ReplacementCharacter) && bytes.isValidUtf8())
        QCOMPARE(::decodeFileText(bytes), ::decodeUtf8(bytes));
}

void TestTextRules::trimmed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    // U+FEFF belongs to the set although Unicode does not count it as white space, so
    // QString::trimmed would leave it in place.
    QString allSpaces
        = QStringLiteral("\t\n\u000B\f\r \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000\uFEFF");
    // Adds the eleven spaces U+2000 to U+200A. The loop must stop there: the next one, U+200B, has
    // to stay in a text, as a row below checks.
    for (char16_t c = 0x2000; c <= 0x200A; ++c)
        allSpaces += QChar(c);
    QTest::newRow("whole set") << allSpaces + QStringLiteral("x y") + allSpaces << "x y";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFTitle") << "Title";
    QTest::newRow("zero width space stays")
        << QStringLiteral("\u200Bx") << QStringLiteral("\u200Bx");
    QTest::newRow("Mongolian vowel separator stays")
        << QStringLiteral("x\u180E") << QStringLiteral("x\u180E");
    QTest::newRow("only spaces") << QStringLiteral(" \u3000 ") << "";
}

void TestTextRules::trimmed()
{
    QFETCH(QString, text);
    QTEST(::trimmed(text), "result");
}

void TestTextRules::durationText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<bool>("forceHours");
    QTest::addColumn<QString>("expected");
    // 3909 = 3600 + 5 * 60 + 9. Minutes are padded to two digits only after an hour part, seconds
    // in either form.
    QTest::newRow("over an hour") << qint64(3909) << false << "1:05:09";
    QTest::newRow("3725") << qint64(3725) << false << "1:02:05";
    QTest::newRow("exactly one hour") << qint64(3600) << false << "1:00:00";
    QTest::newRow("just below an hour") << qint64(3599) << false << "59:59";
    QTest::newRow("minutes") << qint64(187) << false << "3:07";
    QTest::newRow("under a minute") << qint64(45) << false << "0:45";
    QTest::newRow("twelve minutes") << qint64(720) << false << "12:00";
    QTest::newRow("zero") << qint64(0) << false << "0:00";
    QTest::newRow("forced hours") << qint64(180) << true << "0:03:00";
    QTest::newRow("zero forced") << qint64(0) << true << "0:00:00";
    QTest::newRow("59 forced") << qint64(59) << true << "0:00:59";
    QTest::newRow("over an hour forced") << qint64(3909) << true << "1:05:09";
    QTest::newRow("many hours") << qint64(100 * 3600 + 61) << false << "100:01:01";
    // Below zero is no length at all: never a minus part.
    QTest::newRow("negative") << qint64(-90) << false << "0:00";
    QTest::newRow("negative forced") << qint64(-90) << true << "0:00:00";
    QTest::newRow("negative hours") << qint64(-3725) << false << "0:00";
    // This value cannot be negated in 64 bits, so zero has to be chosen before any change of sign.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << true << "0:00:00";
}

void TestTextRules::durationText()
{
    QFETCH(qint64, seconds);
    QFETCH(bool, forceHours);
    QFETCH(QString, expected);
    QCOMPARE(quillory::int2Duration(seconds, forceHours), expected);
}

void TestTextRules::naturalOrder_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("numbers by their value")
        << QStringList{"Book 10", "Book 2", "Book 1", "Book 21"}
        << QStringList{"Book 1", "Book 2", "Book 10", "Book 21"};
    QTest::newRow("numbers inside and at the start")
        << QStringList{"Set 2 late", "Set 10 early", "10 Songs", "9 Songs"}
        << QStringList{"9 Songs", "10 Songs", "Set 2 late", "Set 10 early"};
    QTest::newRow("a name before its longer forms")
        << QStringList{"Gig 2b", "Gig", "Gig 2", "Gig 2 "}
        << QStringList{"Gig", "Gig 2", "Gig 2 ", "Gig 2b"};
    // 007, 07 and 7 are equal as numbers; the tie is broken by plain comparison, where "0" sorts
    // before "7". Without it the sort could leave them in any order.
    QTest::newRow("leading zeros: same value, plain order after")
        << QStringList{"Take 7", "Take 007", "Take 07", "Take 8"}
        << QStringList{"Take 007", "Take 07", "Take 7", "Take 8"};
    QTest::newRow("text as a plain sort has it") << QStringList{"beta", "Beta", "alpha", "Zulu"}
                                                 << QStringList{"Beta", "Zulu", "alpha", "beta"};
    // Neither number fits into 64 bits, so the digits cannot be compared through an integer; the
    // run of nines has fewer digits and is therefore the smaller.
    QTest::newRow("numbers longer than any integer")
        << QStringList{"v123456789012345678901234567890", "v99999999999999999999999999999"}
        << QStringList{"v99999999999999999999999999999", "v123456789012345678901234567890"};
}

void TestTextRules::naturalOrder()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return naturalLess(a, b);
    });
    QCOMPARE(names, sorted);
    // A strict order: no name comes before itself, and of two names only one comes first.
    for (const QString &a : sorted) {
        // std::sort relies on a strict order; with a comparison that puts a name before itself its
        // behaviour is undefined.
        QVERIFY(!naturalLess(a, a));
        for (const QString &b : sorted)
            QVERIFY(!(naturalLess(a, b) && naturalLess(b, a)));
    }
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "test_text_rules.moc"
