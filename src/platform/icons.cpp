#include "platform/icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quillory {

namespace {

QString g_roboto = QStringLiteral("Roboto");
QString g_robotoCondensed = QStringLiteral("Roboto Condensed");
QString g_materialIcons = QStringLiteral("Material Icons");

QString familyOf(int id, const QString &fallback)
{
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}

} // namespace

void loadBundledFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    g_roboto = familyOf(QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Regular.ttf")), g_roboto);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Medium.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Roboto-Bold.ttf"));
    g_robotoCondensed = familyOf(
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/RobotoCondensed-Regular.ttf")),
        g_robotoCondensed);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/RobotoCondensed-Bold.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/RobotoCondensed-Italic.ttf"));
    g_materialIcons = familyOf(
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf")),
        g_materialIcons);
}

QString robotoFamily()
{
    return g_roboto;
}

QString robotoCondensedFamily()
{
    return g_robotoCondensed;
}

namespace {

// Draws one icon at every size and pixel ratio that the screens ask for.
template<typename Paint>
QIcon drawIcon(Paint paint)
{
    loadBundledFonts();
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48}) {
        for (qreal ratio : {1.0, 2.0}) {
            QPixmap pixmap(QSize(size, size) * ratio);
            pixmap.setDevicePixelRatio(ratio);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            paint(painter, size);
            painter.end();
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

} // namespace

QIcon materialIcon(const QString &name, const QColor &color)
{
    return drawIcon([&](QPainter &painter, int size) {
        QFont font(g_materialIcons);
        font.setPixelSize(size);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(color);
        // The font maps each icon's name to its glyph through a ligature.
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, name);
    });
}

QIcon materialIconOutline(const QString &name, const QColor &color)
{
    return drawIcon([&](QPainter &painter, int size) {
        QFont font(g_materialIcons);
        font.setPixelSize(size - 2);
        QPainterPath glyph;
        glyph.addText(0, 0, font, name);
        glyph.translate(QRectF(0, 0, size, size).center() - glyph.boundingRect().center());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, size / 15.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(glyph);
    });
}

} // namespace quillory
