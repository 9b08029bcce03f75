// The home screen from the keyboard alone: the arrow keys in the lists, the search field's Down
// and Return, keys typed into fields, Tab through every command with a ring on the one that has
// the keyboard, the key that opens a row's menu, and the drawer.
#include "pages/home_page_fixture.h"

#include "pages/home_page/drawer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace quillory;

using IntList = QList<int>;

class TestHomePageKeyboard : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QLineEdit *search() const { return f.page->sourcePanel()->searchField(); }
    template<typename T = QWidget>
    T *widget(const QString &name) const
    {
        return f.page->findChild<T *>(name);
    }

    // Keys as the window delivers them: to whatever has the keyboard.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // The ring drawn around a button while it has the keyboard.
    static bool ringed(QWidget *button)
    {
        for (QWidget *ring : button->parentWidget()->findChildren<QWidget *>(QStringLiteral("focusRing"),
                                                                             Qt::FindDirectChildrenOnly)) {
            if (ring->isVisible() && ring->geometry().contains(button->geometry()))
                return true;
        }
        return false;
    }

    // "S2" presses source row 2, "T0" setlist row 0.
    void press(const QString &steps)
    {
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts))
            f.press(step.front() == u'S' ? f.sourceList() : f.setlistList(), step.mid(1).toInt());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init()
    {
        f.reset();
        f.page->setFocus();
    }
    void cleanup()
    {
        search()->clear();
        f.page->setFocus();
    }

    void arrowKeysMoveTheSelection_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("keys"); // D and U for Down and Up, ^ with Shift, * with Ctrl, E Escape
        QTest::addColumn<IntList>("source");
        QTest::addColumn<IntList>("setlist");
        QTest::addColumn<int>("sourceAnchor");
        QTest::addColumn<int>("setlistAnchor");

        QTest::newRow("Down: the next row alone") << "S2" << "D" << IntList{3} << IntList{} << 3 << -1;
        QTest::newRow("Up at the top stays") << "S0" << "U" << IntList{0} << IntList{} << 0 << -1;
        QTest::newRow("Down at the bottom stays") << "S7" << "D D" << IntList{7} << IntList{} << 7 << -1;
        QTest::newRow("Shift extends from the anchor")
            << "S2" << "^D ^D" << IntList{2, 3, 4} << IntList{} << 2 << -1;
        QTest::newRow("Shift back over the anchor")
            << "S3" << "^D ^U ^U" << IntList{2, 3} << IntList{} << 3 << -1;
        QTest::newRow("a plain step after a range")
            << "S2" << "^D ^D D" << IntList{5} << IntList{} << 5 << -1;
        QTest::newRow("a step up out of a range")
            << "S4" << "^U ^U U" << IntList{1} << IntList{} << 1 << -1;
        QTest::newRow("nothing selected yet: Down starts at the top")
            << "" << "D" << IntList{0} << IntList{} << 0 << -1;
        QTest::newRow("after Escape: back at the row")
            << "S4" << "E D" << IntList{4} << IntList{} << 4 << -1;
        QTest::newRow("Ctrl does nothing") << "S2" << "*D" << IntList{2} << IntList{} << 2 << -1;
        QTest::newRow("in the setlist; the source list is unselected")
            << "S1 T0" << "D" << IntList{} << IntList{1} << -1 << 1;
        QTest::newRow("Shift in the setlist") << "T2" << "^U ^U" << IntList{} << IntList{0, 1, 2} << -1 << 2;
    }

    void arrowKeysMoveTheSelection()
    {
        QFETCH(QString, presses);
        QFETCH(QString, keys);
        QFETCH(IntList, source);
        QFETCH(IntList, setlist);
        QFETCH(int, sourceAnchor);
        QFETCH(int, setlistAnchor);

        f.addToSetlist({5, 6, 7});
        press(presses);
        for (const QString &k : keys.split(u' ', Qt::SkipEmptyParts)) {
            const Qt::KeyboardModifiers modifiers = k.startsWith(u'^')   ? Qt::ShiftModifier
                                                    : k.startsWith(u'*') ? Qt::ControlModifier
                                                                         : Qt::NoModifier;
            const QChar name = k.back();
            key(name == u'D' ? Qt::Key_Down : name == u'U' ? Qt::Key_Up : Qt::Key_Escape, modifiers);
        }
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), source);
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), setlist);
        QCOMPARE(f.page->sourceAnchor(), sourceAnchor);
        QCOMPARE(f.page->setlistAnchor(), setlistAnchor);
        // The screen keeps the keyboard; the list the keys move in shows it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.page));
        const bool inSetlist = presses.endsWith(u"T0") || presses.endsWith(u"T2");
        QCOMPARE(f.setlistList()->keyboardRing(), inSetlist);
        QCOMPARE(f.sourceList()->keyboardRing(), !inSetlist);
    }

    // The search field: Down goes on into the list with its first row selected, Return adds the
    // first song found and leaves the text ready to be typed over.
    void searchFieldKeys()
    {
        f.page->sourcePanel()->focusSearch();
        type(QStringLiteral("o"));
        key(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.page));
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{0});
        QCOMPARE(f.page->sourceAnchor(), 0);
        QVERIFY(f.sourceList()->keyboardRing());
        key(Qt::Key_Down);
        QCOMPARE(f.titles({f.hpm->sourceItems()[f.selectedRows(f.hpm->sourceItems()).value(0)]}),
                 QStringList{"Bravo"});

        f.page->sourcePanel()->focusSearch();
        type(QStringLiteral("golf"));
        key(Qt::Key_Return);
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Golf"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search()));
        QCOMPARE(search()->selectedText(), QStringLiteral("golf"));
        type(QStringLiteral("echo"));
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Golf", "Echo"}));
    }

    void aKeyTypedIntoAFieldStaysThere_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Start") << "startTimeField" << "20:00";
        QTest::newRow("Target") << "setlistTargetField" << "45:00";
        QTest::newRow("a search that finds nothing") << "sourceSearch" << "zz";
    }

    // Return takes what was typed; it never also adds the songs selected in the source list, and
    // Delete and the arrow keys edit the text rather than the lists.
    void aKeyTypedIntoAFieldStaysThere()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        f.addToSetlist({0});
        f.hpm->document().markSaved(QStringLiteral("Keys"));
        press(QStringLiteral("S1"));
        auto *edit = widget<QLineEdit>(field);
        edit->setFocus(Qt::MouseFocusReason);
        edit->clear();
        type(typed);
        key(Qt::Key_Up);
        key(Qt::Key_Return);
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Alpha Song"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
        if (field == u"sourceSearch") {
            // Nothing found, nothing added, nothing changed.
            QCOMPARE(edit->text(), typed);
            QVERIFY(!f.hpm->modified());
            return;
        }
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{1});
        if (field == u"startTimeField")
            QCOMPARE(f.hpm->plan().startTime, std::optional<qint64>(20 * 3600));
        else
            QCOMPARE(f.hpm->plan().target, qint64(45 * 60));
        f.hpm->setStartTime(std::nullopt);
            f.hpm->setSetlistTarget(0);
    }

    // Tab stops at every command of the screen, one after another from the top left, with a ring
    // around the one that has the keyboard; Return and the space bar press it.
    void tabReachesEveryCommand()
    {
        const QStringList expected{"menuButton",     "sourceSelector",  "sourceSearch",
                                   "hideUsedSongs",  "sourceHeader",    "clearButton",     "loadButton",
                                   "importButton",
                                   "saveButton",     "saveAsButton",    "printButton",
                                   "exportButton",   "startTimeField",  "setlistTargetField",
                                   "energyCurveToggle", "undoButton"};
        // Undo has something to undo; Redo, switched off, is passed over.
        f.addToSetlist({0});
        f.page->setFocus();
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            key(Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            visited.append(focused->objectName());
            if (auto *button = qobject_cast<QAbstractButton *>(focused))
                QVERIFY2(ringed(button), qPrintable(focused->objectName()));
        }
        QCOMPARE(visited, expected);
        // Round to the screen itself, whose keys work in the lists.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.page));
        QVERIFY(f.sourceList()->keyboardRing());
        QVERIFY(!ringed(widget(QStringLiteral("undoButton"))));

        // Return presses the button that has the keyboard, and only that: the selected song is
        // not added as well.
        press(QStringLiteral("S2"));
        auto *hide = widget<QCheckBox>(QStringLiteral("hideUsedSongs"));
        hide->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QVERIFY(hide->isChecked());
        key(Qt::Key_Space);
        QVERIFY(!hide->isChecked());
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Alpha Song"});
        widget(QStringLiteral("undoButton"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QVERIFY(f.hpm->setlistItems().isEmpty());
        // A click on a button leaves the keyboard where it was.
        f.page->setFocus();
        QTest::mouseClick(widget<QToolButton>(QStringLiteral("redoButton")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.page));
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Alpha Song"});
    }

    // The source list's header from the keyboard: Left and Right pick a column, Return sorts by
    // it as a click does.
    void headerSortsFromTheKeyboard()
    {
        RowHeader *header = f.page->sourcePanel()->header();
        widget(QStringLiteral("hideUsedSongs"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(header));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Right);
        QCOMPARE(header->keyboardColumn(), int(SourcePanel::TempoColumn));
        key(Qt::Key_Return);
        QCOMPARE(f.hpm->sortOrder(), Sort::tempoInc);
        key(Qt::Key_Space);
        QCOMPARE(f.hpm->sortOrder(), Sort::tempoDec);
        key(Qt::Key_Left);
        key(Qt::Key_Left);
        key(Qt::Key_Left);
        key(Qt::Key_Left);
        QCOMPARE(header->keyboardColumn(), int(SourcePanel::TitleColumn));
        key(Qt::Key_Return);
        QCOMPARE(f.titles(f.hpm->sourceItems()).first(), QStringLiteral("Alpha Song"));
        QCOMPARE(f.hpm->sortOrder(), Sort::title);
    }

    // The menu key (or Shift+F10) opens the menu of the row the keys are at, as a right press
    // would.
    void menuKeyOpensTheRowMenu()
    {
        f.addToSetlist({0, 1});
        press(QStringLiteral("S3"));
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::AddToList));
        key(Qt::Key_Menu);
        QCOMPARE(f.prompts().lastMenuTexts(), QStringList{"Add to list"});
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Alpha Song", "Bravo", "Delta"}));

        press(QStringLiteral("T0"));
        key(Qt::Key_Down);
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Delete));
        key(Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(f.prompts().lastMenuTexts().first(), QStringLiteral("Delete"));
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Alpha Song", "Delta"}));

        // With nothing selected there is no row to open a menu for.
        key(Qt::Key_Escape);
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Delete));
        key(Qt::Key_Menu);
        QCOMPARE(f.hpm->setlistItems().size(), 2);
        f.prompts().clearForTests();
    }

    // The drawer from the keyboard: the menu button opens it, Tab and the arrow keys go round its
    // entries only, Return chooses one.
    void drawerFromTheKeyboard()
    {
        widget(QStringLiteral("menuButton"))->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        Drawer *drawer = f.page->drawer();
        QVERIFY(drawer);
        QStringList visited;
        for (int i = 0; i < 5; ++i) {
            key(i < 3 ? Qt::Key_Tab : Qt::Key_Down);
            auto *entry = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            QVERIFY(entry && drawer->isAncestorOf(entry));
            QVERIFY(ringed(entry));
            visited.append(entry->text());
        }
        // Settings, the colours, Refresh Data, then the one source, and round to the top.
        QCOMPARE(visited, (QStringList{"Settings", "Hide Colors", "Refresh Data", "Test (active)", "Settings"}));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget()->property("text").toString(), QStringLiteral("Hide Colors"));
        key(Qt::Key_Return);
        QVERIFY(!f.page->drawer());
        QVERIFY(!f.gdm->showColors);
    }
};

QTEST_MAIN(TestHomePageKeyboard)
#include "test_home_page_keyboard.moc"
