// The home screen's lists driven with the mouse and the keyboard: the press rule, the keys,
// double clicks, context menus, the divider dialog's flows, dragging, sorting and the selector.
#include "pages/home_page_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace quillory;

using IntList = QList<int>;

// Drives the source list and the setlist with synthetic mouse and key events and compares the
// selections, anchors and rows that result. Most tests come as a data table and a body: the table
// gives a setup script, run() plays it, one action follows, and checkState() or a list of titles
// gives the verdict. Menus and dialogs are answered through the fixture's prompts, so an answer
// has to be queued before the action that opens them. One fixture is shared by all tests and reset
// before each data row.
class TestHomePage : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    // Runs steps such as "S1 S3^ t0 H": S or T presses a row of the source list or the setlist
    // (^ with Shift, * with Ctrl), s or t selects a row in the view model without a press, and H
    // clicks the Title header.
    void run(const QString &steps)
    {
        // Skipping empty parts lets an empty script run no step and still reach the build at the
        // end.
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts)) {
            const QChar list = step.front();
            if (list == u'H') {
                clickHeader(SourcePanel::TitleColumn);
                continue;
            }
            Qt::KeyboardModifiers modifiers;
            QString number = step.mid(1);
            // Only the last character is looked at, so a step carries at most one mark: "S3^"
            // leaves "3^", which sets Shift and then gives row 3. Combinations such as Ctrl with
            // Shift need the modifiers column of a data table.
            if (number.endsWith(u'^'))
                modifiers = Qt::ShiftModifier;
            if (number.endsWith(u'*'))
                modifiers = Qt::ControlModifier;
            number.remove(u'^').remove(u'*');
            const int row = number.toInt();
            if (list == u'S')
                f.press(f.sourceList(), row, modifiers);
            else if (list == u'T')
                f.press(f.setlistList(), row, modifiers);
            else if (list == u's')
                f.hpm->sourceSelect(row);
            else if (list == u't')
                f.hpm->songSelect(row);
        }
        // The s and t steps change the view model behind the page's back, so the page is built
        // once more before the test acts on it.
        f.page->build();
    }

    // Looks up the cell again on each call, since a sort may change the header, and clicks its
    // centre to stay clear of the cell's edges.
    void clickHeader(int column)
    {
        RowHeader *header = f.page->sourcePanel()->header();
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier,
                          header->cellRect(column).center().toPoint());
    }

    // An anchor of -1 means there is none. A failed comparison returns from this helper only, so
    // the calling test is marked as failed but continues with its next line.
    void checkState(const IntList &source, const IntList &setlist, int sourceAnchor,
                    int setlistAnchor)
    {
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), source);
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), setlist);
        QCOMPARE(f.page->sourceAnchor(), sourceAnchor);
        QCOMPARE(f.page->setlistAnchor(), setlistAnchor);
    }

    // What the divider dialog answers, and what it was asked.
    void answerDialog(std::optional<NonSongContent> answer) { f.prompts().setNextNonSong(answer); }
    // Returns the requests recorded so far, oldest first, so that a test can check both how often
    // the dialog was opened and what it was opened with.
    static QList<NonSongRequest> dialogCalls()
    {
        return HomePageFixture::prompts().nonSongRequests();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    // Runs before each data row too, so each starts with an empty setlist and the eight songs in
    // their first order, Alpha Song at row 0.
    void init() { f.reset(); }

    // Each row plays a setup, presses one row and lists both selections and both anchors
    // afterwards. A mark in the press column is only there for the reader; the modifiers column
    // decides what is sent.
    void pressRule_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<IntList>("source");
        QTest::addColumn<IntList>("setlist");
        QTest::addColumn<int>("sourceAnchor");
        QTest::addColumn<int>("setlistAnchor");

        // Plain ints, because the column is declared as int and a data row must stream exactly
        // that type.
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("none, unselected: selects it alone, clears the other list")
            << "T1"
            << "S2" << none << IntList{2} << IntList{} << 2 << -1;
        // S1 S3^ selects rows 1 to 3 with the anchor at 1. A plain press inside the selection
        // changes neither, which lets a double click or a drag start from a selected row; only the
        // other list is cleared.
        QTest::newRow("none, selected: keeps the list, clears the other")
            << "S1 S3^ t0"
            << "S2" << none << IntList{1, 2, 3} << IntList{} << 1 << -1;
        // Taking row 2 out of 1 to 3 leaves 1 and 3, and the anchor at 1 goes although its row is
        // still selected.
        QTest::newRow("ctrl, selected: unselects it, no anchors")
            << "S1 S3^ t0"
            << "S2*" << ctrl << IntList{1, 3} << IntList{} << -1 << -1;
        QTest::newRow("ctrl, unselected: adds it, anchors it")
            << "S1 t0"
            << "S4*" << ctrl << IntList{1, 4} << IntList{} << 4 << -1;
        // S1 S1* leaves no anchor, and s2 then selects row 2 without setting one. That is the
        // state in which a Shift press changes nothing, not even the setlist's selected row.
        QTest::newRow("shift, no anchor, selected: nothing at all")
            << "S1 S1* s2 t0"
            << "S2^" << shift << IntList{2} << IntList{0} << -1 << -1;
        QTest::newRow("shift, no anchor, unselected: selects it alone, anchors it")
            << "S1 S1* t0"
            << "S3^" << shift << IntList{3} << IntList{} << 3 << -1;
        QTest::newRow("shift, anchor: the range down")
            << "S3 t0"
            << "S7^" << shift << IntList{3, 4, 5, 6, 7} << IntList{} << 3 << -1;
        // The range is always measured from the anchor: 3 to 7 becomes 1 to 3, rows 4 to 7 drop
        // out, and the anchor stays at 3.
        QTest::newRow("shift, anchor: the range up replaces the last one")
            << "S3 S7^"
            << "S1^" << shift << IntList{1, 2, 3} << IntList{} << 3 << -1;
        // Row 0 of the setlist stays selected in this case and the next two, which shows that the
        // press is ignored as a whole and does not even clear the other list.
        QTest::newRow("alt: nothing")
            << "S1 t0"
            << "S4" << int(Qt::AltModifier) << IntList{1} << IntList{0} << 1 << -1;
        QTest::newRow("meta: nothing")
            << "S1 t0"
            << "S4" << int(Qt::MetaModifier) << IntList{1} << IntList{0} << 1 << -1;
        QTest::newRow("ctrl with shift: nothing")
            << "S1 t0"
            << "S4" << (ctrl | shift) << IntList{1} << IntList{0} << 1 << -1;
        // The header click drops the anchor at row 1, so Shift selects row 4 alone and not 1 to 4.
        QTest::newRow("after a header click shift starts anew")
            << "S1 H"
            << "S4^" << shift << IntList{4} << IntList{} << 4 << -1;
        QTest::newRow("after ctrl unselected the anchor, shift selects one row")
            << "S1 S1*"
            << "S5^" << shift << IntList{5} << IntList{} << 5 << -1;
        QTest::newRow("setlist, shift: the range")
            << "T1"
            << "T3^" << shift << IntList{} << IntList{1, 2, 3} << -1 << 1;
        // The source list loses both its rows 2 to 4 and its anchor at 2, the mirror image of a
        // press in the source list.
        QTest::newRow("setlist, none: clears the source list")
            << "S2 S4^"
            << "T0" << none << IntList{} << IntList{0} << -1 << 0;
    }

    void pressRule()
    {
        QFETCH(QString, setup);
        QFETCH(QString, press);
        QFETCH(int, modifiers);
        QFETCH(IntList, source);
        QFETCH(IntList, setlist);
        QFETCH(int, sourceAnchor);
        QFETCH(int, setlistAnchor);

        // Five songs give the setlist the rows 0 to 4, enough for each T and t step in the table.
        f.addToSetlist({0, 1, 2, 3, 4});
        run(setup);
        RowListView *list = press.front() == u'S' ? f.sourceList() : f.setlistList();
        // The marks are stripped to get the row number, and the modifiers come from their own
        // column. This is how the table can ask for Alt, Meta or Ctrl with Shift.
        f.press(list, press.mid(1).remove(u'^').remove(u'*').toInt(),
                Qt::KeyboardModifiers(modifiers));
        checkState(source, setlist, sourceAnchor, setlistAnchor);
    }

    void pressSelectsBeforeTheRelease()
    {
        const QPoint at = f.rowCenter(f.sourceList(), 2);
        // Press and release are sent apart so that the selection can be checked while the button
        // is still down. A drag depends on this, since the pressed row must be selected before the
        // mouse moves.
        QTest::mousePress(f.sourceList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{2});
        // Ends the press, so that no button is left down for the next test.
        QTest::mouseRelease(f.sourceList()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The setlist starts with three rows, so 3 in the setlistRows column means that the key
    // changed nothing there.
    void keys_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("setlistRows");
        QTest::addColumn<IntList>("source");
        QTest::addColumn<IntList>("setlist");
        QTest::addColumn<int>("sourceAnchor");
        QTest::addColumn<int>("setlistAnchor");

        // Rows 1 and 2 are added to the three already there, which makes 5. The source selection
        // is cleared, yet its anchor stays at 1, unlike after Escape.
        QTest::newRow("Return adds the selection, anchors stay")
            << "S1 S2^" << int(Qt::Key_Return) << false << 5 << IntList{} << IntList{} << 1 << -1;
        // Qt gives the keypad's Enter a key code of its own, distinct from Return.
        QTest::newRow("keypad Enter does nothing") << "S1 S2^" << int(Qt::Key_Enter) << false << 3
                                                   << IntList{1, 2} << IntList{} << 1 << -1;
        // A key held down sends repeats; if they counted, one long press would add the selection
        // again and again.
        QTest::newRow("a repeated Return does nothing")
            << "S1 S2^" << int(Qt::Key_Return) << true << 3 << IntList{1, 2} << IntList{} << 1
            << -1;
        QTest::newRow("Escape clears both lists and anchors")
            << "S1 t0" << int(Qt::Key_Escape) << false << 3 << IntList{} << IntList{} << -1 << -1;
        // T0 T2* selects rows 0 and 2, so one row remains. The anchor, which Ctrl had moved to 2,
        // is dropped with the rows.
        QTest::newRow("Delete removes the selected setlist rows")
            << "T0 T2*" << int(Qt::Key_Delete) << false << 1 << IntList{} << IntList{} << -1 << -1;
        QTest::newRow("a repeated Delete does nothing")
            << "T0" << int(Qt::Key_Delete) << true << 3 << IntList{} << IntList{0} << -1 << 0;
        QTest::newRow("another key does nothing")
            << "S1" << int(Qt::Key_A) << false << 3 << IntList{1} << IntList{} << 1 << -1;
    }

    void keys()
    {
        QFETCH(QString, setup);
        QFETCH(int, key);
        QFETCH(bool, repeat);
        QFETCH(int, setlistRows);
        QFETCH(IntList, source);
        QFETCH(IntList, setlist);
        QFETCH(int, sourceAnchor);
        QFETCH(int, setlistAnchor);

        // Songs 5 to 7 are used because no setup selects them in the source list.
        f.addToSetlist({5, 6, 7});
        run(setup);
        // The screen holds the keyboard after every change.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.page));
        // The event is built by hand because QTest::keyClick() has no argument for auto-repeat. It
        // goes to the focus widget, as a real key press would.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QCOMPARE(f.hpm->setlistItems().size(), setlistRows);
        checkState(source, setlist, sourceAnchor, setlistAnchor);
    }

    // The result follows from the press rule. A press on an unselected row selects it alone, so
    // only Charlie is added; a press inside a selection keeps it, so rows 1 to 3 all go.
    void doubleClickOnSourceRow_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("unselected row: that row alone") << "S5" << 2 << QStringList{"Charlie"};
        QTest::newRow("row of a selection: the whole selection")
            << "S1 S3^" << 2 << QStringList{"Bravo", "Charlie", "Delta"};
    }

    void doubleClickOnSourceRow()
    {
        QFETCH(QString, setup);
        QFETCH(int, row);
        QFETCH(QStringList, added);
        run(setup);
        f.doubleClick(f.sourceList(), row);
        // The setlist was empty before, so its titles are exactly what the double click added, in
        // source order.
        QCOMPARE(f.titles(f.hpm->setlistItems()), added);
    }

    void doubleClickWithBothPressesDelivered()
    {
        // Where the platform delivers the second press and then the double click.
        const QPoint at = f.rowCenter(f.sourceList(), 4);
        // Two full presses come before the double click event. The second lands on a row already
        // selected and must add nothing itself: Echo, at row 4, may appear only once.
        QWidget *viewport = f.sourceList()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Echo"});
    }

    void altDoubleClickRemovesOnlyThatRow()
    {
        f.addToSetlist({0, 1, 2, 3});
        // All four rows are selected, so the test tells apart removing the clicked row and
        // removing the selection. The Alt presses of the double click leave the selection alone,
        // as the press rule says.
        run("T0 T3^");
        f.doubleClick(f.setlistList(), 1, Qt::AltModifier);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // braced list at its commas into more macro arguments.
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Alpha Song", "Charlie", "Delta"}));
        checkState({}, {}, -1, -1);
    }

    void doubleClickOnDividerEditsIt()
    {
        f.addToSetlist({0, 1});
        // Inserted at 1, the divider lands between the two songs: Alpha Song, Set 1, Bravo. Its
        // notes end in a line break, to check that the dialog gets them unchanged.
        f.hpm->addNonSong(1, QStringLiteral("Set 1"), QStringLiteral("Bring capo\n"), true);
        f.page->build(MyHomePage::SetlistRows);
        // Queued before the double click on the song as well; since that one opens no dialog, the
        // answer is still waiting for the divider.
        answerDialog(NonSongContent{QStringLiteral("A much longer name for the first set"),
                                    QStringLiteral("Capo 2")});

        f.doubleClick(f.setlistList(), 0);
        QVERIFY(dialogCalls().isEmpty()); // a song has nothing to edit
        // Taken before the edit. The test never recalculates widths itself, so a wider Title
        // column afterwards shows that the edit did it.
        const qreal before = f.page->setlistTitleWidth();
        f.doubleClick(f.setlistList(), 1);
        QCOMPARE(dialogCalls().size(), 1);
        QCOMPARE(dialogCalls()[0].dialogTitle, QStringLiteral("Edit Divider"));
        QCOMPARE(dialogCalls()[0].title, QStringLiteral("Set 1"));
        QCOMPARE(dialogCalls()[0].details, QStringLiteral("Bring capo\n"));
        QCOMPARE(f.hpm->setlistItems()[1].item->title(),
                 QStringLiteral("A much longer name for the first set"));
        QCOMPARE(f.hpm->setlistItems()[1].item->details(), QStringLiteral("Capo 2"));
        QVERIFY(f.page->setlistTitleWidth() > before);
        checkState({}, {}, -1, -1);
    }

    // A right press first settles what the menu acts on: a row outside the selection replaces it,
    // a row inside keeps it. An invalid QVariant as the choice stands for a menu closed without
    // choosing.
    void sourceContextMenu_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<QStringList>("added");
        const QVariant add = QVariant::fromValue(MyHomePage::RowAction::AddToList);
        QTest::newRow("outside the selection: that row alone")
            << "S1" << 3 << add << QStringList{"Delta"};
        QTest::newRow("inside the selection: all of it")
            << "S1 S3^" << 2 << add << QStringList{"Bravo", "Charlie", "Delta"};
        QTest::newRow("closed without a choice") << "S1" << 3 << QVariant() << QStringList{};
    }

    void sourceContextMenu()
    {
        QFETCH(QString, setup);
        QFETCH(int, row);
        QFETCH(QVariant, choice);
        QFETCH(QStringList, added);
        run(setup);
        // The press itself opens the menu, so the choice has to be waiting by then.
        f.prompts().setNextMenuChoice(choice);
        f.press(f.sourceList(), row, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(f.prompts().lastMenuTexts(), QStringList{"Add to list"});
        QCOMPARE(f.titles(f.hpm->setlistItems()), added);
    }

    void setlistContextMenuEntries()
    {
        f.addToSetlist({0, 1});
        // The inserts give the order song, divider, song, instruction: the divider goes in at 1,
        // and 3 is then the end of the list. Songs are offered the Flex entry where the others get
        // Edit.
        f.hpm->addNonSong(1, QStringLiteral("Set 1"), QString(), true);
        f.hpm->addNonSong(3, QStringLiteral("Thanks"), QString(), false);
        f.page->build(MyHomePage::SetlistRows);
        const QStringList songMenu{"Delete",
                                   "",
                                   "Flex (may be dropped)",
                                   "Add Divider...",
                                   "Add Divider Below...",
                                   "Add Instruction...",
                                   "Add Instruction Below..."};
        const QStringList otherMenu{"Delete",
                                    "",
                                    "Edit...",
                                    "Add Divider...",
                                    "Add Divider Below...",
                                    "Add Instruction...",
                                    "Add Instruction Below..."};
        const QList<QStringList> expected{songMenu, otherMenu, songMenu, otherMenu};
        for (int row = 0; row < 4; ++row) {
            // Closing the menu without a choice keeps the four rows as they are, so each pass
            // finds the row it expects; the size check after the loop confirms it.
            f.prompts().setNextMenuChoice(QVariant());
            f.press(f.setlistList(), row, Qt::NoModifier, Qt::RightButton);
            QCOMPARE(f.prompts().lastMenuTexts(), expected[row]);
        }
        QCOMPARE(f.hpm->setlistItems().size(), 4);
    }

    void setlistContextDelete_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        // Rows 0 and 1 are selected but row 3 is pressed, so only Delta goes. In the other case
        // the press on row 1 falls inside 0 to 2, and all three go.
        QTest::newRow("outside the selection: that row alone")
            << "T0 T1^" << 3 << QStringList{"Alpha Song", "Bravo", "Charlie"};
        QTest::newRow("inside the selection: all of it") << "T0 T2^" << 1 << QStringList{"Delta"};
    }

    void setlistContextDelete()
    {
        QFETCH(QString, setup);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        // Setlist rows 0 to 3 are the source songs 0 to 3, which lets the loop at the end check
        // their used marks by the same numbers.
        f.addToSetlist({0, 1, 2, 3});
        run(setup);
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Delete));
        f.press(f.setlistList(), row, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(f.titles(f.hpm->setlistItems()), left);
        // The anchor is a row number, and after the removal it could name another song, so it must
        // be gone.
        QCOMPARE(f.page->setlistAnchor(), -1);
        // Songs that left the setlist are no longer greyed in the source list.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.hpm->sourceItems()[i].used,
                     left.contains(f.hpm->sourceItems()[i].item->title()));
    }

    // The setlist starts with two rows, so 3 in the rows column means an entry was added and 2
    // that none was. The at column is read only in the first case.
    void addFlow_data()
    {
        QTest::addColumn<MyHomePage::RowAction>("choice");
        QTest::addColumn<QString>("dialogTitle");
        const auto divider = MyHomePage::RowAction::AddDivider;
        const auto instruction = MyHomePage::RowAction::AddInstruction;
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("at"); // where the entry lands
        QTest::newRow("divider above the first row")
            << divider << "Add Divider" << true << "Opening" << 3 << 0;
        QTest::newRow("instruction above the first row")
            << instruction << "Add Instruction" << true << "Say hello" << 3 << 0;
        // Both entries for a kind open a dialog with the same title and differ only in where the
        // result goes: above row 0 is index 0, below it is index 1.
        QTest::newRow("divider below the first row")
            << MyHomePage::RowAction::AddDividerBelow << "Add Divider" << true << "Opening" << 3
            << 1;
        QTest::newRow("instruction below the first row")
            << MyHomePage::RowAction::AddInstructionBelow << "Add Instruction" << true
            << "Say hello" << 3 << 1;
        // Confirming with an empty title adds no row, although editing an existing entry accepts
        // an empty one.
        QTest::newRow("an empty title adds nothing")
            << divider << "Add Divider" << true << "" << 2 << 0;
        QTest::newRow("cancelled") << instruction << "Add Instruction" << false << "" << 2 << 0;
    }

    void addFlow()
    {
        QFETCH(MyHomePage::RowAction, choice);
        QFETCH(QString, dialogTitle);
        QFETCH(bool, answered);
        QFETCH(QString, title);
        QFETCH(int, rows);
        QFETCH(int, at);
        f.addToSetlist({0, 1});
        // An empty optional stands for a cancelled dialog, which differs from a confirmed one
        // whose title is empty.
        answerDialog(answered ? std::optional(NonSongContent{title, QStringLiteral("Capo 2")})
                              : std::nullopt);
        f.prompts().setNextMenuChoice(QVariant::fromValue(choice));
        f.press(f.setlistList(), 0, Qt::NoModifier, Qt::RightButton);

        QCOMPARE(dialogCalls().size(), 1);
        QCOMPARE(dialogCalls()[0].dialogTitle, dialogTitle);
        // A new entry starts from blank fields, whereas an edit hands the dialog the present
        // texts.
        QCOMPARE(dialogCalls()[0].title, QString());
        QCOMPARE(dialogCalls()[0].details, QString());
        QCOMPARE(f.hpm->setlistItems().size(), rows);
        if (rows == 3) {
            const SetlistItem &added = *f.hpm->setlistItems()[at].item;
            QCOMPARE(added.title(), title);
            QCOMPARE(added.details(), QStringLiteral("Capo 2"));
            // Both flags are compared, so the entry must be of the one kind and not of the other.
            QCOMPARE(added.isDivider, dialogTitle == "Add Divider");
            QCOMPARE(added.isInstruction, dialogTitle == "Add Instruction");
        }
        // A confirmed dialog clears the selection even when its empty title added nothing, so the
        // test looks at the answer here and not at the number of rows.
        if (answered)
            checkState({}, {}, -1, -1);
        else
            checkState({}, {0}, -1, 0); // a cancelled add leaves the right-pressed row selected
    }

    // The title column holds the text expected afterwards, which is also the dialog's answer when
    // confirmed. In the cancelled row it is the old title, since nothing may change.
    void editFlowThroughMenu_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("title");
        QTest::newRow("confirmed") << true << "Goodbye";
        QTest::newRow("confirmed empty: the text is emptied") << true << "";
        QTest::newRow("cancelled: only the selection goes") << false << "Thanks";
    }

    void editFlowThroughMenu()
    {
        QFETCH(bool, answered);
        QFETCH(QString, title);
        f.addToSetlist({0});
        f.hpm->addNonSong(1, QStringLiteral("Thanks"), QStringLiteral("wave\n"), false);
        f.page->build(MyHomePage::SetlistRows);
        // The answer has empty notes and, in one case, an empty title, so the row must survive
        // even when its title is emptied.
        answerDialog(answered ? std::optional(NonSongContent{title, QString()}) : std::nullopt);
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Edit));
        f.press(f.setlistList(), 1, Qt::NoModifier, Qt::RightButton);

        QCOMPARE(dialogCalls().size(), 1);
        QCOMPARE(dialogCalls()[0].dialogTitle, QStringLiteral("Edit Instruction"));
        QCOMPARE(dialogCalls()[0].title, QStringLiteral("Thanks"));
        QCOMPARE(dialogCalls()[0].details, QStringLiteral("wave\n"));
        QCOMPARE(f.hpm->setlistItems()[1].item->title(), title);
        QCOMPARE(f.hpm->setlistItems().size(), 2);
        // Unlike a cancelled add, a cancelled edit clears the selection too, so this holds for all
        // three data rows.
        checkState({}, {}, -1, -1);
    }

    // Gaps are numbered between rows: gap 0 lies above the first row and gap 4 below the fourth.
    // The upper half of row r means gap r and the lower half gap r + 1, so the lower half of row 2
    // is gap 3.
    void dragMovesARow_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<bool>("lowerHalf");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down below the third row")
            << 1 << 2 << true << 3 << QStringList{"Alpha Song", "Charlie", "Bravo", "Delta"};
        QTest::newRow("up above the first row")
            << 3 << 0 << false << 0 << QStringList{"Delta", "Alpha Song", "Bravo", "Charlie"};
        QTest::newRow("to the end")
            << 0 << 3 << true << 4 << QStringList{"Bravo", "Charlie", "Delta", "Alpha Song"};
        // Gap 3 lies directly below row 2, so putting row 2 there leaves the order as it was.
        QTest::newRow("onto its own place")
            << 2 << 2 << true << 3 << QStringList{"Alpha Song", "Bravo", "Charlie", "Delta"};
    }

    void dragMovesARow()
    {
        QFETCH(int, from);
        QFETCH(int, toRow);
        QFETCH(bool, lowerHalf);
        QFETCH(int, gap);
        QFETCH(QStringList, order);
        f.addToSetlist({0, 1, 2, 3});
        RowListView *list = f.setlistList();
        QWidget *viewport = list->viewport();
        const QRect target = list->visualRect(list->model()->index(toRow, 0));
        // Two pixels inside the top or bottom edge: clearly in the wanted half, yet still within
        // the target row.
        const QPoint to(target.center().x(), lowerHalf ? target.bottom() - 2 : target.top() + 2);

        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, f.rowCenter(list, from));
        // Through another row first, so that a drop onto the row's own place is a drag too.
        QTest::mouseMove(viewport, f.rowCenter(list, from == 3 ? 0 : 3));
        QTest::mouseMove(viewport, to);
        // The drag and its gap are checked before the release, because the drop ends the drag.
        QVERIFY(list->isDragging());
        QCOMPARE(list->dropGap(), gap);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);

        QVERIFY(!list->isDragging());
        QCOMPARE(f.titles(f.hpm->setlistItems()), order);
        QVERIFY(f.hpm->modified());
        // The press selected the dragged row; the drop keeps the selection and the anchor.
        const QString dragged = QStringList{"Alpha Song", "Bravo", "Charlie", "Delta"}[from];
        // The selection follows the song while the anchor keeps its number. Dragging Bravo from
        // row 1 to below row 2 leaves row 2 selected and the anchor at 1.
        QCOMPARE(f.selectedRows(f.hpm->setlistItems()), IntList{int(order.indexOf(dragged))});
        QCOMPARE(f.page->setlistAnchor(), from);
    }

    void aShortMoveIsNoDrag()
    {
        f.addToSetlist({0, 1, 2});
        RowListView *list = f.setlistList();
        const QPoint at = f.rowCenter(list, 1);
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // One pixel each way is too little to start a drag, so a slightly shaky click does not
        // reorder the setlist.
        QTest::mouseMove(list->viewport(), at + QPoint(1, 1));
        QVERIFY(!list->isDragging());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(1, 1));
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Alpha Song", "Bravo", "Charlie"}));
    }

    void sourceListsAreNotDraggable()
    {
        RowListView *list = f.sourceList();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCenter(list, 0));
        // The same press and move across several rows would start a drag in the setlist. Here the
        // order must stay, so the first song is checked after the release.
        QTest::mouseMove(list->viewport(), f.rowCenter(list, 4));
        QVERIFY(!list->isDragging());
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, f.rowCenter(list, 4));
        QCOMPARE(f.hpm->sourceItems()[0].item->title(), QStringLiteral("Alpha Song"));
    }

    // Each row names the first and the last title after its clicks. Tempo rises from Echo to
    // Delta, and a second click swaps the two ends.
    void headerClicksSort_data()
    {
        QTest::addColumn<IntList>("columns");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("artist") << IntList{SourcePanel::ArtistColumn} << "Bravo"
                                << "Alpha Song";
        QTest::newRow("tempo rising") << IntList{SourcePanel::TempoColumn} << "Echo"
                                      << "Delta";
        QTest::newRow("tempo twice: falling")
            << IntList{SourcePanel::TempoColumn, SourcePanel::TempoColumn} << "Delta"
            << "Echo";
        QTest::newRow("energy rising") << IntList{SourcePanel::EnergyColumn} << "Charlie"
                                       << "Delta";
        // Clicking another column sorts by that one, rising again, whatever column was sorted
        // before.
        QTest::newRow("artist, then title")
            << IntList{SourcePanel::ArtistColumn, SourcePanel::TitleColumn} << "Alpha Song"
            << "Hotel";
        // The artist order from the first click is still there after the click on Duration, so
        // that column neither sorts nor undoes a sort.
        QTest::newRow("duration does nothing")
            << IntList{SourcePanel::ArtistColumn, SourcePanel::DurationColumn} << "Bravo"
            << "Alpha Song";
    }

    void headerClicksSort()
    {
        QFETCH(IntList, columns);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // Selects rows 2 to 4 and sets an anchor, so that the checks at the end have something to
        // see cleared.
        run("S2 S4^");
        for (int column : columns)
            clickHeader(column);
        QCOMPARE(f.hpm->sourceItems().first().item->title(), first);
        QCOMPARE(f.hpm->sourceItems().last().item->title(), last);
        // After a sort the old row numbers name other songs, so neither the selection nor the
        // anchor may survive.
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{});
        QCOMPARE(f.page->sourceAnchor(), -1);
    }

    // The face is the text the selector shows afterwards, and kind is the number of the list kind:
    // 0 for all songs, 1 for a book, 2 for a setlist. The last row's empty rows list is never
    // compared.
    void selectorChoosesTheList_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a book") << "Book\\Rock"
                                << "Rock" << 1 << QStringList{"Alpha Song", "Bravo"};
        QTest::newRow("a setlist, its songs only")
            << "Gig"
            << "Gig" << 2 << QStringList{"Alpha Song", "Bravo"};
        QTest::newRow("closed without a choice") << ""
                                                 << "All Songs" << 0 << QStringList{};
    }

    void selectorChoosesTheList()
    {
        QFETCH(QString, choice);
        QFETCH(QString, face);
        QFETCH(int, kind);
        QFETCH(QStringList, rows);
        // Selects row 3 and leaves an anchor there: closing the menu must keep the selection, and
        // choosing another list must drop the anchor.
        run("S3");
        auto *selector = f.page->findChild<QPushButton *>(QStringLiteral("sourceSelector"));
        auto *faceText = f.page->findChild<QLabel *>(QStringLiteral("sourceSelectorText"));
        f.chooseNext(choice);
        QTest::mouseClick(selector, Qt::LeftButton);
        // The headings Books and Setlists are among the recorded texts. They are compared before
        // the early return, so this holds for a menu closed without a choice too.
        QCOMPARE(f.prompts().lastMenuTexts(),
                 (QStringList{"All Songs", "Books", "Rock", "Slow", "Setlists", "Gig"}));
        QCOMPARE(faceText->text(), face);
        QCOMPARE(int(f.hpm->sourceListKind()), kind);
        if (choice.isEmpty()) {
            QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{3});
            return;
        }
        QCOMPARE(f.titles(f.hpm->sourceItems()), rows);
        // The old anchor named a row of the old list.
        QCOMPARE(f.page->sourceAnchor(), -1);
        // With the anchor still at row 3 this press would have tried a range; without one it
        // selects row 1 alone.
        f.press(f.sourceList(), 1, Qt::ShiftModifier);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), IntList{1});

        f.prompts().setNextMenuChoice(QStringLiteral("")); // All Songs
        QTest::mouseClick(selector, Qt::LeftButton);
        QCOMPARE(faceText->text(), QStringLiteral("All Songs"));
        // Back on all songs, the source list has its full eight rows again.
        QCOMPARE(f.hpm->sourceItems().size(), 8);
    }

    void hintsClearTheirList()
    {
        f.addToSetlist({0, 1, 2});
        // t1 selects in the setlist without a press. A press would clear the source list, and the
        // test needs both lists selected to see that a hint clears only its own.
        run("S4 t1");
        QTest::mouseClick(f.page->findChild<QLabel *>(QStringLiteral("sourceHint")),
                          Qt::LeftButton);
        checkState({}, {1}, -1, -1);
        run("T0 T2^");
        QTest::mouseClick(f.page->findChild<QLabel *>(QStringLiteral("setlistHint")),
                          Qt::LeftButton);
        checkState({}, {}, -1, -1);
    }

    void menuButtonAsksForTheDrawer()
    {
        // The spy must exist before the click, since it records only signals emitted after its
        // creation. A count of exactly 1 also rules out a doubled connection.
        QSignalSpy requested(f.page, &MyHomePage::menuRequested);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("menuButton")),
                          Qt::LeftButton);
        QCOMPARE(requested.count(), 1);
    }
};

// The moc include below belongs to this class: with Q_OBJECT in a .cpp, its slots and meta-object
// are compiled only through it.
QTEST_MAIN(TestHomePage)
#include "test_home_page.moc"
