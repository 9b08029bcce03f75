// "Import Setlist": the review of a set list from elsewhere, line by line, before it becomes
// the working setlist: what each line becomes, the choice for a line in doubt, the counts, and
// the text taken from a file or as typed.
#include "core/source_loader.h"
#include "platform/import_dialog.h"
#include "platform/prompts.h"
#include "platform/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace quillory;

namespace {

QString describe(const SetlistItemPtr &song)
{
    return song ? song->title() + QStringLiteral(" / ") + song->artist() : QStringLiteral("-");
}

} // namespace

class TestImportDialog : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;
    SourceLoad m_load;

    QString summary(const ImportDialog &dialog) const
    {
        return dialog.findChild<QLabel *>(QStringLiteral("importSummary"))->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        theme::applyTheme(*qApp);
        m_window.resize(800, 600);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        m_load = readSource(QUILLORY_FIXTURES "/library_import");
        QCOMPARE(m_load.source->allSongs->items.size(), 46);
    }
    void cleanup() { Prompts::instance().clearForTests(); }

    void eachLineShowsWhatItBecomes()
    {
        ImportDialog dialog(*m_load.source, &m_window);
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QVERIFY(!ok->isEnabled()); // nothing to import yet
        dialog.setText("Set 1:\n1. Hey Jude - The Beetles (3:50)\nAmazing Grace\nWho Knows\n");
        QVERIFY(ok->isEnabled());
        QCOMPARE(summary(dialog), QStringLiteral("1 matched, 1 to check, 1 not found, 1 divider"));
        QTableWidget *review = dialog.review();
        QCOMPARE(review->rowCount(), 4);
        QCOMPARE(review->item(1, 0)->text(), QStringLiteral("1. Hey Jude - The Beetles (3:50)"));
        QCOMPARE(qobject_cast<QLabel *>(review->cellWidget(0, 1))->text(),
                 QStringLiteral("--- Set 1 ---"));
        QCOMPARE(qobject_cast<QLabel *>(review->cellWidget(1, 1))->text(),
                 QStringLiteral("Hey Jude \u2013 The Beetles"));
        QVERIFY(qobject_cast<QLabel *>(review->cellWidget(3, 1))->text().startsWith("Not found"));

        // The line in doubt offers its two best songs and keeping the line as it is.
        auto *choice = qobject_cast<QComboBox *>(review->cellWidget(2, 1));
        QVERIFY(choice);
        QCOMPARE(choice->count(), 3);
        QCOMPARE(choice->itemText(2), QStringLiteral("Keep as instruction"));
        QCOMPARE(describe(dialog.reviewed()[2].song),
                 QStringLiteral("Amazing Grace / The Harbour Band"));
        choice->setCurrentIndex(1);
        QCOMPARE(describe(dialog.reviewed()[2].song),
                 QStringLiteral("Amazing Grace / The Parish Choir"));
        choice->setCurrentIndex(2);
        QVERIFY(!dialog.reviewed()[2].song);
        QCOMPARE(importedEntries(dialog.reviewed())[2]->title(), QStringLiteral("Amazing Grace"));
    }

    // A band's file of 41 "Title - Artist" lines, opened through the dialog: all matched.
    void fileIsOpenedAndMatched()
    {
        ImportDialog dialog(*m_load.source, &m_window);
        Prompts::instance().setNextOpenFile(QStringLiteral(QUILLORY_FIXTURES "/import/friday.lst"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("importFileButton")),
                          Qt::LeftButton);
        QCOMPARE(dialog.review()->rowCount(), 41);
        QCOMPARE(summary(dialog),
                 QStringLiteral("41 matched, 0 to check, 0 not found, 0 dividers"));
        QVERIFY(dialog.textField()->toPlainText().startsWith("Amazing Grace - The Harbour Band"));
    }

    // Typed or pasted text is matched a moment after it stops changing.
    void typedTextIsMatched()
    {
        ImportDialog dialog(*m_load.source, &m_window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.textField(), "Jolene");
        QTRY_COMPARE(dialog.review()->rowCount(), 1);
        QCOMPARE(describe(dialog.reviewed()[0].song), QStringLiteral("Jolene / Dolly Partridge"));
        // It fits the window it opens over.
        QVERIFY(dialog.width() <= m_window.width() && dialog.height() <= m_window.height());
    }
};

QTEST_MAIN(TestImportDialog)
#include "test_import_dialog.moc"
