// The colours of both themes: every text the program draws stands out of what it is drawn on
// by the WCAG AA contrast for text, 4.5:1.
#include "platform/theme.h"

#include <QTest>

using namespace quillory;

// Checks the contrast formula against known ratios first, then uses it to measure the text and
// background pairs that the theme lists for each shade. Further tests compare the two shades with
// each other and map the stored setting to a shade. The readability test is only as good as the
// formula and as complete as the list from textPairs.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: white on black
        // gives 1.05 / 0.05 = 21, and equal colours give 1. The order of the arguments makes no
        // difference.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("the same colour")
            << QColor(0x75, 0x75, 0x75) << QColor(0x75, 0x75, 0x75) << 1.0;
        // The grey of hints before: too faint on white.
        QTest::newRow("#9E9E9E on white") << QColor(0x9E, 0x9E, 0x9E) << QColor(Qt::white) << 2.68;
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, hence the tolerance of 0.01.
        QVERIFY2(std::abs(theme::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(theme::contrastRatio(a, b))));
    }

    void everyTextIsReadable_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        for (const auto &[shade, name] :
             {std::pair{theme::Shade::Light, "light"}, std::pair{theme::Shade::Dark, "dark"}}) {
            // A pair added to textPairs is tested without a change here, but a text drawn in
            // colours missing from it is not. The row is named after the shade and the place, so a
            // failure tells where to look.
            for (const theme::TextOnBackground &pair : theme::textPairs(shade)) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, pair.where)))
                    << pair.text << pair.background;
            }
        }
    }

    void everyTextIsReadable()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        const double ratio = theme::contrastRatio(text, background);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(text.name(), background.name())
                                .arg(ratio, 0, 'f', 2)));
    }

    void theShadesDiffer()
    {
        // Dark is dark: its rows, surface and row tints are darker than light's, its text lighter.
        const theme::Colors &light = theme::colorsOf(theme::Shade::Light);
        const theme::Colors &dark = theme::colorsOf(theme::Shade::Dark);
        QVERIFY(dark.rowBackground.lightnessF() < 0.2);
        QVERIFY(dark.rowText.lightnessF() > 0.8);
        // The tints have no fixed limit; each dark one only has to be darker than its light
        // counterpart.
        for (const auto &[l, d] :
             {std::pair{light.tintRed, dark.tintRed}, std::pair{light.tintYellow, dark.tintYellow},
              std::pair{light.tintPurple, dark.tintPurple}}) {
            QVERIFY(d.lightnessF() < l.lightnessF());
        }
        QVERIFY(theme::schemeFromSeed(theme::seedColor, theme::Shade::Dark).surface.lightnessF()
                < 0.1);
    }

    void settingGivesTheShade_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("dark");
        QTest::newRow("off") << "Off" << false;
        QTest::newRow("on") << "On" << true;
        // Only "On" among these rows gives the dark shade; even the word "Dark" does not.
        QTest::newRow("anything else is off") << "Dark" << false;
    }

    void settingGivesTheShade()
    {
        QFETCH(QString, setting);
        QFETCH(bool, dark);
        QCOMPARE(theme::shadeFor(setting) == theme::Shade::Dark, dark);
    }
};

QTEST_MAIN(TestTheme)
#include "test_theme.moc"
