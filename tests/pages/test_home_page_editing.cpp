// The home screen's search field, "Hide used songs", dragging songs into the setlist, undo and
// redo, the question before unsaved changes go, and the offer of a setlist a crash left behind.
#include "pages/home_page_flows_fixture.h"

#include "core/setlist_recovery.h"
#include "pages/home_page/list_models.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using IntList = QList<int>;

// Drives the home screen by mouse, keys and direct page calls, then compares what the lists show,
// what the model holds and what lies on disk. One fixture serves the whole class, so page, songs
// and files live on from test to test, and init() brings them back to a known start. Questions to
// the user are answered ahead: a test queues the answer, acts, then reads which question was
// asked. Row numbers refer to eight songs, Alpha Song to Hotel, so 1 is Bravo and 7 is Hotel while
// no filter is on.
class TestHomePageEditing : public QObject
{
    Q_OBJECT

    FlowsFixture f;

    // The names here must match those the page gives its widgets: findChild looks at any depth but
    // returns null for an unknown name, and the callers use the result as it comes.
    QLineEdit *search() const
    {
        return f.page->findChild<QLineEdit *>(QStringLiteral("sourceSearch"));
    }
    QCheckBox *hideUsed() const
    {
        return f.page->findChild<QCheckBox *>(QStringLiteral("hideUsedSongs"));
    }
    QLabel *countLine() const { return f.page->findChild<QLabel *>(QStringLiteral("sourceCount")); }
    QString title() const
    {
        return f.page->findChild<QWidget *>(QStringLiteral("titleLabel"))
            ->property("text")
            .toString();
    }
    QToolButton *button(const char *name) const
    {
        return f.page->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    // Takes the first cell of each row from the view's own model, so that what is shown can be
    // compared with what f.hpm->sourceItems() holds.
    QStringList shownTitles() const
    {
        QStringList titles;
        const QAbstractItemModel *model = f.sourceList()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            titles.append(
                model->index(row, 0).data(RowListModel::CellsRole).toStringList().value(0));
        return titles;
    }
    // Presses a source row and drags it to a point of the setlist's viewport.
    void dragIntoSetlist(int sourceRow, const QPoint &to,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        RowListView *source = f.sourceList();
        QWidget *from = source->viewport();
        const QPoint start = f.rowCenter(source, sourceRow);
        QTest::mousePress(from, Qt::LeftButton, modifiers, start);
        // The events go to the source's viewport even when the pointer is over the setlist,
        // because in Qt the pressed widget keeps the mouse until the release. That is why the
        // target is converted from the setlist's coordinates to the source's.
        QTest::mouseMove(from, start + QPoint(0, 30));
        const QPoint there = from->mapFromGlobal(f.setlistList()->viewport()->mapToGlobal(to));
        QTest::mouseMove(from, there);
        // Must be read before the release, since the drop sets the gap back to -1.
        m_gapWhileHovering = f.setlistList()->incomingGap();
        QVERIFY(source->isDraggingOut());
        QTest::mouseRelease(from, Qt::LeftButton, modifiers, there);
    }
    int m_gapWhileHovering = -1;

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    // Runs before each test and each data row. Search text and check box outlive a test because
    // the page does, and a filter left on would shift the row numbers. Forgetting the history
    // matters to undoAndRedoByKeysAndButtons, which expects nothing to undo at its start.
    void init()
    {
        search()->clear();
        hideUsed()->setChecked(false);
        QVERIFY(f.restore());
        f.hpm->forgetSetlistHistory();
        f.page->build(MyHomePage::SetlistRows);
    }

    // Case does not matter, and the typed words may match in different fields: "zed song" finds
    // Alpha Song by artist and title together. The count gives the songs shown, then those in the
    // whole list.
    void typingFiltersTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");
        QTest::newRow("title") << "ALPHA" << QStringList{"Alpha Song"} << "1 of 8 songs";
        QTest::newRow("artist and title")
            << "zed song" << QStringList{"Alpha Song"} << "1 of 8 songs";
        QTest::newRow("book") << "rock" << QStringList{"Alpha Song", "Bravo"} << "2 of 8 songs";
        // In Charlie's artist and book; Delta has none.
        QTest::newRow("part of a word")
            << "o"
            << QStringList{"Alpha Song", "Bravo", "Charlie", "Echo", "Foxtrot", "Golf", "Hotel"}
            << "7 of 8 songs";
        QTest::newRow("nothing") << "zz" << QStringList{} << "0 of 8 songs";
    }

    void typingFiltersTheList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);
        QVERIFY(!countLine()->isVisible());
        QTest::keyClick(f.page, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), search());
        QTest::keyClicks(search(), typed);
        QCOMPARE(shownTitles(), shown);
        // The filter acts on the model too, so row numbers passed to it count filtered rows.
        QCOMPARE(f.titles(f.hpm->sourceItems()), shown);
        QVERIFY(countLine()->isVisible());
        QCOMPARE(countLine()->text(), count);
        // Still typing: the field keeps the keyboard.
        QCOMPARE(QApplication::focusWidget(), search());

        QTest::keyClick(search(), Qt::Key_Escape);
        QCOMPARE(search()->text(), QString());
        QCOMPARE(f.sourceList()->model()->rowCount(), 8);
        QVERIFY(!countLine()->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.page);
    }

    void filteredRowsWorkAsTheFullList()
    {
        QTest::keyClicks(search(), QStringLiteral("o"));
        // Rows: Alpha Song, Bravo, Charlie, Echo, Foxtrot, Golf, Hotel.
        f.press(f.sourceList(), 3);
        // Delta has no "o", so from Echo on a filtered row is one less than in the full list: Echo
        // is 3 here, 4 there. Read as full-list rows, 3 to 5 would wrongly add Delta, Echo and
        // Foxtrot.
        f.press(f.sourceList(), 5, Qt::ShiftModifier);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), (IntList{3, 4, 5}));
        QTest::keyClick(f.page, Qt::Key_Return);
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Echo", "Foxtrot", "Golf"}));
        QVERIFY(f.hpm->sourceItems()[4].used);
        QVERIFY(!f.hpm->sourceItems()[2].used);

        // Sorting and switching the list keep the text.
        f.page->onColumnClicked(Sort::tempo);
        QCOMPARE(
            f.titles(f.hpm->sourceItems()),
            (QStringList{"Echo", "Golf", "Bravo", "Charlie", "Foxtrot", "Alpha Song", "Hotel"}));
        f.page->onListSelected(QStringLiteral("Book\\Rock"));
        QCOMPARE(search()->text(), QStringLiteral("o"));
        // Both numbers follow the list now chosen: the book holds Alpha Song and Bravo, and each
        // has an "o".
        QCOMPARE(countLine()->text(), QStringLiteral("2 of 2 songs"));
    }

    void hideUsedSongs()
    {
        f.addToSetlist({1, 3});
        QTest::mouseClick(hideUsed(), Qt::LeftButton);
        QVERIFY(hideUsed()->isChecked());
        // Bravo and Delta are in the setlist, so 8 - 2 = 6 songs stay. The count line is filled
        // for this filter too, with no text typed.
        QCOMPARE(shownTitles(),
                 (QStringList{"Alpha Song", "Charlie", "Echo", "Foxtrot", "Golf", "Hotel"}));
        QCOMPARE(countLine()->text(), QStringLiteral("6 of 8 songs"));

        // Taken out of the setlist, a song comes back at once.
        f.press(f.setlistList(), 0);
        // Setlist row 0 is Bravo. Delta is still in the setlist and so stays hidden.
        QTest::keyClick(f.page, Qt::Key_Delete);
        QCOMPARE(
            shownTitles(),
            (QStringList{"Alpha Song", "Bravo", "Charlie", "Echo", "Foxtrot", "Golf", "Hotel"}));
        // Added, it goes.
        f.press(f.sourceList(), 0);
        QTest::keyClick(f.page, Qt::Key_Return);
        QCOMPARE(shownTitles(),
                 (QStringList{"Bravo", "Charlie", "Echo", "Foxtrot", "Golf", "Hotel"}));

        QTest::mouseClick(hideUsed(), Qt::LeftButton);
        QCOMPARE(f.sourceList()->model()->rowCount(), 8);
    }

    // The setlist starts as Alpha Song, Bravo. Gaps count from the top: the upper half of row n
    // means gap n, the lower half gap n + 1. The lower half of row 0 and the upper half of row 1
    // thus both give gap 1.
    void dragFromTheSourceList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sourceRow");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<bool>("lowerHalf");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("above the first row")
            << "" << 4 << 0 << false << 0 << QStringList{"Echo", "Alpha Song", "Bravo"};
        QTest::newRow("between two rows")
            << "" << 7 << 0 << true << 1 << QStringList{"Alpha Song", "Hotel", "Bravo"};
        QTest::newRow("below the last row")
            << "" << 2 << 1 << true << 2 << QStringList{"Alpha Song", "Bravo", "Charlie"};
        // Under the filter, source row 0 is Golf; in the full list it would be Alpha Song.
        QTest::newRow("from the filtered list")
            << "golf" << 0 << 1 << false << 1 << QStringList{"Alpha Song", "Golf", "Bravo"};
    }

    void dragFromTheSourceList()
    {
        QFETCH(QString, typed);
        QFETCH(int, sourceRow);
        QFETCH(int, toRow);
        QFETCH(bool, lowerHalf);
        QFETCH(int, gap);
        QFETCH(QStringList, order);
        f.addToSetlist({0, 1});
        QTest::keyClicks(search(), typed);
        RowListView *setlist = f.setlistList();
        const QRect target = setlist->visualRect(setlist->model()->index(toRow, 0));
        // Two pixels inside the row's edge is clear of the neighbouring row and of the middle,
        // where the halves meet.
        dragIntoSetlist(
            sourceRow,
            QPoint(target.center().x(), lowerHalf ? target.bottom() - 2 : target.top() + 2));
        QCOMPARE(m_gapWhileHovering, gap);
        QCOMPARE(setlist->incomingGap(), -1);
        QVERIFY(!f.sourceList()->isDraggingOut());
        QCOMPARE(f.titles(f.hpm->setlistItems()), order);
        QVERIFY(f.hpm->modified());
    }

    void dragOfTheSelectedSongs()
    {
        f.addToSetlist({0});
        f.press(f.sourceList(), 2);
        f.press(f.sourceList(), 4, Qt::ControlModifier);
        // A press on a selected row keeps the selection, and the drag takes it all along.
        dragIntoSetlist(2, QPoint(10, 2));
        // Two pixels below the top edge is the upper half of row 0, so both songs go in at gap 0.
        // They keep their source order and land side by side, though Delta lies between them in
        // the source.
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Charlie", "Echo", "Alpha Song"}));
    }

    void dropOnTheSourceListDoesNothing()
    {
        f.addToSetlist({0});
        RowListView *source = f.sourceList();
        QWidget *from = source->viewport();
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, f.rowCenter(source, 1));
        QTest::mouseMove(from, f.rowCenter(source, 5));
        // The drag has begun all the same; over the source list no gap opens, so the release has
        // nowhere to insert.
        QVERIFY(source->isDraggingOut());
        QCOMPARE(f.setlistList()->incomingGap(), -1);
        QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, f.rowCenter(source, 5));
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Alpha Song"});
        QCOMPARE(f.hpm->sourceItems()[1].item->title(), QStringLiteral("Bravo"));
    }

    // Three steps are recorded: loading Gig, adding Hotel, deleting Alpha Song. The last two are
    // undone, by Ctrl+Z and by the button, then redone by Ctrl+Shift+Z and Ctrl+Y.
    void undoAndRedoByKeysAndButtons()
    {
        QVERIFY(!button("undoButton")->isEnabled());
        f.page->loadSetlist(QStringLiteral("Gig"));
        QCOMPARE(title(), QStringLiteral("Gig"));
        // Loading can be undone like an edit, yet it is no unsaved change: the title has no
        // bullet.
        QVERIFY(button("undoButton")->isEnabled());
        f.addToSetlist({7});
        f.press(f.setlistList(), 1);
        QTest::keyClick(f.page, Qt::Key_Delete);
        const QStringList changed{"Set 1", "Bravo", "Thank you", "Hotel"};
        QCOMPARE(f.titles(f.hpm->setlistItems()), changed);
        QCOMPARE(title(), QStringLiteral("Gig •"));
        QVERIFY(button("undoButton")->isEnabled());
        QVERIFY(!button("redoButton")->isEnabled());

        QTest::keyClick(f.page, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.titles(f.hpm->setlistItems()),
                 (QStringList{"Set 1", "Alpha Song", "Bravo", "Thank you", "Hotel"}));
        QTest::mouseClick(button("undoButton"), Qt::LeftButton);
        QCOMPARE(f.titles(f.hpm->setlistItems()),
                 (QStringList{"Set 1", "Alpha Song", "Bravo", "Thank you"}));
        // Undo takes back the unsaved mark along with the rows, and Hotel counts as unused again.
        QCOMPARE(title(), QStringLiteral("Gig"));
        QVERIFY(!f.hpm->sourceItems()[7].used);
        QVERIFY(button("redoButton")->isEnabled());

        QTest::keyClick(f.page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(f.page, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.titles(f.hpm->setlistItems()), changed);
        QCOMPARE(title(), QStringLiteral("Gig •"));
        QVERIFY(!button("redoButton")->isEnabled());
        QTest::mouseClick(button("redoButton"), Qt::LeftButton);
        QCOMPARE(f.titles(f.hpm->setlistItems()), changed);
    }

    void ctrlZInTheSearchFieldIsTheFieldsOwn()
    {
        f.addToSetlist({0});
        QTest::keyClick(f.page, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(search(), QStringLiteral("ab"));
        QTest::keyClick(search(), Qt::Key_Z, Qt::ControlModifier);
        // Had the key reached the page, its undo would have taken Alpha Song out again.
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Alpha Song"});
    }

    // The unsaved change is Hotel added to Gig, so a last line "hotel" in the file tells that it
    // was saved. Cancel keeps rows and file as they are, Discard gives up the rows, Save writes
    // the file and then goes on. The /Bring capo line shows up in no row title but must survive
    // the save.
    void questionBeforeChangesGo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::addColumn<QString>("gigFileAfter");
        const QString gig = "--- Set 1 ---\n/Bring capo\nalpha\nbravo\n- Thank you -\n";
        const QString saved = "--- Set 1 ---\n/Bring capo\nalpha\nbravo\n- Thank you -\nhotel\n";
        const QStringList changed{"Set 1", "Alpha Song", "Bravo", "Thank you", "Hotel"};
        const int save = int(SaveChanges::Save), discard = int(SaveChanges::Discard),
                  cancel = int(SaveChanges::Cancel);
        QTest::newRow("clear, cancel") << "clear" << cancel << changed << gig;
        QTest::newRow("clear, discard") << "clear" << discard << QStringList{} << gig;
        QTest::newRow("clear, save") << "clear" << save << QStringList{} << saved;
        QTest::newRow("load, cancel") << "load" << cancel << changed << gig;
        QTest::newRow("load, discard") << "load" << discard << QStringList{"Golf"} << gig;
        QTest::newRow("load, save") << "load" << save << QStringList{"Golf"} << saved;
        QTest::newRow("switch, cancel") << "switch" << cancel << changed << gig;
        QTest::newRow("switch, discard") << "switch" << discard << QStringList{} << gig;
        QTest::newRow("switch, save") << "switch" << save << QStringList{} << saved;
        QTest::newRow("close, cancel") << "close" << cancel << changed << gig;
        // The rows stay after this save because the test asks whether the changes may go and does
        // not close the window.
        QTest::newRow("close, save") << "close" << save << changed << saved;
    }

    void questionBeforeChangesGo()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(QStringList, rowsAfter);
        QFETCH(QString, gigFileAfter);
        f.writeSongFile(QStringLiteral("Setlists/Anchor.txt"), "golf\n");
        QVERIFY(FlowsFixture::waitForLoad(f.page->refreshSource()));
        f.page->loadSetlist(QStringLiteral("Gig"));
        f.addToSetlist({7});

        UnexpectedPopups popups;
        // The answer has to be queued before the action, since the question comes up during it.
        f.prompts().setNextSaveChanges(SaveChanges(answer));
        if (action == u"clear") {
            QTest::mouseClick(button("clearButton"), Qt::LeftButton);
        } else if (action == u"load") {
            f.chooseNext(QStringLiteral("Anchor"));
            QTest::mouseClick(button("loadButton"), Qt::LeftButton);
        } else if (action == u"switch") {
            QVERIFY(FlowsFixture::waitForLoad(f.page->switchSource(QStringLiteral("Other"))));
        } else if (answer == int(SaveChanges::Cancel)) {
            // With Cancel the real close handler can run, because the window has to survive it.
            f.page->onWindowClose();
            QVERIFY(f.app->isVisible());
        } else {
            // The window would close after the save; the test keeps it.
            QVERIFY(f.page->mayDropSetlistChanges());
        }
        QCOMPARE(popups.seen, QStringList());
        QCOMPARE(f.prompts().lastSaveChangesRequest(),
                 std::optional<QString>(QStringLiteral("Save changes to Gig?")));
        QCOMPARE(f.titles(f.hpm->setlistItems()), rowsAfter);
        QFile file(f.folder.filePath(QStringLiteral("Setlists/Gig.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), gigFileAfter);
        if (action == u"switch" && answer != int(SaveChanges::Cancel)) {
            // The history of the old source is gone.
            QVERIFY(!button("undoButton")->isEnabled());
            // An undo step from the old source would bring its songs into the setlist of the new
            // one.
            QTest::keyClick(f.page, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{});
        }
    }

    void noQuestionWithoutChanges()
    {
        f.page->loadSetlist(QStringLiteral("Gig"));
        UnexpectedPopups popups;
        QTest::mouseClick(button("clearButton"), Qt::LeftButton);
        QCOMPARE(popups.seen, QStringList());
        // An empty optional means that no question came up at all, not that one was answered.
        QCOMPARE(f.prompts().lastSaveChangesRequest(), std::nullopt);
        QVERIFY(f.hpm->setlistItems().isEmpty());
    }

    void unsavedSetlistIsOfferedAtStart_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("discard") << false;
    }

    void unsavedSetlistIsOfferedAtStart()
    {
        QFETCH(bool, restore);
        // What a run that was killed after a change left behind.
        f.page->loadSetlist(QStringLiteral("Gig"));
        f.addToSetlist({6});
        const QString path = defaultRecoveryPath();
        // The recovery file may appear some time after the change, so the test waits for it.
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(readRecoveryFile(path).has_value());
        f.hpm->clearSetlist();
        f.hpm->forgetSetlistHistory();
        f.page->build(MyHomePage::SetlistRows);
        // The emptied page removes its recovery file, perhaps late. Without this wait, that
        // removal could take away the file the test writes next to the same path.
        QTRY_VERIFY(!QFile::exists(path));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        // Golf before Bravo matches neither Gig nor the changed setlist, so these rows can come
        // only from this file.
        kept.write(recoveryContent({f.hpm->sourceItems()[6].item, f.hpm->sourceItems()[1].item}, "Gig",
                                   true, f.gdm->currentSourcePath,
                                   QDateTime::currentDateTimeUtc()));
        kept.close();

        f.prompts().setNextRestore(restore);
        f.page->offerRecovery();
        QVERIFY(f.prompts().lastRestoreRequest()->startsWith(
            QStringLiteral("Restore the unsaved setlist Gig from ")));
        if (restore) {
            QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Golf", "Bravo"}));
            QCOMPARE(title(), QStringLiteral("Gig •"));
            QVERIFY(f.hpm->sourceItems()[6].used);
            // A restored setlist is still unsaved, so it needs a recovery file again.
            QTRY_VERIFY(QFile::exists(path));
        } else {
            QVERIFY(f.hpm->setlistItems().isEmpty());
            // No waiting here: the file must be gone once offerRecovery() returns.
            QVERIFY(!QFile::exists(path));
        }
    }
};

// Creates the application object and runs the private slots in their declared order; a slot ending
// in _data only fills the table for its namesake. The .moc include is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestHomePageEditing)
#include "test_home_page_editing.moc"
