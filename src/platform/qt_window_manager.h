#pragma once

#include "core/window_manager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace quillory {

// The main window as the program sees it: placing and sizing it, showing it, its state, and
// closing it. While close prevention is on, a close request (the window's close event) is
// refused and reported through closeRequested, and the program decides when to really close.
class QtWindowManager : public QObject, public WindowManager
{
    Q_OBJECT
public:
    explicit QtWindowManager(QWidget *window, QObject *parent = nullptr);

    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isFullScreen() const override;
    QSizeF size() const override;
    QPointF position() const override;

    void setPosition(const QPointF &position);
    void setSize(const QSizeF &size);
    void setMinimumSize(const QSizeF &size);
    // Calls back once, from the event loop, when the window can be shown.
    void whenReadyToShow(std::function<void()> callback);
    void show();
    void focus();

    void setPreventClose(bool prevent) { m_preventClose = prevent; }
    bool preventClose() const { return m_preventClose; }
    void close();

    QWidget *window() const { return m_window; }

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_preventClose = false;
};

// Where a window of the stored geometry may go: its stored position, unless that would put it
// wholly outside every screen; then the first start's position (10, 10).
QPointF visibleWindowPosition(const QRectF &stored, const QList<QRectF> &screens);
// The same against the screens that are connected now.
QPointF visibleWindowPosition(const QRectF &stored);

} // namespace quillory
