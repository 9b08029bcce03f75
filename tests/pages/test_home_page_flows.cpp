// The setlist's files from the buttons and their shortcuts: Clear, Load with its menu, Save and
// Save as with the name dialog and the overwrite question, and what the user is told when a
// setlist could not be saved.
#include "pages/home_page_flows_fixture.h"

#include "pages/settings_page/settings_page.h"
#include "platform/save_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace quillory;

// Clicks the home page's setlist buttons, or presses their shortcuts, and checks the files on
// disk, the title, the name and modified flag in f.hpm, and what the user was asked or told. A
// test first brings the setlist into a state, then prepares answers through f.prompts() and
// f.chooseNext(), and then clicks; the answers come first because the click itself sets off the
// questions. Where a test wants the real dialog, it prepares no answer for it and sets a timer
// that works the dialog from inside its event loop. UnexpectedPopups records dialogs that a test
// did not foresee.
class TestHomePageFlows : public QObject
{
    Q_OBJECT

private:
    FlowsFixture f;

    QToolButton *button(const char *name) const
    {
        return f.page->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    QString setlistPath(const QString &name) const
    {
        return f.folder.filePath(QStringLiteral("Setlists/") + name + QStringLiteral(".txt"));
    }
    QByteArray fileBytes(const QString &name) const
    {
        // A file that cannot be opened gives "<missing>", which differs from the bytes of an empty
        // file. So before and after can be compared even for a setlist that was never saved.
        QFile file(setlistPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString title() const
    {
        return f.page->findChild<QLabel *>(QStringLiteral("titleLabel"))->text();
    }
    // Null while no alert bar exists; saveAs() uses that to check that nothing was reported.
    AlertBar *alert() const { return f.app->findChild<AlertBar *>(); }

    // The setlist "Gig" loaded and then changed by one more song.
    void changedGig()
    {
        f.page->loadSetlist(QStringLiteral("Gig"));
        // Row 3 is Delta, so saving this state puts the line "delta" at the end of the file.
        f.addToSetlist({3});
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    // Runs between the rows of a table too, and they rely on it: one row of saveAs() overwrites
    // Gig.txt with other songs, and a later one expects the old text to be there.
    void init() { QVERIFY(f.restore()); }

    void saveAs_data()
    {
        QTest::addColumn<bool>("startFromGig");
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("expectedInitial");
        QTest::addColumn<bool>("expectAsked");
        QTest::addColumn<bool>("expectWritten");

        // An empty optional means that the dialog was cancelled. An empty string would be a name
        // that was confirmed empty, which saveFailureIsShown() covers.
        const std::optional<QString> none;
        QTest::newRow("new setlist, dialog cancelled")
            << false << none << false << "" << false << false;
        QTest::newRow("new setlist, new name")
            << false << std::optional<QString>(QStringLiteral("Friday")) << false << "" << false
            << true;
        QTest::newRow("onto an existing setlist, Cancel")
            << false << std::optional<QString>(QStringLiteral("Gig")) << false << "" << true
            << false;
        QTest::newRow("onto an existing setlist, OK")
            << false << std::optional<QString>(QStringLiteral("Gig")) << true << "" << true << true;
        // Save as asks before it overwrites even the setlist's own file, while Save writes to that
        // file without asking.
        QTest::newRow("own name asks too, Cancel")
            << true << std::optional<QString>(QStringLiteral("Gig")) << false << "Gig" << true
            << false;
        QTest::newRow("own name, OK") << true << std::optional<QString>(QStringLiteral("Gig"))
                                      << true << "Gig" << true << true;
    }

    void saveAs()
    {
        QFETCH(bool, startFromGig);
        QFETCH(std::optional<QString>, typed);
        QFETCH(bool, overwrite);
        QFETCH(QString, expectedInitial);
        QFETCH(bool, expectAsked);
        QFETCH(bool, expectWritten);

        if (startFromGig)
            changedGig();
        else
            f.addToSetlist({3, 4});
        // A cancelled dialog gives no name, so "Friday" is used for the file check: that file must
        // be missing both before and after.
        const QString target = typed.value_or(QStringLiteral("Friday"));
        const QByteArray before = fileBytes(target);
        const QString nameBefore = f.hpm->setlistName();
        const QStringList rows = f.titles(f.hpm->setlistItems());

        // An answer is given only where a question is expected; any other dialog is caught.
        UnexpectedPopups popups;
        f.prompts().setNextName(typed);
        if (expectAsked)
            f.prompts().setNextOkCancel(overwrite);
        click("saveAsButton");

        QCOMPARE(popups.seen, QStringList());
        // The dialog starts with the setlist's present name, which is empty for a new one.
        QCOMPARE(f.prompts().lastNameRequest(), std::optional<QString>(expectedInitial));
        QCOMPARE(f.prompts().lastOkCancelRequest().has_value(), expectAsked);
        if (expectAsked) {
            QCOMPARE(*f.prompts().lastOkCancelRequest(),
                     QStringLiteral("File exists and will be overwritten. Are you sure?"));
        }
        if (expectWritten) {
            QVERIFY(fileBytes(target) != before);
            // The first lines tell which setlist was written: Gig begins with its "Set 1" header,
            // while the new one holds rows 3 and 4, Delta and Echo.
            QVERIFY(
                fileBytes(target).startsWith(startFromGig ? "--- Set 1 ---\n" : "delta\necho\n"));
            QCOMPARE(f.hpm->setlistName(), target);
            QVERIFY(!f.hpm->modified());
            QCOMPARE(title(), target);
            QVERIFY(f.hpm->setlistExists(target));
        } else {
            QCOMPARE(fileBytes(target), before);
            QCOMPARE(f.hpm->setlistName(), nameBefore);
            // Songs were added in both starting states, so the setlist was already changed and has
            // to stay so when nothing was written.
            QCOMPARE(f.hpm->modified(), true);
        }
        QCOMPARE(f.titles(f.hpm->setlistItems()), rows);
        QVERIFY(!alert());
    }

    void saveOnANewSetlistAsksForTheName()
    {
        f.addToSetlist({0});
        f.prompts().setNextName(std::nullopt);
        click("saveButton");
        // The optional holds an empty string: the question was asked, with no name filled in. Had
        // it not been asked, the optional itself would be empty.
        QCOMPARE(f.prompts().lastNameRequest(), std::optional<QString>(QString()));
        QCOMPARE(title(), QStringLiteral("<New Setlist>"));
    }

    void saveOnANamedSetlistWritesWithoutAsking()
    {
        changedGig();
        QCOMPARE(title(), QStringLiteral("Gig •"));
        UnexpectedPopups popups;
        click("saveButton");
        QCOMPARE(popups.seen, QStringList());
        // The "/Bring capo" line has no row in the list but must come through the save, so the
        // whole file is compared and not just the song lines.
        QCOMPARE(fileBytes(QStringLiteral("Gig")),
                 QByteArray("--- Set 1 ---\n/Bring capo\nalpha\nbravo\n- Thank you -\ndelta\n"));
        QCOMPARE(title(), QStringLiteral("Gig"));
        QVERIFY(!f.hpm->modified());
    }

    // The dialogs themselves, as a person meets them.
    void nameDialog_data()
    {
        QTest::addColumn<bool>("confirmWithEnter");
        QTest::newRow("Enter in the field") << true;
        QTest::newRow("Cancel") << false;
    }

    void nameDialog()
    {
        QFETCH(bool, confirmWithEnter);
        changedGig();
        QString heading, label;
        bool fieldHadFocus = false;
        QString fieldText;
        // Set before the click, because the click does not return until the dialog closes. The
        // timer fires inside the dialog's event loop, and the locals captured by reference are
        // still alive because this function is waiting there.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<FileNameDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            heading = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
            for (QLabel *l : dialog->findChildren<QLabel *>()) {
                if (l->buddy() == dialog->nameField())
                    label = l->text();
            }
            // focusWidget() names the field even when the window system has not made the dialog
            // the active window, a case in which hasFocus() is false.
            fieldHadFocus
                = dialog->nameField()->hasFocus() || dialog->focusWidget() == dialog->nameField();
            fieldText = dialog->nameField()->text();
            const auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
            const auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
            // Cancel has to stand to the left of OK. If it does not, the dialog is rejected,
            // because an open one would keep the click on Save as from returning.
            if (!cancel || !ok || cancel->x() >= ok->x()) {
                dialog->reject();
                return;
            }
            if (confirmWithEnter) {
                // There is no setlist of this name yet, so Enter leads straight to the save, with
                // no overwrite question in between.
                dialog->nameField()->setText(QStringLiteral("Late Show"));
                QTest::keyClick(dialog->nameField(), Qt::Key_Return);
            } else {
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                                  Qt::LeftButton);
            }
        });
        click("saveAsButton");
        QCOMPARE(heading, QStringLiteral("Save Setlist As"));
        QCOMPARE(label, QStringLiteral("Setlist Name"));
        QVERIFY(fieldHadFocus);
        QCOMPARE(fieldText, QStringLiteral("Gig"));
        QCOMPARE(f.hpm->setlistName(),
                 confirmWithEnter ? QStringLiteral("Late Show") : QStringLiteral("Gig"));
        QCOMPARE(QFile::exists(setlistPath(QStringLiteral("Late Show"))), confirmWithEnter);
    }

    void overwriteQuestion()
    {
        changedGig();
        const QByteArray before = fileBytes(QStringLiteral("Gig"));
        QString heading, question;
        // The name gets a prepared answer and the overwrite question gets none, so the dialog that
        // really opens is the OkCancelDialog, and this timer cancels it.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<OkCancelDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            heading = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text();
            question = dialog->findChild<QLabel *>(QStringLiteral("questionText"))->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")),
                              Qt::LeftButton);
        });
        f.prompts().setNextName(QStringLiteral("Gig"));
        click("saveAsButton");
        QCOMPARE(heading, QStringLiteral("Overwrite file"));
        QCOMPARE(question, QStringLiteral("File exists and will be overwritten. Are you sure?"));
        QCOMPARE(fileBytes(QStringLiteral("Gig")), before);
        QCOMPARE(title(), QStringLiteral("Gig •"));
    }

    // What the writer refuses or cannot do is said in the window; the setlist stays unsaved.
    void saveFailureIsShown_data()
    {
        QTest::addColumn<QString>(
            "sourceFolder"); // "" no folder, "blocked" a file where Setlists should be
        // Decides the route: true means Gig is changed and saved with Save, false means a new
        // setlist goes through Save as with the typed name.
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("nameAfter");

        QTest::newRow("name the writer refuses") << "fixture" << false << "a/b"
                                                 << "A setlist name cannot contain / or \\."
                                                 << "";
        QTest::newRow("device name") << "fixture" << false << "NUL"
                                     << "is a name that Windows keeps"
                                     << "";
        QTest::newRow("write failed, Save") << "blocked" << true << ""
                                            << "Setlists"
                                            << "Gig";
        QTest::newRow("no folder, Save") << "" << true << ""
                                         << "No song folder is active."
                                         << "Gig";
        // Nothing was written, so the setlist is not "Late" now.
        QTest::newRow("no folder, Save as") << "" << false << "Late"
                                            << "No song folder is active."
                                            << "";
        // The dialog is confirmed with an empty name here. That is reported as a failure, unlike a
        // cancelled dialog, after which saveAs() expects no alert.
        QTest::newRow("no name at all") << "fixture" << false << ""
                                        << "The setlist has no name."
                                        << "";
    }

    void saveFailureIsShown()
    {
        QFETCH(QString, sourceFolder);
        QFETCH(bool, named);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(QString, nameAfter);

        if (named)
            changedGig();
        else
            f.addToSetlist({2});
        const QByteArray gigBefore = fileBytes(QStringLiteral("Gig"));
        const QString titleBefore = title();

        QTemporaryDir blocked;
        // A plain file takes the place where the Setlists folder would have to be, so no setlist
        // can be written below it.
        QFile blocker(blocked.filePath(QStringLiteral("Setlists")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = f.gdm->currentSourcePath;
        // A failed check returns from the test at once. The guard still puts the path back then,
        // so later tests find their songs.
        const auto restoreFolder = qScopeGuard([&] {
            f.gdm->currentSourcePath = folder;
        });
        // The path is changed after the setlist is prepared, because changedGig() has to load Gig
        // from the real folder. "fixture" matches neither branch and keeps the path as it is.
        if (sourceFolder == u"blocked")
            f.gdm->currentSourcePath = blocked.path();
        else if (sourceFolder.isEmpty())
            f.gdm->currentSourcePath.clear();

        if (named) {
            click("saveButton");
        } else {
            f.prompts().setNextName(typed);
            click("saveAsButton");
        }

        AlertBar *shown = alert();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QVERIFY2(shown->text().startsWith(QStringLiteral("Setlist not saved: ")),
                 qPrintable(shown->text()));
        // The reason is looked for as a part of the text, since the "blocked" and "NUL" rows give
        // just a piece of the message.
        QVERIFY2(shown->text().contains(reason), qPrintable(shown->text()));
        QCOMPARE(shown->color(), AlertBar::warningColor());
        QCOMPARE(f.hpm->setlistName(), nameAfter);
        QVERIFY(f.hpm->modified());
        QCOMPARE(title(), titleBefore);
        QCOMPARE(fileBytes(QStringLiteral("Gig")), gigBefore);
        QVERIFY(!QFile::exists(setlistPath(QStringLiteral("NUL"))));

        // The question before the changes go names the setlist as it still is.
        f.prompts().setNextSaveChanges(SaveChanges::Cancel);
        click("clearButton");
        // A setlist without a name is called "New Setlist" in the question, without the angle
        // brackets it has in the title.
        QCOMPARE(f.prompts().lastSaveChangesRequest(),
                 std::optional<QString>(
                     QStringLiteral("Save changes to %1?")
                         .arg(nameAfter.isEmpty() ? QStringLiteral("New Setlist") : nameAfter)));
    }

    void loadWithNoSetlistsShowsNoMenu()
    {
        QVERIFY(FlowsFixture::waitForLoad(f.page->switchSource(QStringLiteral("Other"))));
        QCOMPARE(f.hpm->getSetlistNames(), QStringList());
        f.addToSetlist({0});
        UnexpectedPopups popups;
        click("loadButton");
        // No menu choice was prepared, so a menu that opens would be a surprise; the wait gives a
        // late one time to appear.
        QTest::qWait(50);
        QCOMPARE(popups.seen, QStringList());
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{QStringLiteral("Oscar")});
    }

    void loadThroughTheMenu_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::newRow("Gig") << "Gig" << QStringList{"Set 1", "Alpha Song", "Bravo", "Thank you"};
        // An empty choice stands for closing the menu. Echo must stay, even though the Discard
        // prepared in the test would let it go.
        QTest::newRow("closed without a choice") << "" << QStringList{"Echo"};
    }

    void loadThroughTheMenu()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, expectedRows);
        f.writeSongFile(QStringLiteral("Setlists/Anchor.txt"), "golf\n");
        QVERIFY(FlowsFixture::waitForLoad(f.page->refreshSource()));
        f.addToSetlist({4});
        // Puts the anchor on row 0, so that the later check for -1 shows that loading reset it.
        // The row it pointed at is gone by then.
        f.page->onSetlistClick(0, Qt::NoModifier);

        f.chooseNext(choice);
        f.prompts().setNextSaveChanges(SaveChanges::Discard); // the added song may go
        click("loadButton");
        QCOMPARE(f.prompts().lastMenuTexts(), (QStringList{"Anchor", "Gig"}));
        QCOMPARE(f.titles(f.hpm->setlistItems()), expectedRows);
        if (!choice.isEmpty()) {
            QCOMPARE(title(), choice);
            QCOMPARE(f.page->setlistAnchor(), -1);
            // The used marks follow the setlist that was loaded: Alpha Song is in Gig, while Echo
            // went with the discarded rows.
            QVERIFY(f.hpm->sourceItems()[0].used);
            QVERIFY(!f.hpm->sourceItems()[4].used);
        }
    }

    void clearEmptiesAChangedNamedSetlist()
    {
        changedGig();
        f.page->onSetlistClick(1, Qt::NoModifier);
        UnexpectedPopups popups;
        f.prompts().setNextSaveChanges(SaveChanges::Discard); // asked, and the changes may go
        click("clearButton");
        QCOMPARE(popups.seen, QStringList());
        QVERIFY(f.hpm->setlistItems().isEmpty());
        QCOMPARE(title(), QStringLiteral("<New Setlist>"));
        QCOMPARE(f.page->setlistAnchor(), -1);
        // A flag left behind would make a song look used although the setlist is empty. Delta and
        // the songs of Gig were marked before the click.
        for (const ListViewItem &row : std::as_const(f.hpm->sourceItems()))
            QVERIFY(!row.used);
        QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("totalsLine"))->text(),
                 QStringLiteral("0 songs; running time: 0:00"));
    }

    // Keys that find nothing to act on change nothing: the title keeps no changed mark and Clear
    // does not ask about changes.
    void keysWithNothingSelectedLeaveTheSetlistUnchanged_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Delete") << int(Qt::Key_Delete);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }

    void keysWithNothingSelectedLeaveTheSetlistUnchanged()
    {
        QFETCH(int, key);
        f.page->loadSetlist(QStringLiteral("Gig"));
        QCOMPARE(title(), QStringLiteral("Gig"));
        // Nothing has been selected since the load, so Delete has no row to take out and Return
        // has no song to add.
        QTest::keyClick(f.page, Qt::Key(key));
        QCOMPARE(f.titles(f.hpm->setlistItems()),
                 (QStringList{"Set 1", "Alpha Song", "Bravo", "Thank you"}));
        QCOMPARE(title(), QStringLiteral("Gig"));
        UnexpectedPopups popups;
        click("clearButton");
        QCOMPARE(popups.seen, QStringList());
        QVERIFY(!f.prompts().lastSaveChangesRequest());
        QCOMPARE(title(), QStringLiteral("<New Setlist>"));
    }

    void shortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("tooltip");

        QTest::newRow("save") << int(Qt::Key_S) << int(Qt::ControlModifier) << "saveButton"
                              << "Save (Ctrl+S)";
        QTest::newRow("save as") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                 << "saveAsButton"
                                 << "Save as (Ctrl+Shift+S)";
        QTest::newRow("load") << int(Qt::Key_O) << int(Qt::ControlModifier) << "loadButton"
                              << "Load (Ctrl+O)";
        QTest::newRow("print") << int(Qt::Key_P) << int(Qt::ControlModifier) << "printButton"
                               << "Print (Ctrl+P)";
    }

    void shortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, buttonName);
        QFETCH(QString, tooltip);

        QCOMPARE(f.page->findChild<QToolButton *>(buttonName)->toolTip(), tooltip);
        changedGig();
        UnexpectedPopups popups;
        // Save needs no answer, because Gig already has a name. Save as asks for one, and Load
        // needs both a menu choice and leave to drop the added song.
        if (buttonName == u"saveAsButton")
            f.prompts().setNextName(QStringLiteral("Encore"));
        if (buttonName == u"loadButton") {
            f.chooseNext(QStringLiteral("Gig"));
            f.prompts().setNextSaveChanges(SaveChanges::Discard);
        }
        QTest::keyClick(f.page, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(popups.seen, QStringList());
        if (buttonName == u"saveButton") {
            QVERIFY(!f.hpm->modified());
            QVERIFY(fileBytes(QStringLiteral("Gig")).endsWith("delta\n"));
        } else if (buttonName == u"saveAsButton") {
            QCOMPARE(f.prompts().lastNameRequest(), std::optional<QString>(QStringLiteral("Gig")));
            QCOMPARE(f.hpm->setlistName(), QStringLiteral("Encore"));
        } else if (buttonName == u"loadButton") {
            QCOMPARE(f.prompts().lastMenuTexts(), QStringList{QStringLiteral("Gig")});
            QCOMPARE(f.hpm->setlistItems().size(), 4); // Gig again, without the added song
        } else {
            // Print is judged by the launcher's record: exactly one launch, so the key neither
            // failed nor fired twice.
            QCOMPARE(f.launcher.launched.size(), 1);
        }
    }

    void shortcutsSleepUnderTheSettingsScreen()
    {
        // The song gives a changed setlist with no name. If Ctrl+S got through to the page, Save
        // would ask for a name, and that dialog would be caught.
        f.addToSetlist({0});
        f.page->openSettings();
        QVERIFY(f.page->settingsPage());
        QVERIFY(f.page->settingsPage()->isVisible());
        UnexpectedPopups popups;
        QTest::keyClick(f.page->settingsPage(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(popups.seen, QStringList());
        QTest::mouseClick(
            f.page->settingsPage()->findChild<QToolButton *>(QStringLiteral("backButton")),
            Qt::LeftButton);
        // The settings page may go some time after the click, so the test polls until
        // settingsPage() returns null.
        QTRY_VERIFY(!f.page->settingsPage());
    }
};

// Supplies main() with an application object and runs the slots as tests. The .moc file is
// included below because the class, with its Q_OBJECT, is defined in a .cpp file and not in a
// header.
QTEST_MAIN(TestHomePageFlows)
#include "test_home_page_flows.moc"
