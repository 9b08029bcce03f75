// The drawer: its entries, how it opens and closes, and what they start: the settings screen
// and the return from it, the colour switch, reading the source again and switching sources.
#include "pages/home_page_flows_fixture.h"

#include "pages/home_page/drawer.h"
#include "pages/home_page/list_models.h"
#include "pages/settings_page/settings_page.h"
#include "platform/icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quillory;

using Sources = QList<SourceEntry>;

// Opens the drawer by a real click on the menu button, finds entries by their visible text and
// follows the action each one starts to its end. Actions that read the source finish later, so
// those tests set a spy on sourceLoaded before the click and wait for it before they look at the
// songs. What must hold at once, such as the closed drawer or the stored settings, is checked
// before that wait. restore() runs ahead of each test and must succeed, because the tests change
// sources, settings and song files.
class TestDrawer : public QObject
{
    Q_OBJECT

private:
    FlowsFixture f;

    // Returns what the page holds after the click, which is null if the drawer did not open, so
    // callers check it before use.
    Drawer *openDrawer()
    {
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("menuButton")),
                          Qt::LeftButton);
        return f.page->drawer();
    }

    // Captions and entries, top to bottom, as the drawer shows them.
    static QStringList texts(Drawer *drawer)
    {
        QStringList result;
        QLayout *entries = drawer->entries();
        for (int i = 0; i < entries->count(); ++i) {
            // A spacer or nested layout has no widget. The casts below then give null, and the
            // item is passed over.
            QWidget *widget = entries->itemAt(i)->widget();
            // The object name tells captions from other labels in the layout, so a further label
            // would not disturb the expected list.
            if (auto *label = qobject_cast<QLabel *>(widget);
                label && label->objectName() == u"drawerCaption")
                result.append(label->text());
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                result.append(button->text());
        }
        return result;
    }

    // The match is exact and the first hit wins, so a caller has to give the full caption,
    // including the "(active)" of the current source. Null means there is no such entry.
    static QPushButton *entry(Drawer *drawer, const QString &text)
    {
        for (QPushButton *button : drawer->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Chooses an entry and checks that the drawer is gone before the action's load ends.
    void choose(const QString &text)
    {
        // The checks in this helper leave the helper alone when they fail. The calling test goes
        // on, so its own later checks must not take success here for granted.
        Drawer *drawer = openDrawer();
        QVERIFY(drawer);
        QPushButton *button = entry(drawer, text);
        QVERIFY2(button, qPrintable(text));
        QTest::mouseClick(button, Qt::LeftButton);
        // The page lets go of the drawer during the click, but the object must still exist for the
        // visibility check that follows. Its deletion therefore has to wait for the event loop.
        QVERIFY(!f.page->drawer());
        QVERIFY(!drawer->isVisible());
    }

    // QIcon has no comparison of its own. Rendering both icons at the same 24 by 24 size makes
    // them comparable pixel by pixel.
    static QImage iconImage(const QIcon &icon) { return icon.pixmap(24, 24).toImage(); }

    QString totals() const
    {
        return f.page->findChild<QLabel *>(QStringLiteral("totalsLine"))->text();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { QVERIFY(f.restore()); }

    void entries_data()
    {
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("filledBoxAt"); // index among the source entries, -1 for none

        // Five fixed texts come before the sources: two captions and three actions. The third
        // names what a click would do, so it reads "Hide Colors" while colours are on.
        const QStringList manageOn{"MANAGE", "Settings", "Hide Colors", "Refresh Data", "SOURCES"};
        const QStringList manageOff{"MANAGE", "Settings", "Show Colors", "Refresh Data", "SOURCES"};
        QTest::newRow("one source, active") << Sources{{"Test", "/a"}} << "Test" << true
                                            << manageOn + QStringList{"Test (active)"} << 0;
        // "Alpha" and "alpha" differ in case alone. One of them is marked active, and the order is
        // neither alphabetical nor led by the active source.
        QTest::newRow("stored order, not sorted")
            << Sources{{"beta", "/b"}, {"Alpha", "/a"}, {"alpha", "/c"}} << "Alpha" << false
            << manageOff + QStringList{"beta", "Alpha (active)", "alpha"} << 1;
        // A current source that is not in the list marks no entry at all. The drawer does not fall
        // back to the first.
        QTest::newRow("current names no entry")
            << Sources{{"Test", "/a"}, {"Other", "/b"}} << "Gone" << true
            << manageOn + QStringList{"Test", "Other"} << -1;
        QTest::newRow("names compared exactly")
            << Sources{{"test", "/a"}} << "Test" << true << manageOn + QStringList{"test"} << -1;
    }

    void entries()
    {
        QFETCH(Sources, sources);
        QFETCH(QString, current);
        QFETCH(bool, showColors);
        QFETCH(QStringList, expected);
        QFETCH(int, filledBoxAt);

        // The settings are set before the click, so that the drawer is filled from them when it
        // opens.
        f.gdm->settings.sources = sources;
        f.gdm->settings.currentSource = current;
        f.gdm->showColors = showColors;
        Drawer *drawer = openDrawer();
        QVERIFY(drawer);
        // One comparison covers captions, order and the active mark. The icon checks below look
        // entries up by these texts and depend on it having passed.
        QCOMPARE(texts(drawer), expected);

        auto *header = drawer->findChild<QLabel *>(QStringLiteral("drawerHeader"));
        QCOMPARE(header->text(), QStringLiteral("Quillory"));
        QCOMPARE(header->height(), 80);
        QCOMPARE(header->font().pixelSize(), 24);
        QCOMPARE(drawer->findChild<QLabel *>(QStringLiteral("drawerCaption"))->font().pixelSize(),
                 12);

        const QColor color = theme::scheme().onSurface;
        const QImage filledBox = iconImage(materialIcon(QStringLiteral("inventory_2"), color));
        const QImage outlinedBox
            = iconImage(materialIconOutline(QStringLiteral("inventory_2"), color));
        // Guards the loop below: if the filled and the outlined symbol rendered alike, for
        // instance because both came out blank, the icon comparisons would pass without proving
        // anything.
        QVERIFY(filledBox != outlinedBox);
        for (int i = 0; i < sources.size(); ++i) {
            // Sources start at index 5, after the fixed texts. In the second data row, i = 1 gives
            // expected[6], "Alpha (active)", and there the filled box is due.
            const QImage shown = iconImage(entry(drawer, expected[5 + i])->icon());
            QCOMPARE(shown, i == filledBoxAt ? filledBox : outlinedBox);
        }
        // Index 2 is the colour entry under either of its captions. Its palette is filled while
        // colours are on and outlined while they are off.
        const QImage palette = iconImage(entry(drawer, expected[2])->icon());
        QCOMPARE(palette,
                 iconImage(showColors ? materialIcon(QStringLiteral("palette"), color)
                                      : materialIconOutline(QStringLiteral("palette"), color)));
    }

    void dismissing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("click beside the drawer") << false;
        QTest::newRow("Escape") << true;
    }

    // Checks first that the drawer covers the window with its panel slid in, then closes it in one
    // of two ways and makes sure that nothing else has changed.
    void dismissing()
    {
        QFETCH(bool, byEscape);
        f.addToSetlist({0});
        // A QPointer turns null when its object is deleted, which lets the test see the deletion
        // itself and not just a hidden drawer.
        QPointer<Drawer> drawer = openDrawer();
        QVERIFY(drawer && drawer->isVisible());
        // The drawer spans the whole window although its panel is narrower. That is how it
        // receives a click beside the panel.
        QCOMPARE(drawer->geometry(), f.app->rect());
        // The panel arrives by an animation, so its position is polled. Until it reaches 0, the
        // clicks below could land in the wrong place.
        QTRY_COMPARE(drawer->panel()->x(), 0); // slid in
        QCOMPARE(drawer->panel()->width(), Drawer::kWidth);
        // The panel takes clicks without closing.
        QTest::mouseClick(drawer->panel(), Qt::LeftButton, {}, QPoint(10, 200));
        QVERIFY(drawer->isVisible());

        if (byEscape)
            QTest::keyClick(drawer, Qt::Key_Escape);
        else
            QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 20, 300));
        // The page is done with the drawer at once, while the object goes later. Hence a plain
        // check here and a polled one after it.
        QVERIFY(!f.page->drawer());
        QTRY_VERIFY(!drawer);
        // Nothing was chosen: the setlist and the selection are as they were.
        QCOMPARE(f.hpm->setlistItems().size(), 1);
        QCOMPARE(f.gdm->settings.currentSource, QStringLiteral("Test"));
    }

    void colourSwitch()
    {
        // The first entry of a row's colour list is its background. It is read from the model each
        // time, so it reflects the switch just made.
        const auto background = [this](int row) {
            return f.sourceList()
                ->model()
                ->index(row, 0)
                .data(RowListModel::RowColorsRole)
                .toList()[0]
                .value<QColor>();
        };
        QCOMPARE(background(0), QColor(0xFF, 0xCD, 0xD2)); // Alpha Song, colour r
        choose(QStringLiteral("Hide Colors"));
        QVERIFY(!f.gdm->showColors);
        // With colours off the row falls back to plain white, and its own colour has to return
        // when they are switched on again.
        QCOMPARE(background(0), QColor(Qt::white));
        choose(QStringLiteral("Show Colors"));
        QVERIFY(f.gdm->showColors);
        QCOMPARE(background(0), QColor(0xFF, 0xCD, 0xD2));
        // Only for this run: the stored settings keep startWithColors as it was.
        QCOMPARE(QSettings(qEnvironmentVariable("QUILLORY_SETTINGS"), QSettings::IniFormat)
                     .value(QStringLiteral("startWithColors"))
                     .toString(),
                 QStringLiteral("true"));
    }

    void settingsScreenAndItsReturn()
    {
        // The divider goes in first so that the two songs below form its section. Its duration is
        // then the sum that the test follows.
        f.hpm->addNonSong(0, QStringLiteral("Opening"), {}, true);
        f.addToSetlist({0, 1}); // Alpha Song 180 s, Bravo 200 s
        f.page->calcSetlistWidths();
        // Selects a row in both lists, so that the empty selections and the anchors of -1 at the
        // end show a real clearing.
        f.page->onSetlistClick(1, Qt::NoModifier);
        f.page->onSourceClick(3, Qt::ControlModifier);
        // Puts the same items back under a name and as modified. Both must survive the return from
        // the settings, which reads the source again.
        f.hpm->restoreSetlist(f.hpm->document().items(), QStringLiteral("Draft"), true);
        // 180 and 200 seconds make 380, which is 6:20. No time between songs is counted yet, so
        // there is a single figure.
        QCOMPARE(totals(), QStringLiteral("2 songs; running time: 6:20"));

        choose(QStringLiteral("Settings"));
        auto *settings = f.page->settingsPage();
        QVERIFY(settings);
        QCOMPARE(f.app->pages()->currentWidget(), settings);
        QVERIFY(!f.page->isVisible()); // the home title bar is covered along with the rest
        QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("settingsTitle"))->text(),
                 QStringLiteral("Settings"));

        settings->findChild<QSlider *>(QStringLiteral("timeBetweenSlider"))->setValue(30);
        QCOMPARE(f.gdm->settings.timeBetween, 30);
        // Added straight to the settings in memory, without the screen's dialog. It shows that
        // leaving the screen stores the source list as well as the slider's value.
        f.gdm->settings.sources.append({QStringLiteral("Added"), QStringLiteral("/x")});
        // The spy has to exist before the click, or a load that ends quickly would go unnoticed.
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        QTest::mouseClick(settings->findChild<QToolButton *>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(f.app->pages()->currentWidget(), f.page);
        QVERIFY(!f.page->settingsPage());

        // The settings are stored at once, before the source has been read again.
        QSettings stored(qEnvironmentVariable("QUILLORY_SETTINGS"), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("timeBetween")).toString(), QStringLiteral("30"));
        QVERIFY(
            stored.value(QStringLiteral("sources")).toStringList().join(u' ').contains(u"Added"));

        QVERIFY(loaded.wait(5000));
        // Thirty seconds are added for both songs, the last one included: 380 + 2 * 30 = 440
        // seconds, or 7:20. The plain playing time stays in the brackets.
        QCOMPARE(totals(), QStringLiteral("2 songs; running time: 7:20(6:20)"));
        // The divider's section carries the same 440 seconds, and its duration cell shows them as
        // text. This confirms that the facts of the rows were worked out again with the new
        // setting.
        QCOMPARE(f.hpm->setlistItems()[0].facts().sectionDuration, 440);
        const QStringList dividerCells
            = f.setlistList()->model()->index(0, 0).data(RowListModel::CellsRole).toStringList();
        QCOMPARE(dividerCells[3], QStringLiteral("7:20"));
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Opening", "Alpha Song", "Bravo"}));
        QCOMPARE(f.hpm->setlistName(), QStringLiteral("Draft"));
        QVERIFY(f.hpm->modified());
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), QList<int>{});
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), QList<int>{});
        QCOMPARE(f.page->sourceAnchor(), -1);
        QCOMPARE(f.page->setlistAnchor(), -1);
        // The source rows were read anew, so the mark for a song in the setlist has to be set
        // again on them.
        QVERIFY(f.hpm->sourceItems()[0].used);
    }

    // Runs the dialog for a new source from within its own event loop, with the folder picker
    // answered by the fixture.
    void settingsScreenPicksFoldersWithTheWindowsPicker()
    {
        f.page->openSettings();
        SettingsPage *settings = f.page->settingsPage();
        QVERIFY(settings);
        f.prompts().setNextFolder(f.other.path());
        // The dialog blocks its caller until it is closed. This zero timer is queued beforehand
        // and fires inside the dialog's loop, where it fills in the name, browses and confirms.
        QTimer::singleShot(0, this, [] {
            QDialog *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // If no dialog is open, the lambda leaves quietly and the missing source is reported
            // by the check further down.
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"))
                ->setText(QStringLiteral("Picked"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("browseButton")),
                              Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        // Returns when the lambda has pressed OK, so the new entry can be looked for right away.
        settings->_createSource();
        QVERIFY(f.gdm->settings.sources.contains(
            SourceEntry{QStringLiteral("Picked"), f.other.path()}));

        QTest::mouseClick(settings->findChild<QToolButton *>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QVERIFY(!f.page->settingsPage());
        // The page drops its settings screen at once, but the widget is deleted later, so the test
        // polls until no such child is left. Then the stack holds the home page alone.
        QTRY_VERIFY(f.app->findChildren<SettingsPage *>().isEmpty());
        QCOMPARE(f.app->pages()->count(), 1);
    }

    void switchingSourceEmptiesTheSetlist_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expectedSongs");
        QTest::newRow("another source") << "Other" << QStringList{"Oscar", "Papa"};
        // Choosing the source that is already active is no empty gesture: the setlist is emptied
        // and the songs are read in the same way as for another source.
        QTest::newRow("the active one again")
            << "Test (active)" << QStringList{"Alpha Song", "Bravo",   "Charlie", "Delta",
                                              "Echo",       "Foxtrot", "Golf",    "Hotel"};
    }

    void switchingSourceEmptiesTheSetlist()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, expectedSongs);
        f.page->loadSetlist(QStringLiteral("Gig"));
        // Adding a song makes the loaded Gig differ from its stored form, so the switch has to ask
        // about saving.
        f.addToSetlist({5});
        // Narrows the source to one list and selects in it, so that the return to all songs and
        // the cleared anchors can be seen.
        f.page->onListSelected(QStringLiteral("Book\\Rock"));
        f.page->onSourceClick(0, Qt::NoModifier);
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        // The answer must be ready before the entry is clicked, as the question comes up during
        // that click.
        f.prompts().setNextSaveChanges(SaveChanges::Discard); // the changed Gig may go
        choose(target);
        QVERIFY(loaded.wait(5000));

        QCOMPARE(f.titles(f.hpm->sourceItems()), expectedSongs);
        QCOMPARE(f.hpm->sourceListKind(), SourceListKind::AllSongs);
        QVERIFY(f.hpm->setlistItems().isEmpty());
        QCOMPARE(f.hpm->setlistName(), QString());
        QVERIFY(!f.hpm->modified());
        QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("<New Setlist>"));
        QCOMPARE(f.page->sourceAnchor(), -1);
        QCOMPARE(f.page->setlistAnchor(), -1);
        for (const ListViewItem &row : std::as_const(f.hpm->sourceItems()))
            QVERIFY(!row.used);
        // The caption up to its first space is the source's name, so "Test (active)" gives "Test"
        // and "Other" stays whole. This works as long as the names in the data have no spaces.
        QCOMPARE(f.gdm->settings.currentSource, target.section(u' ', 0, 0));
    }

    // The counterpart of switching: the same reload, but the setlist keeps its rows, its selection
    // and its anchor, while the source side starts afresh.
    void refreshKeepsTheSetlistAndItsMarks()
    {
        f.addToSetlist({1, 2});
        f.page->onSetlistClick(1, Qt::NoModifier);
        f.page->onListSelected(QStringLiteral("Book\\Rock"));
        f.hpm->sourceSelect(0);
        f.hpm->songSelect(1);
        // A ninth song file, written after the first load. It can appear in the list only if the
        // folder is really read again.
        f.writeSongFile(QStringLiteral("india.cho"), "{title: India}\n{artist: Ivo}\n");
        // Keeps the item itself and not its title, because rows rebuilt from the same songs would
        // have equal titles.
        const SetlistItemPtr firstRow = f.hpm->setlistItems()[0].item;
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        choose(QStringLiteral("Refresh Data"));
        QVERIFY(loaded.wait(5000));

        QCOMPARE(f.hpm->sourceListKind(), SourceListKind::AllSongs);
        QCOMPARE(f.hpm->sourceItems().size(), 9);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), QList<int>{});
        QCOMPARE(f.page->sourceAnchor(), -1);
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Bravo", "Charlie"}));
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), QList<int>{1});
        QCOMPARE(f.page->setlistAnchor(), 1);
        // Gathers the marked rows instead of testing two of them, so a mark too many fails as
        // well. India sorts behind Hotel, which leaves Bravo and Charlie at rows 1 and 2.
        QList<int> used;
        for (int i = 0; i < f.hpm->sourceItems().size(); ++i) {
            if (f.hpm->sourceItems()[i].used)
                used.append(i);
        }
        QCOMPARE(used, (QList<int>{1, 2}));
        // The rows are the ones the setlist had, not new ones.
        QCOMPARE(f.hpm->setlistItems()[0].item, firstRow);
    }
};

QTEST_MAIN(TestDrawer)
#include "test_drawer.moc"
