// Every command of the home screen is one action: in the menu bar under its menu with its keys
// shown, and doing the same whether chosen there, pressed as keys or reached through a button.
#include "pages/home_page_fixture.h"

#include "pages/home_page/commands.h"
#include "pages/home_page/energy_curve_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/settings_page/settings_page.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>

using namespace quillory;

// Holds the command table against what the page and the menu bar offer, then runs commands by
// triggering their actions, by pressing keys and by clicking a toggle, and compares the setlist,
// the selection or the settings afterwards. Questions and choosers are answered by the fixture,
// and such an answer has to be given before the command runs. The page is shared by all tests and
// reset by init() before each of them.
class TestHomeCommands : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    // Looks the action up by object name below the page. A misspelt name gives null, which the
    // callers that trigger at once do not check.
    QAction *action(const QString &name) const { return f.page->findChild<QAction *>(name); }
    QStringList setlist() const { return f.titles(f.hpm->setlistItems()); }
    // The setlist holds these source rows' songs, with these of its rows selected.
    void prepare(const QList<int> &songs, const QList<int> &selected)
    {
        f.addToSetlist(songs);
        // Selecting adds to the selection, so several rows end up selected together. The build
        // comes last so that the page shows the finished state.
        for (int row : selected)
            f.hpm->songSelect(row);
        f.page->build();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { f.reset(); }

    // Walks the table and finds each command's menu by title, so a command that is added to the
    // table but left out of its menu fails here by name.
    void everyCommandIsInItsMenuWithItsKeys()
    {
        QHash<QString, QMenu *> menus;
        // Titles are compared without the ampersand that marks the access key. The same is done to
        // the table's titles below, so both sides agree.
        for (QAction *entry : f.app->menuBar()->actions())
            menus.insert(entry->text().remove(u'&'), entry->menu());
        QCOMPARE(menus.keys().size(), 4);
        for (const CommandInfo &info : commandTable()) {
            QAction *command = action(QString::fromLatin1(info.name));
            QVERIFY2(command, info.name);
            QMenu *menu = menus.value(menuTitle(info.menu).remove(u'&'));
            QVERIFY2(menu, info.name);
            // In the menu itself or in one of its submenus (View, Columns).
            QList<QAction *> entries = menu->actions();
            // Goes one level down and no further: an entry in a submenu of a submenu would not be
            // found.
            for (QAction *entry : menu->actions()) {
                if (entry->menu())
                    entries += entry->menu()->actions();
            }
            QVERIFY2(entries.contains(command), info.name);
            // The order of the keys counts as well, since the first is the one shown in the menu.
            QCOMPARE(command->shortcuts(), info.keys);
            // The menus show the first key beside the entry.
            if (!info.keys.isEmpty())
                QCOMPARE(command->shortcut(), info.keys.first());
            // Compares pointers: asking the page by command has to give the very action that sits
            // in the menu, not a second one that acts alike.
            QCOMPARE(f.page->command(info.command), command);
        }
    }

    void commandsDoWhatTheySay_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("songs");    // source rows put into the setlist first
        QTest::addColumn<QList<int>>("selected"); // setlist rows selected then
        QTest::addColumn<QStringList>("after");   // the setlist's titles afterwards

        using L = QList<int>;
        QTest::newRow("add song") << "actionAddSong" << L{} << L{}
                                  << QStringList{"Alpha Song", "Bravo"};
        QTest::newRow("a divider in an empty setlist")
            << "actionAddDivider" << L{} << L{} << QStringList{"Set 2"};
        QTest::newRow("a divider at the end")
            << "actionAddDivider" << L{0, 1} << L{} << QStringList{"Alpha Song", "Bravo", "Set 2"};
        // With row 0 selected, the new row lands at 1, directly below the selection. Without a
        // selection it goes to the end, as in the row before.
        QTest::newRow("an instruction below the selection")
            << "actionAddInstruction" << L{0, 1, 2} << L{0}
            << QStringList{"Alpha Song", "Set 2", "Bravo", "Charlie"};
        QTest::newRow("delete") << "actionDelete" << L{0, 1, 2} << L{0, 2} << QStringList{"Bravo"};
        // The two selected songs move as one block past Charlie and keep their own order.
        QTest::newRow("a block down") << "actionMoveDown" << L{0, 1, 2} << L{0, 1}
                                      << QStringList{"Charlie", "Alpha Song", "Bravo"};
        QTest::newRow("a block up") << "actionMoveUp" << L{0, 1, 2} << L{1, 2}
                                    << QStringList{"Bravo", "Charlie", "Alpha Song"};
        // The songs are added in separate steps, so one undo takes back Bravo and leaves Alpha
        // Song.
        QTest::newRow("undo") << "actionUndo" << L{0, 1} << L{} << QStringList{"Alpha Song"};
    }

    void commandsDoWhatTheySay()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, songs);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, after);

        // One song at a time, so that undo takes the last one back.
        for (int song : songs)
            f.addToSetlist({song});
        for (int row : selected)
            f.hpm->songSelect(row);
        // Both source rows stay selected in every data row, though adding songs is the command
        // that uses them. The others must leave them out of the setlist.
        f.hpm->sourceSelect(0);
        f.hpm->sourceSelect(1);
        f.page->build();
        // Both the divider and the instruction take this content, which is why each of them
        // expects the title "Set 2".
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString()});
        action(command)->trigger();
        QCOMPARE(setlist(), after);
    }

    // Each step builds on the one before: the song moves down to row 1, the divider lands below it
    // at row 2, and undo removes the divider but keeps the move.
    void keysReachTheCommands()
    {
        prepare({0, 1, 2}, {0});
        // Shortcuts depend on the focus, so it is put on the page first and not left in a text
        // field.
        f.page->setFocus();
        QTest::keyClick(f.page, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(setlist(), (QStringList{"Bravo", "Alpha Song", "Charlie"}));
        // The selection travels with the moved song. The divider added next depends on this for
        // its place.
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), QList<int>{1});
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Encore"), QString()});
        QTest::keyClick(f.page, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(setlist(), (QStringList{"Bravo", "Alpha Song", "Encore", "Charlie"}));
        QTest::keyClick(f.page, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(setlist(), (QStringList{"Bravo", "Alpha Song", "Charlie"}));

        // Ctrl+A in the search field selects its text, not the rows.
        QLineEdit *search = f.page->sourcePanel()->searchField();
        QTest::keyClick(f.page, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, "al");
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(search->selectedText(), QStringLiteral("al"));
        // No source row may be selected: the key has to stop at the field and not reach the
        // command for the rows as well.
        QVERIFY(f.selectedRows(f.hpm->sourceItems()).isEmpty());
        // The typed text would otherwise stay in the field and could narrow the source list for
        // later tests.
        search->clear();
    }

    // One command serves two lists, and the last one pressed decides which. The other list's
    // selection is checked too, so that selecting in both would fail.
    void selectAllTakesTheListOfTheKeys()
    {
        prepare({0, 1}, {});
        f.press(f.sourceList(), 0);
        action("actionSelectAll")->trigger();
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()).size(), f.hpm->sourceItems().size());
        QVERIFY(f.selectedRows(f.hpm->setlistItems()).isEmpty());
        f.press(f.setlistList(), 0);
        action("actionSelectAll")->trigger();
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), (QList<int>{0, 1}));
    }

    // Goes from action to toggle and then from toggle to action, because a link in one direction
    // would pass half of this. The start state is read and not assumed, and both settings end as
    // they began.
    void viewCommandsFollowTheirToggles()
    {
        QToolButton *curveToggle = f.page->setlistPanel()->curveToggle();
        QAction *curve = action("actionEnergyCurve");
        const bool shown = curveToggle->isChecked();
        QCOMPARE(curve->isChecked(), shown);
        curve->trigger();
        QCOMPARE(curveToggle->isChecked(), !shown);
        QCOMPARE(f.gdm->settings.showEnergyCurve, !shown);
        curveToggle->click();
        QCOMPARE(curve->isChecked(), shown);

        const bool colors = f.gdm->showColors;
        action("actionColors")->trigger();
        QCOMPARE(f.gdm->showColors, !colors);
        action("actionColors")->trigger();
        QCOMPARE(f.gdm->showColors, colors);
    }

    void openAndNewGoThroughTheirFlows()
    {
        // Names the setlist that the chooser will return, so that opening runs through without
        // waiting for a user.
        f.chooseNext(QStringLiteral("Gig"));
        action("actionOpen")->trigger();
        QCOMPARE(f.hpm->setlistName(), QStringLiteral("Gig"));
        action("actionNew")->trigger();
        QVERIFY(setlist().isEmpty());
        QCOMPARE(f.hpm->setlistName(), QString());
    }

    void settingsAndHelpOpenTheirWindows()
    {
        action("actionKeyboardHelp")->trigger();
        auto *help = f.page->findChild<QDialog *>(QStringLiteral("keyboardHelp"));
        // The window is visible after trigger() has returned, so the command must not block. A
        // modal loop would hold the test up here.
        QVERIFY(help && help->isVisible());
        const QLabel *table = help->findChild<QLabel *>();
        QVERIFY(table && table->text().contains(QStringLiteral("Add divider")));
        help->close();
        action("actionAbout")->trigger();
        auto *about = f.page->findChild<QMessageBox *>(QStringLiteral("aboutBox"));
        QVERIFY(about && about->isVisible() && about->text().contains(QStringLiteral("Quillory")));
        about->close();

        // The menus act on the home screen only: not while the settings screen is over it.
        action("actionSettings")->trigger();
        QVERIFY(f.page->settingsPage());
        QVERIFY(!f.app->menuBar()->isEnabled());
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        Q_EMIT f.page->settingsPage()->closed();
        // wait() reacts to a further signal and not to one already received. The count is
        // therefore looked at first, or a load that finished during the emit would run into the
        // ten seconds.
        QVERIFY(loaded.count() > 0 || loaded.wait(10000));
        QVERIFY(f.app->menuBar()->isEnabled());
    }

    // Ties the documentation to the table: the generated key list has to stand in the README word
    // for word. After a change of keys the test fails and prints the text to paste in.
    void readmeListsTheKeysOfTheTable()
    {
        QFile readme(QStringLiteral(QUILLORY_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        QVERIFY2(text.contains(keyboardMarkdown()), qPrintable(keyboardMarkdown()));
    }
};

QTEST_MAIN(TestHomeCommands)
#include "test_home_commands.moc"
