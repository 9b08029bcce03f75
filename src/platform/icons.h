#pragma once

#include "platform/theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace quillory {

// Registers the fonts compiled into the program: Roboto, Roboto Condensed and Material Icons.
// Safe to call more than once; call after the QGuiApplication exists.
void loadBundledFonts();
// Only the faces the home screen draws with: regular Roboto, Roboto Condensed in regular, bold
// and italic, and Material Icons. Screens that set Roboto in other weights (the settings
// screen) call loadBundledFonts first.
void loadFirstScreenFonts();

// The families as the font database names them.
QString robotoFamily();          // "Roboto"
QString robotoCondensedFamily(); // "Roboto Condensed"

// An icon drawn from the Material Icons font by its ligature name ("settings", "delete",
// "menu_book"...). The glyph is drawn in the given colour.
QIcon materialIcon(const QString &name, const QColor &color = theme::colors().icon);

// The same glyph drawn in outline: the font has only the filled forms, so this strokes the
// glyph's contour. Used where a filled and an outlined icon tell two states apart.
QIcon materialIconOutline(const QString &name, const QColor &color = theme::colors().icon);

} // namespace quillory
