/*
 * Fills in and closes the source dialog and checks what it shows, what it returns and what the
 * settings page stores from it. When the page opens the dialog, the opening call returns only
 * after the dialog is closed. Tests of that path therefore register a callback with
 * whenSourceDialogOpens() first, trigger the opening, and compare the values the callback copied
 * out afterwards. One test builds the dialog itself and lets Prompts answer for the folder picker.
 */
#include "platform/prompts.h"
#include "settings_page_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <optional>

// The source dialog: as the settings screen opens it from "Add new..." and a row's pencil, its
// folder button, its subfolder box, and the path it hands back.
class TestSourceDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void cleanupTestCase() { f.tearDown(); }
    void init() { f.reset(); }
    void cleanup()
    {
        QVERIFY2(f.storeUntouched(), "the settings screen wrote to the preference store");
    }

    void addButtonRunsTheDialog();
    void editButtonFillsTheDialog();
    void sourceDialog();
    void subfolderCheckbox_data();
    void subfolderCheckbox();
    void typedPathIsMadeAbsolute_data();
    void typedPathIsMadeAbsolute();

private:
    SettingsPageFixture f;
};

void TestSourceDialog::addButtonRunsTheDialog()
{
    f.setSources({{QStringLiteral("Default"), QString()}}, QStringLiteral("Default"));
    QString heading;
    // The start value tells a callback that never ran from a field that was empty when the dialog
    // opened.
    QString nameAtOpen = QStringLiteral("unset");
    QString pathAtOpen = QStringLiteral("unset");
    // The callback only copies values. A failing QCOMPARE in here would leave just the lambda,
    // skip the click on OK and keep the dialog open. Its captured references stay valid because
    // the dialog closes before this function ends.
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        heading = dialog->findChild<QLabel *>(QStringLiteral("sourceDialogHeading"))->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        auto *path = dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"));
        nameAtOpen = name->text();
        pathAtOpen = path->text();
        name->setText(QStringLiteral("Rehearsal"));
        path->setText(QStringLiteral("/songs/rehearsal"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("addSourceButton")),
                      Qt::LeftButton);

    QCOMPARE(heading, QStringLiteral("Create new Source"));
    QCOMPARE(nameAtOpen, QString());
    QCOMPARE(pathAtOpen, QString());
    const Sources expected{{QStringLiteral("Default"), QString()},
                           {QStringLiteral("Rehearsal"), QStringLiteral("/songs/rehearsal")}};
    QCOMPARE(f.gdm->settings.sources, expected);
    // Rehearsal sorts after Default, so the new source is the last row.
    QCOMPARE(shownRows(f.page).last().subtitle, QStringLiteral("/songs/rehearsal"));
}

void TestSourceDialog::editButtonFillsTheDialog()
{
    f.setSources({{QStringLiteral("Live"), QStringLiteral("/live")},
                  {QStringLiteral("Studio"), QStringLiteral("/studio")}},
                 QStringLiteral("Studio"));
    // No marker value is needed here, as the expected texts are not empty and an unused callback
    // would fail the comparison.
    QString heading;
    QString nameAtOpen;
    QString pathAtOpen;
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        heading = dialog->findChild<QLabel *>(QStringLiteral("sourceDialogHeading"))->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        nameAtOpen = name->text();
        pathAtOpen = dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))->text();
        // Only the name is changed. Studio is the active source, so currentSource must become
        // "Studio B" as well.
        name->setText(QStringLiteral("Studio B"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    QWidget *studio = rowOf(f.page, QStringLiteral("Studio"));
    QVERIFY(studio);
    QTest::mouseClick(studio->findChild<QToolButton *>(QStringLiteral("editSourceButton")),
                      Qt::LeftButton);

    QCOMPARE(heading, QStringLiteral("Edit Source properties"));
    QCOMPARE(nameAtOpen, QStringLiteral("Studio"));
    QCOMPARE(pathAtOpen, QStringLiteral("/studio"));
    QCOMPARE(f.gdm->settings.currentSource, QStringLiteral("Studio B"));
    QCOMPARE(shownTitles(f.page),
             (QStringList{QStringLiteral("Live"), QStringLiteral("Studio B (active)")}));
}

void TestSourceDialog::sourceDialog()
{
    Prompts &prompts = Prompts::instance();
    // Both ways of closing run through the same steps, each with a new dialog, so the result code
    // is the one expected difference.
    for (const bool accept : {true, false}) {
        SourceDialog dialog(QStringLiteral("Create new Source"), QStringLiteral("Band"),
                            QStringLiteral("/start/here"));
        // show() returns at once, so the test can work the dialog from here without a callback.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("sourcePathField"));
        auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("browseButton"));
        auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create new Source"));
        QCOMPARE(dialog.focusWidget(), name);
        QCOMPARE(name->parentWidget()->width(), 350);
        // Positions are mapped to the dialog because x() is relative to a widget's parent, and the
        // two buttons need not share one.
        QVERIFY(cancel->mapTo(&dialog, QPoint()).x() < ok->mapTo(&dialog, QPoint()).x());

        // "..." starts in the folder of the Path field; a chosen folder replaces it, a
        // cancelled picker leaves it.
        prompts.setNextFolder(QStringLiteral("/chosen/folder"));
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(prompts.lastStartFolder(), QStringLiteral("/start/here"));
        QCOMPARE(path->text(), QStringLiteral("/chosen/folder"));
        // An empty answer stands for a cancelled picker. This second click also shows that the
        // start folder is read from the field each time: it is now /chosen/folder, no longer
        // /start/here.
        prompts.setNextFolder(std::nullopt);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(prompts.lastStartFolder(), QStringLiteral("/chosen/folder"));
        QCOMPARE(path->text(), QStringLiteral("/chosen/folder"));

        name->setText(QStringLiteral("  Band two "));
        QTest::mouseClick(accept ? ok : cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // entry() gives the fields as they stand, spaces included, even after Cancel. A caller
        // therefore has to look at the dialog's result before using it.
        QCOMPARE(dialog.entry(),
                 (SourceEntry{QStringLiteral("  Band two "), QStringLiteral("/chosen/folder")}));
    }
}

// The stored choice is the one shown at opening, reversed if the box is clicked: on and clicked
// gives off, on and left alone stays on.
void TestSourceDialog::subfolderCheckbox_data()
{
    QTest::addColumn<bool>("create"); // "Add new..." rather than a row's pencil
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("after");
    QTest::newRow("edit: turned on") << false << false << true << true;
    QTest::newRow("edit: shown on, kept") << false << true << false << true;
    QTest::newRow("edit: shown on, turned off") << false << true << true << false;
    QTest::newRow("edit: left off") << false << false << false << false;
    QTest::newRow("new source: off until ticked") << true << false << true << true;
}

// The source dialog shows the source's choice about subfolders and hands back what is ticked.
void TestSourceDialog::subfolderCheckbox()
{
    QFETCH(bool, create);
    QFETCH(bool, before);
    QFETCH(bool, click);
    QFETCH(bool, after);
    // The list holds Live in the "new source" case too. Adding the same name updates that entry,
    // so all rows can expect a list of exactly one.
    f.setSources({{QStringLiteral("Live"), QStringLiteral("/live"), before}},
                 QStringLiteral("Live"));
    // An empty optional means that the box was never reached, which a plain bool could not tell
    // from an unticked box.
    std::optional<bool> shown;
    QString label;
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("includeSubfoldersBox"));
        // Without the box the dialog still has to be closed, or the click that opened it would not
        // return. The empty value of shown then fails the test below.
        if (!box) {
            dialog->reject();
            return;
        }
        shown = box->isChecked();
        label = box->text();
        // A new source starts with empty fields, while the pencil opens the dialog with name and
        // path filled in.
        if (create) {
            dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"))
                ->setText(QStringLiteral("Live"));
            dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))
                ->setText(QStringLiteral("/live"));
        }
        // The click goes near the left edge, where the tick mark is; the middle of a box stretched
        // across the dialog could miss the part that reacts.
        if (click)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    if (create) {
        QTest::mouseClick(f.page->findChild<QPushButton *>(QStringLiteral("addSourceButton")),
                          Qt::LeftButton);
    } else {
        QWidget *live = rowOf(f.page, QStringLiteral("Live"));
        QVERIFY(live);
        QTest::mouseClick(live->findChild<QToolButton *>(QStringLiteral("editSourceButton")),
                          Qt::LeftButton);
    }
    // For a new source the box must start unticked, whatever the list holds.
    QCOMPARE(shown, std::optional<bool>(create ? false : before));
    QCOMPARE(label, QStringLiteral("Include subfolders"));
    QCOMPARE(f.gdm->settings.sources,
             (Sources{{QStringLiteral("Live"), QStringLiteral("/live"), after}}));
}

void TestSourceDialog::typedPathIsMadeAbsolute_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Expected paths are built from the current folder of the test run, so they fit whatever
    // folder it is started in. Native separators are used since the stored path has them, which
    // makes a difference on Windows.
    const QDir here = QDir::current();
    QTest::newRow("relative") << "lib"
                              << QDir::toNativeSeparators(here.filePath(QStringLiteral("lib")));
    // "songs/.." cancels itself out, "." disappears and the final slash is dropped, which leaves
    // lib/live below the current folder.
    QTest::newRow("relative, with dots and a trailing slash")
        << "songs/../lib/./live/"
        << QDir::toNativeSeparators(here.filePath(QStringLiteral("lib/live")));
    // The program must replace the tilde itself, as there is no shell to do it and Qt takes it for
    // an ordinary folder name.
    QTest::newRow("home folder") << "~/Songs"
                                 << QDir::toNativeSeparators(
                                        QDir::home().filePath(QStringLiteral("Songs")));
    QTest::newRow("absolute, cleaned")
        << "/music//gigs/" << QDir::toNativeSeparators(QStringLiteral("/music/gigs"));
    // Resolving an empty text like a relative path would give the current folder, and a source
    // without a path could no longer be entered.
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestSourceDialog::typedPathIsMadeAbsolute()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    f.setSources({{QStringLiteral("Default"), QString()}}, QStringLiteral("Default"));
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"))
            ->setText(QStringLiteral("Typed"));
        dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
    });
    f.page->_createSource();
    // This checks the table and not the page: a row expecting a relative path would be a mistake
    // in the data.
    QVERIFY(QDir::isAbsolutePath(stored) || stored.isEmpty());
    // Typed sorts after Default, so the new entry is the last one.
    QCOMPARE(f.gdm->settings.sources.last(), (SourceEntry{QStringLiteral("Typed"), stored}));
}

QTEST_MAIN(TestSourceDialog)
#include "test_source_dialog.moc"
