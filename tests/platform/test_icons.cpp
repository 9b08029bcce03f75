// The icons drawn from the icon font. A screen mostly asks for one of the sizes an icon is drawn
// at, and only that one is drawn; every size, mode and pixel ratio must still come out exactly
// as from an icon that holds all its drawings.
#include "platform/icons.h"
#include "platform/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStyle>
#include <QTest>

using namespace quillory;

namespace {

constexpr int kDrawnSizes[] = {16, 20, 24, 32, 48};

// An icon holding every drawing of `icon`, made the way an icon of plain pixmaps is made.
QIcon completeIcon(const QIcon &icon)
{
    QIcon complete;
    for (const int size : kDrawnSizes) {
        for (const qreal ratio : {1.0, 2.0})
            complete.addPixmap(icon.pixmap(QSize(size, size), ratio));
    }
    return complete;
}

QImage painted(const QIcon &icon, const QSize &size, QIcon::Mode mode)
{
    QImage image(size + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(4, 4), size), Qt::AlignCenter, mode);
    painter.end();
    return image;
}

// The colours of the pixels the glyph covers fully.
QSet<QRgb> solidColors(const QImage &image)
{
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255)
                colors.insert(pixel);
        }
    }
    return colors;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { theme::applyTheme(*qApp); }

    void everySizeAsFromTheCompleteIcon_data()
    {
        QTest::addColumn<bool>("outline");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("mode");
        QTest::newRow("drawn size") << false << 24 << 1.0 << int(QIcon::Normal);
        QTest::newRow("drawn size, disabled") << false << 20 << 1.0 << int(QIcon::Disabled);
        QTest::newRow("drawn size, selected") << false << 16 << 1.0 << int(QIcon::Selected);
        QTest::newRow("drawn size, active") << false << 24 << 1.0 << int(QIcon::Active);
        QTest::newRow("drawn size at 2x") << false << 24 << 2.0 << int(QIcon::Normal);
        QTest::newRow("between sizes") << false << 40 << 1.0 << int(QIcon::Normal);
        QTest::newRow("between sizes, disabled") << false << 22 << 1.0 << int(QIcon::Disabled);
        QTest::newRow("below the smallest") << false << 12 << 1.0 << int(QIcon::Normal);
        QTest::newRow("above the largest") << false << 64 << 1.0 << int(QIcon::Normal);
        QTest::newRow("between sizes at 2x") << false << 30 << 2.0 << int(QIcon::Disabled);
        QTest::newRow("uneven ratio") << false << 24 << 1.5 << int(QIcon::Normal);
        QTest::newRow("outline, drawn size") << true << 24 << 1.0 << int(QIcon::Normal);
        QTest::newRow("outline, between sizes") << true << 36 << 1.0 << int(QIcon::Disabled);
    }

    void everySizeAsFromTheCompleteIcon()
    {
        QFETCH(bool, outline);
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(int, mode);
        const auto make = [outline] {
            return outline ? materialIconOutline(QStringLiteral("palette"))
                           : materialIcon(QStringLiteral("palette"));
        };
        // Two icons, so that the one asked first has drawn nothing before.
        const QIcon icon = make();
        const QIcon complete = completeIcon(make());
        const QSize requested(size, size);
        const auto iconMode = QIcon::Mode(mode);

        QCOMPARE(icon.actualSize(requested, iconMode), complete.actualSize(requested, iconMode));
        const QPixmap got = icon.pixmap(requested, ratio, iconMode);
        const QPixmap expected = complete.pixmap(requested, ratio, iconMode);
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got.devicePixelRatio(), expected.devicePixelRatio());
        QCOMPARE(got.toImage(), expected.toImage());
        QCOMPARE(painted(make(), requested, iconMode), painted(complete, requested, iconMode));
    }

    // The icon draws its glyph when first asked, long after it was made: by then the name and
    // colour it was made with may be gone.
    void drawsTheGlyphItWasMadeFor()
    {
        QIcon fromTemporaries;
        {
            QString name = QStringLiteral("delete");
            QColor color(Qt::red);
            fromTemporaries = materialIcon(name, color);
            name = QStringLiteral("menu");
            color = Qt::blue;
        }
        const QImage drawn = fromTemporaries.pixmap(24, 24).toImage();
        QCOMPARE(drawn, materialIcon(QStringLiteral("delete"), Qt::red).pixmap(24, 24).toImage());
        QVERIFY(drawn != materialIcon(QStringLiteral("menu"), Qt::red).pixmap(24, 24).toImage());
        QCOMPARE(solidColors(drawn), QSet<QRgb>{QColor(Qt::red).rgba()});
    }

    // The menu bar's button for menus that do not fit is a glyph of the icon font, so building
    // the menu bar reads no picture file.
    void menuBarOverflowFromTheIconFont_data()
    {
        QTest::addColumn<int>("pixmap");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                    << QStringLiteral("chevron_right");
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                                  << QStringLiteral("expand_more");
    }

    void menuBarOverflowFromTheIconFont()
    {
        QFETCH(int, pixmap);
        QFETCH(QString, glyph);
        const QImage drawn =
            qApp->style()->standardIcon(QStyle::StandardPixmap(pixmap)).pixmap(24, 24).toImage();
        QCOMPARE(drawn, materialIcon(glyph).pixmap(24, 24).toImage());
        QCOMPARE(solidColors(drawn), QSet<QRgb>{theme::colors().icon.rgba()});
        // A name the font has no glyph for would be drawn as its letters.
        QVERIFY(drawn != materialIcon(glyph.toUpper()).pixmap(24, 24).toImage());
    }
};

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
