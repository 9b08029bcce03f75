// Where the rows of a list stand. Every row has the same height, so a row's place is its number
// times that height, less how far the list is scrolled: the view keeps no place of any row, and
// a list that gets a new set of rows only sets its scroll bar again.
#include "pages/home_page/row_list_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace quillory {

// Asked of the model on each call, so it can run ahead of the scroll bar's range. Zero without a
// model, which makes the methods here stop before they use one.
int RowListView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// The first and last row that the viewport band from `top` to `bottom`, both included, touches;
// first is greater than last when it touches none. With rows 20 high and the list scrolled by 30,
// the band 0 to 39 covers 30 to 69 of the contents, so rows 1 to 3.
std::pair<int, int> RowListView::rowsIn(int top, int bottom) const
{
    // Above the first row is row -1, not row 0.
    const auto rowOf = [this](qint64 y) {
        // Integer division rounds toward zero, so -5 / 20 would give row 0 for a place above the
        // list.
        return y < 0 ? qint64(-1) : y / rowHeight();
    };
    const qint64 offset = verticalOffset();
    const qint64 first = std::max<qint64>(0, rowOf(top + offset));
    const qint64 last = std::min<qint64>(rowCount() - 1, rowOf(bottom + offset));
    return {int(first), int(last)};
}

QRect RowListView::visualRect(const QModelIndex &index) const
{
    // An index of another model or parent, or of a row that is gone, has no place: callers get an
    // invalid rectangle.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()
        || index.column() != 0 || index.row() >= rowCount()) {
        return QRect();
    }
    // Multiplied in 64 bits, as the row number times the height may pass the range of int before
    // the scroll offset comes off.
    const qint64 top = qint64(index.row()) * rowHeight() - verticalOffset();
    return QRect(-horizontalOffset(), int(top), viewport()->width(), rowHeight());
}

// The reverse of visualRect(): the space below the last row and beside the viewport belongs to no
// row.
QModelIndex RowListView::indexAt(const QPoint &point) const
{
    if (point.x() < 0 || point.x() >= viewport()->width())
        return QModelIndex();
    const qint64 y = qint64(point.y()) + verticalOffset();
    if (y < 0 || y >= qint64(rowCount()) * rowHeight())
        return QModelIndex();
    return model()->index(int(y / rowHeight()), 0, rootIndex());
}

void RowListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The rows may have changed since the scroll bar was last set; its range must hold the row.
    executeDelayedItemsLayout();
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    // The rectangle is relative to the viewport, so its distances are added to the bar's present
    // value. A viewport 100 high with a row at 90 to 109 scrolls on by 109 - 100 + 1 = 10. The
    // smaller of the two distances keeps the top of a row in sight when the row is higher than the
    // viewport.
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    QScrollBar *bar = verticalScrollBar();
    int value = bar->value();
    if (hint == PositionAtTop || above)
        value += rect.top();
    else if (hint == PositionAtBottom || below)
        value += std::min(rect.top(), rect.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += rect.top() - (area.height() - rect.height()) / 2;
    bar->setValue(value);
}

QModelIndex RowListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = rowCount();
    if (count == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    // A page is one row less than fits whole, so a row stays in sight across the jump: 100 high
    // with rows of 20 moves by 4. It is at least 1, or the page keys would stand still in a very
    // low list.
    const int page = std::max(1, viewport()->height() / rowHeight() - 1);
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row -= 1;
        break;
    case MoveDown:
    case MoveNext:
        row += 1;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int RowListView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int RowListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool RowListView::isIndexHidden(const QModelIndex &) const
{
    return false;
}

// The band may be drawn in any direction, hence normalized(). A band that touches no row still
// passes on an empty selection, so that a clearing command takes effect.
void RowListView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!selectionModel())
        return;
    const QRect band = rect.normalized();
    QItemSelection selection;
    const auto [first, last] = rowsIn(band.top(), band.bottom());
    if (first <= last && band.right() >= 0 && band.left() < viewport()->width()) {
        selection.select(model()->index(first, 0, rootIndex()),
                         model()->index(last, 0, rootIndex()));
    }
    selectionModel()->select(selection, command);
}

QRegion RowListView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > 0)
            continue;
        const QRect top = visualRect(model()->index(range.top(), 0, rootIndex()));
        const QRect bottom = visualRect(model()->index(range.bottom(), 0, rootIndex()));
        // Rows stand without gaps, so one rectangle from the top row to the bottom row covers the
        // whole range.
        region += QRect(top.topLeft(), bottom.bottomRight()).intersected(viewport()->rect());
    }
    return region;
}

void RowListView::updateGeometries()
{
    const qint64 height = qint64(rowCount()) * rowHeight();
    QScrollBar *bar = verticalScrollBar();
    bar->setSingleStep(rowHeight());
    bar->setPageStep(viewport()->height());
    // The range ends where the last row meets the lower edge: 10 rows of 20 in a viewport 150 high
    // scroll from 0 to 50. A list that fits gets the range 0 to 0.
    bar->setRange(
        0,
        int(std::clamp<qint64>(height - viewport()->height(), 0, std::numeric_limits<int>::max())));
    // The rows are as wide as the list: nothing to scroll across.
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void RowListView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    scheduleDelayedItemsLayout();
}

// The model still counts the rows at this point, so a range worked out now would be too long.
void RowListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The scroll bar is set again once the rows are gone.
    scheduleDelayedItemsLayout();
}

void RowListView::paintRows(const QRect &area)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const auto [first, last] = rowsIn(area.top(), area.bottom());
    for (int row = first; row <= last; ++row) {
        // Only the rectangle changes from row to row; the delegate takes texts and colours from
        // the index.
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = visualRect(index);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

} // namespace quillory
