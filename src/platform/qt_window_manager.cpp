/*
 * Wraps one top-level widget and watches its events. The filter installed in the constructor
 * refuses close events while prevention is on and emits closeRequested instead. The free functions
 * at the end choose a start position that is visible on some screen.
 */
#include "platform/qt_window_manager.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace quillory {

QtWindowManager::QtWindowManager(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window)
{
    m_window->installEventFilter(this);
}

bool QtWindowManager::isMaximized() const
{
    // The guarded pointer turns null when the window is destroyed; the state queries then answer
    // false or an empty value.
    return m_window && m_window->isMaximized();
}

bool QtWindowManager::isMinimized() const
{
    return m_window && m_window->isMinimized();
}

bool QtWindowManager::isFullScreen() const
{
    return m_window && m_window->isFullScreen();
}

QSizeF QtWindowManager::size() const
{
    return m_window ? QSizeF(m_window->size()) : QSizeF();
}

QPointF QtWindowManager::position() const
{
    return m_window ? QPointF(m_window->pos()) : QPointF();
}

void QtWindowManager::setPosition(const QPointF &position)
{
    m_window->move(position.toPoint());
}

void QtWindowManager::setSize(const QSizeF &size)
{
    m_window->resize(size.toSize());
}

void QtWindowManager::setMinimumSize(const QSizeF &size)
{
    m_window->setMinimumSize(size.toSize());
}

void QtWindowManager::whenReadyToShow(std::function<void()> callback)
{
    // A zero timer fires on a later pass of the event loop. With this object as context, the
    // callback is dropped if the manager is destroyed first.
    QTimer::singleShot(0, this, std::move(callback));
}

void QtWindowManager::show()
{
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
}

void QtWindowManager::focus()
{
    m_window->raise();
    m_window->activateWindow();
}

// Raises the same close event as the user does, so it is refused too while prevention is on.
void QtWindowManager::close()
{
    if (m_window)
        m_window->close();
}

bool QtWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        // A window cannot close itself from inside its own close event, so the answer to the
        // request runs once the event is done.
        QMetaObject::invokeMethod(this, &QtWindowManager::closeRequested, Qt::QueuedConnection);
        // Returning true keeps the event from reaching the window's own handler.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QPointF visibleWindowPosition(const QRectF &stored, const QList<QRectF> &screens)
{
    for (const QRectF &screen : screens) {
        // A partial overlap is enough. With one 1920x1080 screen at the origin, an 800x600 window
        // stored at (1900, 100) stays there, while one at (2500, 100) goes to (10, 10).
        if (screen.intersects(stored))
            return stored.topLeft();
    }
    return QPointF(10, 10);
}

QPointF visibleWindowPosition(const QRectF &stored)
{
    QList<QRectF> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(QRectF(screen->geometry()));
    return visibleWindowPosition(stored, screens);
}

} // namespace quillory
