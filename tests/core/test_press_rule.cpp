// The selection rule of a press on a row: which rows of the pressed list are selected, whether
// the other list is cleared, and where the two anchors end up.
#include "core/press_rule.h"

#include <QTest>

using namespace quillory;

// Lets a PressOutcome be stored in a QVariant, as a column of test data is. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(PressOutcome)

namespace {

using Rows = PressOutcome::Rows;

// Sets the anchors alone, so the defaults of PressOutcome are what a press without effect must
// return. Both anchors are expected back unchanged.
PressOutcome nothing(int anchor, int otherAnchor)
{
    PressOutcome outcome;
    outcome.anchor = anchor;
    outcome.otherAnchor = otherAnchor;
    return outcome;
}

// A press that acts clears the other list and drops its anchor whichever keys are held, so both
// are fixed here. rangeFrom stays -1 unless a range is selected.
PressOutcome acting(bool clearList, Rows rows, int anchor, int rangeFrom = -1)
{
    PressOutcome outcome;
    outcome.acts = true;
    outcome.clearList = clearList;
    outcome.clearOther = true;
    outcome.rows = rows;
    outcome.rangeFrom = rangeFrom;
    outcome.anchor = anchor;
    outcome.otherAnchor = -1;
    return outcome;
}

} // namespace

class TestPressRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("otherAnchor");
        QTest::addColumn<PressOutcome>("expected");

        // One bit for each key, so that a row can combine them: ctrl | shift is 3. pressRow()
        // takes them apart with the same values written as plain numbers, so both places must
        // change together.
        enum { none = 0, ctrl = 1, shift = 2, alt = 4, meta = 8 };
        QTest::newRow("plain, unselected: that row alone, anchor on it")
            << 4 << false << int(none) << 1 << 2 << acting(true, Rows::Select, 4);
        QTest::newRow("plain, selected: the selection stays, the other list goes")
            << 4 << true << int(none) << 1 << 2 << acting(false, Rows::Keep, 1);
        QTest::newRow("ctrl, unselected: added, anchor on it")
            << 3 << false << int(ctrl) << 1 << 2 << acting(false, Rows::Select, 3);
        // The anchor was on this row and goes with it. A shift press after that falls under the
        // rows without an anchor.
        QTest::newRow("ctrl, selected: removed, no anchor")
            << 3 << true << int(ctrl) << 3 << 2 << acting(false, Rows::Unselect, -1);
        QTest::newRow("shift, anchor: the range from the anchor, anchor kept")
            << 7 << false << int(shift) << 3 << -1 << acting(true, Rows::SelectRange, 3, 3);
        // rangeFrom is the anchor, not the smaller index: a press on row 1 with the anchor on 3
        // still gives 3. That the pressed row is already selected makes no difference.
        QTest::newRow("shift, anchor below: the range upwards")
            << 1 << true << int(shift) << 3 << 0 << acting(true, Rows::SelectRange, 3, 3);
        QTest::newRow("shift, no anchor, unselected: that row alone")
            << 5 << false << int(shift) << -1 << 2 << acting(true, Rows::Select, 5);
        QTest::newRow("shift, no anchor, selected: nothing, the other list kept")
            << 5 << true << int(shift) << -1 << 2 << nothing(-1, 2);
        QTest::newRow("alt: nothing") << 4 << false << int(alt) << 1 << 0 << nothing(1, 0);
        QTest::newRow("meta: nothing") << 4 << false << int(meta) << 1 << 0 << nothing(1, 0);
        QTest::newRow("ctrl with shift: nothing")
            << 4 << false << int(ctrl | shift) << 1 << 0 << nothing(1, 0);
        QTest::newRow("alt with ctrl: nothing")
            << 4 << true << int(alt | ctrl) << 4 << 0 << nothing(4, 0);
    }

    void pressRow()
    {
        QFETCH(int, index);
        QFETCH(bool, selected);
        QFETCH(int, keys);
        QFETCH(int, anchor);
        QFETCH(int, otherAnchor);
        QFETCH(PressOutcome, expected);

        // The values go in by position, so their order must follow the members of PressKeys. Each
        // is converted explicitly, as braces do not allow narrowing an int to bool.
        const PressKeys held{bool(keys & 1), bool(keys & 2), bool(keys & 4), bool(keys & 8)};
        // Without the namespace the name would find this test method.
        const PressOutcome outcome = quillory::pressRow(index, selected, held, anchor, otherAnchor);
        // Comparing field by field makes a failure name the one that differs.
        QCOMPARE(outcome.acts, expected.acts);
        QCOMPARE(outcome.clearList, expected.clearList);
        QCOMPARE(outcome.clearOther, expected.clearOther);
        QCOMPARE(outcome.rows, expected.rows);
        QCOMPARE(outcome.rangeFrom, expected.rangeFrom);
        QCOMPARE(outcome.anchor, expected.anchor);
        QCOMPARE(outcome.otherAnchor, expected.otherAnchor);
    }
};

QTEST_GUILESS_MAIN(TestPressRule)
#include "test_press_rule.moc"
