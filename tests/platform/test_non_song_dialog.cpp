// The divider and instruction dialog itself: its fields, and the ways it is answered.
#include "platform/non_song_dialog.h"
#include "platform/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace quillory;

// Most tests get a shown, active dialog from open(), drive it with simulated keys and clicks, and
// read the outcome from content(), result() or the finished signal. The window under the dialogs
// is shared; each dialog belongs to one test.
class TestNonSongDialog : public QObject
{
    Q_OBJECT

private:
    // Parent of every dialog here. The tests hold their dialogs in unique_ptrs that end with the
    // test, which also takes them off this window's list of children, so none is deleted twice.
    QWidget m_window;

    // Opens the dialog over the window without blocking the test.
    std::unique_ptr<NonSongDialog> open(const QString &title = QStringLiteral("Set 1"),
                                        const QString &details = QStringLiteral("Capo 2\nTune down"))
    {
        auto dialog = std::make_unique<NonSongDialog>(QStringLiteral("Edit Divider"), title, details, &m_window);
        // QDialog::open() returns at once, where exec() would wait in its own event loop until the
        // dialog was answered.
        dialog->open();
        // QVERIFY cannot be used here, as it returns without a value. A null pointer reports the
        // failure, so callers check the result with QVERIFY before using it.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return nullptr;
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // checks on focus depend on this.
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        theme::applyTheme(*qApp);
        m_window.resize(900, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void showsItsFields()
    {
        auto dialog = open();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Edit Divider"));
        QCOMPARE(dialog->titleField()->text(), QStringLiteral("Set 1"));
        QCOMPARE(dialog->detailsField()->toPlainText(), QStringLiteral("Capo 2\nTune down"));
        QCOMPARE(dialog->detailsField()->size(), QSize(400, 100));
        // Focus arrives through the event loop, so the check is repeated until it holds or times
        // out. The cast gives both sides the same type for the comparison.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->titleField()));
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(cancel->x() < ok->x());
        // It lies over the window that opened it, so a click beside the card lands on it.
        QCOMPARE(dialog->geometry(), QRect(m_window.mapToGlobal(QPoint(0, 0)), m_window.size()));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "ok" << true;
        QTest::newRow("Enter in Title") << "enter" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        // This is the final else in answers(): a click at (5, 5) of the dialog itself, near the
        // corner of the area it spreads over the window.
        QTest::newRow("a click beside the card") << "outside" << false;
    }

    void answers()
    {
        QFETCH(QString, how);
        QFETCH(bool, accepted);
        auto dialog = open();
        QVERIFY(dialog);
        // The spy must be in place before the answer is given, or the signal would be missed.
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // The spaces around the name show that content() does not trim it.
        dialog->titleField()->setText(QStringLiteral("  New name "));
        if (how == u"ok")
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        else if (how == u"enter")
            QTest::keyClick(dialog->titleField(), Qt::Key_Return);
        else if (how == u"cancel")
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(dialog->titleField(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Exactly one signal: the dialog has been answered, and not twice.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dialog->result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The texts come back as they stand.
        QCOMPARE(dialog->content(), (NonSongContent{QStringLiteral("  New name "), QStringLiteral("Capo 2\nTune down")}));
    }

    // Tab walks the fields from top to bottom, then the buttons, so the lengths typed after the
    // comments land in Break and Target.
    void tabFollowsTheFields()
    {
        // Built directly because open() uses the constructor with separate texts, while this one
        // starts from an empty NonSongContent.
        auto dialog = std::make_unique<NonSongDialog>(QStringLiteral("Add Divider"),
                                                      NonSongContent{}, &m_window);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->titleField()));
        // The text goes to whatever has the focus, not to a named field, so a wrong tab order puts
        // it in the wrong place and the comparison of the content fails.
        const auto typeIntoFocus = [](const QString &text) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        };
        typeIntoFocus(QStringLiteral("Set 2"));
        typeIntoFocus(QStringLiteral("Bring the capo"));
        typeIntoFocus(QStringLiteral("15:00"));
        typeIntoFocus(QStringLiteral("45:00"));
        // The typed lengths come back in seconds: 15:00 as 900 and 45:00 as 2700. The comments
        // hold no tab character, so Tab left that field instead of being typed into it.
        QCOMPARE(dialog->content(),
                 (NonSongContent{QStringLiteral("Set 2"), QStringLiteral("Bring the capo"), 15 * 60,
                                 45 * 60}));
        // The fourth Tab, sent after 45:00, has moved from the last field to Cancel; one more
        // reaches OK.
        QCOMPARE(QApplication::focusWidget(),
                 dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 dialog->findChild<QPushButton *>(QStringLiteral("okButton")));
    }

    void enterInCommentsStartsALine()
    {
        auto dialog = open(QString(), QString());
        QVERIFY(dialog);
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        QTest::keyClicks(dialog->detailsField(), QStringLiteral("one"));
        // The same key accepts the dialog when pressed in the title, so the spy has to stay at
        // zero here.
        QTest::keyClick(dialog->detailsField(), Qt::Key_Return);
        QTest::keyClicks(dialog->detailsField(), QStringLiteral("two"));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(dialog->detailsField()->toPlainText(), QStringLiteral("one\ntwo"));
    }
};

QTEST_MAIN(TestNonSongDialog)
#include "test_non_song_dialog.moc"
