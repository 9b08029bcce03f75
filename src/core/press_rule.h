#pragma once

namespace quillory {

// The keys held while a row of the source list or the setlist is pressed.
struct PressKeys
{
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
};

// What a press does to the list pressed and to the other list.
struct PressOutcome
{
    // What happens to the rows of the list pressed, after clearList.
    enum class Rows { Keep, Select, Unselect, SelectRange };

    // False: the press does nothing at all, not even to the other list.
    bool acts = false;
    bool clearList = false;
    // The other list loses its selection and its anchor.
    bool clearOther = false;
    Rows rows = Rows::Keep;
    // For SelectRange: from this row to the pressed one, both included.
    int rangeFrom = -1;
    int anchor = -1;
    int otherAnchor = -1;

    bool operator==(const PressOutcome &) const = default;
};

// A press selects at once, by the keys held at that moment. Ctrl toggles the row, Shift selects
// from the anchor, a plain press selects the row alone (or keeps a selection it is part of, so
// that it can be dragged or right-clicked). A press in one list clears the other one, except when
// it does nothing at all.
PressOutcome pressRow(int index, bool rowSelected, PressKeys keys, int anchor, int otherAnchor);

} // namespace quillory
