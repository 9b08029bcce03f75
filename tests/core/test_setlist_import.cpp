// Set lists that come from elsewhere, matched line by line to the songs of a library: by file
// name, title, or title and artist, whatever the case, accents, numbering, punctuation and a
// duration at the end; lines that fit two songs alike are doubtful, headings become dividers,
// and lines that fit nothing stay as instructions.
#include "core/setlist_import.h"
#include "core/source_loader.h"
#include "core/text_rules.h"

#include <QFile>
#include <QTest>

using namespace quillory;

namespace {

using Kind = ImportedLine::Kind;

// A line without a song reads "-", so the tables can state "no song" as plain text and a null
// pointer is never followed.
QString describe(const SetlistItemPtr &song)
{
    return song ? song->title() + QStringLiteral(" / ") + song->artist() : QStringLiteral("-");
}

} // namespace

class TestSetlistImport : public QObject
{
    Q_OBJECT

private:
    // Read once and shared by the tests, so none of them may alter its songs.
    SourceLoad m_load;

private Q_SLOTS:
    void initTestCase()
    {
        m_load = readSource(QUILLORY_FIXTURES "/library_import");
        // Guards the fixture that the expected matches rest on. A song added there changes this
        // number, and one with a similar title can also turn a matched line of the tables into a
        // doubtful one.
        QCOMPARE(m_load.source->allSongs->items.size(), 46);
    }

    void matchingForm_data();
    void matchingForm();
    void lineKinds_data();
    void lineKinds();
    void bandListMatchesEveryLine();
    void csvExportWithItsHeader();
    void reviewedLinesBecomeEntries();
};

void TestSetlistImport::matchingForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");
    QTest::newRow("case and accents") << QStringLiteral("Caf\u00E9 DEL Mar") << "cafe del mar";
    // Both the curly and the straight apostrophe vanish without leaving a blank, giving "dont" and
    // not "don t", so lists typed without apostrophes still match.
    QTest::newRow("apostrophes go")
        << QStringLiteral("Don\u2019t Stop Believin'") << "dont stop believin";
    // A run such as " -- (" shrinks to a single blank, and the closing ")!" leaves none at the
    // end.
    QTest::newRow("punctuation is one blank") << "Mr. Brightside -- (Live)!"
                                              << "mr brightside live";
    // The blanks around "and" appear even where the text has none around the ampersand.
    QTest::newRow("ampersand reads and") << "Rock&Roll"
                                         << "rock and roll";
    QTest::newRow("sharp s and umlaut")
        << QStringLiteral("\u00DCber Stra\u00DFe") << "uber strasse";
}

void TestSetlistImport::matchingForm()
{
    QFETCH(QString, text);
    // The leading :: is needed because this class has a slot of the same name, which would hide
    // the function under test. QTEST compares the result with the "form" column of the current
    // row.
    QTEST(::matchingForm(text), "form");
}

void TestSetlistImport::lineKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("song");           // "title / artist" of the song taken
    QTest::addColumn<QStringList>("candidates"); // a doubtful line's two best
    QTest::addColumn<QString>("text");           // a divider's heading

    const int matched = int(Kind::Matched);
    // For lines with one clear song. The empty candidate list is an expectation too, since
    // lineKinds() compares it for every row; the empty text is not looked at for this kind.
    auto row = [&](const char *name, const QString &line, const QString &song) {
        QTest::newRow(name) << line << matched << song << QStringList() << QString();
    };
    row("title alone", "Hey Jude", "Hey Jude / The Beetles");
    row("numbered with a duration", "3. Hey Jude (4:10)", "Hey Jude / The Beetles");
    row("numbered with a bracket", "03) Jolene 3:45", "Jolene / Dolly Partridge");
    row("hash number", "#7 Wonderwall", "Wonderwall / Oasis Tribute");
    row("bullet", QStringLiteral("\u2022 Africa"), "Africa / Toto Coelo");
    row("dash bullet", "- Zombie", "Zombie / The Cranberry Sauce");
    row("title by artist", "Let It Be by The Beetles", "Let It Be / The Beetles");
    row("artist first", "The Beetles - Yesterday", "Yesterday / The Beetles");
    // The title alone is doubtful, as a row further down shows; here the artist settles it,
    // whatever its case.
    row("artist tells songs of one title apart", "Amazing Grace - the parish choir",
        "Amazing Grace / The Parish Choir");
    row("CSV fields quoted", R"("Valerie","Amy & The Winehouses",3:50)",
        "Valerie / Amy & The Winehouses");
    // "(Acoustic)" has to stay part of the title, unlike a bracketed duration such as "(4:10)":
    // the library has a plain "Valerie" by the same artist, which the row above expects.
    row("semicolons", "Valerie (Acoustic);Amy and the Winehouses",
        "Valerie (Acoustic) / Amy & The Winehouses");
    // The number has no dot, bracket or hash sign, and must not be taken off as a position in the
    // list.
    row("a number that is the title", "99 Luftballons", "99 Luftballons / Nena Nein");
    row("file name", "Mr Brightside", "Mr. Brightside / The Killjoys");
    row("accents and dash", QStringLiteral("Senorita \u2013 Shawn and Camila"),
        QStringLiteral("Se\u00F1orita / Shawn & Camila"));
    row("artist spelled a little otherwise", "Hey Jude - Beetles", "Hey Jude / The Beetles");

    // A near title is enough for a match as long as no second song is about as near; "Let It"
    // below has two and becomes doubtful.
    row("a misspelt title, one song near", "Bohemian Rapsody", "Bohemian Rhapsody / Queen Bee");
    // A doubtful line already carries a song, the first of its candidates, so the order of the
    // candidates matters.
    QTest::newRow("one title by two artists")
        << "Amazing Grace" << int(Kind::Doubtful) << "Amazing Grace / The Harbour Band"
        << QStringList{"Amazing Grace / The Harbour Band", "Amazing Grace / The Parish Choir"}
        << QString();
    QTest::newRow("a title cut short, two songs near")
        << "Let It" << int(Kind::Doubtful) << "Let It Be / The Beetles"
        << QStringList{"Let It Be / The Beetles", "Let It Go / Frozen Cast"} << QString();
    // The text keeps the whole line, artist included, since nothing tells which part is the title.
    QTest::newRow("not in the library") << "Song Nobody Knows - Some Band" << int(Kind::NotFound)
                                        << "-" << QStringList() << "Song Nobody Knows - Some Band";
    QTest::newRow("dashes around")
        << "--- Set 2 ---" << int(Kind::Divider) << "-" << QStringList() << "Set 2";
    QTest::newRow("set with a colon")
        << "Set 2:" << int(Kind::Divider) << "-" << QStringList() << "Set 2";
    // The word alone makes a heading, without dashes or a colon, and its capitals are kept.
    QTest::newRow("encore") << "ENCORE" << int(Kind::Divider) << "-" << QStringList() << "ENCORE";
    QTest::newRow("equals signs") << "=== Second Half ===" << int(Kind::Divider) << "-"
                                  << QStringList() << "Second Half";
}

void TestSetlistImport::lineKinds()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(QString, song);
    QFETCH(QStringList, candidates);
    QFETCH(QString, text);
    const SetlistImporter importer(*m_load.source);
    const ImportedLine found = importer.matchLine(line);
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(describe(found.song), song);
    QStringList shown;
    for (const SetlistItemPtr &candidate : found.candidates)
        shown.append(describe(candidate));
    QCOMPARE(shown, candidates);
    // Matched and doubtful lines are left out, so their text may hold anything without failing a
    // row.
    if (found.kind == Kind::Divider || found.kind == Kind::NotFound)
        QCOMPARE(found.text, text);
}

// A band's ".lst" file of 41 "Title - Artist" lines, written as bands write them (other case,
// no accents or apostrophes, "and" for "&"): every line finds its song.
void TestSetlistImport::bandListMatchesEveryLine()
{
    QFile file(QUILLORY_FIXTURES "/import/friday.lst");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<ImportedLine> lines
        = SetlistImporter(*m_load.source).match(decodeFileText(file.readAll()));
    QCOMPARE(lines.size(), 41);
    int matched = 0;
    for (const ImportedLine &line : lines) {
        // Splits at the last " - ", so a title with a dash of its own stays whole. In "Hey Jude -
        // Beetles" the dash is at 8: the first 8 characters are the title, and the artist starts
        // at 8 + 3 = 11.
        const qsizetype dash = line.line.lastIndexOf(QStringLiteral(" - "));
        // Rules out both a line without a separator, where the index is -1, and one with an empty
        // title, where it is 0.
        QVERIFY(dash > 0);
        QVERIFY2(line.kind == Kind::Matched, qPrintable(line.line));
        // Being matched does not prove that the right song was found, so title and artist are both
        // compared in their matching form. This is stricter than the importer: "Beetles" for "The
        // Beetles" is matched in lineKinds() but would fail here.
        QCOMPARE(::matchingForm(line.song->title()), ::matchingForm(line.line.first(dash)));
        QCOMPARE(::matchingForm(line.song->artist()), ::matchingForm(line.line.sliced(dash + 3)));
        ++matched;
    }
    QCOMPARE(matched, 41);
}

void TestSetlistImport::csvExportWithItsHeader()
{
    const QList<ImportedLine> lines = SetlistImporter(*m_load.source)
                                          .match("title,artist,duration\r\n"
                                                 "Hey Jude,The Beetles,3:00\r\n\r\n"
                                                 "\"Rock & Roll\",Led Zephyr,4:00\r\n");
    // Four lines go in and two come out: the header and the empty line between the songs yield no
    // entry at all, not even one that was not found.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(describe(lines[0].song), "Hey Jude / The Beetles");
    QCOMPARE(describe(lines[1].song), "Rock & Roll / Led Zephyr");
}

// Follows five lines from matching through the user's choices to setlist entries, one entry per
// line and in the same order.
void TestSetlistImport::reviewedLinesBecomeEntries()
{
    QList<ImportedLine> lines = SetlistImporter(*m_load.source)
                                    .match("Set 1:\n1. Jolene\nAmazing Grace\nWho Knows\n"
                                           "Let It\n");
    QCOMPARE(lines.size(), 5);
    // The user takes the second candidate for one doubtful title, and none for the other.
    QCOMPARE(lines[2].kind, Kind::Doubtful);
    QCOMPARE(lines[4].kind, Kind::Doubtful);
    // Only the song is replaced and the kind stays doubtful, yet the entry below is the chosen
    // song: importedEntries() goes by the song the line holds.
    lines[2].song = lines[2].candidates[1];
    // With its song taken away, the line is kept as an instruction with its own words, just like
    // "Who Knows", which never had one.
    lines[4].song = nullptr;
    const QList<SetlistItemPtr> entries = importedEntries(lines);
    QCOMPARE(entries.size(), 5);
    QVERIFY(entries[0]->isDivider);
    QCOMPARE(entries[0]->title(), "Set 1");
    QCOMPARE(describe(entries[1]), "Jolene / Dolly Partridge");
    QCOMPARE(describe(entries[2]), "Amazing Grace / The Parish Choir");
    QVERIFY(entries[3]->isInstruction);
    QCOMPARE(entries[3]->title(), "Who Knows");
    QVERIFY(entries[4]->isInstruction);
    QCOMPARE(entries[4]->title(), "Let It");
}

QTEST_GUILESS_MAIN(TestSetlistImport)
#include "test_setlist_import.moc"
