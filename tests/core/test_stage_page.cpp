#include "core/plan_rows.h"
#include "core/stage_page.h"

#include <QRegularExpression>
#include <QTest>

using namespace quillory;

class TestStagePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontFitsTheLongestSection_data();
    void fontFitsTheLongestSection();
    void sectionsStartNewPages();
};

void TestStagePage::fontFitsTheLongestSection_data()
{
    QTest::addColumn<int>("songsBefore");  // songs above the first divider
    QTest::addColumn<int>("longest");      // songs of a later section
    QTest::addColumn<double>("points");

    // An A4 page less its margins is about 760 points high.
    QTest::newRow("short sets get the largest type") << 0 << 5 << 40.0;
    QTest::newRow("twenty songs still fit") << 0 << 20 << 760.0 / (22 * 1.6);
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
    tokens.append("D:Short:0:0");
    tokens.append("S:One:60:0");
    tokens.append("D:Long:0:0");
    for (int i = 0; i < longest; ++i)
        tokens.append("S:Late:60:0");
    QVERIFY(qAbs(stageFontPoints(planRows(tokens), 760.0) - points) < 0.01);
}

void TestStagePage::sectionsStartNewPages()
{
    const QString html = stagePageHtml(
        "Gig & Co", planRows({"S:Warm <up>:60:0", "D:Set 1:0:0", "I:Hi", "S:A:60:0", "D:Empty:0:0",
                              "D:Set 2:0:0", "S:B:60:0"}),
        30);
    // Three sections with songs; the empty one prints nothing, instructions stay off the floor copy.
    QCOMPARE(html.count("<table"), 3);
    QCOMPARE(html.count("page-break-before:always"), 2);
    QVERIFY(!html.contains("Empty"));
    QVERIFY(!html.contains("Hi<"));
    const QRegularExpression order("Gig &amp; Co.*Warm &lt;up&gt;.*Set 1.*<b>2</b></td><td>A<.*Set 2.*<b>3</b></td><td>B<",
                                   QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(order.match(html).hasMatch(), qPrintable(html));
}

QTEST_GUILESS_MAIN(TestStagePage)
#include "test_stage_page.moc"
