#pragma once

#include <QLineEdit>

class QAbstractButton;

namespace quillory {

// Makes a button, a check box or a menu entry reachable from the keyboard: Tab stops at it (a
// click does not take the keyboard to it, so keys go on to where they went before), Return or
// Enter presses it as the space bar does, and a ring around it shows that it has the keyboard.
// The ring's corners follow the button's: its corner radius and the gap of 3 around it.
void makeKeyboardReachable(QAbstractButton *button, qreal ringRadius = 12);
// Set on the widgets that draw that ring.
inline constexpr char kKeyboardRingProperty[] = "keyboardRing";

// A one-line field that keeps every key it is sent. A key typed into it never goes on to the
// screen around it as well, where Return would add songs to the setlist and Delete remove them.
// Shortcuts with Control still reach the screen.
class TypingField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quillory
