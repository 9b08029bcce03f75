/*
 * Computes the program's colours and turns them into the palette, style sheets and fonts that its
 * Qt widgets draw with. Conversions between sRGB and CIE LCh let schemeFromSeed() build a tonal
 * scheme from one seed, while colorsOf() holds a table of fixed colours per shade. The current
 * shade lives in g_shade, which colors() and scheme() read at the moment of the call. applyTheme()
 * sets up style, font, palette and sheet at the start; setShade() later swaps the shade, reapplies
 * palette and sheet and signals the callbacks registered through follow(). Sheets are plain
 * strings with colours filled in, so a change of shade means building them again.
 */
#include "platform/theme.h"

#include "platform/icons.h"
#include "platform/keyboard_reach.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillory {

namespace theme {
namespace {

// The white point in XYZ, scaled to Y = 1. Dividing by it in toLch() makes the three labF() values
// of a grey nearly equal, so its chroma comes out near 0.
constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883; // D65

// Undoes the sRGB transfer curve for one channel in 0 to 1. The matrices in toLch() and the
// weights in luminance() hold for linear light only.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Inverse of toLinear(): its threshold is the other one carried over, 0.04045 / 12.92 = 0.0031308,
// so the two must change together.
double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

double labF(double t)
{
    // Below about 0.008856 a straight line replaces the cube root, whose slope grows without bound
    // at 0. For t = 0 it gives 16 / 116, which makes the lightness in toLch() 116 * 16 / 116 - 16
    // = 0.
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}

double labFInverse(double t)
{
    // The cube of t is the value labF() started from, so it is the cube that is compared with
    // labF()'s threshold. For t = 16 / 116 the line gives 0 back.
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) * 27.0 / 24389.0;
}

struct Lch
{
    // Lightness from 0 to 100, chroma from 0 for grey upwards, and hue in degrees from 0 to 360.
    double l, c, h;
};

Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()),
                 b = toLinear(color.blueF());
    // Linear sRGB to XYZ; the rows of fromLch() are the inverse of this matrix, so neither can be
    // changed alone.
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / kWhiteX), fy = labF(y / kWhiteY), fz = labF(z / kWhiteZ);
    const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    double h = std::atan2(bb, a) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180 degrees; negative angles move up a turn, so -90 becomes 270. For a
    // grey both arguments are close to 0 and the hue is little more than rounding noise.
    if (h < 0)
        h += 360;
    return {l, std::hypot(a, bb), h};
}

// Linear sRGB of an LCh colour; false when it lies outside the gamut.
bool fromLch(double l, double c, double h, double rgb[3])
{
    // Turns the polar chroma and hue back into the two colour axes, then runs the steps of toLch()
    // backwards.
    const double a = c * std::cos(h * std::numbers::pi / 180),
                 b = c * std::sin(h * std::numbers::pi / 180);
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double x = kWhiteX * labFInverse(fx), y = kWhiteY * labFInverse(fy),
                 z = kWhiteZ * labFInverse(fz);
    // The result is written even when the function returns false, and may then lie well outside 0
    // to 1; the caller has to look at the return value before using it.
    rgb[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    rgb[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    rgb[2] = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    // The matrix has only four decimals, so even white misses 1 slightly: its green comes to
    // -0.9689 * 0.95047 + 1.8758 + 0.0415 * 1.08883 = 1.000076. Without the tolerance white would
    // count as outside the gamut.
    constexpr double eps = 1e-4;
    return std::all_of(rgb, rgb + 3, [](double v) {
        return v >= -eps && v <= 1 + eps;
    });
}

// Writes a colour the way Qt style sheets read it: opaque as #rrggbb, otherwise with alpha as a
// number from 0 to 255. A black with alpha 82 becomes "rgba(0, 0, 0, 82)".
QString css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// The style sheet with each "%role" replaced by its colour; a longer name that starts with a
// shorter one comes first.
QString withColors(QString sheet, std::initializer_list<std::pair<const char *, QColor>> roles)
{
    // Each pass searches the whole sheet, so "%surface" put first would also eat the start of
    // "%surfaceContainer" and leave "Container" behind the colour. The inserted text holds no
    // percent sign, so a later role can't match inside it.
    for (const auto &[name, color] : roles)
        sheet.replace(QLatin1String(name), css(color));
    return sheet;
}

// Takes the colour by value, so the scheme's own colour stays opaque. The alpha runs from 0 to 1.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Menu icons are drawn at 20 logical pixels.
class QuilloryStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        // Whatever asks the style for the small icon size gets this value, not menus alone.
        if (metric == PM_SmallIconSize)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // Buttons that the keyboard reaches draw a ring of their own.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The style can be asked to draw without a widget, hence the null check. A widget that
        // lacks the property yields an invalid variant, which reads as false, so it keeps the
        // ordinary focus frame.
        if (element == PE_FrameFocusRect && widget
            && widget->property(kKeyboardRingProperty).toBool()) {
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    // The menu bar's button for menus that do not fit is drawn from the icon font: the style's
    // own picture is a PNG file, and reading it loads every image format plugin there is, while
    // the window is being built for its first paint.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        // The horizontal button stands at the end of a row, so its arrow points sideways; the
        // vertical one below points down.
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return materialIcon(QStringLiteral("chevron_right"));
        if (icon == SP_ToolBarVerticalExtensionButton)
            return materialIcon(QStringLiteral("expand_more"));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

// Builds the application-wide sheet. General surfaces take their colours from the scheme, lists
// and filled buttons from the fixed set, and the dialog's OK and Cancel buttons share the load and
// save colours, so changing those changes dialogs too.
QString styleSheet(const Scheme &s, const Colors &c)
{
    // In a selector "quillory--RowListView" stands for the class quillory::RowListView, because
    // "::" introduces a subcontrol there. The :pressed rule of sourceSelector follows its :hover
    // rule since both match while the button is held, and of two equally specific rules the later
    // one wins.
    QString sheet = QStringLiteral(R"(
QMainWindow, QStackedWidget, QWidget#homePage { background: %surface; }
QWidget#titleBar { background: %surface; }
QLabel#titleLabel { color: %onSurface; }
QToolButton#menuButton { border: none; border-radius: 20px; }
QToolButton#menuButton:hover { background: %hover; }
QPushButton#sourceSelector { border: none; border-radius: 8px; text-align: left; }
QPushButton#sourceSelector:hover { background: %hover; }
QPushButton#sourceSelector:pressed { background: %pressed; }
QListView, quillory--RowListView { background: %rowBackground; border: 1px solid %listFrame; }
QMenu { background: %surfaceContainer; border: 1px solid %outlineVariant; border-radius: 4px; padding: 6px 0px; }
QMenu::item { min-height: 35px; padding: 0px 16px 0px 5px; color: %onSurface; }
QMenu::item:selected { background: %hover; }
QMenu::icon { padding-left: 10px; }
QMenu::separator { height: 1px; background: %outlineVariant; margin: 4px 0px; }
QToolTip { background: %inverseSurface; color: %inverseOnSurface; border: none; padding: 4px 8px; }
QFrame#dialogCard { background: %surfaceContainerHigh; border-radius: 28px; }
QLabel#dialogTitle { color: %onSurface; }
QLineEdit, QPlainTextEdit { background: %surfaceContainerHighest; color: %onSurface; border: none;
    border-bottom: 1px solid %onSurfaceVariant; border-top-left-radius: 4px; border-top-right-radius: 4px;
    padding: 6px 8px; selection-background-color: %primary; selection-color: %onPrimary; }
QLineEdit:focus, QPlainTextEdit:focus { border-bottom: 2px solid %primary; }
QPushButton#okButton, QPushButton#cancelButton { color: %buttonText; border: none; border-radius: 20px;
    min-height: 40px; min-width: 64px; padding: 0px 24px; }
QPushButton#okButton { background: %loadButton; }
QPushButton#okButton:hover { background: %loadHover; }
QPushButton#cancelButton { background: %saveButton; }
QPushButton#cancelButton:hover { background: %saveHover; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }
QScrollBar::handle:vertical { background: %outlineVariant; border-radius: 4px; min-height: 24px; margin: 1px; }
QScrollBar::handle:vertical:hover { background: %outline; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)");
    // The order matters here: the surfaceContainer names run from longest to shortest before
    // "%surface", and the Variant names precede their plain ones. The hover colour is the text
    // colour at 8 percent, written as alpha 20, so it darkens a light surface and lightens a dark
    // one.
    return withColors(sheet,
                      {
                          {"%surfaceContainerHighest", s.surfaceContainerHighest},
                          {"%surfaceContainerHigh", s.surfaceContainerHigh},
                          {"%surfaceContainer", s.surfaceContainer},
                          {"%surface", s.surface},
                          {"%onSurfaceVariant", s.onSurfaceVariant},
                          {"%onSurface", s.onSurface},
                          {"%outlineVariant", s.outlineVariant},
                          {"%outline", s.outline},
                          {"%inverseSurface", s.inverseSurface},
                          {"%inverseOnSurface", s.inverseOnSurface},
                          {"%onPrimary", s.onPrimary},
                          {"%primary", s.primary},
                          {"%hover", withAlpha(s.onSurface, 0.08)},
                          {"%rowBackground", c.rowBackground},
                          {"%listFrame", c.listFrame},
                          {"%buttonText", c.buttonText},
                          {"%loadButton", c.loadButton},
                          {"%loadHover", c.loadHover},
                          {"%saveButton", c.saveButton},
                          {"%saveHover", c.saveHover},
                          {"%pressed", withAlpha(s.onSurface, 0.12)},
                      });
}

// Gives the scheme to what is drawn from the palette rather than from a style sheet rule.
QPalette paletteOf(const Scheme &s)
{
    QPalette palette;
    palette.setColor(QPalette::Window, s.surface);
    palette.setColor(QPalette::WindowText, s.onSurface);
    // Check boxes and other wells stand out of a dark window only when lighter than it.
    palette.setColor(QPalette::Base,
                     s.surface.lightnessF() < 0.5 ? s.surfaceContainerHighest : s.surface);
    palette.setColor(QPalette::AlternateBase, s.surfaceContainer);
    palette.setColor(QPalette::Text, s.onSurface);
    palette.setColor(QPalette::Button, s.surfaceContainerLow);
    palette.setColor(QPalette::ButtonText, s.primary);
    palette.setColor(QPalette::BrightText, s.error);
    palette.setColor(QPalette::Highlight, s.primary);
    palette.setColor(QPalette::HighlightedText, s.onPrimary);
    palette.setColor(QPalette::Link, s.primary);
    palette.setColor(QPalette::ToolTipBase, s.inverseSurface);
    palette.setColor(QPalette::ToolTipText, s.inverseOnSurface);
    palette.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    palette.setColor(QPalette::Light, s.surfaceContainerHighest);
    palette.setColor(QPalette::Midlight, s.surfaceContainerHigh);
    palette.setColor(QPalette::Mid, s.outlineVariant);
    palette.setColor(QPalette::Dark, s.outline);
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // setColor() without a group, as used above, sets the active, inactive and disabled colours
    // together. This loop therefore has to come last, or the dimmed text would be overwritten.
    // Disabled button text becomes a faded onSurface, not a faded primary.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withAlpha(s.onSurface, 0.38));
    return palette;
}

} // namespace

// Keeps hue and tone and gives up chroma when the three don't fit into sRGB together. The search
// assumes that chroma 0, a grey of that tone, can be shown.
QColor toneColor(double hue, double chroma, double tone)
{
    double rgb[3];
    double low = 0, high = chroma;
    if (!fromLch(tone, chroma, hue, rgb)) {
        // Halves the range between a chroma that fits (low) and one that doesn't (high). Starting
        // from 48, thirty rounds leave a gap of 48 / 2^30, far below one step of an 8-bit channel.
        for (int i = 0; i < 30; ++i) {
            const double mid = (low + high) / 2;
            (fromLch(tone, mid, hue, rgb) ? low : high) = mid;
        }
        // rgb still holds the last chroma tried, which may have been outside the gamut, so it is
        // computed again for the one known to fit.
        fromLch(tone, low, hue, rgb);
    }
    auto channel = [](double v) {
        // The inner clamp removes the small overshoot that fromLch() tolerates; the outer one
        // catches rounding in the transfer curve, so that fromRgbF() gets values from 0 to 1.
        return std::clamp(fromLinear(std::clamp(v, 0.0, 1.0)), 0.0, 1.0);
    };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

// Takes the hue from the seed, and its chroma for the primary palette alone; the seed's own
// lightness has no effect. The other palettes have fixed low chromas, which tint the greys
// slightly towards the seed.
Scheme schemeFromSeed(const QColor &seed, Shade shade)
{
    const Lch source = toLch(seed);
    const double hue = source.h;
    // A dull seed is lifted to a chroma of 48 so that primary still reads as a colour: 20 becomes
    // 48, while 60 stays 60.
    const double primaryChroma = std::max(source.c, 48.0);
    auto primary = [&](double tone) {
        return toneColor(hue, primaryChroma, tone);
    };
    auto secondary = [&](double tone) {
        return toneColor(hue, 16, tone);
    };
    auto neutral = [&](double tone) {
        return toneColor(hue, 4, tone);
    };
    auto neutralVariant = [&](double tone) {
        return toneColor(hue, 8, tone);
    };

    // The tones of the light scheme, and in the dark one the tones that mirror them.
    const bool dark = shade == Shade::Dark;
    // Picks the first tone for light and the second for dark, so t(40, 80) gives primary the tone
    // 40 in the light scheme and 80 in the dark one.
    auto t = [dark](double light, double darkTone) {
        return dark ? darkTone : light;
    };
    Scheme s;
    s.primary = primary(t(40, 80));
    // At tone 100 there is no room for the primary chroma, so toneColor() reduces it to almost
    // nothing and the light scheme gets practically white.
    s.onPrimary = primary(t(100, 20));
    s.primaryContainer = primary(t(90, 30));
    s.onPrimaryContainer = primary(t(10, 90));
    s.secondary = secondary(t(40, 80));
    s.onSecondary = secondary(t(100, 20));
    s.secondaryContainer = secondary(t(90, 30));
    s.onSecondaryContainer = secondary(t(10, 90));
    s.surface = neutral(t(98, 6));
    s.onSurface = neutral(t(10, 90));
    s.surfaceVariant = neutralVariant(t(90, 30));
    s.onSurfaceVariant = neutralVariant(t(30, 80));
    // From Low to Highest the containers move away from the surface in both shades: 96, 94, 92, 90
    // below 98 in light, and 10, 12, 17, 22 above 6 in dark.
    s.surfaceContainerLow = neutral(t(96, 10));
    s.surfaceContainer = neutral(t(94, 12));
    s.surfaceContainerHigh = neutral(t(92, 17));
    s.surfaceContainerHighest = neutral(t(90, 22));
    s.outline = neutralVariant(t(50, 60));
    s.outlineVariant = neutralVariant(t(80, 30));
    s.inverseSurface = neutral(t(20, 90));
    s.inverseOnSurface = neutral(t(95, 20));
    // The error colours are fixed and don't follow the seed, so a change of seed leaves them as
    // they are.
    s.error = dark ? QColor(0xF2, 0xB8, 0xB5) : QColor(0xB3, 0x26, 0x1E);
    s.onError = dark ? QColor(0x60, 0x14, 0x10) : QColor(0xFF, 0xFF, 0xFF);
    return s;
}

// Both sets are built on the first call and live until the program ends, so the returned reference
// may be kept. It stays with the shade asked for and doesn't follow setShade().
const Colors &colorsOf(Shade shade)
{
    // This set must give a value to each field of Colors, since the dark set starts as a copy of
    // it; a forgotten field would be an invalid colour in both.
    static const Colors light = [] {
        Colors c;
        c.divider = QColor(0xE0, 0xE0, 0xE0);
        c.frame = QColor(0xBD, 0xBD, 0xBD);
        c.icon = QColor(0x42, 0x42, 0x42);
        c.mutedText = QColor(0x61, 0x61, 0x61);
        c.statusText = QColor(0x61, 0x61, 0x61);
        c.hintText = QColor(0x70, 0x70, 0x70);
        c.link = QColor(0x15, 0x65, 0xC0);
        c.accent = QColor(0x19, 0x76, 0xD2);
        c.accentHover = QColor(0x15, 0x65, 0xC0);
        c.notice = QColor(0x32, 0x32, 0x32);
        c.warning = QColor(0xC6, 0x28, 0x28);
        c.noticeText = QColor(0xFF, 0xFF, 0xFF);
        // The last number is alpha out of 255: 82 lets about 32 percent of the black through, and
        // 40 in the shadow about 16 percent.
        c.scrim = QColor(0, 0, 0, 82);
        c.shadow = QColor(0, 0, 0, 40);
        c.dropBand = QColor(0x21, 0x96, 0xF3, 40);
        c.rowBackground = QColor(0xFF, 0xFF, 0xFF);
        c.rowText = QColor(0x00, 0x00, 0x00);
        c.rowMutedText = QColor(0x70, 0x70, 0x70);
        c.rowSelected = QColor(0x19, 0x76, 0xD2);
        c.rowSelectedText = QColor(0xFF, 0xFF, 0xFF);
        c.dividerRow = QColor(0x42, 0x42, 0x42);
        c.dividerRowText = QColor(0xFF, 0xFF, 0xFF);
        c.overTarget = QColor(0xFF, 0xAB, 0x91);
        c.overTargetText = QColor(0xC6, 0x28, 0x28);
        c.cellLine = QColor(0xBD, 0xBD, 0xBD);
        c.listFrame = QColor(0xE0, 0xE0, 0xE0);
        c.tintRed = QColor(0xFF, 0xCD, 0xD2);
        c.tintGreen = QColor(0xC8, 0xE6, 0xC9);
        c.tintBlue = QColor(0xBB, 0xDE, 0xFB);
        c.tintYellow = QColor(0xFF, 0xF9, 0xC4);
        c.tintCyan = QColor(0xB2, 0xEB, 0xF2);
        c.tintPurple = QColor(0xE1, 0xBE, 0xE7);
        c.clearButton = QColor(0x61, 0x61, 0x61);
        c.clearHover = QColor(0x42, 0x42, 0x42);
        c.loadButton = QColor(0x2E, 0x7D, 0x32);
        c.loadHover = QColor(0x1B, 0x5E, 0x20);
        c.importButton = QColor(0x00, 0x79, 0x6B);
        c.importHover = QColor(0x00, 0x4D, 0x40);
        c.saveButton = QColor(0xC6, 0x28, 0x28);
        c.saveHover = QColor(0xB7, 0x1C, 0x1C);
        c.printButton = QColor(0x15, 0x65, 0xC0);
        c.printHover = QColor(0x0D, 0x47, 0xA1);
        c.exportButton = QColor(0x39, 0x49, 0xAB);
        c.exportHover = QColor(0x28, 0x35, 0x93);
        c.buttonText = QColor(0xFF, 0xFF, 0xFF);
        c.curveGrid = QColor(0xE0, 0xE0, 0xE0);
        c.curveLabel = QColor(0x61, 0x61, 0x61);
        c.curveLine = QColor(0x61, 0x61, 0x61);
        return c;
    }();
    // Has to stay below the light set, which its initializer reads.
    static const Colors dark = [] {
        // Fields not set below keep their light value, among them the warning, the scrim,
        // buttonText and the filled setlist buttons. A new field needs a line here only when it
        // differs in the dark.
        Colors c = light;
        c.divider = QColor(0x3A, 0x3A, 0x3A);
        c.frame = QColor(0x5A, 0x5A, 0x5A);
        c.icon = QColor(0xD0, 0xD0, 0xD0);
        c.mutedText = QColor(0xBD, 0xBD, 0xBD);
        c.statusText = QColor(0xB0, 0xB0, 0xB0);
        c.hintText = QColor(0xA0, 0xA0, 0xA0);
        c.link = QColor(0x90, 0xCA, 0xF9);
        // The dark accent is the light shade's hover colour, and the hover moves one step darker
        // still; buttonText stays white on both.
        c.accent = QColor(0x15, 0x65, 0xC0);
        c.accentHover = QColor(0x0D, 0x47, 0xA1);
        c.notice = QColor(0x42, 0x42, 0x42);
        c.dropBand = QColor(0x90, 0xCA, 0xF9, 50);
        c.rowBackground = QColor(0x1C, 0x1C, 0x1E);
        c.rowText = QColor(0xEE, 0xEE, 0xEE);
        c.rowMutedText = QColor(0x9E, 0x9E, 0x9E);
        c.rowSelected = QColor(0x15, 0x65, 0xC0);
        c.dividerRow = QColor(0x4A, 0x4A, 0x4E);
        c.overTarget = QColor(0xFF, 0xB7, 0xA0);
        c.overTargetText = QColor(0xFF, 0x8A, 0x80);
        c.cellLine = QColor(0x3C, 0x3C, 0x40);
        c.listFrame = QColor(0x33, 0x33, 0x36);
        // The tints are deep here because rowText is nearly white in this shade; the pale ones of
        // the light set would leave it unreadable.
        c.tintRed = QColor(0x5C, 0x1E, 0x26);
        c.tintGreen = QColor(0x1E, 0x46, 0x24);
        c.tintBlue = QColor(0x14, 0x3C, 0x64);
        c.tintYellow = QColor(0x52, 0x48, 0x10);
        c.tintCyan = QColor(0x0C, 0x45, 0x4C);
        c.tintPurple = QColor(0x46, 0x22, 0x50);
        c.curveGrid = QColor(0x3A, 0x3A, 0x3A);
        c.curveLabel = QColor(0xB0, 0xB0, 0xB0);
        c.curveLine = QColor(0xBD, 0xBD, 0xBD);
        return c;
    }();
    return shade == Shade::Dark ? dark : light;
}

namespace {

// Written by applyTheme() and setShade() and read by the accessors below without a lock, so these
// belong on the GUI thread.
Shade g_shade = Shade::Light;

// Tells the followers that the shade changed.
class ShadeSignal : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // Carries no argument: a follower asks colors() or scheme() again, which already answer for
    // the new shade when this is emitted.
    void changed();
};

// The one sender that follow() connects to and setShade() emits from, created on first use. Its
// class has Q_OBJECT inside a .cpp file, which is why theme.moc is included at the end.
ShadeSignal &shadeSignal()
{
    static ShadeSignal signal;
    return signal;
}

// Relative luminance, from 0 for black to 1 for white. Alpha is ignored, so a translucent colour
// counts as if it were opaque.
double luminance(const QColor &color)
{
    return 0.2126 * toLinear(color.redF()) + 0.7152 * toLinear(color.greenF())
        + 0.0722 * toLinear(color.blueF());
}

} // namespace

const StageColors &stageColors()
{
    // The values are the member defaults in the struct; g_shade plays no part.
    static const StageColors stage;
    return stage;
}

// The reference belongs to the shade in use at the time of the call. Code that keeps it across
// setShade() goes on seeing the old colours, so call this again when painting or restyling.
const Colors &colors()
{
    return colorsOf(g_shade);
}

Shade shade()
{
    return g_shade;
}

// Both schemes are generated on the first call and kept, because a colour outside the gamut costs
// a search of thirty rounds. After that a change of shade only picks the other one.
const Scheme &scheme()
{
    static const Scheme light = schemeFromSeed(seedColor, Shade::Light);
    static const Scheme dark = schemeFromSeed(seedColor, Shade::Dark);
    return g_shade == Shade::Dark ? dark : light;
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments doesn't matter. White on black
    // gives 1.05 / 0.05 = 21, two equal colours give 1, and the 0.05 keeps the divisor above 0.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The list is kept by hand: text drawn in a new place needs an entry here to be covered. The stage
// view's pairs are the same for both shades.
QList<TextOnBackground> textPairs(Shade shade)
{
    const Colors &c = colorsOf(shade);
    // Built for the shade passed in, since scheme() would answer for the one in use; both shades
    // can thus be examined without switching the program.
    const Scheme s = schemeFromSeed(seedColor, shade);
    QList<TextOnBackground> pairs = {
        {QStringLiteral("title"), s.onSurface, s.surface},
        {QStringLiteral("captions"), s.onSurfaceVariant, s.surface},
        {QStringLiteral("menus"), s.onSurface, s.surfaceContainer},
        {QStringLiteral("tool tips"), s.inverseOnSurface, s.inverseSurface},
        {QStringLiteral("fields"), s.onSurface, s.surfaceContainerHighest},
        {QStringLiteral("placeholders"), s.onSurfaceVariant, s.surfaceContainerHighest},
        {QStringLiteral("dialogs"), s.onSurface, s.surfaceContainerHigh},
        {QStringLiteral("selected text in a field"), s.onPrimary, s.primary},
        {QStringLiteral("muted text"), c.mutedText, s.surface},
        {QStringLiteral("status line"), c.statusText, s.surface},
        {QStringLiteral("hints"), c.hintText, s.surface},
        {QStringLiteral("hints in a list"), c.hintText, c.rowBackground},
        {QStringLiteral("links"), c.link, s.surface},
        {QStringLiteral("notices"), c.noticeText, c.notice},
        {QStringLiteral("warnings"), c.noticeText, c.warning},
        {QStringLiteral("rows"), c.rowText, c.rowBackground},
        {QStringLiteral("instructions and used songs"), c.rowMutedText, c.rowBackground},
        {QStringLiteral("selected rows"), c.rowSelectedText, c.rowSelected},
        {QStringLiteral("dividers"), c.dividerRowText, c.dividerRow},
        {QStringLiteral("a section over its target"), c.overTarget, c.dividerRow},
        {QStringLiteral("a total over its target"), c.overTargetText, s.surface},
        {QStringLiteral("chords"), c.link, s.surface},
        {QStringLiteral("energy curve labels"), c.curveLabel, c.rowBackground},
        {QStringLiteral("the drawer's header"), c.buttonText, c.accent},
        {QStringLiteral("stage view: the song"), stageColors().text, stageColors().background},
        {QStringLiteral("stage view: facts"), stageColors().dim, stageColors().background},
        {QStringLiteral("stage view: cues"), stageColors().cue, stageColors().background},
        {QStringLiteral("stage view: behind"), stageColors().behind, stageColors().background},
        {QStringLiteral("stage view: ahead"), stageColors().ahead, stageColors().background},
    };
    const std::pair<const char *, QColor> tints[] = {
        {"r", c.tintRed},    {"g", c.tintGreen}, {"b", c.tintBlue},
        {"y", c.tintYellow}, {"c", c.tintCyan},  {"p", c.tintPurple},
    };
    // Row text keeps one colour on every tint, so a tint has to contrast with rowText by itself.
    for (const auto &[code, tint] : tints)
        pairs.append({QStringLiteral("rows coloured ") + QLatin1String(code), c.rowText, tint});
    // Each button is listed in its resting and its hover colour, as the same buttonText has to be
    // readable on both.
    const std::pair<const char *, QColor> buttons[] = {
        {"Clear", c.clearButton},       {"Clear, pointed at", c.clearHover},
        {"Load", c.loadButton},         {"Load, pointed at", c.loadHover},
        {"Import", c.importButton},     {"Import, pointed at", c.importHover},
        {"Save", c.saveButton},         {"Save, pointed at", c.saveHover},
        {"Print", c.printButton},       {"Print, pointed at", c.printHover},
        {"Export", c.exportButton},     {"Export, pointed at", c.exportHover},
        {"the round button", c.accent}, {"the round button, pointed at", c.accentHover},
    };
    for (const auto &[name, background] : buttons)
        pairs.append({QStringLiteral("button ") + QLatin1String(name), c.buttonText, background});
    return pairs;
}

// The answer is fixed by the first call, which needs an existing application object and must come
// before setPalette(); later it would describe the theme's own palette. A change of the system's
// colours while the program runs goes unnoticed.
bool systemIsDark()
{
    // Before the theme sets its own, the application's palette is the system's.
    static const bool dark = [] {
        const QPalette system = QGuiApplication::palette();
        return system.color(QPalette::Window).lightnessF()
            < system.color(QPalette::WindowText).lightnessF();
    }();
    return dark;
}

// The comparison is exact and case-sensitive; "Off", an empty string and unknown values all give
// the light shade.
Shade shadeFor(const QString &darkTheme)
{
    if (darkTheme == u"On")
        return Shade::Dark;
    if (darkTheme == u"Automatic")
        return systemIsDark() ? Shade::Dark : Shade::Light;
    return Shade::Light;
}

void follow(QObject *owner, std::function<void()> restyle)
{
    // Runs before the move below, which leaves this parameter in no state to be called. An empty
    // function would throw here.
    restyle();
    // With owner as the context object Qt drops the connection when owner is destroyed, so the
    // callback may use it freely. Calling follow() twice for one owner adds a second callback and
    // doesn't replace the first.
    QObject::connect(&shadeSignal(), &ShadeSignal::changed, owner, std::move(restyle));
}

QFont titleFont(int pixelSize, QFont::Weight weight)
{
    QFont font(robotoFamily());
    // A pixel size rather than a point size, so the text keeps its proportion to the pixel
    // measures in the style sheets.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont bodyFont(int pixelSize, QFont::Weight weight)
{
    QFont font(robotoCondensedFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void applyTheme(QApplication &app, Shade shade)
{
    systemIsDark(); // read while the palette is still the system's
    // Comes before bodyFont() below, so the font files are registered by the time the default font
    // is named.
    loadFirstScreenFonts();
    // The proxy takes ownership of the Fusion style and the application takes ownership of the
    // proxy, so neither is deleted here.
    app.setStyle(new QuilloryStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setFont(bodyFont(14));
    // Has to be set before scheme() and colors() are read below. No signal is sent: follow() runs
    // its callback at once, so widgets built afterwards pick up this shade by themselves.
    g_shade = shade;
    app.setPalette(paletteOf(scheme()));
    app.setStyleSheet(styleSheet(scheme(), colors()));
}

void setShade(QApplication &app, Shade shade)
{
    // Nothing is rebuilt when the shade stays the same, which spares the whole program a
    // restyling.
    if (shade == g_shade)
        return;
    // Set first, because the palette, the sheet and the followers all read their colours through
    // it.
    g_shade = shade;
    app.setPalette(paletteOf(scheme()));
    app.setStyleSheet(styleSheet(scheme(), colors()));
    Q_EMIT shadeSignal().changed();
    // Widgets that paint theme colours in their own paintEvent() may have no follower, so each is
    // asked to repaint. update() only queues the work.
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

// Without a selector the declaration also reaches the widget's children, as does the one from
// backgroundSheet().
QString textColorSheet(const QColor &color)
{
    return QStringLiteral("color: %1;").arg(css(color));
}

QString backgroundSheet(const QColor &color)
{
    return QStringLiteral("background: %1;").arg(css(color));
}

QString listBackgroundSheet(const QString &objectName)
{
    // The name has to equal the widget's objectName, or the rule matches nothing. Passing both
    // values to one arg() call fills them in a single pass, so a "%2" inside the name would not be
    // replaced.
    return QStringLiteral("QWidget#%1 { background: %2; }")
        .arg(objectName, css(colors().rowBackground));
}

QString setlistButtonSheet()
{
    const Colors &c = colors();
    // The pressed rule raises the top padding from 4 to 5 pixels, which nudges the label down as
    // if pushed. Save and Save As share their colours.
    QString sheet = QStringLiteral(R"(
QToolButton { color: %buttonText; border: none; border-radius: 10px; padding: 4px 4px; }
QToolButton#clearButton { background: %clearButton; }
QToolButton#clearButton:hover { background: %clearHover; }
QToolButton#loadButton { background: %loadButton; }
QToolButton#loadButton:hover { background: %loadHover; }
QToolButton#importButton { background: %importButton; }
QToolButton#importButton:hover { background: %importHover; }
QToolButton#saveButton, QToolButton#saveAsButton { background: %saveButton; }
QToolButton#saveButton:hover, QToolButton#saveAsButton:hover { background: %saveHover; }
QToolButton#printButton { background: %printButton; }
QToolButton#printButton:hover { background: %printHover; }
QToolButton#exportButton { background: %exportButton; }
QToolButton#exportButton:hover { background: %exportHover; }
QToolButton:pressed { padding-top: 5px; }
)");
    return withColors(sheet,
                      {
                          {"%buttonText", c.buttonText},
                          {"%clearButton", c.clearButton},
                          {"%clearHover", c.clearHover},
                          {"%loadButton", c.loadButton},
                          {"%loadHover", c.loadHover},
                          {"%importButton", c.importButton},
                          {"%importHover", c.importHover},
                          {"%saveButton", c.saveButton},
                          {"%saveHover", c.saveHover},
                          {"%printButton", c.printButton},
                          {"%printHover", c.printHover},
                          {"%exportButton", c.exportButton},
                          {"%exportHover", c.exportHover},
                      });
}

QString pillButtonSheet()
{
    // The radius of 18 is half the minimum height of 36, which makes the ends half circles; change
    // the two together.
    return QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                          " border-radius: 18px; min-height: 36px; padding: 0px 20px; }"
                          "QPushButton:hover { background: %3; }")
        .arg(css(colors().buttonText), css(colors().accent), css(colors().accentHover));
}

QString drawerHeaderSheet()
{
    return QStringLiteral("background: %1; color: %2;")
        .arg(css(colors().accent), css(colors().buttonText));
}

QString drawerEntrySheet()
{
    // Translucent text colour laid over the drawer, stronger when pressed: 8 and 14 percent. In
    // the sheet below, :pressed must stay after :hover, as both match during a press and the later
    // rule wins.
    const QColor hover = withAlpha(scheme().onSurface, 0.08);
    const QColor pressed = withAlpha(scheme().onSurface, 0.14);
    return QStringLiteral("QPushButton { text-align: left; border: none; background: transparent;"
                          " color: %1; padding: 0px 16px; }"
                          "QPushButton:hover { background: %2; }"
                          "QPushButton:pressed { background: %3; }")
        .arg(css(scheme().onSurface), css(hover), css(pressed));
}

QString linkButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                          " text-decoration: underline; padding: 2px; }")
        .arg(css(colors().link));
}

QString addButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; }")
        .arg(css(colors().link));
}

QString framedBoxSheet(const QString &objectName)
{
    // Naming the scroll area by type and object name keeps the border off the widgets inside it.
    return QStringLiteral("QScrollArea#%1 { border: 1px solid %2; border-radius: 4px; }")
        .arg(objectName, css(colors().frame));
}

} // namespace theme

} // namespace quillory

#include "theme.moc"
