// The home screen from the keyboard: the order Tab follows, the arrow keys in the lists, the
// search field's Down and Return, and the key that opens a row's menu.
#include "pages/home_page/home_page.h"

#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace quillory {

void MyHomePage::setUpKeyboard()
{
    connect(m_sourcePanel, &SourcePanel::searchDown, this, &MyHomePage::enterSourceList);
    connect(m_sourcePanel, &SourcePanel::searchSubmitted, this, &MyHomePage::addFirstMatch);
    // The screen itself comes first (its keys work in the lists), then the rest from the top
    // left to the bottom right.
    QList<QWidget *> order{m_menuButton};
    order += m_sourcePanel->keyboardOrder();
    order += m_setlistPanel->keyboardOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MyHomePage::takeKeyboard()
{
    const QWidget *focused = window()->focusWidget();
    if (focused && focused != this && focused->isVisible() && focused->window() == window())
        return;
    setFocus();
}

void MyHomePage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    updateListRing();
}

void MyHomePage::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    updateListRing();
}

void MyHomePage::updateListRing()
{
    const bool keys = hasFocus();
    m_sourcePanel->list()->setKeyboardRing(keys && !m_keysInSetlist);
    m_setlistPanel->list()->setKeyboardRing(keys && m_keysInSetlist);
}

void MyHomePage::moveSelection(int step, Qt::KeyboardModifiers modifiers)
{
    const bool source = !m_keysInSetlist;
    const QList<ListViewItem> &rows = source ? m_hpm.sourceItems() : m_hpm.setlistItems();
    RowListView *list = source ? m_sourcePanel->list() : m_setlistPanel->list();
    const Qt::KeyboardModifiers held = modifiers
        & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    setFocus(Qt::OtherFocusReason);
    if (rows.isEmpty() || (held != Qt::NoModifier && held != Qt::ShiftModifier))
        return;
    // From the row the keys or the pointer were at last: on to the next one while it is
    // selected, back to it when it is not. A list that was rebuilt since starts at its end.
    const int last = int(rows.size()) - 1;
    const int current = list->currentIndex().row();
    int target = step > 0 ? 0 : last;
    if (current >= 0 && current <= last)
        target = rows[current].selected ? std::clamp(current + step, 0, last) : current;
    // The row the keys land on is pressed as if it were not selected, so that it ends up
    // selected alone, or with Shift, together with the rows back to the anchor.
    source ? m_hpm.sourceUnselectAll() : m_hpm.songUnselectAll();
    pressRule(source, target, held);
    list->scrollTo(list->model()->index(target, 0));
}

void MyHomePage::enterSourceList()
{
    m_keysInSetlist = false;
    setFocus(Qt::TabFocusReason);
    updateListRing();
    if (m_hpm.sourceItems().isEmpty())
        return;
    m_hpm.sourceUnselectAll();
    pressRule(true, 0, Qt::NoModifier);
    m_sourcePanel->list()->scrollToTop();
}

void MyHomePage::addFirstMatch()
{
    if (m_hpm.sourceFilterText().trimmed().isEmpty() || m_hpm.sourceItems().isEmpty())
        return;
    m_hpm.sourceUnselectAll();
    pressRule(true, 0, Qt::NoModifier);
    addSelectedToList();
    // The next letters start the next search.
    m_sourcePanel->searchField()->selectAll();
}

void MyHomePage::openRowMenu()
{
    const bool source = !m_keysInSetlist;
    const QList<ListViewItem> &rows = source ? m_hpm.sourceItems() : m_hpm.setlistItems();
    RowListView *list = source ? m_sourcePanel->list() : m_setlistPanel->list();
    int row = list->currentIndex().row();
    if (row < 0 || row >= rows.size() || !rows[row].selected) {
        const auto selected = std::find_if(rows.cbegin(), rows.cend(), [](const ListViewItem &r) {
            return r.selected;
        });
        row = selected == rows.cend() ? -1 : int(selected - rows.cbegin());
    }
    if (row < 0)
        return;
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QPoint at = list->viewport()->mapToGlobal(list->visualRect(index).center());
    if (source)
        onSourceRightClick(row, Qt::NoModifier, at);
    else
        onSetlistRightClick(row, Qt::NoModifier, at);
}

void MyHomePage::keyPressEvent(QKeyEvent *event)
{
    onKeyPressed(event);
}

void MyHomePage::onKeyPressed(QKeyEvent *event)
{
    // Held down, the arrow keys go on moving.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        return moveSelection(event->key() == Qt::Key_Down ? 1 : -1, event->modifiers());
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        return openRowMenu();
    }
    switch (event->key()) {
    case Qt::Key_Return:
        addSelectedToList();
        break;
    case Qt::Key_Escape:
        unselectAll();
        break;
    case Qt::Key_Delete:
        removeSelected();
        break;
    case Qt::Key_Space:
        toggleChart();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void MyHomePage::unselectAll()
{
    m_hpm.sourceUnselectAll();
    m_hpm.songUnselectAll();
    m_sourceAnchor = -1;
    m_setlistAnchor = -1;
    build();
}

} // namespace quillory
