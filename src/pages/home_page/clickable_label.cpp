/*
 * Gives a label a clicked signal and builds the centred, italic hint lines that use it, with their
 * colour set through theme::follow.
 */
#include "pages/home_page/clickable_label.h"

#include "platform/theme.h"

#include <QMouseEvent>

namespace quillory {

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Dragging off the label before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

ClickableLabel *hintLine(const QString &text, QWidget *parent)
{
    auto *label = new ClickableLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = theme::bodyFont(14);
    font.setItalic(true);
    label->setFont(font);
    theme::follow(label, [label] {
        label->setStyleSheet(theme::textColorSheet(theme::colors().hintText));
    });
    return label;
}

} // namespace quillory
