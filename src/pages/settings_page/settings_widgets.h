#pragma once

class QIcon;
class QLabel;
class QString;
class QWidget;

namespace quillory::settings_widgets {

// The icons of the settings screen's rows and buttons, in logical pixels.
inline constexpr int kIconSize = 24;

// A leading icon of a row, at the size of the screen's icons.
QLabel *iconLabel(const QIcon &icon, QWidget *parent);
// The heading of a group of settings ("Display", "Sources").
QLabel *heading(const QString &text, QWidget *parent);

} // namespace quillory::settings_widgets
