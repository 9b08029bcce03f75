#pragma once

#include "pages/home_page/column_fitting.h"
#include "pages/home_page/row_cells.h"

#include <QAbstractItemView>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quillory {

class ColumnLayout
{
public:
    QList<ColumnSpec> columns;
    // The headers of the columns the user hides; they take no room and show no cells.
    QStringList hiddenHeaders;

    void setMeasuredWidths(qreal title, qreal artist);
    // Adds, resizes or takes away the Key column at the right; true when that changed the columns.
    bool setKeyColumn(bool shown, qreal width = kKeyWidth);
    // The columns with the user's hidden ones marked.
    QList<ColumnSpec> shownColumns() const;
    // The width of every column in a line that is `lineWidth` wide; hidden ones have none.
    QList<qreal> widths(qreal lineWidth, LineKind kind) const;
};

// The Duration, Tempo and Energy columns that both lists have after Title and Artist.
QList<ColumnSpec> numberColumns();

class RowListView;

// The header line above a list. Its cells are fitted to the width of the list's rows, so that
// they stand over their columns also while the list shows a scroll bar. A click on a cell
// reports its column.
class RowHeader : public QWidget
{
    Q_OBJECT
public:
    explicit RowHeader(const RowListView *list, QWidget *parent = nullptr);
    // The width its cells are fitted into: its own, less what the list's scroll bar takes.
    qreal lineWidth() const;
    // The column under a point, -1 for none.
    int columnAt(const QPoint &pos) const;
    // Where a column's cell is drawn, for tests and tool tips.
    QRectF cellRect(int column) const;
    // What a column's cell shows: its header or, where that does not fit, its short header.
    QString shownHeader(int column) const;
    // Tab stops at the header; Left and Right pick a column, Return or the space bar clicks it.
    void setKeyboardReachable();
    int keyboardColumn() const { return m_keyboardColumn; }
    // The column the list is sorted by, -1 for none: its cell shows a small triangle pointing
    // up, or down when the order goes down.
    void setSortIndicator(int column, bool descending);
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_sortDescending; }

Q_SIGNALS:
    void columnClicked(int column);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const RowListView *m_list;
    int m_pressedColumn = -1;
    int m_keyboardColumn = 0;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
};

// A list of rows drawn cell by cell, only the rows in view. Selection is not the view's
// business: presses are reported with their button and modifiers, and the screen decides.
//
// Every row has the same height, so a row's place follows from its number alone: nothing is laid
// out row by row, and a new set of a million rows costs no more than a new set of ten.
class RowListView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit RowListView(QWidget *parent = nullptr);

    int rowHeight() const { return int(kRowHeight); }
    // Where a row stands in the viewport, scrolled as the list is now; empty for an index of no
    // row of this list.
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    ColumnLayout &columnLayout() { return m_layout; }
    const ColumnLayout &columnLayout() const { return m_layout; }
    // The width a row is fitted into: the list's own width when no scroll bar takes a part of it.
    qreal rowLineWidth() const;
    // Rows can be dragged to another place in the list.
    void setRowsMovable(bool movable) { m_rowsMovable = movable; }
    bool isDragging() const { return m_dragRow >= 0 && m_dragging; }
    // The gap between rows where a dragged row would land: 0 above the first row, the row count
    // below the last.
    int dropGap() const { return m_dropGap; }
    // Rows of this list can be dragged into the target list and dropped at one of its gaps; a
    // drop anywhere else, this list included, does nothing.
    void setDropTarget(RowListView *target) { m_dropTarget = target; }
    bool isDraggingOut() const { return m_outRow >= 0 && m_draggingOut; }
    // The gap where rows dragged in from another list would land, -1 while none hover over it.
    int incomingGap() const { return m_incomingGap; }

    // A drag does not outlive the rows it started on.
    void reset() override;

    // The cells of a row as drawn, with a divider's and an instruction's long texts run on over
    // the empty cells beside them.
    QList<CellSpan> cellSpans(const QModelIndex &index, QPointF topLeft,
                              const QStringList &texts) const;
    // The whole text of the cell under a point of the viewport when the cell shows it cut, else
    // "": what the cell's tool tip says.
    QString cutTextAt(const QPoint &pos) const;
    // The ring that shows that the arrow keys move the selection in this list. The screen holds
    // the keyboard, not the list, so the screen says when it shows.
    void setKeyboardRing(bool shown);
    bool keyboardRing() const { return m_keyboardRing; }

Q_SIGNALS:
    // The width the rows are fitted into changed: the list was resized, or its scroll bar came
    // or went.
    void rowLineWidthChanged();
    void rowPressed(int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                    const QPoint &globalPos);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    void rowMoved(int oldIndex, int newPosition);
    // Rows dragged from this list were dropped at a gap of the drop target.
    void rowsDroppedOnTarget(int gap);

protected:
    // The row the keys move to from the current row; a page is the rows in view but one.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    // The scroll bar's range and steps from the row count, the row height and the viewport.
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int rowCount() const;
    // The rows that a band of the viewport, from y `top` to y `bottom`, shows part of.
    std::pair<int, int> rowsIn(int top, int bottom) const;
    void paintRows(const QRect &area);
    int gapAt(const QPoint &pos) const;
    int gapTop(int gap) const;
    void autoScroll();
    void endDrag();
    void showIncoming(int gap);
    void paintDropLine(QPainter &painter, int gap);
    // The drop target's gap under a point of the screen, -1 when it is not over the target.
    int targetGapAt(const QPoint &globalPos) const;

    ColumnLayout m_layout;
    bool m_rowsMovable = false;
    bool m_pressedSinceRelease = false;
    int m_dragRow = -1; // the row under a held primary button
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_lastPos;
    int m_dropGap = -1;
    QTimer m_scrollTimer;
    RowListView *m_dropTarget = nullptr;
    int m_outRow = -1; // the row under a held primary button, when rows can be dragged out
    bool m_draggingOut = false;
    int m_incomingGap = -1;
    bool m_keyboardRing = false;
};

// Paints a row of a RowListView from the model's cell texts and row colours.
class RowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RowDelegate(RowListView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    RowListView *m_view;
    QFont m_font;
};

} // namespace quillory
