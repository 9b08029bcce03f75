#pragma once

#include <QPointF>
#include <QSizeF>

namespace quillory {

// What the program asks of the window it runs in. The Qt implementation wraps the main window.
class WindowManager
{
public:
    virtual ~WindowManager() = default;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFullScreen() const = 0;
    virtual QSizeF size() const = 0;      // logical pixels
    virtual QPointF position() const = 0; // top-left corner, logical pixels
};

} // namespace quillory
