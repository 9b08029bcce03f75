/*
 * Drives the settings page with mouse and key events and checks that a change arrives both in the
 * widgets and in the settings held by the global data. A test that writes those settings itself
 * calls rebuild() afterwards, which carries them into the widgets already on the page. Links are
 * followed through the fixture's launcher, whose lists tell the addresses asked for from those
 * really launched. The fixture is reset before a test function or data row, and the preference
 * store is checked after it.
 */
#include "core/service_locator.h"
#include "platform/switch_widget.h"
#include "settings_page_fixture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest>

// The settings screen: its options, title bar, information panel and links.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs none of the test functions when this check fails, so they may rely on a
    // complete fixture.
    void initTestCase() { QVERIFY(f.setUp()); }
    void cleanupTestCase() { f.tearDown(); }
    // Qt Test calls this before each data row too, so the ten rows of the snapping test don't
    // inherit one another's slider value.
    void init() { f.reset(); }
    void cleanup()
    {
        // Runs after a failed test as well, so a write to the store is reported against the test
        // that caused it. The tests do change settings, but those changes have to stay in memory.
        QVERIFY2(f.storeUntouched(), "the settings screen wrote to the preference store");
    }

    void sliderSnapsToTens_data();
    void sliderSnapsToTens();
    void sliderDragAndKeys();
    void switches();
    void printEnergyCurveSwitch();
    void backArrowEmitsClosed();
    void informationPanel();
    void helpPageShipsWithTheProgram();
    void refusedAddressShowsNothing();
    void linksOfAConfiguredWebSite_data();
    void linksOfAConfiguredWebSite();
    void takesGlobalDataFromTheRegistry();

private:
    SettingsPageFixture f;
};

// Halves round up (5 gives 10, 44 gives 40), and the result stays within 0 to 120. Plain rounding
// would turn -7 into -10 and leave 500 alone, so the last two rows cover the limits and not the
// rounding.
void TestSettingsPage::sliderSnapsToTens_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("3 rounds down") << 3 << 0;
    QTest::newRow("5 rounds up") << 5 << 10;
    QTest::newRow("37") << 37 << 40;
    QTest::newRow("44") << 44 << 40;
    QTest::newRow("70 stays") << 70 << 70;
    QTest::newRow("118") << 118 << 120;
    QTest::newRow("120 is the top") << 120 << 120;
    QTest::newRow("above the top") << 500 << 120;
    QTest::newRow("below zero") << -7 << 0;
}

void TestSettingsPage::sliderSnapsToTens()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    // No row expects 60, so a slider, setting or label that failed to change can't pass by keeping
    // its starting value.
    f.gdm->settings.timeBetween = 60;
    f.page->rebuild();
    auto *slider = f.page->findChild<QSlider *>(QStringLiteral("timeBetweenSlider"));
    auto *number = f.page->findChild<QLabel *>(QStringLiteral("timeBetweenValue"));
    QCOMPARE(slider->value(), 60);
    QCOMPARE(number->text(), QStringLiteral("60"));

    // Setting the value from code bypasses mouse and key handling, so the snapping must also work
    // for values that arrive this way. Requesting 118 has to leave 120 in the slider, the setting
    // and the label alike.
    slider->setValue(requested);
    QCOMPARE(slider->value(), expected);
    QCOMPARE(f.gdm->settings.timeBetween, qint64(expected));
    QCOMPARE(number->text(), QString::number(expected));
}

void TestSettingsPage::sliderDragAndKeys()
{
    auto *slider = f.page->findChild<QSlider *>(QStringLiteral("timeBetweenSlider"));
    auto *number = f.page->findChild<QLabel *>(QStringLiteral("timeBetweenValue"));
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 120);

    // Dragging the handle across the groove: every value it passes is a multiple of ten and is
    // shown as the number.
    QStyleOptionSlider option;
    // The slider's own method for filling this option is protected, so it is done by hand.
    // initFrom() covers just the general widget state; the style also needs orientation, range and
    // position to work out where the handle is.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 120;
    option.sliderPosition = slider->value();
    option.tickPosition = slider->tickPosition();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, slider);
    // The press must land on the handle to start a drag. On the bare groove, the usual styles page
    // the slider instead.
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    // The checks in the loop would also hold for a slider that never moved. Counting the distinct
    // values closes that gap: more than five of the thirteen possible ones (0, 10, up to 120) must
    // turn up.
    QSet<qint64> seen;
    for (int x = handle.center().x(); x < slider->width(); x += 7) {
        QTest::mouseMove(slider, QPoint(x, handle.center().y()));
        QCOMPARE(slider->value() % 10, 0);
        QCOMPARE(f.gdm->settings.timeBetween, qint64(slider->value()));
        QCOMPARE(number->text(), QString::number(slider->value()));
        seen.insert(f.gdm->settings.timeBetween);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {},
                        QPoint(slider->width() - 1, handle.center().y()));
    QVERIFY2(seen.size() > 5, "the drag moved the slider through several values");
    QCOMPARE(f.gdm->settings.timeBetween, 120);

    slider->setFocus();
    // The order matters, as each key starts from the value the last one left: Home gives 0, Right
    // 10, Page Up 20, Left 10 again, and End 120.
    const struct
    {
        Qt::Key key;
        qint64 value;
    } steps[] = {{Qt::Key_Home, 0},
                 {Qt::Key_Right, 10},
                 {Qt::Key_PageUp, 20},
                 {Qt::Key_Left, 10},
                 {Qt::Key_End, 120}};
    for (const auto &step : steps) {
        QTest::keyClick(slider, step.key);
        QCOMPARE(f.gdm->settings.timeBetween, step.value);
        QCOMPARE(number->text(), QString::number(step.value));
    }
}

// The two switches start in opposite states, so widgets tied to each other's setting would show at
// once. After a change to one, the other's setting is checked as well.
void TestSettingsPage::switches()
{
    f.gdm->settings.startWithColors = false;
    f.gdm->settings.resetNumbersPerSection = true;
    f.page->rebuild();
    auto *colors = f.page->findChild<SwitchWidget *>(QStringLiteral("startWithColorsSwitch"));
    auto *reset = f.page->findChild<SwitchWidget *>(QStringLiteral("resetNumbersSwitch"));
    QVERIFY(!colors->isChecked());
    QVERIFY(reset->isChecked());

    QTest::mouseClick(colors, Qt::LeftButton);
    QVERIFY(colors->isChecked());
    QCOMPARE(f.gdm->settings.startWithColors, true);
    QCOMPARE(f.gdm->settings.resetNumbersPerSection, true);

    // This switch is worked by the space bar and then by a click, so both ways of toggling, and
    // both directions, are covered.
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Space);
    QVERIFY(!reset->isChecked());
    QCOMPARE(f.gdm->settings.resetNumbersPerSection, false);
    QCOMPARE(f.gdm->settings.startWithColors, true);

    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(f.gdm->settings.resetNumbersPerSection, true);

    // The switches follow the settings when the screen is shown again.
    f.gdm->settings.startWithColors = false;
    // The pointer found before the rebuild is read again below, so rebuild() has to update the
    // existing switches. Replacing them would leave the pointer dangling.
    f.page->rebuild();
    QVERIFY(!colors->isChecked());
}

void TestSettingsPage::printEnergyCurveSwitch()
{
    f.gdm->settings.printEnergyCurve = false;
    f.page->rebuild();
    auto *curve = f.page->findChild<SwitchWidget *>(QStringLiteral("printEnergyCurveSwitch"));
    // findChild() gives null for an unknown object name; stopping here avoids using a null pointer
    // below.
    QVERIFY(curve);
    QVERIFY(!curve->isChecked());
    QTest::mouseClick(curve, Qt::LeftButton);
    QCOMPARE(f.gdm->settings.printEnergyCurve, true);
    // This test never sets resetNumbersPerSection, so the setting is compared with its own switch
    // and not with a fixed value.
    QCOMPARE(f.gdm->settings.resetNumbersPerSection,
             f.page->findChild<SwitchWidget *>(QStringLiteral("resetNumbersSwitch"))->isChecked());
    f.gdm->settings.printEnergyCurve = false;
    f.page->rebuild();
    QVERIFY(!curve->isChecked());
}

void TestSettingsPage::backArrowEmitsClosed()
{
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("settingsTitle"))->text(),
             QStringLiteral("Settings"));
    // The spy records only what is emitted after it is made, so it must come before the click. A
    // button connected twice would give a count of 2.
    QSignalSpy closed(f.page, &SettingsPage::closed);
    QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("backButton")),
                      Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void TestSettingsPage::informationPanel()
{
    f.gdm->versionText = QStringLiteral("1.2.0 b7");
    f.page->rebuild();
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
             QStringLiteral("1.2.0 b7"));
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("programName"))->text(),
             QStringLiteral("Quillory"));
    // The height is measured in device independent pixels: a picture 400 pixels high with a pixel
    // ratio of 2 counts as 200.
    const QPixmap picture = f.page->findChild<QLabel *>(QStringLiteral("programPicture"))->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(qRound(picture.deviceIndependentSize().height()), 200);

    // The panel as this build makes it: the links follow QUILLORY_WEBSITE.
    SettingsPage fresh(*f.gdm);
    // The fixture's page is expected to have no web site, as helpPageShipsWithTheProgram() checks,
    // so a new page is needed to see the links of the build. It must be shown first, since
    // isVisible() is false for children of a hidden window.
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const bool hasWebsite = !QStringLiteral(QUILLORY_WEBSITE).isEmpty();
    QCOMPARE(fresh.findChild<QPushButton *>(QStringLiteral("websiteLink"))->isVisible(),
             hasWebsite);
    // A donation address alone is not enough: the button also needs a web site.
    QCOMPARE(fresh.findChild<QPushButton *>(QStringLiteral("coffeeButton"))->isVisible(),
             hasWebsite && !QStringLiteral(QUILLORY_DONATION_URL).isEmpty());
    QVERIFY(fresh.findChild<QPushButton *>(QStringLiteral("helpLink"))->isVisible());
}

void TestSettingsPage::helpPageShipsWithTheProgram()
{
    auto *help = f.page->findChild<QPushButton *>(QStringLiteral("helpLink"));
    QCOMPARE(help->text(), QStringLiteral("Quillory Help Page"));
    QVERIFY(!f.page->findChild<QPushButton *>(QStringLiteral("websiteLink"))->isVisible());
    QVERIFY(!f.page->findChild<QPushButton *>(QStringLiteral("coffeeButton"))->isVisible());

    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(f.launcher.asked.size(), 1);
    QCOMPARE(f.launcher.launched, f.launcher.asked);
    const QUrl url = f.launcher.launched.first();
    QVERIFY(url.isLocalFile());
    // The opened file may lie elsewhere than the source tree, so the contents are compared, not
    // the paths.
    QFile opened(url.toLocalFile());
    QVERIFY2(opened.open(QIODevice::ReadOnly), qPrintable(url.toString()));
    QFile shipped(QStringLiteral(QUILLORY_SOURCE_DIR "/assets/help/help.html"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = opened.readAll();
    QCOMPARE(text, shipped.readAll());
    // Two empty files would compare equal; the title proves that the page has its text.
    QVERIFY(text.contains("<title>Quillory Help</title>"));
}

void TestSettingsPage::refusedAddressShowsNothing()
{
    f.launcher.allow = false;
    // The expected warning must be announced before the click that causes it. The test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Could not launch file:")));
    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("helpLink")), Qt::LeftButton);
    QCOMPARE(f.launcher.asked.size(), 1);
    QVERIFY(f.launcher.launched.isEmpty());
    QVERIFY(f.page->findChildren<AlertBar *>().isEmpty());
}

// Both rows expect the same help address, so a slash at the end of the site must not be doubled
// when the help path is added.
void TestSettingsPage::linksOfAConfiguredWebSite_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("donation");
    QTest::addColumn<QUrl>("helpPage");

    QTest::newRow("site and donation page")
        << QStringLiteral("https://maker.example") << QStringLiteral("https://maker.example/donate")
        << QUrl(QStringLiteral("https://maker.example/help/tools-2/support-tools/quillory/"));
    QTest::newRow("site with a slash, no donation page")
        << QStringLiteral("https://maker.example/") << QString()
        << QUrl(QStringLiteral("https://maker.example/help/tools-2/support-tools/quillory/"));
}

void TestSettingsPage::linksOfAConfiguredWebSite()
{
    QFETCH(QString, website);
    QFETCH(QString, donation);
    QFETCH(QUrl, helpPage);
    // Setting the links here makes the result independent of the addresses this program was built
    // with.
    f.page->setLinks(website, donation);
    auto *site = f.page->findChild<QPushButton *>(QStringLiteral("websiteLink"));
    auto *coffee = f.page->findChild<QPushButton *>(QStringLiteral("coffeeButton"));
    QVERIFY(site->isVisible());
    QCOMPARE(site->text(), website);
    QCOMPARE(coffee->isVisible(), !donation.isEmpty());
    QCOMPARE(coffee->text(), QStringLiteral("Buy me a coffee"));

    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("helpLink")), Qt::LeftButton);
    QTest::mouseClick(site, Qt::LeftButton);
    // Addresses are listed in the order of the clicks: help, site, then donation page if there is
    // one. The second row therefore ends with two entries.
    QList<QUrl> expected{helpPage, QUrl(website)};
    if (!donation.isEmpty()) {
        QTest::mouseClick(coffee, Qt::LeftButton);
        expected.append(QUrl(donation));
    }
    QCOMPARE(f.launcher.launched, expected);
    QCOMPARE(f.launcher.asked, expected);
}

// Here the page is built without an argument, so it has to find its global data through the
// registry, which must be set up first.
void TestSettingsPage::takesGlobalDataFromTheRegistry()
{
    setupServiceRegistry();
    GlobalDataManager &registered = getService<GlobalDataManager>();
    registered.settings.sources = {{QStringLiteral("Registered"), QStringLiteral("/r")}};
    registered.settings.currentSource = QStringLiteral("Registered");
    {
        // The inner block destroys the page before the registry is reset, so the page never
        // outlives the registration it depends on.
        SettingsPage page;
        QCOMPARE(shownTitles(&page), QStringList{QStringLiteral("Registered (active)")});
        QCOMPARE(shownRows(&page).first().subtitle, QStringLiteral("/r"));
    }
    ServiceRegistry::instance().reset();
}

// The class is declared in a .cpp file, so the moc output has to be included here, after the
// class.
QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
