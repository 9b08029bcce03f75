// The main window's placement, and closing it: the window's place and the settings are kept.
#include "pages/home_page/home_page.h"
#include "app/my_app.h"
#include "platform/qt_window_manager.h"
#include "platform/theme.h"
#include "core/global_data.h"
#include "core/service_locator.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace quillory;

// Covers where a stored window position is placed on the present screens, how a prevented close is
// reported, and what closing the main window writes to the settings file.
class TestQtWindowManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tests close their own windows; without this, closing the last one would ask the
        // application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        theme::applyTheme(*qApp);
        setupServiceRegistry();
    }

    // The screens span x from 0 to 1920 and from 1920 to 3920. A window at -700 that is 800 wide
    // still shows 100 pixels and keeps its place; one at 4000 touches no screen and goes to (10,
    // 10).
    void storedPosition_data()
    {
        QTest::addColumn<QRectF>("stored");
        QTest::addColumn<QPointF>("placed");
        const QSizeF size(800, 600);
        QTest::newRow("on the first screen") << QRectF(QPointF(100, 50), size) << QPointF(100, 50);
        QTest::newRow("on the second screen") << QRectF(QPointF(2500, 300), size) << QPointF(2500, 300);
        QTest::newRow("partly off the left edge") << QRectF(QPointF(-700, 10), size) << QPointF(-700, 10);
        QTest::newRow("where a third screen was") << QRectF(QPointF(4000, 0), size) << QPointF(10, 10);
        QTest::newRow("below every screen") << QRectF(QPointF(200, 1500), size) << QPointF(10, 10);
    }

    void storedPosition()
    {
        QFETCH(QRectF, stored);
        QFETCH(QPointF, placed);
        const QList<QRectF> screens{QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 2000, 1200)};
        QCOMPARE(visibleWindowPosition(stored, screens), placed);
    }

    void preventedCloseIsReported()
    {
        QWidget window;
        QtWindowManager manager(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy requested(&manager, &QtWindowManager::closeRequested);
        manager.setPreventClose(true);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // The spy waits for an emission after this call starts, so the signal has to arrive
        // through the event loop, after close() has returned.
        QVERIFY(requested.wait(1000));
        manager.setPreventClose(false);
        manager.close();
        QVERIFY(!window.isVisible());
    }

    void closingKeepsGeometryAndSettings_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal window: its place is stored") << false;
        QTest::newRow("maximized: the place of the last start stays") << true;
    }

    void closingKeepsGeometryAndSettings()
    {
        QFETCH(bool, maximized);
        GlobalDataManager &gdm = getService<GlobalDataManager>();
        // These values differ from the size set further down, so the stored numbers tell whether
        // the old place or the new one was written.
        gdm.settings.winX = 33;
        gdm.settings.winY = 44;
        gdm.settings.winWidth = 801;
        gdm.settings.winHeight = 601;
        gdm.settings.timeBetween = 17;

        MyApp app;
        gdm.setWindowManager(&app.windowManager());
        app.placeWindow(gdm.settings);
        app.start();
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        app.resize(1000, 700);
        if (maximized)
            app.setWindowState(Qt::WindowMaximized);
        QCOMPARE(app.minimumSize(), QSize(800, 600));

        app.close(); // as the window's close button does
        QTRY_VERIFY(!app.isVisible());
        // The window manager belongs to the local app, while the global data outlives this test,
        // so the pointer is taken back before app is destroyed.
        gdm.setWindowManager(nullptr);
        // The settings are written on a worker; the quitting program waits for them like this.
        Settings::waitForBackgroundSaves();

        QSettings stored(qEnvironmentVariable("QUILLORY_SETTINGS"), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("timeBetween")).toInt(), 17);
        QCOMPARE(stored.value(QStringLiteral("winWidth")).toDouble(), maximized ? 801.0 : 1000.0);
        QCOMPARE(stored.value(QStringLiteral("winHeight")).toDouble(), maximized ? 601.0 : 700.0);
        // The normal case compares with the window's actual position, since the window system may
        // not place it exactly at 33.
        QCOMPARE(stored.value(QStringLiteral("winX")).toDouble(), maximized ? 33.0 : double(app.pos().x()));
    }
};

QTEST_MAIN(TestQtWindowManager)
#include "test_qt_window_manager.moc"
