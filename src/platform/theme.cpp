#include "platform/theme.h"

#include "platform/icons.h"
#include "platform/keyboard_reach.h"

#include <QApplication>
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

constexpr double kWhiteX = 0.95047, kWhiteY = 1.0, kWhiteZ = 1.08883; // D65

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}

double labFInverse(double t)
{
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) * 27.0 / 24389.0;
}

struct Lch
{
    double l, c, h;
};

Lch toLch(const QColor &color)
{
    const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / kWhiteX), fy = labF(y / kWhiteY), fz = labF(z / kWhiteZ);
    const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    double h = std::atan2(bb, a) * 180 / std::numbers::pi;
    if (h < 0)
        h += 360;
    return {l, std::hypot(a, bb), h};
}

// Linear sRGB of an LCh colour; false when it lies outside the gamut.
bool fromLch(double l, double c, double h, double rgb[3])
{
    const double a = c * std::cos(h * std::numbers::pi / 180), b = c * std::sin(h * std::numbers::pi / 180);
    const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double x = kWhiteX * labFInverse(fx), y = kWhiteY * labFInverse(fy), z = kWhiteZ * labFInverse(fz);
    rgb[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    rgb[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    rgb[2] = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    constexpr double eps = 1e-4;
    return std::all_of(rgb, rgb + 3, [](double v) { return v >= -eps && v <= 1 + eps; });
}

QString css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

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
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return 20;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // Buttons that the keyboard reaches draw a ring of their own.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect && widget
            && widget->property(kKeyboardRingProperty).toBool()) {
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QString styleSheet(const Scheme &s)
{
    QString sheet = QStringLiteral(R"(
QMainWindow, QStackedWidget, QWidget#homePage { background: %surface; }
QWidget#titleBar { background: %surface; }
QLabel#titleLabel { color: %onSurface; }
QToolButton#menuButton { border: none; border-radius: 20px; }
QToolButton#menuButton:hover { background: %hover; }
QPushButton#sourceSelector { border: none; border-radius: 8px; text-align: left; }
QPushButton#sourceSelector:hover { background: %hover; }
QPushButton#sourceSelector:pressed { background: %pressed; }
QListView { background: white; border: 1px solid #E0E0E0; }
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
QPushButton#okButton, QPushButton#cancelButton { color: white; border: none; border-radius: 20px;
    min-height: 40px; min-width: 64px; padding: 0px 24px; }
QPushButton#okButton { background: #43A047; }
QPushButton#okButton:hover { background: #388E3C; }
QPushButton#cancelButton { background: #E53935; }
QPushButton#cancelButton:hover { background: #C62828; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }
QScrollBar::handle:vertical { background: %outlineVariant; border-radius: 4px; min-height: 24px; margin: 1px; }
QScrollBar::handle:vertical:hover { background: %outline; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)");
    const std::pair<const char *, QColor> roles[] = {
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
        {"%pressed", withAlpha(s.onSurface, 0.12)},
    };
    for (const auto &[name, color] : roles)
        sheet.replace(QLatin1String(name), css(color));
    return sheet;
}

QPalette paletteOf(const Scheme &s)
{
    QPalette palette;
    palette.setColor(QPalette::Window, s.surface);
    palette.setColor(QPalette::WindowText, s.onSurface);
    palette.setColor(QPalette::Base, s.surface);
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
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, withAlpha(s.onSurface, 0.38));
    return palette;
}

} // namespace

QColor toneColor(double hue, double chroma, double tone)
{
    double rgb[3];
    double low = 0, high = chroma;
    if (!fromLch(tone, chroma, hue, rgb)) {
        for (int i = 0; i < 30; ++i) {
            const double mid = (low + high) / 2;
            (fromLch(tone, mid, hue, rgb) ? low : high) = mid;
        }
        fromLch(tone, low, hue, rgb);
    }
    auto channel = [](double v) { return std::clamp(fromLinear(std::clamp(v, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

Scheme schemeFromSeed(const QColor &seed)
{
    const Lch source = toLch(seed);
    const double hue = source.h;
    const double primaryChroma = std::max(source.c, 48.0);
    auto primary = [&](double tone) { return toneColor(hue, primaryChroma, tone); };
    auto secondary = [&](double tone) { return toneColor(hue, 16, tone); };
    auto neutral = [&](double tone) { return toneColor(hue, 4, tone); };
    auto neutralVariant = [&](double tone) { return toneColor(hue, 8, tone); };

    Scheme s;
    s.primary = primary(40);
    s.onPrimary = primary(100);
    s.primaryContainer = primary(90);
    s.onPrimaryContainer = primary(10);
    s.secondary = secondary(40);
    s.onSecondary = secondary(100);
    s.secondaryContainer = secondary(90);
    s.onSecondaryContainer = secondary(10);
    s.surface = neutral(98);
    s.onSurface = neutral(10);
    s.surfaceVariant = neutralVariant(90);
    s.onSurfaceVariant = neutralVariant(30);
    s.surfaceContainerLow = neutral(96);
    s.surfaceContainer = neutral(94);
    s.surfaceContainerHigh = neutral(92);
    s.surfaceContainerHighest = neutral(90);
    s.outline = neutralVariant(50);
    s.outlineVariant = neutralVariant(80);
    s.inverseSurface = neutral(20);
    s.inverseOnSurface = neutral(95);
    s.error = QColor(0xB3, 0x26, 0x1E);
    s.onError = QColor(0xFF, 0xFF, 0xFF);
    return s;
}

const Scheme &scheme()
{
    static const Scheme s = schemeFromSeed(seedColor);
    return s;
}

QFont titleFont(int pixelSize, QFont::Weight weight)
{
    QFont font(robotoFamily());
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

void applyTheme(QApplication &app)
{
    loadFirstScreenFonts();
    app.setStyle(new QuilloryStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    app.setPalette(paletteOf(scheme()));
    app.setFont(bodyFont(14));
    app.setStyleSheet(styleSheet(scheme()));
}

QString textColorSheet(const QColor &color)
{
    return QStringLiteral("color: %1;").arg(css(color));
}

QString backgroundSheet(const QColor &color)
{
    return QStringLiteral("background: %1;").arg(css(color));
}

QString whiteBackgroundSheet(const QString &objectName)
{
    return QStringLiteral("QWidget#%1 { background: white; }").arg(objectName);
}

QString setlistButtonSheet()
{
    return QStringLiteral(R"(
QToolButton { color: white; border: none; border-radius: 10px; padding: 4px 4px; }
QToolButton#clearButton { background: #757575; }
QToolButton#clearButton:hover { background: #616161; }
QToolButton#loadButton { background: #43A047; }
QToolButton#loadButton:hover { background: #388E3C; }
QToolButton#importButton { background: #00897B; }
QToolButton#importButton:hover { background: #00796B; }
QToolButton#saveButton, QToolButton#saveAsButton { background: #E53935; }
QToolButton#saveButton:hover, QToolButton#saveAsButton:hover { background: #C62828; }
QToolButton#printButton { background: #1E88E5; }
QToolButton#printButton:hover { background: #1565C0; }
QToolButton#exportButton { background: #3949AB; }
QToolButton#exportButton:hover { background: #283593; }
QToolButton:pressed { padding-top: 5px; }
)");
}

QString pillButtonSheet()
{
    return QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                          " border-radius: 18px; min-height: 36px; padding: 0px 20px; }"
                          "QPushButton:hover { background: %2; }")
        .arg(css(seedColor), css(colors::accentHover));
}

QString drawerHeaderSheet()
{
    return QStringLiteral("background: %1; color: white;").arg(css(seedColor));
}

QString drawerEntrySheet()
{
    return QStringLiteral("QPushButton { text-align: left; border: none; background: transparent;"
                          " color: %1; padding: 0px 16px; }"
                          "QPushButton:hover { background: rgba(0, 0, 0, 18); }"
                          "QPushButton:pressed { background: rgba(0, 0, 0, 36); }")
        .arg(css(scheme().onSurface));
}

QString linkButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                          " text-decoration: underline; padding: 2px; }")
        .arg(css(colors::link));
}

QString addButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 12px; }")
        .arg(css(colors::link));
}

QString framedBoxSheet(const QString &objectName)
{
    return QStringLiteral("QScrollArea#%1 { border: 1px solid %2; border-radius: 4px; }")
        .arg(objectName, css(colors::frame));
}

} // namespace theme

} // namespace quillory
