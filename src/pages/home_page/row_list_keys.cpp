// The lists and their headers from the keyboard. The screen holds the keyboard for its lists
// and moves their selection; a list only shows when its keys are the screen's. The source list's
// header takes the keyboard itself, to sort by a column.
#include "pages/home_page/row_list_view.h"

#include <QKeyEvent>

#include <algorithm>

namespace quillory {

void RowHeader::setKeyboardReachable()
{
    setFocusPolicy(Qt::TabFocus);
}

void RowHeader::keyPressEvent(QKeyEvent *event)
{
    const int columns = int(m_list->columnLayout().columns.size());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_keyboardColumn = std::clamp(m_keyboardColumn + (event->key() == Qt::Key_Right ? 1 : -1),
                                      0, std::max(columns - 1, 0));
        update();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat() && m_keyboardColumn < columns)
            Q_EMIT columnClicked(m_keyboardColumn);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RowHeader::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void RowHeader::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void RowListView::setKeyboardRing(bool shown)
{
    if (m_keyboardRing == shown)
        return;
    m_keyboardRing = shown;
    viewport()->update();
}

void RowListView::scrollContentsBy(int dx, int dy)
{
    viewport()->scroll(isRightToLeft() ? -dx : dx, dy);
    // Scrolling moves what is drawn; the ring must stay at the edge.
    if (m_keyboardRing)
        viewport()->update();
}

} // namespace quillory
