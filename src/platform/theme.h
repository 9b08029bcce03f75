#pragma once

#include <QColor>
#include <QFont>

class QApplication;

namespace quillory {

namespace theme {

// The Material 3 colour roles the program uses, generated from one seed colour.
struct Scheme
{
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor outline, outlineVariant, inverseSurface, inverseOnSurface;
    QColor error, onError;
};

inline const QColor seedColor{0x21, 0x96, 0xF3};

// Tonal palettes of the seed's hue, with tone as CIE lightness: primary at 40, its container at
// 90, surfaces from the near-grey palette at 98 and the container tones below it.
Scheme schemeFromSeed(const QColor &seed);
const Scheme &scheme();

// A colour of the given hue and chroma (CIE LCh) at a tone from 0 (black) to 100 (white), with
// the chroma reduced until it fits into sRGB.
QColor toneColor(double hue, double chroma, double tone);

// Titles are set in Roboto, body text in Roboto Condensed; sizes in logical pixels.
QFont titleFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont bodyFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Fusion with the palette and the style sheet of the scheme, and Roboto Condensed 14 as the
// default font. Call once, after the bundled fonts are loaded and before any window is built.
void applyTheme(QApplication &app);

} // namespace theme

} // namespace quillory
