// The home screen's arithmetic and rules without a window: durations, the fitting of the Title
// and Artist columns, measuring, row colours, the texts of the cells and the totals line.
#include "pages/home_page/column_fitting.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/row_style.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/icons.h"

#include <QTest>

using namespace quillory;

namespace {

// Checks the functions behind the two lists by plain input and output: no list is shown and no
// song file is read. Widths are covered in stages, from measuring a column's texts, through
// sharing a line's width among its columns, to the rectangles the cells get. Colours and cell
// texts are checked on rows built by hand, for which songRow() supplies a song with a chosen
// colour code and flags. Most tests are a pair, a _data slot with the cases and a namesake that
// runs one case at a time. Those that measure text rely on the fonts loaded in initTestCase().
ListViewItem songRow(const QString &color, bool used = false, bool selected = false)
{
    ListViewItem row(SetlistItem::song(QStringLiteral("a.cho"), QStringLiteral("A"), QStringLiteral("B"),
                                       color, 225, 120, 5));
    row.used = used;
    row.selected = selected;
    return row;
}

} // namespace

class TestHomePageHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to come before any measuring: the widths of texts depend on the font, and with a
    // substitute font they would differ from one machine to the next.
    void initTestCase() { loadBundledFonts(); }

    // The cases sit on the borders where the form changes. Below an hour the minutes are not
    // padded (59 gives 0:59), from 3600 on they are: 3725 = 3600 + 2 * 60 + 5 gives 1:02:05. Hours
    // are never padded and may have two digits.
    void durationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0:00";
        QTest::newRow("59") << qint64(59) << "0:59";
        QTest::newRow("60") << qint64(60) << "1:00";
        QTest::newRow("225") << qint64(225) << "3:45";
        QTest::newRow("3600") << qint64(3600) << "1:00:00";
        QTest::newRow("3725") << qint64(3725) << "1:02:05";
        QTest::newRow("36000") << qint64(36000) << "10:00:00";
    }

    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(int2Duration(seconds), text);
    }

    // The expected widths follow one rule: the room is width - fixed - 2, a header has 2 less
    // again, and Title and Artist share it in the ratio of their measured widths. For 600 and 175
    // that is 423, so Title gets 423 * 150 / 270 = 235 and Artist 188. The same rule widens and
    // shrinks.
    void fitting_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("fixed");
        QTest::addColumn<bool>("header");
        QTest::addColumn<qreal>("title");
        QTest::addColumn<qreal>("artist");
        QTest::addColumn<qreal>("fittedTitle");
        QTest::addColumn<qreal>("fittedArtist");
        // Source panel: fixed 65 + 55 + 55 = 175; setlist: 35 more.
        QTest::newRow("room to spare: widened by A/S") << 600.0 << 175.0 << false << 150.0 << 120.0 << 235.0 << 188.0;
        QTest::newRow("header widened, 2 less") << 600.0 << 175.0 << true << 150.0 << 120.0 << 421.0 * 150 / 270 << 421.0 * 120 / 270;
        // 447 - 175 - 2 = 270 is just what 150 + 120 ask for, the point between widening and
        // shrinking.
        QTest::newRow("exactly enough room") << 447.0 << 175.0 << false << 150.0 << 120.0 << 150.0 << 120.0;
        QTest::newRow("row: shrunk by A/S") << 312.0 << 175.0 << false << 100.0 << 100.0 << 67.5 << 67.5;
        QTest::newRow("header takes 2 more") << 312.0 << 175.0 << true << 100.0 << 100.0 << 66.5 << 66.5;
        // 510 - 210 - 2 = 298, shared 3 to 1: the longer column loses more pixels, but both shrink
        // by the same factor.
        QTest::newRow("setlist row, uneven columns") << 510.0 << 210.0 << false << 300.0 << 100.0 << 223.5 << 74.5;
        // The fixed columns alone are wider than the line. The result must be zero and not a
        // negative width.
        QTest::newRow("no room at all") << 100.0 << 175.0 << false << 300.0 << 100.0 << 0.0 << 0.0;
    }

    void fitting()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, fixed);
        QFETCH(bool, header);
        QFETCH(qreal, title);
        QFETCH(qreal, artist);
        QFETCH(qreal, fittedTitle);
        QFETCH(qreal, fittedArtist);
        const auto [t, a] = fitColumns(width, fixed, header ? LineKind::Header : LineKind::Row, title, artist);
        // QCOMPARE allows floating-point values a small relative error, which the fractions in the
        // table need. Against 0 that leaves no slack, so the case without room must give exactly
        // 0.
        QCOMPARE(t, fittedTitle);
        QCOMPARE(a, fittedArtist);
    }

    // Title keeps its share of a narrow line: the number columns, Key and Time give way first
    // (each by the same part of what it can give), then Artist, which goes when too narrow.
    void fittingANarrowLine_data()
    {
        QTest::addColumn<bool>("setlist"); // "#", Key and Time besides; else the source list's Key
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("header");
        QTest::addColumn<qreal>("title");
        QTest::addColumn<qreal>("artist");
        QTest::addColumn<qreal>("fittedTitle");
        QTest::addColumn<qreal>("fittedArtist");
        // Lets one number stand for all the columns that give way: a column is expected at its
        // full width less this part of the distance to its minimum.
        QTest::addColumn<qreal>("given"); // the part the others gave: 0 none, 1 all they can
        // Setlist: fixed 35 + 65 + 55 + 55 + 90 + 42 = 342, at their narrowest 216.
        QTest::newRow("wide: as fitColumns, nothing given")
            << true << 1000.0 << false << 200.0 << 150.0 << 656.0 * 200 / 350 << 656.0 * 150 / 350
            << 0.0;
        // Title claims up to 0.4 of the line, 0.4 * 700 = 280, and Artist keeps the ratio 300 to
        // 100 with 93.33. Together they need 373.33, but 700 - 342 - 2 leaves 356. The missing
        // 17.33 come from the 126 that the other columns can give, 342 - 216.
        QTest::newRow("the others give part of their room")
            << true << 700.0 << false << 300.0 << 100.0 << 280.0 << 280.0 / 3 << 17.3333 / 126;
        // The header's 2 pixels less are taken from Title and Artist in their ratio of 3 to 1, so
        // 1.5 and 0.5. The other columns give the same as in the row, which keeps header and rows
        // aligned there.
        QTest::newRow("the header gives as its row does")
            << true << 700.0 << true << 300.0 << 100.0 << 280.0 - 1.5 << 280.0 / 3 - 0.5
            << 17.3333 / 126;
        // Title needs just 100, below its share of 0.4 * 500 = 200, and gets no more. With the
        // others at their narrowest, 500 - 216 - 2 = 282 is left, so Artist has 182.
        QTest::newRow("short titles need only their width")
            << true << 500.0 << false << 100.0 << 300.0 << 100.0 << 182.0 << 1.0;
        // 384 - 216 - 2 = 166, of which Title may claim 0.4 * 384 = 153.6. The 12.4 left over are
        // too narrow for Artist, so it drops to 0 and Title takes all 166.
        QTest::newRow("800x600 with a start time: Artist goes")
            << true << 384.0 << false << 189.0 << 149.0 << 166.0 << 0.0 << 1.0;
        // Even at their narrowest the other columns need 216 of the 200, so nothing is left to
        // share.
        QTest::newRow("no room even for the others")
            << true << 200.0 << false << 189.0 << 149.0 << 0.0 << 0.0 << 1.0;
        // Source list with keys: fixed 65 + 55 + 55 + 80 = 255, at their narrowest 145.
        QTest::newRow("source list at 800x600: Artist gives way")
            << false << 384.0 << false << 189.0 << 149.0 << 153.6 << 237.0 - 153.6 << 1.0;
        // Here Title stands at its share of the line, so the header's 2 pixels come from Artist
        // alone: 235 - 153.6 = 81.4.
        QTest::newRow("source list header: Artist 2 less")
            << false << 384.0 << true << 189.0 << 149.0 << 153.6 << 235.0 - 153.6 << 1.0;
    }

    void fittingANarrowLine()
    {
        QFETCH(bool, setlist);
        QFETCH(qreal, width);
        QFETCH(bool, header);
        QFETCH(qreal, title);
        QFETCH(qreal, artist);
        QFETCH(qreal, fittedTitle);
        QFETCH(qreal, fittedArtist);
        QFETCH(qreal, given);
        // Builds the line as the comments in the table add it up. The order matters: the widths
        // come back in the order of the columns, and the checks below find Title and Artist by
        // position.
        QList<ColumnSpec> columns{{"Title", title, Qt::AlignLeft, true},
                                  {"Artist", artist, Qt::AlignLeft, true}};
        if (setlist)
            columns.prepend({"#", kNumberWidth, Qt::AlignHCenter, false, true});
        columns += numberColumns();
        columns.append(
            {"Key", setlist ? kKeyWidth : 80.0, Qt::AlignHCenter, false, false, kKeyMinWidth});
        if (setlist)
            columns.append({"Time", kTimeWidth, Qt::AlignHCenter, false, false, kTimeMinWidth});
        const QList<qreal> widths
            = fitLine(columns, width, header ? LineKind::Header : LineKind::Row);
        QCOMPARE(widths.size(), columns.size());
        // The "#" column in front moves Title from index 0 to 1 in a setlist; Artist follows it
        // directly.
        const int at = setlist ? 1 : 0;
        // A tolerance of 0.01 is used because the table holds rounded numbers such as 17.3333. A
        // failure prints the width that was found.
        QVERIFY2(qAbs(widths[at] - fittedTitle) < 0.01, qPrintable(QString::number(widths[at])));
        QVERIFY2(qAbs(widths[at + 1] - fittedArtist) < 0.01,
                 qPrintable(QString::number(widths[at + 1])));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ColumnSpec &column = columns[i];
            if (column.fitted)
                continue;
            // A negative minimum marks a column that cannot give way, so it must keep its full
            // width whatever the others give. For the rest, given = 0 leaves the full width and
            // given = 1 the minimum; in between, each gives the same part of its own range, not
            // the same number of pixels.
            const qreal narrowest = column.minWidth < 0 ? column.width : column.minWidth;
            const qreal expected = column.width - (column.width - narrowest) * given;
            QVERIFY2(qAbs(widths[i] - expected) < 0.01, qPrintable(column.header));
        }
    }

    // A divider's or an instruction's text too long for its cell runs on over the empty cells
    // to its right; a song's stays in its column.
    void textsRunOnOverEmptyCells_data()
    {
        // The texts of one row, one for each column. The spans to expect are fewer than the texts
        // when a text runs on, because the cells it covers get no span of their own.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("runOn");
        QTest::addColumn<QList<qreal>>("spanWidths");
        const QString longText
            = QStringLiteral("Welcome everybody, introduce the band and thank the hosts");
        const QList<qreal> each{35, 100, 100, 65, 55, 55};
        // The four cells to the right are empty, so the text takes them all: 100 + 100 + 65 + 55 +
        // 55 = 375.
        QTest::newRow("long instruction")
            << QStringList{" ", longText, "", "", "", ""} << true << QList<qreal>{35, 375};
        // The "5" stops the text after 100 + 100 + 65 = 265. The 5 fits its own cell, so the empty
        // cell after it keeps its span.
        QTest::newRow("up to the next text")
            << QStringList{" ", longText, "", "", "5", ""} << true << QList<qreal>{35, 265, 55, 55};
        // A text that fits does not spread, even where running on is allowed and the cells beside
        // it are empty.
        QTest::newRow("short instruction")
            << QStringList{" ", "Capo 2", "", "", "", ""} << true << each;
        // The same long text and the same empty cells as in the first case; only the runOn flag
        // differs, and it alone has to stop the text.
        QTest::newRow("song") << QStringList{"1", longText, "", "", "", ""} << false << each;
    }

    void textsRunOnOverEmptyCells()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, runOn);
        QFETCH(QList<qreal>, spanWidths);
        QList<ColumnSpec> columns{{"#", kNumberWidth, Qt::AlignHCenter, false, true},
                                  {"Title", 100, Qt::AlignLeft, true},
                                  {"Artist", 100, Qt::AlignLeft, true}};
        columns += numberColumns();
        const QList<CellSpan> spans = rowCellSpans(columns, {35, 100, 100, 65, 55, 55}, texts,
                                                   QPointF(0, 44), runOn, cellFont());
        QList<qreal> widths;
        qreal x = 0;
        for (const CellSpan &span : spans) {
            widths.append(span.rect.width());
            // Each span must start where the one before ended, so merging cells leaves neither a
            // gap nor an overlap. The rectangles use floating-point coordinates, where right() is
            // exactly left() + width(). The top is the y of the point passed in, 44.
            QCOMPARE(span.rect.left(), x);
            QCOMPARE(span.rect.top(), 44.0);
            x = span.rect.right();
        }
        QCOMPARE(widths, spanWidths);
    }

    // A divider's figures, too long for the Artist cell, take what its short name leaves empty
    // of the Title cell; the name still shows whole and the next cells stay where they are.
    void dividerFiguresTakeTheRoomItsNameLeaves()
    {
        QList<ColumnSpec> columns{{"#", kNumberWidth, Qt::AlignHCenter, false, true},
                                  {"Title", 150, Qt::AlignLeft, true},
                                  {"Artist", 100, Qt::AlignLeft, true}};
        columns += numberColumns();
        const QString figures
            = QStringLiteral("6 songs \u00B7 break 20:00 \u00B7 45:00 target, 18:49 under");
        const QStringList texts{" ", "Set 2", figures, "26:11", "", "6.7"};
        const QList<CellSpan> spans = rowCellSpans(columns, {35, 150, 100, 65, 55, 55}, texts,
                                                   QPointF(0, 0), true, cellFont());
        // Still one span for each column: the figures spread to the left into Title, not over the
        // cells to the right, which hold texts of their own.
        QCOMPARE(spans.size(), 6);
        // The border between Title and Artist moves left; the two still share 150 + 100 = 250.
        QCOMPARE(spans[1].rect.right(), spans[2].rect.left());
        QVERIFY(spans[2].rect.width() > 100);
        // shownCellText() gives the text as it fits the width, so getting "Set 2" back means that
        // the name was not cut.
        QCOMPARE(shownCellText("Set 2", cellFont(), spans[1].rect.width(), Qt::AlignLeft),
                 QStringLiteral("Set 2"));
        // 35 + 150 + 100 = 285, the place this cell would have without the shift.
        QCOMPARE(spans[3].rect.left(), 285.0);
        QCOMPARE(spans[3].rect.width(), 65.0);
    }

    void measuring()
    {
        const QFontMetricsF metrics(cellFont());
        // 100 is the least width, and an empty column has it too. Otherwise the width is that of
        // the widest text plus 25, so a text must pass 75 to widen the column. The position in the
        // list does not matter: the wide text stands in the middle below.
        QCOMPARE(measureColumn({}, metrics), 100.0);
        QCOMPARE(measureColumn({QStringLiteral("Short"), QStringLiteral("Tiny")}, metrics), 100.0);
        const QString wide = QStringLiteral("A title that is certainly wider than seventy-five pixels");
        QCOMPARE(measureColumn({QStringLiteral("Short"), wide, QStringLiteral("x")}, metrics),
                 metrics.horizontalAdvance(wide) + 25);
        // The bold header is not what is measured: rows use the regular weight.
        QVERIFY(QFontMetricsF(cellFont(true)).horizontalAdvance(wide) > metrics.horizontalAdvance(wide));
    }

    // measureColumnOneByOne() is the reference that measureColumn() has to match. The cases are
    // chosen for texts whose width is not simply the sum of their characters, where an estimate
    // could pick the wrong text as the widest.
    void measuringGivesTheWidthOfLayingOutEveryText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QStringList latin;
        // A fixed seed gives the same texts on every run, so a failure can be repeated. The
        // arithmetic is unsigned and wraps around at 32 bits, which C++ defines.
        quint32 seed = 7;
        const QString letters = QStringLiteral("AVTWYLfijlmwy.,'\"-–—…•ÄÖÜßéèñçøåŁłŒœ ƒǄ 0123456789");
        for (int i = 0; i < 3000; ++i) {
            QString text;
            // Lengths run from 3 to 39 characters, so long and short texts mix and several come
            // close to the widest.
            for (int n = 0; n < 3 + int(i % 37); ++n) {
                seed = seed * 1664525u + 1013904223u;
                // The lowest bits of such a generator repeat after a few steps; shifting them out
                // keeps the choice of letters from falling into a short cycle.
                text += letters[int((seed >> 8) % quint32(letters.size()))];
            }
            latin.append(text);
        }
        QTest::newRow("random Latin texts") << latin;
        // One Arabic text among 3000 Latin ones: its letters join and change shape with their
        // neighbours, so it has to be laid out as a whole.
        QTest::newRow("the widest has other scripts")
            << (latin + QStringList{QStringLiteral("مرحبا بالعالم، هذه أغنية طويلة جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا")});
        // The number of QChars misleads here: a combining accent adds one without adding width,
        // and an emoji takes two for a single sign.
        QTest::newRow("combining marks and surrogates")
            << QStringList{QStringLiteral("Cafe\u0301 Cafe\u0301 Cafe\u0301"), QStringLiteral("🎸🎸🎸 Rock"), QStringLiteral("東京の夜")};
        // Kerning pulls pairs like AV together, and a font may draw ffi as one glyph, so the whole
        // can be narrower than its parts.
        QTest::newRow("ligatures and kerning")
            << QStringList{QStringLiteral("ffi ffl AVAVAVAV To Ty Wa"), QStringLiteral("AVAVAVAVAVAVAVAVAVAVAV"),
                           QStringLiteral("fffffffffffffffffffff")};
    }

    void measuringGivesTheWidthOfLayingOutEveryText()
    {
        QFETCH(QStringList, texts);
        const QFontMetricsF metrics(cellFont());
        QCOMPARE(measureColumn(texts, metrics), measureColumnOneByOne(texts, metrics));
    }

    void manyTextsTiedForTheWidest()
    {
        // Texts that differ only in their digits all have the same estimate; the column is then as
        // wide as laying them all out gives, give or take a pixel.
        QStringList texts;
        // The numbers 10000 to 29999 all have five digits, which gives 20,000 texts of the same
        // length.
        for (int i = 10000; i < 30000; ++i)
            texts.append(QStringLiteral("Song title number %1 of many").arg(i));
        const QFontMetricsF metrics(cellFont());
        QVERIFY(qAbs(measureColumn(texts, metrics) - measureColumnOneByOne(texts, metrics)) < 1);
    }

    // The cases show an order of precedence: selected beats used, used beats the colour code, and
    // the code counts only while colours are shown. The code is a single letter in either case;
    // "Red" starts with a known letter but leaves the row white.
    void sourceColours_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // QColor built from a plain number ignores the alpha bits and is opaque, so 0x707070 needs
        // no FF in front.
        const QColor white(Qt::white), black(Qt::black), grey(0x707070), blue(0x1976D2);
        QTest::newRow("r") << "r" << true << false << false << QColor(0xFFCDD2) << black;
        QTest::newRow("g") << "g" << true << false << false << QColor(0xC8E6C9) << black;
        QTest::newRow("b") << "b" << true << false << false << QColor(0xBBDEFB) << black;
        QTest::newRow("y") << "y" << true << false << false << QColor(0xFFF9C4) << black;
        QTest::newRow("c") << "c" << true << false << false << QColor(0xB2EBF2) << black;
        QTest::newRow("p") << "p" << true << false << false << QColor(0xE1BEE7) << black;
        QTest::newRow("capital R") << "R" << true << false << false << QColor(0xFFCDD2) << black;
        QTest::newRow("the word red") << "Red" << true << false << false << white << black;
        QTest::newRow("empty") << "" << true << false << false << white << black;
        QTest::newRow("colours off") << "r" << false << false << false << white << black;
        // A used song loses its tint as well as its black text, although colours are on and it has
        // a code.
        QTest::newRow("used") << "r" << true << true << false << white << grey;
        QTest::newRow("selected") << "r" << true << false << true << blue << white;
        QTest::newRow("used and selected") << "g" << true << true << true << blue << white;
    }

    void sourceColours()
    {
        QFETCH(QString, code);
        QFETCH(bool, showColors);
        QFETCH(bool, used);
        QFETCH(bool, selected);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QCOMPARE(sourceRowColors(songRow(code, used, selected), showColors), (RowColors{background, text}));
    }

    // A divider keeps its dark background with colours switched off, because that switch is about
    // the songs' tints. Selection still overrides dividers and instructions alike, in the same
    // blue as in the source list.
    void setlistColours_data()
    {
        QTest::addColumn<int>("kind"); // 0 song, 1 divider, 2 instruction
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor white(Qt::white), black(Qt::black), grey(0x707070), blue(0x1976D2);
        QTest::newRow("song tinted") << 0 << true << false << QColor(0xBBDEFB) << black;
        QTest::newRow("song, colours off") << 0 << false << false << white << black;
        QTest::newRow("divider") << 1 << true << false << QColor(0x424242) << white;
        QTest::newRow("divider, colours off") << 1 << false << false << QColor(0x424242) << white;
        QTest::newRow("instruction") << 2 << true << false << white << grey;
        QTest::newRow("selected divider") << 1 << true << true << blue << white;
        QTest::newRow("selected instruction") << 2 << true << true << blue << white;
    }

    void setlistColours()
    {
        QFETCH(int, kind);
        QFETCH(bool, showColors);
        QFETCH(bool, selected);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // The song has the code "b", hence the blue tint in the first case; dividers and
        // instructions are made without a code.
        ListViewItem row = kind == 0 ? songRow(QStringLiteral("b"))
                           : ListViewItem(kind == 1 ? SetlistItem::divider(QStringLiteral("D"))
                                                    : SetlistItem::instruction(QStringLiteral("I")));
        row.selected = selected;
        QCOMPARE(setlistRowColors(row, showColors), (RowColors{background, text}));
    }

    void setlistCells_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<double>("energy");
        QTest::addColumn<QStringList>("cells");
        // The first cell is a single space where a song has its number. Without songs the energy
        // cell is empty and not "0.0", while the duration still shows as 0:00.
        QTest::newRow("empty section") << 0 << qint64(0) << 0.0 << QStringList{" ", "Set", "0 songs", "0:00", "", ""};
        // 13 / 3 = 4.333 is shown with one decimal, and 700 seconds are 11 * 60 + 40. The next
        // case shows that a whole number keeps its decimal: 5.0.
        QTest::newRow("4, 4 and 5") << 3 << qint64(700) << 13.0 / 3 << QStringList{" ", "Set", "3 songs", "11:40", "", "4.3"};
        QTest::newRow("5 alone") << 1 << qint64(200) << 5.0 << QStringList{" ", "Set", "1 songs", "3:20", "", "5.0"};
    }

    void setlistCells()
    {
        QFETCH(int, count);
        QFETCH(qint64, duration);
        QFETCH(double, energy);
        QFETCH(QStringList, cells);
        ListViewItem divider(SetlistItem::divider(QStringLiteral("Set")));
        // The section figures are set by hand, so this checks how they are written out and not how
        // they are added up.
        divider.editFacts().sectionSongCount = count;
        divider.editFacts().sectionDuration = duration;
        divider.editFacts().sectionEnergy = energy;
        QCOMPARE(setlistRowCells(divider), cells);
    }

    void songCells()
    {
        // Zero duration, a negative number and a zero at the end all count as not given and leave
        // their cells empty. For a song without a duration this differs from the empty section
        // above, which shows 0:00.
        ListViewItem song(SetlistItem::song(QStringLiteral("x.cho"), QStringLiteral("X"), QStringLiteral("Y"),
                                            QString(), 0, -3, 0));
        QCOMPARE(sourceRowCells(song), (QStringList{"X", "Y", "", "", ""}));
        // The setlist shows the same cells as the source list with the number in front.
        song.editFacts().number = 7;
        QCOMPARE(setlistRowCells(song), (QStringList{"7", "X", "Y", "", "", ""}));
    }

    // With both the Key and the Time column shown, every row has its key cell (empty without a
    // key) before the clock time, so the time never lands in the Key column.
    void keyAndTimeCells_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("timeColumn");
        QTest::addColumn<bool>("keyColumn");
        QTest::addColumn<QStringList>("tail"); // the cells after Energy

        QTest::newRow("key, both columns") << "G" << true << true << QStringList{"G", "21:00"};
        QTest::newRow("no key, both columns") << "" << true << true << QStringList{"", "21:00"};
        QTest::newRow("key, time only") << "G" << true << false << QStringList{"21:00"};
        QTest::newRow("key, key only") << "G" << false << true << QStringList{"G"};
        QTest::newRow("no key, key only") << "" << false << true << QStringList{""};
    }

    void keyAndTimeCells()
    {
        QFETCH(QString, key);
        QFETCH(bool, timeColumn);
        QFETCH(bool, keyColumn);
        QFETCH(QStringList, tail);
        ListViewItem song(SetlistItem::song(QStringLiteral("x.cho"), QStringLiteral("X"),
                                            QStringLiteral("Y"), QString(), 60, 0, 0));
        song.item->setKey(key);
        song.editFacts().number = 1;
        // Seconds since midnight: 21 * 3600 = 75600 is shown as 21:00.
        song.editFacts().clockTime = 21 * 3600;
        const QStringList cells = setlistRowCells(song, timeColumn, keyColumn);
        // The first six cells are the number, title, artist and the three number columns; the
        // optional ones start at index 6, Key before Time.
        QCOMPARE(cells.mid(6), tail);

        ListViewItem divider(SetlistItem::divider(QStringLiteral("Set")));
        const QStringList dividerCells = setlistRowCells(divider, timeColumn, keyColumn);
        // A divider has neither key nor clock time here but needs as many cells as a song, or its
        // texts would not line up with the columns.
        QCOMPARE(dividerCells.size(), cells.size());
    }

    void totals_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("running");
        QTest::addColumn<qint64>("net");
        QTest::addColumn<qint64>("between");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << "0 songs; running time: 0:00";
        // 3060 seconds are the 2700 of the songs plus 12 * 30 between them. Both times are shown,
        // the net one in brackets; without time between, in the next case, the brackets are left
        // out.
        QTest::newRow("with time between")
            << qint64(12) << qint64(3060) << qint64(2700) << qint64(30) << "12 songs; running time: 51:00(45:00)";
        QTest::newRow("past an hour")
            << qint64(20) << qint64(3725) << qint64(3725) << qint64(0) << "20 songs; running time: 1:02:05";
    }

    void totals()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, running);
        QFETCH(qint64, net);
        QFETCH(qint64, between);
        QFETCH(QString, text);
        // The text is made from the four numbers alone, so no panel has to be created.
        QCOMPARE(SetlistPanel::totalsText(count, running, net, between), text);
    }
};

// An application object has to exist before fonts can be loaded or measured; this macro creates it
// and then runs the tests.
QTEST_MAIN(TestHomePageHelpers)
#include "test_home_page_helpers.moc"
