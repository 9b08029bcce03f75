// The questions of saving and exporting, as they are drawn.
#include "platform/save_dialogs.h"
#include "platform/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace quillory;

// Opens the question dialog with texts of growing length and measures the label that holds the
// text. The dialog is given the shown window as its parent, and the theme is applied first because
// its fonts and styles can change the height the text needs.
class TestSaveDialogs : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;

private Q_SLOTS:
    void initTestCase()
    {
        theme::applyTheme(*qApp);
        m_window.resize(800, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // A question that wraps shows every line of it, not the first and a half.
    void questionShowsAllItsLines_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("one line") << "File exists and will be overwritten. Are you sure?";
        QTest::newRow("two lines")
            << "\u201CSet.txt\u201D is in the song folder of \u201CDemo\u201D and would "
               "be listed as a song. Save it there anyway?";
        QTest::newRow("three lines")
            << "\u201CFriday at the Anchor, second set.txt\u201D is in the song folder of "
               "\u201CThe whole band\u201D and would be listed as a song. Save it there anyway?";
    }

    void questionShowsAllItsLines()
    {
        QFETCH(QString, question);
        OkCancelDialog dialog(QStringLiteral("Export into song folder"), question, &m_window);
        // open() returns at once, where exec() would block here until the dialog was answered.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *text = dialog.findChild<QLabel *>(QStringLiteral("questionText"));
        QCOMPARE(text->text(), question);
        // heightForWidth() gives the height the wrapped text needs at the label's actual width. A
        // label laid out for one line would be lower than that for the longer questions and cut
        // them off.
        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                 qPrintable(QStringLiteral("%1 high, %2 needed")
                                .arg(text->height())
                                .arg(text->heightForWidth(text->width()))));
        dialog.reject();
    }
};

QTEST_MAIN(TestSaveDialogs)
#include "test_save_dialogs.moc"
