/*
 * Checks the HTML page that createHTML makes from setlist rows. The helpers build rows whose facts
 * are set by hand, and pageOf sends them through outputOf to createHTML, so a test states exactly
 * what the page is given. Whole pages are compared with fixture files down to the byte, while the
 * table-driven tests look for fragments: row classes, the totals line, energy cells, escaped texts
 * and plan figures. The tests share no state, since goldenRows and the other helpers build new
 * items on each call.
 */
#include "core/create_html.h"

#include "core/plan_rows.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace quillory;

namespace {

// Only the number is set as a fact, because no document is there to count the songs. The file name
// comes from the title.
ListViewItem song(std::optional<qint64> number, const QString &title, const QString &artist,
                  const QString &color, qint64 duration, qint64 tempo = 0, qint64 energy = 0)
{
    ListViewItem row(SetlistItem::song(title + QStringLiteral(".cho"), title, artist, color,
                                       duration, tempo, energy));
    row.editFacts().number = number;
    return row;
}

// The section figures are taken as given and need not match the songs that follow. The details say
// of themselves that they are not printed, so they stand out if they ever reach a page.
ListViewItem divider(const QString &text, qint64 songCount, qint64 duration, double energy)
{
    ListViewItem row(SetlistItem::divider(text, QStringLiteral("not printed\n")));
    row.editFacts().sectionSongCount = songCount;
    row.editFacts().sectionDuration = duration;
    row.editFacts().sectionEnergy = energy;
    return row;
}

ListViewItem instruction(const QString &text)
{
    return ListViewItem(SetlistItem::instruction(text, QStringLiteral("not printed either\n")));
}

// The setlist the golden page was written for, by hand.
QList<ListViewItem> goldenRows()
{
    // The rows mix edge cases: colours as a capital letter, a whole word and nothing, a length
    // over an hour, an energy below zero, and numbering that restarts after the second divider.
    // The first divider claims 4123 s while its songs add up to 187 + 3725 + 59 = 3971 s, so a
    // page that summed them itself would differ from one that prints the fact.
    return {
        divider(QStringLiteral("Set 1 <Opening>"), 3, 4123, 3.5),
        song(1, QStringLiteral("Tom & Jerry's \"Song\""), QStringLiteral("AC/DC"),
             QStringLiteral("R"), 187, 120, 4),
        song(2, QStringLiteral("Plain"), QString(), QString(), 3725, 0, 0),
        instruction(QStringLiteral("Talk <to> crowd")),
        song(3, QStringLiteral("Über Blau"), QStringLiteral("Nobody"), QStringLiteral("red"), 59,
             95, -1),
        divider(QStringLiteral("Encore"), 1, 240, 0),
        song(1, QStringLiteral("Last"), QStringLiteral("X"), QStringLiteral("g"), 240, 140, 5),
    };
}

// The page of rows whose facts are set by hand, as the document would hand them over.
QString pageOf(const QString &title, const QList<ListViewItem> &rows, bool showColors,
               qint64 timeBetween, bool showKeys = false, const SetPlan &plan = {},
               const PageOptions &options = {})
{
    // OutputLook is filled by position with two bools, so swapping them would still compile.
    return createHTML(outputOf(title, rows, timeBetween, OutputLook{showColors, showKeys}, plan),
                      options);
}

// Holds all six characters that unescape knows: & / " ' < and >.
const QString kGoldenTitle = QStringLiteral("Rock & Roll / Live \"Night\" 'One' <B>");

QByteArray readFixture(const char *name)
{
    // QUILLORY_FIXTURES has to be a string literal from the build, since it is joined to "/" at
    // compile time.
    QFile file(QStringLiteral(QUILLORY_FIXTURES "/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array; both callers check for that first, so a
    // missing fixture fails the test instead of matching an empty page.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Undoes escapeHtml, to show that nothing of a text was lost on the page.
QString unescape(QString text)
{
    // The ampersand must come last. The text "&lt;" is escaped to "&amp;lt;"; undoing "&amp;"
    // first would leave "&lt;", which the later step would wrongly turn into "<".
    text.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&#47;"), QLatin1String("/"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". compareWithFixture stands outside the slots section, so it is not run as a test
// itself.
class TestCreateHtml : public QObject
{
    Q_OBJECT

private:
    // Line by line first, so a difference names its line; then every byte.
    static void compareWithFixture(const QString &page, const char *fixture)
    {
        const QByteArray expected = readFixture(fixture);
        // A failed check here returns from this helper only, not from the calling test, although
        // the test is still marked as failed. Code placed after a call to the helper therefore
        // still runs.
        QVERIFY2(!expected.isEmpty(), fixture);
        const QByteArray actual = page.toUtf8();
        const QList<QByteArray> expectedLines = expected.split('\n');
        const QList<QByteArray> actualLines = actual.split('\n');
        // Stops at the shorter list so that neither is read past its end. A page that merely lacks
        // its last lines passes this loop and is caught by the line count below.
        for (qsizetype i = 0; i < std::min(expectedLines.size(), actualLines.size()); ++i)
            QCOMPARE(actualLines[i], expectedLines[i]);
        QCOMPARE(actualLines.size(), expectedLines.size());
        QCOMPARE(actual, expected);
    }

private Q_SLOTS:
    void rowClass_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<QString>("expected");
        QTest::newRow("r") << "r" << true << "redback";
        QTest::newRow("R upper case") << "R" << true << "redback";
        QTest::newRow("g") << "g" << true << "grnback";
        QTest::newRow("b") << "b" << true << "bluback";
        QTest::newRow("y") << "y" << true << "yelback";
        QTest::newRow("c") << "c" << true << "cynback";
        QTest::newRow("P upper case") << "P" << true << "purback";
        // The whole text has to be the letter: "red" starts with r and still must not get the
        // class of "r".
        QTest::newRow("unknown word") << "red" << true << "FFFFFF";
        QTest::newRow("unknown letter") << "x" << true << "FFFFFF";
        QTest::newRow("no colour") << "" << true << "whtback";
        QTest::newRow("hidden") << "r" << false << "whtback";
        // Hidden colours win over an unknown one, so this expects whtback and not FFFFFF.
        QTest::newRow("hidden unknown") << "red" << false << "whtback";
    }

    void rowClass()
    {
        QFETCH(QString, color);
        QFETCH(bool, showColors);
        QFETCH(QString, expected);
        const QString page
            = pageOf(QStringLiteral("T"), {song(1, "S", "A", color, 60)}, showColors, 0);
        QVERIFY2(page.contains(QStringLiteral("</table>\n")), qPrintable(page));
        // Exactly one row on the page means that the class checked next belongs to the song.
        QCOMPARE(page.count(QStringLiteral("<tr class=")), 1);
        QVERIFY2(
            page.contains(QStringLiteral("<table>\n<tr class=") + expected + QStringLiteral(">\n")),
            qPrintable(page));
    }

    void goldenPage()
    {
        compareWithFixture(pageOf(kGoldenTitle, goldenRows(), true, 30), "page_golden.html");
    }

    void goldenPageWithColoursHidden()
    {
        // The expected page is derived from the golden one, which proves that hiding the colours
        // changes the row classes and nothing else.
        QString expected = QString::fromUtf8(readFixture("page_golden.html"));
        QVERIFY(!expected.isEmpty());
        // These are the classes that "R", "red" and "g" in goldenRows lead to; a row with another
        // colour added there needs its class here too. The "<tr class=" in front keeps the same
        // words elsewhere on the page untouched.
        for (const char *colourClass : {"redback", "FFFFFF", "grnback"})
            expected.replace(QStringLiteral("<tr class=") + QLatin1String(colourClass),
                             QStringLiteral("<tr class=whtback"));
        QCOMPARE(pageOf(kGoldenTitle, goldenRows(), false, 30), expected);
    }

    void emptySetlist()
    {
        compareWithFixture(pageOf(QStringLiteral("New Setlist"), {}, true, 0), "page_empty.html");
        // A pause other than zero brings the bracketed time without pauses, even when there is no
        // song to pause after.
        const QString withPause = pageOf(QStringLiteral("New Setlist"), {}, true, 30);
        QVERIFY(withPause.endsWith(
            QStringLiteral("</table>\n<p>0 songs; running time: 0:00:00 (0:00:00)")));
    }

    void totals_data()
    {
        QTest::addColumn<QList<ListViewItem>>("rows");
        QTest::addColumn<qint64>("timeBetween");
        QTest::addColumn<QString>("expected");
        // Without a pause there is no bracket, but the space before it stays and is part of the
        // expected text.
        QTest::newRow("one short song, no pause")
            << QList<ListViewItem>{song(1, "A", "", "", 59)} << qint64(0)
            << "<p>1 songs; running time: 0:00:59 ";
        // The pause counts after the last song too: 180 + 180 = 360 s is 0:06:00, and 2 * 30 s
        // more makes 0:07:00.
        QTest::newRow("pause counted for every song")
            << QList<ListViewItem>{song(1, "A", "", "", 180), song(2, "B", "", "", 180)}
            << qint64(30) << "<p>2 songs; running time: 0:07:00 (0:06:00)";
        // The divider's 100 s is a sum over its section and must not be added again: 100 s for the
        // song plus one pause of 5 s is 0:01:45.
        QTest::newRow("dividers and instructions are not songs")
            << QList<ListViewItem>{divider("D", 1, 100, 2), instruction("I"),
                                   song(1, "A", "", "", 100)}
            << qint64(5) << "<p>1 songs; running time: 0:01:45 (0:01:40)";
        // Both times stay at the largest qint64, 9223372036854775807 s, which is 2562047788015215
        // hours and 1807 s, or 30:07.
        QTest::newRow("absurd lengths do not wrap round")
            << QList<ListViewItem>{song(1, "A", "", "", std::numeric_limits<qint64>::max()),
                                   song(2, "B", "", "", 10)}
            << qint64(1)
            << "<p>2 songs; running time: 2562047788015215:30:07 (2562047788015215:30:07)";
        // The song with -90 s adds nothing to the time but is still counted as a song.
        QTest::newRow("a negative song length counts as none")
            << QList<ListViewItem>{song(1, "A", "", "", -90), song(2, "B", "", "", 30)} << qint64(0)
            << "<p>2 songs; running time: 0:00:30 ";
        // 60 - 120 would be -60 s, so the total stops at zero. The bracket keeps the song's own
        // minute.
        QTest::newRow("a stored pause below zero shows no minus")
            << QList<ListViewItem>{song(1, "A", "", "", 60)} << qint64(-120)
            << "<p>1 songs; running time: 0:00:00 (0:01:00)";
    }

    void totals()
    {
        QFETCH(QList<ListViewItem>, rows);
        QFETCH(qint64, timeBetween);
        QFETCH(QString, expected);
        const QString page = pageOf(QStringLiteral("T"), rows, true, timeBetween);
        // Takes everything from the last "<p>" to the end of the page, so text added after the
        // totals would fail as well.
        QCOMPARE(page.mid(page.lastIndexOf(QStringLiteral("<p>"))), expected);
    }

    void dividerEnergyHasTwoDecimals_data()
    {
        QTest::addColumn<double>("energy");
        QTest::addColumn<QString>("cell");
        QTest::newRow("3.5") << 3.5 << "3.50";
        QTest::newRow("whole") << 4.0 << "4.00";
        QTest::newRow("rounded") << 2.666666 << "2.67";
        // An energy of zero or below leaves the cell empty instead of printing "0.00".
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("negative") << -1.0 << "";
    }

    void dividerEnergyHasTwoDecimals()
    {
        QFETCH(double, energy);
        QFETCH(QString, cell);
        const QString page = pageOf(QStringLiteral("T"), {divider("D", 2, 60, energy)}, true, 0);
        // Tied to the end of the table, so the value has to stand in the last cell of the row and
        // the cell before it has to be empty.
        QVERIFY2(page.contains(QStringLiteral("<td></td>\n<td class=\"cent\">") + cell
                               + QStringLiteral("</td>\n</tr></table>")),
                 qPrintable(page));
    }

    // Whatever an entry holds, it reaches the page only as text: no character of it can open a
    // tag, end an attribute or start an entity.
    void entryTextsCannotBreakThePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("script") << "</td></tr><script>alert('x')</script>";
        QTest::newRow("attribute") << "\" onmouseover=\"alert(1)\" x='";
        // A text that already looks escaped must be escaped once more, or "&amp;" would read as
        // "&" on the page.
        QTest::newRow("entity") << "&amp; &lt; &#47; &";
        QTest::newRow("comment") << "<!-- -->//";
        QTest::newRow("every special") << "&\"'<>/";
        QTest::newRow("non-ascii") << "Ça – Müller & Søn / 日本";
    }

    void entryTextsCannotBreakThePage()
    {
        QFETCH(QString, text);
        // Markers that the page itself never writes let each copy of the text be found.
        const QString marked = QChar(0x1) + text + QChar(0x2);
        const QList<ListViewItem> rows{song(1, marked, marked, "r", 60), divider(marked, 1, 60, 1),
                                       instruction(marked)};
        const QString page = pageOf(marked, rows, true, 0);

        static const QRegularExpression markedText(QStringLiteral("\\x01([^\\x02]*)\\x02"));
        static const QRegularExpression entity(QStringLiteral("&(amp|quot|#39|lt|gt|#47);"));
        // Guards the loop below, which would pass without checking anything if no marked text were
        // found.
        int copies = 0;
        for (const QRegularExpressionMatch &m : markedText.globalMatch(page)) {
            ++copies;
            const QString onPage = m.captured(1);
            QString plain = onPage;
            // With the known entities taken out, any special character still left was written raw.
            plain.remove(entity);
            for (const QChar c : {u'&', u'"', u'\'', u'<', u'>', u'/'})
                QVERIFY2(!plain.contains(c), qPrintable(onPage));
            // The other half of the check: a page that simply dropped the special characters would
            // pass the loop above but not this.
            QCOMPARE(unescape(onPage), text);
        }
        // The title twice, a song's title and artist, a divider and an instruction.
        QCOMPARE(copies, 6);
    }

    // The Key column adds one cell at the end of every song and divider row, and nothing else.
    void keyColumn()
    {
        QList<ListViewItem> rows = goldenRows();
        // Row 0 is the divider, so these are the first two songs. The second key is a tag, to show
        // that this cell is escaped too.
        rows[1].item->setKey(QStringLiteral("F#m"));
        rows[2].item->setKey(QStringLiteral("<b>"));
        rows[2].item->setCapo(2);
        const QString plain = pageOf(kGoldenTitle, rows, true, 30);
        // Keys that are set but not asked for leave no trace; the rows compared with are new ones
        // without keys.
        QCOMPARE(plain, pageOf(kGoldenTitle, goldenRows(), true, 30));

        const QString page = pageOf(kGoldenTitle, rows, true, 30, true);
        // The 4 is the first song's energy, the last cell of its row when the column is off.
        QVERIFY2(page.contains(QStringLiteral("<td class=\"cent\">4</td>\n"
                                              "<td class=\"cent\">F#m</td>\n</tr>")),
                 qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("<td class=\"cent\">&lt;b&gt; (capo 2)</td>\n</tr>")),
                 qPrintable(page));
        // Matches only a cell directly before the end of its row. The lookahead leaves "</tr>" in
        // place, and an escaped key such as "&lt;b&gt;" still matches because it holds no raw "<".
        const QRegularExpression keyCell(
            QStringLiteral("\n<td class=\"cent\">[^<\n]*</td>(?=\n</tr>)"));
        // Four songs and two dividers gain a cell; the instruction row keeps its cells.
        QCOMPARE(page.count(QStringLiteral("<td")), plain.count(QStringLiteral("<td")) + 6);
        // Taking the last cell off those rows gives the page without the column back.
        QString stripped;
        const QStringList parts = page.split(QStringLiteral("<tr class="));
        // Part 0 is the page before the first row and is kept as it is. Each later part begins
        // with its class name, which is how an instruction row is told apart and left whole.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QString part = parts[i];
            if (i > 0 && !part.startsWith(QStringLiteral("inst")))
                part.replace(keyCell, QString());
            stripped += (i > 0 ? QStringLiteral("<tr class=") : QString()) + part;
        }
        QCOMPARE(stripped, plain);
    }

    void pageWithoutPlanIsAsBefore()
    {
        compareWithFixture(pageOf(kGoldenTitle, goldenRows(), true, 30), "page_golden.html");
        // The curve is asked for, but no song has an energy to draw.
        const QList<ListViewItem> rows = timedRows({"D:Set:0:0", "S:A:60:0"}, 0, std::nullopt);
        QCOMPARE(pageOf("T", rows, true, 0, false, {}, PageOptions{.energyCurve = true}),
                 pageOf("T", rows, true, 0));
    }

    // Rows are written as "S:title:seconds:energy" for a song, "I:text" for an instruction and
    // "D:title:break:target" for a divider.
    void planOnThePage_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<qint64>("start"); // -1: none
        QTest::addColumn<qint64>("target");
        QTest::addColumn<bool>("curve");
        QTest::addColumn<QStringList>("expected"); // pieces of the page, in this order

        // Song B starts 200 s after 21:00, at 21:03:20, and is shown as 21:03 without the seconds.
        // The instruction gets an empty time cell so that its columns stay in line.
        QTest::newRow("clock times in a first column")
            << QStringList{"S:A:200:0", "I:Hi", "S:B:100:0"} << qint64(21 * 3600) << qint64(0)
            << false
            << QStringList{"<tr class=whtback>\n<td class=\"cent\">21:00</td>\n<td "
                           "class=\"cent\">1</td>\n<td>A</td>",
                           "<tr class=inst>\n<td></td>\n<td></td>\n<td>Hi</td>",
                           "<td class=\"cent\">21:03</td>\n<td class=\"cent\">2</td>\n<td>B</td>",
                           "<p>2 songs; running time: 0:05:00 <br>\n21:00 to 21:05"};
        // The section runs 700 s against a target of 600 s, hence 1:40 over. The break counts in
        // the running time: 2700 + 900 + 700 = 4300 s is 1:11:40. No start time is set, so there
        // is no clock column.
        QTest::newRow("break and section target on the divider")
            << QStringList{"S:A:2700:0", "D:Set 2:900:600", "S:B:700:0"} << qint64(-1) << qint64(0)
            << false
            << QStringList{"<tr class=divi>\n<td></td>\n<td>Set 2</td>\n<td>1 songs; break 15:00; "
                           "<span style=\"color:#FFAB91;font-weight:bold\">10:00 target, 1:40 "
                           "over</span></td>",
                           "<p>2 songs; running time: 1:11:40 <br>\nbreaks 0:15:00"};
        QTest::newRow("whole target under")
            << QStringList{"S:A:2700:0"} << qint64(-1) << qint64(3600) << false
            << QStringList{"<p>1 songs; running time: 0:45:00 <br>\n1:00:00 target, 15:00 under"};
        // 23:30 plus 45 minutes passes midnight and reads 00:15, not 24:15. The songs take 2760 s
        // against 2700 s, so the target is missed by 1:00.
        QTest::newRow("whole target over, past midnight")
            << QStringList{"S:A:2700:0", "S:B:60:0"} << qint64(23 * 3600 + 30 * 60) << qint64(2700)
            << false
            << QStringList{"<td class=\"cent\">00:15</td>",
                           "<br>\n23:30 to 00:16; <span style=\"color:#C62828;font-weight:bold\">"
                           "45:00 target, 1:00 over</span>"};
        QTest::newRow("energy curve under the table")
            << QStringList{"S:A:60:3", "S:B:60:5"} << qint64(-1) << qint64(0) << true
            << QStringList{"</table>\n<svg xmlns=", "<title>B (5)</title>", "</svg>\n<p>2 songs"};
    }

    void planOnThePage()
    {
        QFETCH(QStringList, rows);
        QFETCH(qint64, start);
        QFETCH(qint64, target);
        QFETCH(bool, curve);
        QFETCH(QStringList, expected);

        SetPlan plan;
        // Zero is a real start time, midnight, which is why the table uses -1 for none.
        if (start >= 0)
            plan.startTime = start;
        plan.target = target;
        const QList<ListViewItem> timed = timedRows(rows, 0, plan.startTime);
        QList<ListViewItem> figured = timed;
        // Section figures as the setlist model leaves them: the songs below each divider.
        for (qsizetype i = 0; i < figured.size(); ++i) {
            if (!figured[i].item->isDivider)
                continue;
            // A section ends at the next divider or at the end of the list; songs above the first
            // divider belong to none. The sums are added to what the facts already hold, so they
            // count on starting from zero.
            for (qsizetype j = i + 1; j < figured.size() && !figured[j].item->isDivider; ++j) {
                figured[i].editFacts().sectionDuration += figured[j].item->duration();
                figured[i].editFacts().sectionSongCount += figured[j].item->isSong() ? 1 : 0;
            }
        }
        const QString page
            = pageOf("T", figured, true, 0, false, plan, PageOptions{.energyCurve = curve});
        qsizetype from = 0;
        for (const QString &piece : expected) {
            // Each search begins where the last piece ended, so the pieces must come in the listed
            // order and cannot overlap.
            const qsizetype at = page.indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece + "\n--- not found after ---\n" + page.mid(from)));
            from = at + piece.size();
        }
    }
};

// Runs with a QCoreApplication, so these tests need no display and must not use anything that
// requires a GUI application. The moc include has to stay below, as the Q_OBJECT class is declared
// in a source file.
QTEST_GUILESS_MAIN(TestCreateHtml)
#include "test_create_html.moc"
