/*
 * Renders invented setlists through setlistPdf and reads the PDF bytes back with poppler's tools:
 * pdftotext for the text and the box of each word, pdfinfo for the page count and paper size. The
 * setlists are written as short tokens, which timedRows turns into rows; a Gig gathers them and
 * converts itself into the output that setlistPdf takes. Wording and order are tested by searching
 * the text from one piece to the next, print sizes by measuring word boxes in points. The tools
 * must be installed, so initTestCase looks for them before the other tests run.
 */
#include "core/plan_rows.h"
#include "core/set_plan.h"
#include "pdf_text.h"
#include "platform/pdf_export.h"
#include "platform/theme.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace quillory;

namespace {

// Gives -1 when pdfinfo prints no page count, so that a comparison with an expected count fails.
int pageCount(const QByteArray &pdf)
{
    // The multiline option lets ^ match at the start of each line; without it only a "Pages:" at
    // the very start of the output would be found.
    const QRegularExpressionMatch m
        = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
              .match(poppler("pdfinfo", pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Where each text stands in the page's text, -1 when missing.
QList<qsizetype> positions(const QString &text, const QStringList &pieces)
{
    // Each search starts at the top of the text, so the results tell whether a piece is there, not
    // whether the pieces are in order.
    QList<qsizetype> at;
    for (const QString &piece : pieces)
        at.append(text.indexOf(piece));
    return at;
}

// One word of a PDF page and its box, in points from the page's top left.
struct Word
{
    QString text;
    QRectF box;
};

// The words of every page, as poppler finds them.
QList<QList<Word>> wordsByPage(const QByteArray &pdf)
{
    const QString html = poppler("pdftotext", pdf, {"-bbox"});
    QList<QList<Word>> pages;
    // A page tag matches without filling a group; a word fills groups 1 to 4 with its left, top,
    // right and bottom edges and group 5 with its text.
    static const QRegularExpression token("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                                          "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A page gets its list when its tag is met, even if no word follows, so list indexes stay
        // equal to page indexes.
        if (m.captured(0) == u"<page ") {
            pages.append(QList<Word>());
        } else if (!pages.isEmpty()) {
            // Only the ampersand is turned back from its escaped form; other escaped characters
            // stay as pdftotext wrote them.
            pages.last().append(
                Word{m.captured(5).replace("&amp;", "&"),
                     QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
    }
    return pages;
}

// The box of the first word of the page with this text; an empty box when there is none.
QRectF boxOf(const QList<Word> &page, const QString &text)
{
    // The whole word must match, including case: a title of several words has to be looked up by
    // one of its words. A missing word gives a box of height 0.
    for (const Word &word : page) {
        if (word.text == text)
            return word.box;
    }
    return {};
}

// The words of the page's lowest line: its foot.
QList<Word> foot(const QList<Word> &page)
{
    // The top edge grows down the page, so the largest one belongs to the lowest line.
    double lowest = 0;
    for (const Word &word : page)
        lowest = std::max(lowest, word.box.top());
    QList<Word> line;
    for (const Word &word : page) {
        // Words whose tops differ by less than a point count as one line. They keep the order of
        // the page's word list, which the page number test relies on.
        if (qAbs(word.box.top() - lowest) < 1.0)
            line.append(word);
    }
    return line;
}

// A setlist as the document would hand it to the PDF writer.
struct Gig
{
    QString title;
    QList<ListViewItem> rows;
    // Seconds. The rows are already timed when they come from timedRows, so a gap must be given
    // both there and here, as saturdayGig does with its 30.
    qint64 timeBetween = 0;
    SetPlan plan;
    bool showKeys = false;

    // Being implicit, this lets a Gig be passed straight to setlistPdf.
    operator SetlistOutput() const
    {
        return outputOf(title, rows, timeBetween, OutputLook{true, showKeys}, plan);
    }
};

// From 21:00:00 the songs of 225 and 300 seconds end at 21:03:45 and 21:08:45. The 900 second
// break before the second set leads to 21:23:45, and the last song of 180 seconds ends at
// 21:26:45. The sum is 1605 seconds, the 0:26:45 that the band layout must print.
Gig smallGig()
{
    Gig gig;
    gig.title = "Friday Gig";
    gig.plan.startTime = 21 * 3600;
    gig.rows = timedRows({"D:Set One:0:0", "S:Opener Song:225:4", "S:Second Tune:300:0",
                          "D:Set Two:900:0", "S:Third Number:180:5", "I:Thank everyone"},
                         0, gig.plan.startTime);
    return gig;
}

// A two-set night with a plan: a welcome above the first set, cues with notes, a long title and
// eight songs in the first set.
Gig saturdayGig()
{
    // Starts at 20:30 with a target of 110 minutes. The songs number 1 to 8 in the first set and 9
    // to 11 in the second.
    Gig gig;
    gig.title = "Saturday at the Harbour Hall";
    gig.plan.startTime = 20 * 3600 + 30 * 60;
    gig.plan.target = 110 * 60;
    gig.rows = timedRows(
        {"I:Welcome everybody, introduce the band", "D:Set One:0:2700", "S:Brass Candles:225:4",
         "S:The Long and Winding Road to Nowhere in Particular:300:3", "S:Paper Moon:200:5",
         "S:Copper Wire:240:2", "I:Tune down for Copper Wire", "S:Saltwater:190:4",
         "S:Night Train to Lisbon:260:5", "S:Quiet Harbour:210:2", "S:Last Light:230:3",
         "D:Set Two:900:2700", "S:Rise Again:200:5", "I:Thank the venue", "S:Blue Heron:215:3",
         "S:Lanterns:240:4", "I:Merch table by the door"},
        30, gig.plan.startTime);
    // The row is const, but its item is reached through a pointer, so the note is set on the item
    // itself.
    for (const ListViewItem &row : gig.rows) {
        if (row.item->isInstruction)
            row.item->setDetails(QStringLiteral("Keep it short\n"));
    }
    gig.timeBetween = 30;
    return gig;
}

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layouts_data();
    void layouts();
    void paperFromTheLocale_data();
    void paperFromTheLocale();
    void longSectionsFlowOverPages();
    void stageCopyReadsFromTheFloor();
    void bandCopyCarriesThePrintedColumns_data();
    void bandCopyCarriesThePrintedColumns();
};

void TestPdfExport::initTestCase()
{
    // A failure here keeps Qt Test from running the other tests, so a missing tool is named once
    // instead of showing up as puzzling text mismatches.
    for (const char *tool : {"pdftotext", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps").arg(tool)));
    }
    // The program's own font is set in pixels; the PDFs must not take their sizes from it.
    theme::applyTheme(*qApp);
}

void TestPdfExport::layouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("inOrder");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("pages");

    QTest::newRow("band: one page, the whole table with clock times")
        << int(PdfLayout::Band) << QStringList{"Friday Gig",     "Set One",
                                               "21:00",          "Opener Song",
                                               "Band",           "3:45",
                                               "21:03",          "Second Tune",
                                               "Set Two",        "break 15:00",
                                               "21:23",          "Third Number",
                                               "Thank everyone", "3 songs; running time: 0:26:45",
                                               "21:00 to 21:26"}
        << QStringList{} << 1;
    // Two dividers make two pages. Artist, clock times and durations must not appear on this copy.
    QTest::newRow("stage: a page per section, number, title and the cues")
        << int(PdfLayout::Stage)
        << QStringList{"Set One",     "1",       "Opener Song",  "2",
                       "Second Tune", "Set Two", "Third Number", "Thank everyone"}
        << QStringList{"Band", "21:00", "3:45"} << 2;
}

void TestPdfExport::layouts()
{
    QFETCH(int, layout);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, absent);
    QFETCH(int, pages);

    const QByteArray pdf = setlistPdf(smallGig(), PdfLayout(layout), PaperSize::A4);
    QVERIFY(pdf.startsWith("%PDF-"));
    const QString text = poppler("pdftotext", pdf, {"-layout"});
    // The search goes on behind the piece just found, so a piece that stands only earlier in the
    // text counts as missing.
    qsizetype from = 0;
    for (const QString &piece : inOrder) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(piece + " missing or out of order in:\n" + text));
        from = at + piece.size();
    }
    for (const qsizetype at : positions(text, absent))
        QVERIFY2(at < 0, qPrintable(text));
    QCOMPARE(pageCount(pdf), pages);
}

void TestPdfExport::paperFromTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pageSize");

    // The sizes are in points, 72 to the inch: 8.5 by 11 inches gives 612 by 792. The rows show
    // that the country decides and not the language: French in Canada gets letter, English in the
    // United Kingdom gets A4.
    QTest::newRow("United States") << "en_US"
                                   << "612 x 792 pts (letter)";
    QTest::newRow("Canada") << "fr_CA"
                            << "612 x 792 pts (letter)";
    QTest::newRow("Germany") << "de_DE"
                             << "595 x 842 pts (A4)";
    QTest::newRow("United Kingdom") << "en_GB"
                                    << "595 x 842 pts (A4)";
}

void TestPdfExport::paperFromTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, pageSize);
    const QByteArray pdf = setlistPdf(smallGig(), PdfLayout::Band, paperSizeFor(QLocale(locale)));
    const QString info = poppler("pdfinfo", pdf);
    // Escaping is needed because the parentheses around the paper's name would otherwise be read
    // as a group.
    QVERIFY2(
        info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize))),
        qPrintable(info));
}

void TestPdfExport::longSectionsFlowOverPages()
{
    QStringList tokens{"D:Long Set:0:0"};
    for (int i = 1; i <= 60; ++i)
        tokens.append(QStringLiteral("S:Song %1:200:0").arg(i));
    Gig gig;
    gig.title = "Long";
    gig.rows = timedRows(tokens, 0, std::nullopt);
    const QByteArray pdf = setlistPdf(gig, PdfLayout::Stage, PaperSize::A4);
    const QString text = poppler("pdftotext", pdf, {"-layout"});
    // The character after the number matters: a plain search for "Song 1" would also be satisfied
    // by "Song 10".
    QVERIFY2(text.indexOf("Song 1\n") >= 0 || text.contains(QRegularExpression("Song 1\\s")),
             qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("Song 60\\s")));
    QVERIFY(pageCount(pdf) > 1);
}

void TestPdfExport::stageCopyReadsFromTheFloor()
{
    const QByteArray pdf = setlistPdf(saturdayGig(), PdfLayout::Stage, PaperSize::A4);
    QStringList pages = poppler("pdftotext", pdf, {"-layout"}).split(u'\f');
    // Each page ends with a form feed, so the split leaves one extra piece that would spoil the
    // page count.
    pages.removeLast(); // after the last page's form feed
    // The welcome stands above the first divider in the rows, yet is expected below the "Set One"
    // heading on the same page. Songs 3, 6 and 7 are left out of the list and so are not looked
    // for.
    const QList<QStringList> expected{
        {"Set One", "Welcome everybody, introduce the band", "1", "Brass Candles", "2",
         "The Long and Winding Road to Nowhere in Particular", "4", "Copper Wire",
         "Tune down for Copper Wire", "5", "Saltwater", "8", "Last Light"},
        {"Set Two", "9", "Rise Again", "Thank the venue", "10", "Blue Heron", "11", "Lanterns",
         "Merch table by the door"}};
    QCOMPARE(pages.size(), expected.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY2(pages[i].trimmed().startsWith(expected[i].first()), qPrintable(pages[i]));
        qsizetype from = 0;
        for (const QString &piece : expected[i]) {
            const qsizetype at = pages[i].indexOf(piece, from);
            QVERIFY2(at >= 0, qPrintable(piece + " missing or out of order in:\n" + pages[i]));
            from = at + piece.size();
        }
    }

    // Sizes as they come out on paper: the boxes of the words in points.
    const QList<QList<Word>> words = wordsByPage(pdf);
    QCOMPARE(words.size(), 2);
    const QList<Word> &first = words.first();
    const double song = boxOf(first, "Brass").height();
    QVERIFY2(song >= stage::kMinPoints, qPrintable(QString::number(song)));
    QVERIFY2(boxOf(first, "Set").height() >= song,
             qPrintable(QString::number(boxOf(first, "Set").height())));
    // The lower bound rules out a missing word, whose empty box would otherwise pass as smaller
    // than the song.
    const double cue = boxOf(first, "Welcome").height();
    QVERIFY2(cue > 0 && cue < song, qPrintable(QString::number(cue)));
    // "Long" and "Particular" stand near the two ends of the title; a wrapped title would give
    // them different tops.
    QVERIFY2(qAbs(boxOf(first, "Long").top() - boxOf(first, "Particular").top()) < 0.5,
             "the long title is on one line");
    for (qsizetype i = 0; i < words.size(); ++i) {
        QStringList footText;
        for (const Word &word : foot(words[i])) {
            footText.append(word.text);
            QVERIFY2(word.box.height() >= 8.0,
                     qPrintable(word.text + ": " + QString::number(word.box.height())));
        }
        QVERIFY2(footText.join(u' ').endsWith(QStringLiteral("%1 / 2").arg(i + 1)),
                 qPrintable(footText.join(u' ')));
    }
}

void TestPdfExport::bandCopyCarriesThePrintedColumns_data()
{
    QTest::addColumn<bool>("startTime");
    QTest::addColumn<bool>("showKeys");
    QTest::addColumn<QString>("headings");

    // The headings are regular expressions: " +" takes the column gaps, whatever their width, and
    // the closing line break proves that no further column follows.
    QTest::newRow("start time and keys")
        << true << true << "Time +# +Title +Artist +Duration +Tempo +Energy +Key\n";
    QTest::newRow("no key in the library")
        << true << false << "Time +# +Title +Artist +Duration +Tempo +Energy\n";
    QTest::newRow("no start time")
        << false << true << "\n +# +Title +Artist +Duration +Tempo +Energy +Key\n";
}

void TestPdfExport::bandCopyCarriesThePrintedColumns()
{
    QFETCH(bool, startTime);
    QFETCH(bool, showKeys);
    QFETCH(QString, headings);
    Gig gig = smallGig();
    // The rows carry clock times worked out from the start time, so resetting the plan is not
    // enough and they are built anew without one. Rows 1 and 2 stay the two songs that get keys
    // below.
    if (!startTime) {
        gig.plan.startTime.reset();
        gig.rows = timedRows({"D:Set One:0:0", "S:Opener Song:225:4", "S:Second Tune:300:0"}, 0,
                             std::nullopt);
    }
    gig.rows[1].item->setKey(QStringLiteral("G"));
    gig.rows[2].item->setKey(QStringLiteral("D"));
    gig.rows[2].item->setCapo(2);
    gig.showKeys = showKeys;
    const QByteArray pdf = setlistPdf(gig, PdfLayout::Band, PaperSize::A4);

    const QString text = poppler("pdftotext", pdf, {"-layout"});
    QVERIFY2(text.contains(QRegularExpression(headings)), qPrintable(text));
    // The dot does not match a line break, so the G must end the same line as the song's title.
    QCOMPARE(text.contains(QRegularExpression("Opener Song.* G\n")), showKeys);
    QCOMPARE(text.contains("D (capo 2)"), showKeys);

    const QList<QList<Word>> words = wordsByPage(pdf);
    QCOMPARE(words.size(), 1);
    const double title = boxOf(words.first(), "Friday").height();
    QVERIFY2(title >= 14.0, qPrintable(QString::number(title)));
    QVERIFY2(title > boxOf(words.first(), "Opener").height(), "the title stands out");
    for (const Word &word : foot(words.first()))
        QVERIFY2(word.box.height() >= 8.0, qPrintable(word.text));
}

QTEST_MAIN(TestPdfExport)
#include "test_pdf_export.moc"
