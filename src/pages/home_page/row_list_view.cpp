/*
 * Draws a list's rows and its column header, and turns the mouse into signals about rows and
 * columns. Header and rows both get their column widths from the list's ColumnLayout, for lines of
 * equal width, which keeps the cells in line with their headers. The delegate fetches a row's
 * texts and colours from the model by role, and places them with the same cell spans that the tool
 * tips are measured by. A left press only notes a possible drag, a move past the start distance
 * begins it, and a release or a model reset ends it through endDrag(). A drag goes either to a gap
 * within the list or out to a second list, which then shows the drop line. The view moves no rows
 * itself: it only emits the result.
 */
#include "pages/home_page/row_list_view.h"

#include "pages/home_page/list_models.h"
#include "pages/home_page/row_style.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kHeaderFrame = 1; // the grey line above and beside the header cells
// Pixels for each tick of the scroll timer; at 40 ms a tick that is about 275 pixels a second.
constexpr int kAutoScrollStep = 11;

} // namespace

// Goes by order, not by header: the first fitted column takes the title's width and any later
// fitted one the artist's.
void ColumnLayout::setMeasuredWidths(qreal title, qreal artist)
{
    bool first = true;
    for (ColumnSpec &column : columns) {
        if (!column.fitted)
            continue;
        column.width = first ? title : artist;
        first = false;
    }
}

// Adds, removes or resizes the Key column, and tells whether the layout changed.
bool ColumnLayout::setKeyColumn(bool shown, qreal width)
{
    const auto indexOf = [this](const QString &header) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].header == header)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype at = indexOf(QStringLiteral("Key"));
    if (shown && at >= 0) {
        if (columns[at].width == width)
            return false;
        columns[at].width = width;
        columns[at].minWidth = kKeyMinWidth;
        return true;
    }
    // A shown column that exists was dealt with above, so this leaves only a column that is
    // neither wanted nor there.
    if ((at >= 0) == shown)
        return false;
    if (shown) {
        // Before the setlist's Time column, or the played log's columns, when they show.
        qsizetype time = columns.size();
        // The headers are tried from right to left and the last one found wins. With Last played
        // and Plays both there, Key goes before Last played; with none of the three it goes to the
        // end.
        for (const QString &after :
             {QStringLiteral("Plays"), QStringLiteral("Last played"), QStringLiteral("Time")}) {
            if (const qsizetype i = indexOf(after); i >= 0)
                time = i;
        }
        columns.insert(
            time, {QStringLiteral("Key"), width, Qt::AlignHCenter, false, false, kKeyMinWidth});
    } else {
        columns.removeAt(at);
    }
    return true;
}

QList<ColumnSpec> numberColumns()
{
    // The last text of each is the short header, for a cell too narrow for the whole one.
    return {
        {QStringLiteral("Duration"), kDurationWidth, Qt::AlignHCenter, false, false,
         kDurationMinWidth, QStringLiteral("Dur.")},
        {QStringLiteral("Tempo"), kTempoWidth, Qt::AlignHCenter, false, false, kTempoMinWidth,
         QStringLiteral("BPM")},
        {QStringLiteral("Energy"), kEnergyWidth, Qt::AlignHCenter, false, false, kEnergyMinWidth,
         QStringLiteral("En.")},
    };
}

// Hidden columns are flagged, not taken out, so a column's number stays the same here, in
// `columns` and in the texts of a row.
QList<ColumnSpec> ColumnLayout::shownColumns() const
{
    QList<ColumnSpec> shown = columns;
    for (ColumnSpec &column : shown)
        column.hidden = hiddenHeaders.contains(column.header);
    return shown;
}

QList<qreal> ColumnLayout::widths(qreal lineWidth, LineKind kind) const
{
    return fitLine(hiddenHeaders.isEmpty() ? columns : shownColumns(), lineWidth, kind);
}

// The header keeps a plain pointer to the list and asks it for the layout whenever it paints or
// looks up a column, so the list must outlive it.
RowHeader::RowHeader(const RowListView *list, QWidget *parent)
    : QWidget(parent),
      m_list(list)
{
    setFixedHeight(int(kRowHeight) + kHeaderFrame);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The cells are worked out anew at every paint, so a repaint is all that a new line width
    // needs.
    connect(list, &RowListView::rowLineWidthChanged, this, qOverload<>(&QWidget::update));
}

qreal RowHeader::lineWidth() const
{
    return width() - (m_list->width() - m_list->rowLineWidth());
}

// Adds up the widths of the columns before it, starting after the left frame line: with widths 200
// and 100, column 1 starts at 201. A column that does not exist gives an empty rectangle.
QRectF RowHeader::cellRect(int column) const
{
    const QList<qreal> widths = m_list->columnLayout().widths(lineWidth(), LineKind::Header);
    qreal x = kHeaderFrame;
    for (int i = 0; i < widths.size(); ++i) {
        if (i == column)
            return QRectF(x, kHeaderFrame, widths[i], kRowHeight);
        x += widths[i];
    }
    return {};
}

// The column must exist, as its number is used unchecked.
QString RowHeader::shownHeader(int column) const
{
    return quillory::shownHeader(m_list->columnLayout().columns[column], cellRect(column).width(),
                                 cellFont(true));
}

bool RowHeader::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const int column = columnAt(help->pos());
    const QString header = column >= 0 ? m_list->columnLayout().columns[column].header : QString();
    // Only a shortened or cut header needs a tip. The test for no column comes first, because
    // shownHeader() may not be asked for column -1.
    if (column < 0 || shownHeader(column) == header) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // The cell's rectangle makes the tip go away once the mouse leaves that cell.
        QToolTip::showText(help->globalPos(), header, this, cellRect(column).toAlignedRect());
    }
    return true;
}

int RowHeader::columnAt(const QPoint &pos) const
{
    // QRectF counts its edges as inside, so a point on the edge between two cells goes to the left
    // one, which is tried first.
    for (int i = 0; i < m_list->columnLayout().columns.size(); ++i) {
        if (cellRect(i).contains(pos))
            return i;
    }
    return -1;
}

void RowHeader::setSortIndicator(int column, bool descending)
{
    if (column == m_sortColumn && descending == m_sortDescending)
        return;
    m_sortColumn = column;
    m_sortDescending = descending;
    update();
}

void RowHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme::colors().rowBackground);
    painter.fillRect(QRect(0, 0, width(), kHeaderFrame), theme::colors().listFrame);
    painter.fillRect(QRect(0, 0, kHeaderFrame, height()), theme::colors().listFrame);
    painter.fillRect(QRect(width() - kHeaderFrame, 0, kHeaderFrame, height()),
                     theme::colors().listFrame);
    const QFont font = cellFont(true);
    const QList<ColumnSpec> &columns = m_list->columnLayout().columns;
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnSpec &column = columns[i];
        const QRectF cell = cellRect(i);
        // Skipped by header, while `i` goes on counting, so the columns after it keep their
        // numbers.
        if (m_list->columnLayout().hiddenHeaders.contains(column.header))
            continue;
        paintCell(painter, cell, shownHeader(i), font, theme::colors().rowBackground,
                  theme::colors().rowText, column.align, false);
    }
    // Any number outside the columns, such as -1, shows no triangle.
    if (m_sortColumn >= 0 && m_sortColumn < columns.size()) {
        // A small triangle at the right end of the cell, in the header's text colour.
        const QRectF cell = cellRect(m_sortColumn);
        const QPointF c(cell.right() - 7, cell.center().y());
        // With y growing downward, 2.5 puts the flat side above the centre and the tip below it,
        // so descending points down; -2.5 turns it over.
        const qreal h = m_sortDescending ? 2.5 : -2.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::colors().rowText);
        painter.drawPolygon(QPolygonF{c + QPointF(-4, -h), c + QPointF(4, -h), c + QPointF(0, h)});
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // The column list can shrink after the keys last moved the mark, hence the check.
    if (hasFocus() && m_keyboardColumn < columns.size()) {
        painter.setPen(QPen(theme::scheme().primary, 2));
        painter.drawRect(cellRect(m_keyboardColumn).adjusted(1, 1, -2, -1));
    }
}

void RowHeader::mousePressEvent(QMouseEvent *event)
{
    // A click counts when press and release hit the same column. A press of another button stores
    // -1, which no release can match.
    m_pressedColumn
        = event->button() == Qt::LeftButton ? columnAt(event->position().toPoint()) : -1;
}

void RowHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const int column = columnAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && column >= 0 && column == m_pressedColumn)
        Q_EMIT columnClicked(column);
    m_pressedColumn = -1;
}

// Selection, editing and focus are all turned off here: presses leave the view as signals, and a
// row's look comes from the model's colours.
RowListView::RowListView(QWidget *parent)
    : QAbstractItemView(parent)
{
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // The screen scrolls to the rows that the keys move to; a press never scrolls.
    setAutoScroll(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar must count pixels, since its value is used as the pixel offset of the rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new RowDelegate(this));
    m_scrollTimer.setInterval(40);
    connect(&m_scrollTimer, &QTimer::timeout, this, &RowListView::autoScroll);
}

// Counts the list's frame on both sides but not the scroll bar, which lies outside the viewport.
qreal RowListView::rowLineWidth() const
{
    return viewport()->width() + 2 * frameWidth();
}

void RowListView::mousePressEvent(QMouseEvent *event)
{
    // Set even for a press below the rows, so that a double click can tell whether its second
    // press has already arrived.
    m_pressedSinceRelease = true;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    // Only a candidate: nothing is dragged until the mouse has moved far enough from m_pressPos.
    if (event->button() == Qt::LeftButton && m_rowsMovable) {
        m_dragRow = index.row();
        m_pressPos = pos;
    }
    if (event->button() == Qt::LeftButton && m_dropTarget) {
        m_outRow = index.row();
        m_pressPos = pos;
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        // Sent after the drag fields are set. A receiver that resets the model then clears them
        // through reset(), and no drag is left holding a row number from before.
        Q_EMIT rowPressed(index.row(), event->button(), event->modifiers(),
                          event->globalPosition().toPoint());
    }
}

void RowListView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag to the other list goes first, so a list that also has movable rows does not reorder
    // them while it has a target.
    if (m_outRow >= 0 && m_dropTarget) {
        const QPoint pos = event->position().toPoint();
        // The distance counts only until the drag has begun; coming back near the start does not
        // end it.
        if (!m_draggingOut
            && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        if (!m_draggingOut)
            viewport()->setCursor(Qt::DragCopyCursor);
        m_draggingOut = true;
        // Away from the target the gap is -1, which takes its line off again.
        m_dropTarget->showIncoming(targetGapAt(event->globalPosition().toPoint()));
        return;
    }
    if (m_dragRow < 0)
        return;
    m_lastPos = event->position().toPoint();
    if (!m_dragging
        && (m_lastPos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    m_dragging = true;
    m_dropGap = gapAt(m_lastPos);
    const bool outside = m_lastPos.y() < 0 || m_lastPos.y() >= viewport()->height();
    // A mouse held still outside the list sends no moves, so the timer keeps the list scrolling
    // until the mouse comes back or the drag ends.
    if (outside && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!outside)
        m_scrollTimer.stop();
    viewport()->update();
}

void RowListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedSinceRelease = false;
    // Releasing another button leaves a drag by the left one running.
    if (event->button() != Qt::LeftButton)
        return;
    if (m_outRow >= 0) {
        // Read before endDrag(), which clears m_draggingOut.
        const int gap = m_draggingOut ? targetGapAt(event->globalPosition().toPoint()) : -1;
        endDrag();
        if (gap >= 0)
            Q_EMIT rowsDroppedOnTarget(gap);
        return;
    }
    // Copied before endDrag() clears them. The signal goes out last, so a receiver may rebuild the
    // rows with no drag under way. The gap counts the rows with the dragged one still in place:
    // for row 2, gaps 2 and 3 both mean where it already stands.
    const int row = m_dragRow;
    const int gap = m_dropGap;
    const bool dropped = m_dragging && row >= 0 && gap >= 0;
    endDrag();
    if (dropped)
        Q_EMIT rowMoved(row, gap);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row is looked up before the press is passed on, as receivers of rowPressed may change
    // the rows.
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Where the platform sends the double click in place of the second press, that press still
    // has to select.
    if (!m_pressedSinceRelease)
        mousePressEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT rowDoubleClicked(index.row(), event->modifiers());
}

void RowListView::paintEvent(QPaintEvent *event)
{
    paintRows(event->rect());
    // Each painter stays in a block of its own, because a widget takes only one active painter at
    // a time.
    if (m_keyboardRing) {
        QPainter painter(viewport());
        painter.setPen(QPen(theme::scheme().primary, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1));
    }
    if (m_incomingGap >= 0) {
        QPainter painter(viewport());
        paintDropLine(painter, m_incomingGap);
    }
    if (!isDragging() || m_dropGap < 0)
        return;
    QPainter painter(viewport());
    const QRect dragged = visualRect(model()->index(m_dragRow, 0));
    painter.fillRect(dragged, theme::colors().dropBand);
    paintDropLine(painter, m_dropGap);
}

void RowListView::paintDropLine(QPainter &painter, int gap)
{
    const int y = gapTop(gap);
    const QColor line(0x21, 0x96, 0xF3);
    // Three pixels from y - 1 to y + 1, so y + 0.5 is the middle of the line and the centre of the
    // dots at its ends.
    painter.fillRect(QRect(0, y - 1, viewport()->width(), 3), line);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(line);
    painter.drawEllipse(QPointF(4, y + 0.5), 4, 4);
    painter.drawEllipse(QPointF(viewport()->width() - 4, y + 0.5), 4, 4);
}

void RowListView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    // A new width can move every cell, so repainting just the uncovered strip would leave old
    // cells standing.
    viewport()->update();
    Q_EMIT rowLineWidthChanged();
}

// Used for painting and for tool tips alike, so a tip judges a text by the very cell it was drawn
// in.
QList<CellSpan> RowListView::cellSpans(const QModelIndex &index, QPointF topLeft,
                                       const QStringList &texts) const
{
    return rowCellSpans(m_layout.shownColumns(), m_layout.widths(rowLineWidth(), LineKind::Row),
                        texts, topLeft, index.data(RowListModel::TextsRunOnRole).toBool(),
                        cellFont());
}

QString RowListView::cutTextAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return QString();
    const QStringList texts = index.data(RowListModel::CellsRole).toStringList();
    for (const CellSpan &cell : cellSpans(index, visualRect(index).topLeft(), texts)) {
        if (!cell.rect.contains(pos) || cell.column >= texts.size())
            continue;
        const QString &text = texts[cell.column];
        const Qt::Alignment align = m_layout.columns[cell.column].align;
        // The text counts as cut when what the cell shows differs from it; a text shown whole
        // gives an empty string, and so no tip.
        return shownCellText(text, cellFont(), cell.rect.width(), align) == text ? QString() : text;
    }
    return QString();
}

bool RowListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The whole text of a cut cell, then what the row itself says (a divider's notes).
        QStringList parts{cutTextAt(help->pos()),
                          indexAt(help->pos()).data(Qt::ToolTipRole).toString()};
        // Empty parts go first, so the blank line stands only between two real texts.
        parts.removeAll(QString());
        const QString text = parts.join(QStringLiteral("\n\n"));
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), plainToolTip(text), viewport());
        }
        return true;
    }
    // The viewport narrows when the scroll bar comes and widens when it goes, without the list
    // itself changing its size.
    if (event->type() == QEvent::Resize)
        Q_EMIT rowLineWidthChanged();
    return QAbstractItemView::viewportEvent(event);
}

// A drag is remembered by row number, and after a reset that number may belong to another row.
void RowListView::reset()
{
    endDrag();
    QAbstractItemView::reset();
}

// The gap nearest to a point: gap n lies before row n, and the row count is the gap after the last
// row. With row 3 at 60 to 79 the centre is 69, so y 68 gives gap 3 and y 69 gives gap 4.
int RowListView::gapAt(const QPoint &pos) const
{
    const int count = model() ? model()->rowCount() : 0;
    if (count == 0)
        return 0;
    // A mouse above or below the list counts as at its edge, and x is fixed at 1, so a drag that
    // strays sideways still finds a row.
    const int y = std::clamp(pos.y(), 0, std::max(0, viewport()->height() - 1));
    const QModelIndex index = indexAt(QPoint(1, y));
    if (!index.isValid())
        return count;
    const QRect rect = visualRect(index);
    return index.row() + (y >= rect.center().y() ? 1 : 0);
}

int RowListView::gapTop(int gap) const
{
    const int count = model()->rowCount();
    if (count == 0)
        return 0;
    if (gap < count)
        return visualRect(model()->index(gap, 0)).top();
    // QRect's bottom is the last pixel inside, hence the 1 to get below the row.
    return visualRect(model()->index(count - 1, 0)).bottom() + 1;
}

void RowListView::autoScroll()
{
    if (!isDragging()) {
        m_scrollTimer.stop();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (m_lastPos.y() < 0 ? -kAutoScrollStep : kAutoScrollStep));
    // The rows have moved under a mouse that may be still, so the gap is looked up again at its
    // last place.
    m_dropGap = gapAt(m_lastPos);
    viewport()->update();
}

// Clears both kinds of drag. Called without one, it only resets the fields and stops the timer;
// repainting, the cursor and the target's line are touched only after a real drag.
void RowListView::endDrag()
{
    const bool wasDragging = m_dragging;
    m_dragRow = -1;
    m_dragging = false;
    m_dropGap = -1;
    m_scrollTimer.stop();
    if (wasDragging)
        viewport()->update();
    if (m_draggingOut) {
        viewport()->unsetCursor();
        if (m_dropTarget)
            m_dropTarget->showIncoming(-1);
    }
    m_outRow = -1;
    m_draggingOut = false;
}

// Called by the list being dragged from, on each move; a gap of -1 removes the line. An unchanged
// gap costs no repaint.
void RowListView::showIncoming(int gap)
{
    if (gap == m_incomingGap)
        return;
    m_incomingGap = gap;
    viewport()->update();
}

// Takes a global position, because the mouse events of the drag keep coming to this list in its
// own coordinates. Gives -1 when the point is off the target's viewport or the target is not
// visible.
int RowListView::targetGapAt(const QPoint &globalPos) const
{
    QWidget *area = m_dropTarget->viewport();
    const QPoint pos = area->mapFromGlobal(globalPos);
    if (!area->rect().contains(pos) || !m_dropTarget->isVisible())
        return -1;
    return m_dropTarget->gapAt(pos);
}

RowDelegate::RowDelegate(RowListView *view)
    : QStyledItemDelegate(view),
      m_view(view),
      m_font(cellFont())
{
}

void RowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const
{
    const QStringList cells = index.data(RowListModel::CellsRole).toStringList();
    const QVariantList colors = index.data(RowListModel::RowColorsRole).toList();
    // Without both colours there is no row to draw.
    if (colors.size() != 2)
        return;
    const QColor background = colors[0].value<QColor>();
    const QColor textColor = colors[1].value<QColor>();
    const QList<ColumnSpec> &columns = m_view->columnLayout().columns;
    for (const CellSpan &cell : m_view->cellSpans(index, option.rect.topLeft(), cells)) {
        const ColumnSpec &column = columns[cell.column];
        // A row may have fewer texts than there are columns; the cells left over are still drawn,
        // empty, so background and lines run on.
        const QString text = cell.column < cells.size() ? cells[cell.column] : QString();
        if (column.plainColors)
            paintCell(*painter, cell.rect, text, m_font, theme::colors().rowBackground,
                      theme::colors().rowText, column.align, true);
        else
            paintCell(*painter, cell.rect, text, m_font, background, textColor, column.align, true);
        // Only setlist rows have notes; their Title column follows "#".
        constexpr int kSetlistTitleColumn = 1;
        if (cell.column == kSetlistTitleColumn)
            paintNotes(*painter, cell.rect, text, index.data(RowListModel::NotesRole).toString(),
                       textColor);
    }
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(m_view->viewport()->width(), int(kRowHeight));
}

} // namespace quillory
