#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>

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

// Light for daylight, dark for dark stages.
enum class Shade { Light, Dark };

// The fixed colours of the widgets, next to the scheme made from the seed; one set a shade.
struct Colors
{
    QColor divider, frame, icon, mutedText, statusText, hintText, link;
    // The round button and the drawer's header, under buttonText.
    QColor accent, accentHover;
    QColor notice, warning, noticeText;
    // Darkens the window behind a dialog card.
    QColor scrim, shadow;
    // Marks where a dragged setlist row will land.
    QColor dropBand;
    // The rows of both lists: plain, their muted text (instructions, songs already used),
    // selected, dividers and a section over its target, the lines between cells and around.
    QColor rowBackground, rowText, rowMutedText, rowSelected, rowSelectedText;
    QColor dividerRow, dividerRowText, overTarget, overTargetText, cellLine, listFrame;
    // The tints of song rows by their colour code r, g, b, y, c and p, under rowText.
    QColor tintRed, tintGreen, tintBlue, tintYellow, tintCyan, tintPurple;
    // The filled buttons, each with buttonText on it, and their colour under the pointer.
    QColor clearButton, clearHover, loadButton, loadHover, importButton, importHover;
    QColor saveButton, saveHover, printButton, printHover, exportButton, exportHover, buttonText;
    // The energy curve's lines and labels.
    QColor curveGrid, curveLabel, curveLine;
};

// Every colour of the stage view: light type on black in either shade, so the screen does not
// light up the stage and reads in a dark room.
struct StageColors
{
    QColor background{0x00, 0x00, 0x00};
    QColor text{0xFF, 0xFF, 0xFF};
    QColor dim{0xB8, 0xB8, 0xB8};
    QColor cue{0xFF, 0xD1, 0x4D};    // what to do or say before the song
    QColor behind{0xFF, 0x7A, 0x7A}; // behind the plan, and songs to drop
    QColor ahead{0x7C, 0xF0, 0xB0};  // on time or ahead
};
const StageColors &stageColors();

const Colors &colorsOf(Shade shade);
// The colours of the shade in use.
const Colors &colors();
Shade shade();

// A pair of a text colour and what it stands on, as the program draws it somewhere, for the
// contrast check.
struct TextOnBackground
{
    QString where;
    QColor text;
    QColor background;
};
QList<TextOnBackground> textPairs(Shade shade);
// The WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// Whether the system's own colours are dark: its window darker than its text.
bool systemIsDark();
// The shade a "Dark theme" setting of "Off", "On" or "Automatic" gives.
Shade shadeFor(const QString &darkTheme);

// Runs `restyle` now and again whenever the shade changes, for as long as `owner` lives: for
// style sheets and icons that carry a colour of the theme.
void follow(QObject *owner, std::function<void()> restyle);

// Style sheets of single widgets, so that every colour of the program is set here.
QString textColorSheet(const QColor &color);
QString backgroundSheet(const QColor &color);
// The lists' background for the named widget only, not its children.
QString listBackgroundSheet(const QString &objectName);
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
Scheme schemeFromSeed(const QColor &seed, Shade shade = Shade::Light);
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
void applyTheme(QApplication &app, Shade shade = Shade::Light);
// Changes the shade of the running program: palette, style sheets, followers and every widget.
void setShade(QApplication &app, Shade shade);

} // namespace theme

} // namespace quillory
