#include "platform/icons.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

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

// Registers a font compiled into the program straight from the program's memory where it is
// stored uncompressed: copying it out first touched every page of every font.
int addBundledFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

} // namespace

void loadFirstScreenFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // The system's fonts are listed first: a face listed later stands for its family and style,
    // so the compiled-in faces are drawn with even where the system has the same fonts (as
    // Material Icons packed in a form that has to be unpacked before every first use).
    (void)QFontDatabase::families();
    const auto add = [](const char *file) {
        return addBundledFont(QStringLiteral(":/fonts/") + QLatin1String(file));
    };
    g_roboto = familyOf(add("Roboto-Regular.ttf"), g_roboto);
    g_robotoCondensed = familyOf(add("RobotoCondensed-Regular.ttf"), g_robotoCondensed);
    add("RobotoCondensed-Bold.ttf");
    add("RobotoCondensed-Italic.ttf");
    g_materialIcons = familyOf(add("MaterialIcons-Regular.ttf"), g_materialIcons);
}

void loadBundledFonts()
{
    loadFirstScreenFonts();
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    addBundledFont(QStringLiteral(":/fonts/Roboto-Medium.ttf"));
    addBundledFont(QStringLiteral(":/fonts/Roboto-Bold.ttf"));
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

using GlyphPainter = std::function<void(QPainter &, int size)>;

// The sizes and pixel ratios an icon is drawn at.
constexpr int kIconSizes[] = {16, 20, 24, 32, 48};
constexpr qreal kIconRatios[] = {1.0, 2.0};

QPixmap drawGlyph(const GlyphPainter &paint, int size, qreal ratio)
{
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, size);
    painter.end();
    return pixmap;
}

// An icon drawn at each of the sizes and ratios above, and scaled from them for other sizes.
// Drawing all of them for every icon of a screen took a good part of the start-up, while a
// screen mostly asks for one of them: that one is drawn when it is first asked for. A request
// for another size builds the icon with every drawing and hands it on, so every size looks
// as it would from the complete icon.
class GlyphIconEngine : public QIconEngine
{
public:
    explicit GlyphIconEngine(GlyphPainter paint) : m_paint(std::move(paint)) {}

    QIconEngine *clone() const override { return new GlyphIconEngine(*this); }
    QString key() const override { return QStringLiteral("QuilloryGlyph"); }
    bool isNull() override { return false; }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawnSize(size, 1.0) ? size : complete().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return complete().availableSizes(mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        if (const std::optional<int> logical = drawnSize(size, scale))
            return drawn(*logical, scale, mode);
        if (scale > 1.0)
            return complete().pixmap(size / scale, scale, mode, state);
        return complete().pixmap(size, mode, state);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        if (const std::optional<int> logical = drawnSize(rect.size() * ratio, ratio))
            painter->drawPixmap(rect, drawn(*logical, ratio, mode));
        else
            complete().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    void virtual_hook(int id, void *data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto &argument = *static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            argument.pixmap = scaledPixmap(argument.size, argument.mode, argument.state,
                                           argument.scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // The logical size when `size` (in device pixels) at `scale` is one of the drawings.
    static std::optional<int> drawnSize(const QSize &size, qreal scale)
    {
        if (size.width() != size.height()
            || std::find(std::begin(kIconRatios), std::end(kIconRatios), scale)
                   == std::end(kIconRatios))
            return std::nullopt;
        const int logical = qRound(size.width() / scale);
        if (qRound(logical * scale) != size.width()
            || std::find(std::begin(kIconSizes), std::end(kIconSizes), logical)
                   == std::end(kIconSizes))
            return std::nullopt;
        return logical;
    }

    const QPixmap &drawing(int size, qreal scale)
    {
        QPixmap &pixmap = m_drawn[{size, scale}];
        if (pixmap.isNull())
            pixmap = drawGlyph(m_paint, size, scale);
        return pixmap;
    }

    // One drawing; disabled and selected icons are made from it by the style, as for any
    // icon that has only its normal drawings.
    QPixmap drawn(int size, qreal scale, QIcon::Mode mode)
    {
        const QPixmap &pixmap = drawing(size, scale);
        if (mode == QIcon::Normal)
            return pixmap;
        const qint64 palette = QGuiApplication::palette().cacheKey();
        if (palette != m_generatedPalette) {
            m_generated.clear();
            m_generatedPalette = palette;
        }
        QPixmap &generated = m_generated[{size, scale, int(mode)}];
        if (generated.isNull()) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (generated.isNull())
                generated = pixmap;
        }
        return generated;
    }

    QIcon &complete()
    {
        if (m_complete.isNull()) {
            for (const int size : kIconSizes) {
                for (const qreal ratio : kIconRatios)
                    m_complete.addPixmap(drawing(size, ratio));
            }
        }
        return m_complete;
    }

    GlyphPainter m_paint;
    std::map<std::pair<int, qreal>, QPixmap> m_drawn;
    std::map<std::tuple<int, qreal, int>, QPixmap> m_generated;
    qint64 m_generatedPalette = 0;
    QIcon m_complete;
};

QIcon drawIcon(GlyphPainter paint)
{
    loadFirstScreenFonts();
    return QIcon(new GlyphIconEngine(std::move(paint)));
}

} // namespace

QIcon materialIcon(const QString &name, const QColor &color)
{
    return drawIcon([name, color](QPainter &painter, int size) {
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
    return drawIcon([name, color](QPainter &painter, int size) {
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
