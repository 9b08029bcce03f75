#include "core/plan_rows.h"
#include "core/set_plan.h"
#include "platform/pdf_export.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quillory;

namespace {

// Runs a poppler tool on the PDF (scripts/install-deps installs poppler-utils).
QString poppler(const QString &tool, const QByteArray &pdf, const QStringList &options = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setlist.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QStringLiteral("<could not write the PDF>");
    file.close();
    QProcess process;
    process.start(tool, options + QStringList{path, "-"}.mid(0, tool == "pdfinfo" ? 1 : 2));
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QByteArray &pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(poppler("pdfinfo", pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Where each text stands in the page's text, -1 when missing.
QList<qsizetype> positions(const QString &text, const QStringList &pieces)
{
    QList<qsizetype> at;
    for (const QString &piece : pieces)
        at.append(text.indexOf(piece));
    return at;
}

PdfSetlist smallGig()
{
    PdfSetlist gig;
    gig.title = "Friday Gig";
    gig.plan.startTime = 21 * 3600;
    gig.rows = timedRows({"D:Set One:0:0", "S:Opener Song:225:4", "S:Second Tune:300:0",
                          "D:Set Two:900:0", "S:Third Number:180:5", "I:Thank everyone"},
                         0, gig.plan.startTime);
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
};

void TestPdfExport::initTestCase()
{
    for (const char *tool : {"pdftotext", "pdfinfo"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps").arg(tool)));
    }
}

void TestPdfExport::layouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("inOrder");
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("pages");

    QTest::newRow("band: one page, the whole table with clock times")
        << int(PdfLayout::Band)
        << QStringList{"Friday Gig", "Set One", "21:00", "Opener Song", "Band", "3:45",
                       "21:03", "Second Tune", "Set Two", "break 15:00", "21:23", "Third Number",
                       "Thank everyone", "3 songs; running time: 0:26:45", "21:00 to 21:26"}
        << QStringList{} << 1;
    QTest::newRow("stage: a page per section, number and title only")
        << int(PdfLayout::Stage)
        << QStringList{"Set One", "1", "Opener Song", "2", "Second Tune", "Set Two", "Third Number"}
        << QStringList{"Band", "21:00", "3:45", "Thank everyone"} << 2;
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

    QTest::newRow("United States") << "en_US" << "612 x 792 pts (letter)";
    QTest::newRow("Canada") << "fr_CA" << "612 x 792 pts (letter)";
    QTest::newRow("Germany") << "de_DE" << "595 x 842 pts (A4)";
    QTest::newRow("United Kingdom") << "en_GB" << "595 x 842 pts (A4)";
}

void TestPdfExport::paperFromTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, pageSize);
    const QByteArray pdf = setlistPdf(smallGig(), PdfLayout::Band, paperSizeFor(QLocale(locale)));
    const QString info = poppler("pdfinfo", pdf);
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+" + QRegularExpression::escape(pageSize))),
             qPrintable(info));
}

void TestPdfExport::longSectionsFlowOverPages()
{
    QStringList tokens{"D:Long Set:0:0"};
    for (int i = 1; i <= 60; ++i)
        tokens.append(QStringLiteral("S:Song %1:200:0").arg(i));
    PdfSetlist gig;
    gig.title = "Long";
    gig.rows = timedRows(tokens, 0, std::nullopt);
    const QByteArray pdf = setlistPdf(gig, PdfLayout::Stage, PaperSize::A4);
    const QString text = poppler("pdftotext", pdf, {"-layout"});
    QVERIFY2(text.indexOf("Song 1\n") >= 0 || text.contains(QRegularExpression("Song 1\\s")), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("Song 60\\s")));
    QVERIFY(pageCount(pdf) > 1);
}

QTEST_MAIN(TestPdfExport)
#include "test_pdf_export.moc"
