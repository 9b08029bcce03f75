/*
 * Checks the energy curve in two steps: energyCurve() turns setlist rows into runs of points and
 * section marks, and energyCurveSvg() draws these as an image. The first step is compared through
 * short text forms of the runs and sections. The drawing is checked by counting its elements and
 * looking for a few exact pieces.
 */
#include "core/energy_curve.h"
#include "core/plan_rows.h"

#include <QTest>

using namespace quillory;

namespace {

// "position:energy" per point, runs separated by " | ".
QString describeRuns(const EnergyCurve &curve)
{
    QStringList runs;
    for (const QList<EnergyCurve::Point> &run : curve.runs) {
        QStringList points;
        for (const EnergyCurve::Point &p : run)
            points.append(QStringLiteral("%1:%2").arg(p.position).arg(p.energy));
        runs.append(points.join(u' '));
    }
    return runs.join(QStringLiteral(" | "));
}

QString describeSections(const EnergyCurve &curve)
{
    // The number after the @ is the count of songs before the section, not its row in the setlist.
    QStringList sections;
    for (const EnergyCurve::Section &s : curve.sections)
        sections.append(QStringLiteral("%1@%2").arg(s.title).arg(s.position));
    return sections.join(u' ');
}

} // namespace

class TestEnergyCurve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void points_data();
    void points();
    void pointsNameTheirSongAndRow();
    void svgDrawsEveryRunAndSection();
};

void TestEnergyCurve::points_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("sections");
    QTest::addColumn<qint64>("songCount");
    QTest::addColumn<qint64>("maxEnergy");

    QTest::newRow("empty") << QStringList{} << "" << "" << qint64(0) << qint64(0);
    QTest::newRow("one line") << QStringList{"S:A:1:3", "S:B:1:5", "S:C:1:4"} << "0:3 1:5 2:4" << ""
                              << qint64(3) << qint64(5);
    // B has no energy but still takes position 1, so the line breaks there and C goes on at 2. The
    // last song has none either and adds no empty run, though it counts among the five songs.
    QTest::newRow("songs without energy leave gaps")
        << QStringList{"S:A:1:3", "S:B:1:0", "S:C:1:4", "S:D:1:2", "S:E:1:0"} << "0:3 | 2:4 3:2" << ""
        << qint64(5) << qint64(4);
    // The instruction takes no position, so B follows A directly. "Empty" has no song after it and
    // lands on 3, one past the last song.
    QTest::newRow("sections marked between songs, instructions skipped")
        << QStringList{"D:Set 1:0:0", "S:A:1:2", "I:Hi", "S:B:1:6", "D:Set 2:0:0", "S:C:1:1",
                       "D:Empty:0:0"}
        << "0:2 1:6 2:1" << "Set 1@0 Set 2@2 Empty@3" << qint64(3) << qint64(6);
    // Songs without energy still count, and sections are still marked, but there is no run and the
    // maximum stays 0.
    QTest::newRow("no energies at all")
        << QStringList{"D:Set:0:0", "S:A:1:0", "S:B:1:0"} << "" << "Set@0" << qint64(2) << qint64(0);
}

void TestEnergyCurve::points()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, runs);
    QFETCH(QString, sections);
    QFETCH(qint64, songCount);
    QFETCH(qint64, maxEnergy);

    const EnergyCurve curve = energyCurve(planRows(rows));
    QCOMPARE(describeRuns(curve), runs);
    QCOMPARE(describeSections(curve), sections);
    // QCOMPARE wants the same type on both sides, hence the conversion.
    QCOMPARE(qint64(curve.songCount), songCount);
    QCOMPARE(curve.maxEnergy, maxEnergy);
}

void TestEnergyCurve::pointsNameTheirSongAndRow()
{
    const EnergyCurve curve = energyCurve(planRows({"D:Set:0:0", "S:Opener:1:3", "I:Hi", "S:Closer:1:5"}));
    // Stops the test before the indexing below if there is no run at all.
    QCOMPARE(curve.runs.size(), 1);
    QCOMPARE(curve.runs[0][0].title, QString("Opener"));
    QCOMPARE(curve.runs[0][0].row, 1);
    QCOMPARE(curve.runs[0][1].title, QString("Closer"));
    // The row counts dividers and instructions too: "Closer" is the second song but stands in row
    // 3.
    QCOMPARE(curve.runs[0][1].row, 3);
}

void TestEnergyCurve::svgDrawsEveryRunAndSection()
{
    // The energies 3, 5, 0 and 2 give one run of two points, a gap and a single point. The last
    // divider has no songs after it and still gets its line.
    const EnergyCurve curve = energyCurve(
        planRows({"D:Set <1>:0:0", "S:A & B:1:3", "S:B:1:5", "S:C:1:0", "S:D:1:2", "D:Set 2:0:0"}));
    const QString svg = energyCurveSvg(curve, 400, 100);
    QVERIFY(svg.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"100\""));
    QVERIFY(svg.endsWith("</svg>\n"));
    // One line for the run of two; the lone point after the gap is a dot only.
    QCOMPARE(svg.count("<polyline"), 1);
    // One dot for each song with an energy; C has none and is left out.
    QCOMPARE(svg.count("<circle"), 3);
    QCOMPARE(svg.count("<line "), 2);
    // Titles are escaped for XML, and the energy follows in brackets.
    QVERIFY(svg.contains("<title>A &amp; B (3)</title>"));
    QVERIFY(svg.contains(">Set &lt;1&gt;</text>"));
    // The highest energy touches the top of the plot, energy 0 would sit on its bottom.
    QVERIFY(svg.contains("cy=\"18.0\""));
}

QTEST_GUILESS_MAIN(TestEnergyCurve)
#include "test_energy_curve.moc"
