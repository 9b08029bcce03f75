/*
 * Works out what pressing a row does to both lists and returns it as a value, changing nothing
 * itself.
 */
#include "core/press_rule.h"

namespace quillory {

PressOutcome pressRow(int index, bool rowSelected, PressKeys keys, int anchor, int otherAnchor)
{
    PressOutcome outcome;
    outcome.anchor = anchor;
    outcome.otherAnchor = otherAnchor;
    if (keys.alt || keys.meta || (keys.ctrl && keys.shift))
        return outcome;

    auto selectAlone = [&] {
        outcome.clearList = true;
        outcome.rows = PressOutcome::Rows::Select;
        outcome.anchor = index;
    };
    if (keys.ctrl) {
        outcome.rows = rowSelected ? PressOutcome::Rows::Unselect : PressOutcome::Rows::Select;
        // Unselecting drops the anchor, so the next Shift press has no range to extend.
        outcome.anchor = rowSelected ? -1 : index;
    } else if (keys.shift) {
        if (anchor < 0) {
            if (rowSelected)
                return outcome;
            selectAlone();
        } else {
            outcome.clearList = true;
            outcome.rows = PressOutcome::Rows::SelectRange;
            // The anchor stays put: with anchor 3, Shift on 7 selects 3 to 7, and then Shift on 5
            // selects 3 to 5.
            outcome.rangeFrom = anchor;
        }
    } else if (!rowSelected) {
        selectAlone();
    }
    outcome.acts = true;
    outcome.clearOther = true;
    outcome.otherAnchor = -1;
    return outcome;
}

} // namespace quillory
