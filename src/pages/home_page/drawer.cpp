/*
 * Covers the parent window with a shaded layer and slides a scrolling panel of entries in over it.
 * The caller constructs the drawer, fills the entries layout and then calls open once; dismiss
 * ends its life. While it is open it takes the focus, keeps Tab and the arrow keys among its
 * buttons, and follows the window's size through an event filter.
 */
#include "pages/home_page/drawer.h"

#include "platform/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillory {

namespace {

constexpr int kSlideMs = 180;
const QColor kBackdrop(0, 0, 0, 82);

} // namespace

Drawer::Drawer(QWidget *window) : QWidget(window)
{
    // The drawer stays hidden until open, so entries can be added without showing half-filled. The
    // window must not be null, as a filter is installed on it below.
    setObjectName(QStringLiteral("drawer"));
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("drawerPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    theme::follow(m_panel, [this] {
        m_panel->setStyleSheet(theme::listBackgroundSheet(m_panel->objectName()));
    });

    // A long list of sources scrolls rather than running off the window.
    auto *scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget(scroll);
    column->setObjectName(QStringLiteral("drawerEntries"));
    column->setAttribute(Qt::WA_StyledBackground);
    theme::follow(column, [column] {
        column->setStyleSheet(theme::listBackgroundSheet(column->objectName()));
    });
    m_entries = new QVBoxLayout(column);
    m_entries->setContentsMargins(0, 0, 0, 8);
    m_entries->setSpacing(0);
    scroll->setWidget(column);
    // The arrow keys go from entry to entry rather than scrolling the column.
    scroll->installEventFilter(this);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    window->installEventFilter(this);
}

void Drawer::open()
{
    // The stretch has to come after the last entry: it takes up the spare height and keeps a short
    // list at the top.
    m_entries->addStretch(1);
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(-kWidth, 0, kWidth, height());
    show();
    raise();
    setFocus();

    m_slide = new QPropertyAnimation(m_panel, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    m_slide->setStartValue(QPoint(-kWidth, 0));
    m_slide->setEndValue(QPoint(0, 0));
    // The animation deletes itself when it ends. m_slide is a QPointer and turns null then, which
    // dismiss relies on.
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// The flag makes dismissed go out once, however many clicks and key presses ask for it. Deletion
// is deferred because the call may come from one of the drawer's own event handlers, which still
// has to return.
void Drawer::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_slide)
        m_slide->stop();
    hide();
    deleteLater();
    Q_EMIT dismissed();
}

void Drawer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackdrop);
    // A soft edge where the panel meets the backdrop.
    const int edge = m_panel->geometry().right() + 1;
    // Six strips one pixel wide, their alpha falling from 40 by 6 each to 10. They start at the
    // panel's current edge, so they move with the slide.
    for (int i = 0; i < 6; ++i)
        painter.fillRect(edge + i, 0, 1, height(), QColor(0, 0, 0, 40 - 6 * i));
}

void Drawer::mousePressEvent(QMouseEvent *event)
{
    // A press on the panel that no child accepts is passed up to here as well, hence the test.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void Drawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        dismiss();
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
        focusNextPrevChild(event->key() == Qt::Key_Down);
    else
        QWidget::keyPressEvent(event);
}

bool Drawer::focusNextPrevChild(bool next)
{
    QList<QAbstractButton *> entries;
    for (QAbstractButton *entry : m_panel->findChildren<QAbstractButton *>()) {
        if ((entry->focusPolicy() & Qt::TabFocus) && entry->isVisibleTo(m_panel)
            && entry->isEnabled())
            entries.append(entry);
    }
    // True means the focus has been dealt with. False would let Qt look further and could move it
    // to the screen behind.
    if (entries.isEmpty())
        return true;
    const qsizetype count = entries.size();
    const qsizetype at = entries.indexOf(focusWidget());
    // Adding count - 1 steps back without going negative: with 3 entries, back from 0 gives (0 +
    // 2) % 3 = 2, and on from 2 gives 0. When no entry has the focus, the first or last is taken.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    entries[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (auto *scroll = m_panel->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(entries[to]);
    return true;
}

bool Drawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parentWidget() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up)
            return focusNextPrevChild(key == Qt::Key_Down);
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Only the size changes, so a slide in progress keeps its position.
        m_panel->resize(kWidth, height());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillory
