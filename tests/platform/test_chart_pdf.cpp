// The Charts PDF through pdftotext: the cover in set order, one chart per page start, chords in
// tonight's key, dividers and instructions between the charts, and the foot of every page.
#include "pdf_text.h"
#include "platform/chart_pdf.h"
#include "platform/theme.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {

ListViewItem songRow(const QString &file, const QString &title, qint64 number,
                     std::optional<qint64> clock, const QString &key = {},
                     const QString &tonightKey = {})
{
    SetlistItemPtr song = SetlistItem::song(file, title, {}, {}, 240, 0, 0);
    song->setKey(key);
    song->setTonightKey(tonightKey);
    ListViewItem row(song);
    row.editFacts().number = number;
    row.editFacts().clockTime = clock;
    return row;
}

// The words of a page's text, so that a chord is told from a letter inside a word.
QStringList words(const QString &page)
{
    return page.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QString firstLine(const QString &page)
{
    for (const QString &line : page.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

} // namespace

class TestChartPdf : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    void write(const QString &name, const QByteArray &text)
    {
        QFile file(m_folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        theme::applyTheme(*qApp);
        QVERIFY(m_folder.isValid());
        write("harbour.cho",
              "{title: Harbour Road}\n{artist: Wren}\n{key: G}\n{soc}\n"
              "[G]walking [C]down the [D]quay\n{eoc}\n{chorus}\n");
        write("river.cho", "{title: River Song}\n[Am]rolling [F]on and [Am]on\n");
        QByteArray longSong = "{title: Long Song}\n{key: C}\n";
        for (int i = 0; i < 120; ++i)
            longSong += "[C]la la [F]line number " + QByteArray::number(i) + "\n";
        write("long.cho", longSong);
    }

    void bookOfTheSet()
    {
        ChartBook book;
        book.title = QStringLiteral("Friday Gig");
        book.songFolder = m_folder.path();
        book.plan.startTime = 21 * 3600;
        book.rows = {ListViewItem(SetlistItem::divider("Set One", "Bring capo\n")),
                     songRow("harbour.cho", "Harbour Road", 1, 21 * 3600, "G", "A"),
                     ListViewItem(SetlistItem::instruction("Tune to drop D")),
                     songRow("river.cho", "River Song", 2, 21 * 3600 + 240),
                     songRow("long.cho", "Long Song", 3, 21 * 3600 + 480, "C"),
                     songRow("gone.cho", "Gone Song", 4, 21 * 3600 + 720)};
        const QByteArray pdf = chartsPdf(book, PaperSize::A4);
        QVERIFY(pdf.startsWith("%PDF"));
        const QStringList pages = poppler("pdftotext", pdf, {"-layout"}).split(u'\f');
        // The last form feed ends the last page.
        QVERIFY(pages.size() >= 7);
        const QString cover = pages[0];

        // The cover: the set in order with numbers, tonight's key with its mark, clock times.
        QVERIFY(cover.contains("Friday Gig"));
        const QStringList order{"Set One",       "1. Harbour Road", "A*", "Tune to drop D",
                                "2. River Song", "3. Long Song",    "C",  "4. Gone Song"};
        qsizetype at = -1;
        for (const QString &piece : order) {
            const qsizetype found = cover.indexOf(piece, at + 1);
            QVERIFY2(found > at, qPrintable(piece + " out of order on the cover:\n" + cover));
            at = found;
        }
        QVERIFY(cover.contains("21:00"));
        QVERIFY(cover.contains("21:08"));

        // A divider opens its section with a page of its own.
        QCOMPARE(firstLine(pages[1]), QStringLiteral("Set One"));
        QVERIFY(pages[1].contains("Bring capo"));

        // Each chart starts a page; the song in G is played in A: G C D become A D E.
        const QString harbour = pages[2];
        QCOMPARE(firstLine(harbour), QStringLiteral("Harbour Road"));
        QVERIFY(harbour.contains(QString::fromUtf8("Key A \xC2\xB7 tonight")));
        // The chorus and its repeat, below the key line.
        const QStringList chords = words(harbour.mid(harbour.indexOf("Chorus")));
        for (const QString &moved : {"A", "D", "E"})
            QVERIFY2(chords.count(moved) == 2, qPrintable(moved + " in:\n" + harbour));
        for (const QString &written : {"G", "C"})
            QVERIFY2(!chords.contains(written), qPrintable(written + " in:\n" + harbour));
        QVERIFY(harbour.contains("walking"));

        // An instruction stands before the next chart, on its page.
        const QString river = pages[3];
        QCOMPARE(firstLine(river), QStringLiteral("Tune to drop D"));
        QVERIFY(river.indexOf("Tune to drop D") < river.indexOf("River Song"));
        QVERIFY(words(river).contains("Am"));
        QVERIFY(words(river).contains("F"));

        // A long chart goes on over a page; the foot names its song on every page.
        QCOMPARE(firstLine(pages[4]), QStringLiteral("Long Song"));
        QVERIFY(pages[4].contains("line number 0"));
        const qsizetype last = pages.lastIndexOf(
            *std::find_if(pages.cbegin() + 5, pages.cend(), [](const QString &p) {
                return p.contains("line number 119");
            }));
        QVERIFY(last >= 5);
        QVERIFY(pages[last].contains("Long Song"));
        QVERIFY(!firstLine(pages[last]).startsWith("Long Song"));

        // A song whose file is gone still has its page, and says so.
        const QString gone = pages[last + 1];
        QCOMPARE(firstLine(gone), QStringLiteral("Gone Song"));
        QVERIFY2(gone.contains("cannot be read."), qPrintable(gone));

        // Page numbers at every foot, of the whole book.
        const qsizetype count = last + 2;
        for (qsizetype i = 0; i < count; ++i) {
            QVERIFY2(pages[i].contains(QStringLiteral("%1 / %2").arg(i + 1).arg(count)),
                     qPrintable(pages[i]));
        }
        QVERIFY(pages[2].contains("Harbour Road", Qt::CaseSensitive));
    }
};

QTEST_MAIN(TestChartPdf)
#include "test_chart_pdf.moc"
