#include "core/plan_rows.h"
#include "core/stage_page.h"

#include <QTest>

using namespace quillory;

namespace {

// "Set 1: >Hi 2 A (E) / Set 2: 3 B": each section's heading, its cues after ">", its songs by
// number and title with the key in brackets.
QString describe(const QList<StageSection> &sections)
{
    // Flattens the sections into one string, so that a table row can state the whole result and a
    // failure shows it at a glance.
    QStringList parts;
    for (const StageSection &section : sections) {
        QString part = section.heading + u':';
        for (const StageLine &line : section.lines) {
            part += line.isCue ? QStringLiteral(" >") + line.text
                               : u' ' + line.number + u' ' + line.text;
            if (!line.key.isEmpty())
                part += QStringLiteral(" (") + line.key + u')';
            // A cue must carry neither number nor key. The extra words make the comparison fail
            // visibly if one does.
            if (line.isCue && !(line.number.isEmpty() && line.key.isEmpty()))
                part += QStringLiteral(" <a cue with a number or key>");
        }
        parts.append(part);
    }
    return parts.join(QStringLiteral(" / "));
}

// Every character half the type size wide, whatever the face.
double halfEm(StageFace, const QString &text, double points)
{
    // Three characters at 40 points are 60 points wide. Leaving the face out keeps bold and
    // regular text equally wide in the sums below.
    return 0.5 * points * double(text.size());
}

} // namespace

class TestStagePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontFitsTheLongestSection_data();
    void fontFitsTheLongestSection();
    void sections_data();
    void sections();
    void layout_data();
    void layout();
};

void TestStagePage::fontFitsTheLongestSection_data()
{
    QTest::addColumn<int>("songsBefore"); // songs above the first divider
    QTest::addColumn<int>("longest");     // songs of a later section
    // The expected size is the height divided by 1.6 for each line, with the heading counted as
    // two lines, kept between 18 and 40. Five songs would allow 760 / (7 * 1.6), about 67.9, and
    // are held to 40; eighty would need about 5.8 and are raised to 18.
    QTest::addColumn<double>("points");

    // An A4 page less its margins is about 760 points high.
    QTest::newRow("short sets get the largest type") << 0 << 5 << 40.0;
    QTest::newRow("twenty songs still fit") << 0 << 20 << 760.0 / (22 * 1.6);
    // The later sections are short here, so the size is right only if the songs above the first
    // divider are measured as a section too.
    QTest::newRow("songs before the first divider count") << 20 << 3 << 760.0 / (22 * 1.6);
    QTest::newRow("too long for one page: the smallest type") << 0 << 80 << 18.0;
}

void TestStagePage::fontFitsTheLongestSection()
{
    QFETCH(int, songsBefore);
    QFETCH(int, longest);
    QFETCH(double, points);
    QStringList tokens;
    for (int i = 0; i < songsBefore; ++i)
        tokens.append("S:Early:60:0");
    // The short section comes first, so a size taken from the first divider's section alone would
    // be too large.
    tokens.append("D:Short:0:0");
    tokens.append("S:One:60:0");
    tokens.append("D:Long:0:0");
    for (int i = 0; i < longest; ++i)
        tokens.append("S:Late:60:0");
    // Compared with a tolerance because 760 / 35.2 is not a round number; it is about 21.59.
    QVERIFY(qAbs(stageFontPoints(planRows(tokens), 760.0) - points) < 0.01);
}

void TestStagePage::sections_data()
{
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<bool>("keys"); // every song in E
    QTest::addColumn<QString>("expected");

    // Numbers run on across the sections, and a divider with nothing under it gives no page. The
    // signs < and & must come through as they are.
    QTest::newRow("a page per section, songs above the first divider under the title")
        << QStringList{"S:Warm <up>:60:0", "D:Set 1:0:0", "I:Hi",    "S:A:60:0",
                       "D:Empty:0:0",      "D:Set 2:0:0", "S:B:60:0"}
        << false << "Gig & Co: 1 Warm <up> / Set 1: >Hi 2 A / Set 2: 3 B";
    QTest::newRow("instructions are cues in the running order, songs carry their keys")
        << QStringList{"D:Set 1:0:0", "S:A:60:0", "I:Welcome everybody, introduce the band",
                       "S:B:60:0", "I:Goodnight"}
        << true << "Set 1: 1 A (E) >Welcome everybody, introduce the band 2 B (E) >Goodnight";
    // Unlike songs, cues alone above the first divider do not get a page under the setlist's
    // title; they move into the section that follows.
    QTest::newRow("a welcome above the first divider opens the first set")
        << QStringList{"I:Welcome everybody", "D:Set 1:0:0", "S:A:60:0", "D:Set 2:0:0", "S:B:60:0"}
        << false << "Set 1: >Welcome everybody 1 A / Set 2: 2 B";
    QTest::newRow("a section of cues only has its page")
        << QStringList{"D:Set 1:0:0", "S:A:60:0", "D:After the show:0:0", "I:Merch table"} << false
        << "Set 1: 1 A / After the show: >Merch table";
    QTest::newRow("without dividers, one section under the title")
        << QStringList{"S:A:60:0", "I:Tune down", "S:B:60:0"} << false
        << "Gig & Co: 1 A >Tune down 2 B";
    // The two lines of the divider's note become one cue, joined by " / ". That mark comes from
    // stageSections here, not from describe, which puts the same one between sections.
    QTest::newRow("notes: a section's open it, an instruction's follow its text")
        << QStringList{"D:Set 1:0:0:Bring the capo\nTuner on", "S:A:60:0",
                       "I:Tune down:Copper Wire"}
        << false << "Set 1: >Bring the capo / Tuner on 1 A >Tune down: Copper Wire";
    QTest::newRow("an empty setlist gives one empty page") << QStringList{} << false << "Gig & Co:";
}

void TestStagePage::sections()
{
    QFETCH(QStringList, tokens);
    QFETCH(bool, keys);
    QFETCH(QString, expected);
    const QList<ListViewItem> rows = planRows(tokens);
    for (const ListViewItem &row : rows) {
        // The tokens here give no key, so it is set on the songs before stageSections reads them.
        // The rows are const, but the items they point to are not.
        if (keys && row.item->isSong())
            row.item->setKey(QStringLiteral("E"));
    }
    QCOMPARE(describe(stageSections("Gig & Co", rows)), expected);
}

void TestStagePage::layout_data()
{
    QTest::addColumn<QStringList>("tokens");
    // The expected sizes are rounded down to half points: 500 / 21 is about 23.8 and gives 23.5,
    // 500 / 15 gives 33, and 700 / (22 * 1.6), about 19.9, gives 19.5.
    QTest::addColumn<double>("points");
    QTest::addColumn<QStringList>("headings"); // of the pages
    QTest::addColumn<int>("cueLines");         // printed lines of cues

    // The pages are 500 x 700 points; every character is half the type size wide.
    QTest::newRow("short titles get the largest type")
        << QStringList{"D:Set 1:0:0", "S:Brass Candles:60:0", "I:Hi", "D:Set 2:0:0", "S:B:60:0"}
        << 40.0 << QStringList{"Set 1", "Set 2"} << 1;
    // Number, gap and 40 characters: 21 type sizes across 500 points.
    QTest::newRow("the longest title sets the type")
        << QStringList{"D:Set 1:0:0", "S:" + QString(40, u'x') + ":60:0", "D:Set 2:0:0", "S:B:60:0"}
        << 23.5 << QStringList{"Set 1", "Set 2"} << 0;
    // A heading is 1.2 times the songs' type: 25 characters are 15 type sizes.
    QTest::newRow("the longest heading sets the type")
        << QStringList{"D:" + QString(25, u'h') + ":0:0", "S:A:60:0"} << 33.0
        << QStringList{QString(25, u'h')} << 0;
    // Heading and 20 songs are 22 lines of 1.6 type sizes in 700 points.
    QStringList tall{"D:Tall:0:0"};
    for (int i = 0; i < 20; ++i)
        tall.append("S:T:60:0");
    QTest::newRow("the tallest section sets the type") << tall << 19.5 << QStringList{"Tall"} << 0;
    // At 40 points a cue line holds 30 characters: 26 words of five wrap five to a line.
    QTest::newRow("a long cue wraps instead of making the type smaller")
        << QStringList{"D:Set 1:0:0", "S:A:60:0", "I:" + QStringList(26, "cue's").join(u' ')}
        << 40.0 << QStringList{"Set 1"} << 6;
    // At the smallest type, 18 points, a line is 28.8 points high and 24 lines fit in 700. The
    // heading takes two, which leaves 22 songs a page, so 60 songs need three pages.
    QStringList longSet{"D:Long:0:0"};
    for (int i = 0; i < 60; ++i)
        longSet.append("S:L:60:0");
    QTest::newRow("a set longer than a page goes on under its heading")
        << longSet << 18.0 << QStringList{"Long", "Long (continued)", "Long (continued)"} << 0;
}

void TestStagePage::layout()
{
    QFETCH(QStringList, tokens);
    QFETCH(double, points);
    QFETCH(QStringList, headings);
    QFETCH(int, cueLines);
    const QSizeF area(500, 700);
    // halfEm is handed in as the measuring function, so the layout never needs a real font.
    const StageLayout layout = layOutStage(stageSections("Gig", planRows(tokens)), area, halfEm);

    QCOMPARE(layout.points, points);
    QVERIFY(layout.headingPoints() >= layout.points);
    // Cues are set smaller than the songs, whatever size the songs get.
    QVERIFY(layout.cuePoints() < layout.points);
    QStringList pageHeadings;
    int cues = 0;
    for (const StagePage &page : layout.pages) {
        pageHeadings.append(page.heading);
        // Adds up each page from the layout's own measures, heading first, to show that the chosen
        // size really fits and not only that it has the expected value.
        double height = layout.headingHeight();
        for (const StageLine &line : page.lines) {
            height += layout.lineHeight(line);
            // Songs and cues both start at the title column, but each is measured at its own type
            // size.
            const double width = line.isCue
                ? layout.titleColumn() + halfEm({}, line.text, layout.cuePoints())
                : layout.titleColumn() + halfEm({}, line.text, layout.points);
            QVERIFY2(width <= area.width(), qPrintable(line.text));
            // Each printed line of a wrapped cue is a line of its own here. Five words of five
            // letters with their spaces take 29 of the 30 characters, so 26 words count as six.
            cues += line.isCue ? 1 : 0;
        }
        QVERIFY2(height <= area.height(), qPrintable(page.heading));
    }
    // This also checks the number of pages and that a page carried over says so in its heading.
    QCOMPARE(pageHeadings, headings);
    QCOMPARE(cues, cueLines);
}

QTEST_GUILESS_MAIN(TestStagePage)
#include "test_stage_page.moc"
