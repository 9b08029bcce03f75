#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QVBoxLayout;

namespace quillory {

// The home screen's menu: a panel that slides in from the left edge of the window over a shaded
// backdrop. A click on the backdrop or Escape dismisses it. It holds no state; whoever opens it
// fills it anew each time.
class Drawer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 304;

    // Covers the whole window, which follows resizes.
    explicit Drawer(QWidget *window);

    // The panel and the column its entries go into, top to bottom.
    QWidget *panel() const { return m_panel; }
    QVBoxLayout *entries() const { return m_entries; }

    // Shows the drawer over the window and slides the panel in.
    void open();
    // Hides the drawer at once and deletes it later. Safe to call more than once.
    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab, Up and Down go round the entries; the screen behind is out of reach while it is open.
    bool focusNextPrevChild(bool next) override;

private:
    QWidget *m_panel;
    QVBoxLayout *m_entries;
    QPointer<QPropertyAnimation> m_slide;
    bool m_dismissed = false;
};

} // namespace quillory
