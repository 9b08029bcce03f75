/*
 * Builds two kinds of label for the settings screen: an icon drawn and held at kIconSize, and a
 * group heading in the theme's title font, each owned by the parent passed in.
 */
#include "pages/settings_page/settings_widgets.h"

#include "platform/theme.h"

#include <QIcon>
#include <QLabel>

namespace quillory::settings_widgets {

QLabel *iconLabel(const QIcon &icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(icon.pixmap(kIconSize, kIconSize));
    label->setFixedSize(kIconSize, kIconSize);
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(theme::titleFont(18, QFont::Medium));
    return label;
}

} // namespace quillory::settings_widgets
