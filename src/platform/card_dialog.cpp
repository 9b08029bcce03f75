/*
 * Provides a frameless modal dialog that covers its owner window with a dimmed picture of it and
 * centres a card on top. The constructor builds the card with its title and an empty body, which
 * the caller fills through body(). On showing, the dialog takes the picture and the owner's
 * geometry, and painting uses both. The two button helpers only create buttons; connecting them is
 * left to the caller.
 */
#include "platform/card_dialog.h"

#include "platform/keyboard_reach.h"
#include "platform/theme.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

CardDialog::CardDialog(const QString &title, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(title);
    setModal(true);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("dialogCard"));
    m_card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *heading = new QLabel(title, m_card);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setFont(theme::titleFont(24));

    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(24, 24, 24, 24);
    cardLayout->setSpacing(16);
    cardLayout->addWidget(heading);
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    cardLayout->addLayout(m_body);

    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

void CardDialog::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget()) {
        // The picture is taken at each showing, so it matches the window at that moment; the
        // dialog is a window of its own and does not appear in it.
        m_backdrop = owner->grab();
        setGeometry(QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()));
    } else {
        // Without an owner there is nothing to cover, so the dialog is the card with 24 pixels to
        // spare on each side.
        resize(m_card->sizeHint() + QSize(48, 48));
    }
    QDialog::showEvent(event);
}

void CardDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_backdrop.isNull())
        painter.drawPixmap(rect(), m_backdrop);
    painter.fillRect(rect(), theme::colors().scrim);
}

void CardDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses that the card's widgets ignore also travel up to the dialog, so the position has to
    // be tested before closing.
    if (!m_card->geometry().contains(event->position().toPoint()))
        reject();
}

QPushButton *cancelButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Cancel"), parent);
    button->setObjectName(QStringLiteral("cancelButton"));
    // Buttons in a QDialog are auto-default by default, which would let Enter in a field press one
    // of them.
    button->setAutoDefault(false);
    makeKeyboardReachable(button, 23);
    return button;
}

QPushButton *okButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("OK"), parent);
    button->setObjectName(QStringLiteral("okButton"));
    button->setAutoDefault(false);
    makeKeyboardReachable(button, 23);
    return button;
}

} // namespace quillory
