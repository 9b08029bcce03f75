#include "platform/keyboard_reach.h"

#include "platform/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kRingMargin = 3;

// Drawn around the button it belongs to, as the button's sibling, so that neither the button's
// style nor its size changes while it has the keyboard.
class FocusRing : public QWidget
{
public:
    FocusRing(QAbstractButton *button, qreal radius)
        : QWidget(button->parentWidget()),
          m_button(button),
          m_radius(radius)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow()
    {
        if (!m_button || !parentWidget())
            return;
        const QRect around
            = m_button->geometry().adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin);
        // At the edge of its parent (the drawer's entries) the ring stays inside.
        setGeometry(around.intersected(parentWidget()->rect()));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::scheme().primary, 2));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
        const qreal radius = std::min(m_radius, ring.height() / 2);
        painter.drawRoundedRect(ring, radius, radius);
    }

private:
    QPointer<QAbstractButton> m_button;
    qreal m_radius;
};

class KeyboardReach : public QObject
{
public:
    KeyboardReach(QAbstractButton *button, qreal radius)
        : QObject(button),
          m_button(button),
          m_radius(radius)
    {
    }
    // The ring is the button's sibling; it goes with the button.
    ~KeyboardReach() override { delete m_ring; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_button)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                || modifiers != Qt::NoModifier) {
                return false;
            }
            // Held down, the key presses the button once.
            if (!key->isAutoRepeat() && m_button->isEnabled())
                m_button->click();
            return true;
        }
        case QEvent::FocusIn:
            ring()->follow();
            return false;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (m_ring)
                m_ring->hide();
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_ring && m_ring->isVisible())
                m_ring->follow();
            return false;
        default:
            return false;
        }
    }

private:
    FocusRing *ring()
    {
        if (!m_ring || m_ring->parentWidget() != m_button->parentWidget()) {
            delete m_ring;
            m_ring = new FocusRing(m_button, m_radius);
        }
        return m_ring;
    }

    QAbstractButton *m_button;
    qreal m_radius;
    QPointer<FocusRing> m_ring;
};

} // namespace

void makeKeyboardReachable(QAbstractButton *button, qreal ringRadius)
{
    button->setFocusPolicy(Qt::TabFocus);
    // The style leaves out its own focus frame where this ring is drawn.
    button->setProperty(kKeyboardRingProperty, true);
    auto *reach = new KeyboardReach(button, ringRadius);
    button->installEventFilter(reach);
}

void TypingField::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    event->accept();
}

} // namespace quillory
