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

// The fixed colours of the widgets, next to the scheme made from the seed.
namespace colors {
inline const QColor divider{0xE0, 0xE0, 0xE0};
inline const QColor frame{0xBD, 0xBD, 0xBD};
inline const QColor icon{0x42, 0x42, 0x42};
inline const QColor mutedText{0x61, 0x61, 0x61};
inline const QColor statusText{0x75, 0x75, 0x75};
inline const QColor hintText{0x9E, 0x9E, 0x9E};
inline const QColor link{0x19, 0x76, 0xD2};
inline const QColor accentHover{0x1E, 0x88, 0xE5};
inline const QColor notice{0x32, 0x32, 0x32};
inline const QColor warning{0xF4, 0x43, 0x36};
// Darkens the window behind a dialog card.
inline const QColor scrim{0, 0, 0, 82};
inline const QColor shadow{0, 0, 0, 40};
// Marks where a dragged setlist row will land.
inline const QColor dropBand{0x21, 0x96, 0xF3, 40};
// The tints of song rows by their colour code r, g, b, y, c and p.
inline const QColor tintRed{0xFF, 0xCD, 0xD2};
inline const QColor tintGreen{0xC8, 0xE6, 0xC9};
inline const QColor tintBlue{0xBB, 0xDE, 0xFB};
inline const QColor tintYellow{0xFF, 0xF9, 0xC4};
inline const QColor tintCyan{0xB2, 0xEB, 0xF2};
inline const QColor tintPurple{0xE1, 0xBE, 0xE7};
} // namespace colors

// Style sheets of single widgets, so that every colour of the program is set here.
QString textColorSheet(const QColor &color);
QString backgroundSheet(const QColor &color);
// A plain white background for the named widget only, not its children.
QString whiteBackgroundSheet(const QString &objectName);
// The setlist's buttons: grey clears, green loads, red saves, blue prints.
QString setlistButtonSheet();
// The round blue button of the empty source list.
QString pillButtonSheet();
QString drawerHeaderSheet();
QString drawerEntrySheet();
// An underlined link of the settings screen, and its plain "add" button.
QString linkButtonSheet();
QString addButtonSheet();
QString framedBoxSheet(const QString &objectName);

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
// default font. Call once, before any window is built; it registers the faces the home screen
// needs.
void applyTheme(QApplication &app);

} // namespace theme

} // namespace quillory
