// The questions from the keyboard: which answer has the keyboard when a question opens, Tab
// between the answers with a ring around the one that has it, and Return or Enter to give it.
#include "platform/prompts.h"
#include "platform/theme.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace quillory;

class TestQuestionDialogs : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;
    QStringList m_focused; // the answer that had the keyboard, before and after the Tabs

    // Answers the question about to open with the keys, as a person at the keyboard would.
    void answerWith(const QStringList &keys)
    {
        m_focused.clear();
        QTimer::singleShot(0, this, [this, keys] {
            QDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&dialog] {
                    dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    return dialog && dialog->isVisible() && QApplication::focusWidget();
                })) {
                if (dialog)
                    dialog->reject();
                return;
            }
            m_focused.append(QApplication::focusWidget()->objectName());
            for (const QString &key : keys) {
                QWidget *at = QApplication::focusWidget();
                if (key == u"Tab")
                    QTest::keyClick(at, Qt::Key_Tab);
                else if (key == u"Backtab")
                    QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
                else if (key == u"Enter")
                    QTest::keyClick(at, Qt::Key_Enter, Qt::KeypadModifier);
                else
                    QTest::keyClick(at, Qt::Key_Return);
                if (dialog->isVisible() && QApplication::focusWidget()) {
                    m_focused.append(QApplication::focusWidget()->objectName());
                    m_ringShown = ringAround(QApplication::focusWidget());
                }
            }
            // A question that the keys did not answer must not hold the test.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    static bool ringAround(QWidget *button)
    {
        for (QWidget *ring : button->parentWidget()->findChildren<QWidget *>(
                 QStringLiteral("focusRing"), Qt::FindDirectChildrenOnly)) {
            if (ring->isVisible() && ring->geometry().contains(button->geometry()))
                return true;
        }
        return false;
    }

    bool m_ringShown = false;

private Q_SLOTS:
    void initTestCase()
    {
        theme::applyTheme(*qApp);
        Prompts::instance().clearForTests();
        m_window.resize(900, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void saveChanges_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("focused");

        // "Save" keeps the work, so it has the keyboard when the question opens.
        QTest::newRow("Return") << QStringList{"Return"} << int(SaveChanges::Save) << QStringList{"saveChoice"};
        QTest::newRow("keypad Enter") << QStringList{"Enter"} << int(SaveChanges::Save)
                                      << QStringList{"saveChoice"};
        QTest::newRow("back to Discard")
            << QStringList{"Backtab", "Return"} << int(SaveChanges::Discard)
            << QStringList{"saveChoice", "discardChoice"};
        QTest::newRow("round to Cancel")
            << QStringList{"Tab", "Return"} << int(SaveChanges::Cancel)
            << QStringList{"saveChoice", "cancelChoice"};
    }

    void saveChanges()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, answer);
        QFETCH(QStringList, focused);
        m_ringShown = false;
        answerWith(keys);
        QCOMPARE(int(Prompts::instance().askSaveChanges(QStringLiteral("Gig"), &m_window)), answer);
        QCOMPARE(m_focused, focused);
        if (focused.size() > 1)
            QVERIFY(m_ringShown);
    }

    void restore_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("restored");
        QTest::newRow("Return") << QStringList{"Return"} << true;
        QTest::newRow("back to Discard") << QStringList{"Backtab", "Return"} << false;
    }

    void restore()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, restored);
        answerWith(keys);
        QCOMPARE(Prompts::instance().askRestore(QStringLiteral("Restore Gig?"), &m_window), restored);
        QCOMPARE(m_focused.first(), QStringLiteral("restoreChoice"));
    }

    void okCancel_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("focused");
        // Nothing is replaced unless the user goes on to "OK".
        QTest::newRow("Return") << QStringList{"Return"} << false << QStringList{"cancelButton"};
        QTest::newRow("on to OK") << QStringList{"Tab", "Return"} << true
                                  << QStringList{"cancelButton", "okButton"};
    }

    void okCancel()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, ok);
        QFETCH(QStringList, focused);
        m_ringShown = false;
        answerWith(keys);
        QCOMPARE(Prompts::instance().askOkCancel(QStringLiteral("Replace"),
                                                 QStringLiteral("Replace Gig?"), &m_window),
                 ok);
        QCOMPARE(m_focused, focused);
        if (focused.size() > 1)
            QVERIFY(m_ringShown);
    }

    // In the name dialog Return in the field saves under the name typed; on Cancel, reached with
    // Tab, it cancels.
    void nameDialog_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("named");
        QTest::newRow("Return in the name") << QStringList{"Return"} << true;
        QTest::newRow("Return on Cancel") << QStringList{"Tab", "Return"} << false;
        QTest::newRow("Return on OK") << QStringList{"Tab", "Tab", "Return"} << true;
    }

    void nameDialog()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, named);
        answerWith(keys);
        const std::optional<QString> name = Prompts::instance().askName(QStringLiteral("Gig"), &m_window);
        QCOMPARE(name.has_value(), named);
        if (named)
            QCOMPARE(*name, QStringLiteral("Gig"));
        QCOMPARE(m_focused.first(), QStringLiteral("fileNameField"));
    }

    // The source dialog: Return in a field gives "OK", its default; on Cancel, reached with Tab
    // past the path, its button and the switch, it cancels.
    void sourceDialog_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Return in the name") << QStringList{"Return"} << true;
        QTest::newRow("Return on Cancel")
            << QStringList{"Tab", "Tab", "Tab", "Tab", "Return"} << false;
        QTest::newRow("Return on OK")
            << QStringList{"Tab", "Tab", "Tab", "Tab", "Tab", "Return"} << true;
    }

    void sourceDialog()
    {
        QFETCH(QStringList, keys);
        QFETCH(bool, accepted);
        answerWith(keys);
        const std::optional<SourceEntry> entry
            = Prompts::instance().editSource(QStringLiteral("Edit Source"), QStringLiteral("Band"),
                                             QStringLiteral("/songs"), &m_window);
        QCOMPARE(entry.has_value(), accepted);
        if (accepted)
            QCOMPARE(entry->name, QStringLiteral("Band"));
        QCOMPARE(m_focused.first(), QStringLiteral("sourceNameField"));
        QCOMPARE(m_focused.last(),
                 keys.size() == 5       ? QStringLiteral("cancelButton")
                     : keys.size() == 6 ? QStringLiteral("okButton")
                                        : QStringLiteral("sourceNameField"));
    }
};

QTEST_MAIN(TestQuestionDialogs)
#include "test_question_dialogs.moc"
