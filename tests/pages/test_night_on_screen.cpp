#include "pages/home_page_fixture.h"

#include "core/plan_format.h"
#include "core/setlist_format.h"
#include "pages/home_page/gig_bar.h"
#include "platform/alert_bar.h"

#include "pages/home_page/list_models.h"

#include <QLabel>
#include <QLineEdit>

using namespace quillory;

// The gig on the home screen: its day, place and curfew in the setlist's header.
class TestNightOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QLineEdit *field(const char *name) const
    {
        return f.page->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = field(name);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    AlertBar *alert() const { return f.app->findChild<AlertBar *>(); }
    QString titleCell(int row) const
    {
        return f.setlistList()
            ->model()
            ->index(row, 0)
            .data(RowListModel::CellsRole)
            .toStringList()
            .value(1);
    }
    QString totals() const
    {
        return f.page->findChild<QLabel *>(QStringLiteral("totalsLine"))->text();
    }
    void chooseFlex(int row)
    {
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Flex));
        f.press(f.setlistList(), row, Qt::NoModifier, Qt::RightButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init()
    {
        f.reset();
        for (AlertBar *a : f.app->findChildren<AlertBar *>())
            delete a;
    }

    void gigFieldsGoIntoTheSetlistFile()
    {
        f.hpm->loadSetlist(QStringLiteral("Gig"));
        type("gigDateField", "2026-12-19");
        type("venueField", "  The Anchor ");
        type("curfewField", "11pm");
        QCOMPARE(field("venueField")->text(), QString("The Anchor"));
        QCOMPARE(field("curfewField")->text(), QString("23:00"));
        QVERIFY(f.hpm->modified());
        const QByteArray bytes = setlistFileContent(*f.hpm->document().toSetlist("Gig"));
        QVERIFY2(bytes.startsWith("/{date: 2026-12-19}\n/{venue: The Anchor}\n/{curfew: 23:00}\n"
                                  "--- Set 1 ---\n"),
                 bytes.constData());

        // Each field is one step back.
        f.setlistList()->setFocus();
        QTest::keyClick(f.setlistList(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f.hpm->plan().curfew);
        QCOMPARE(field("curfewField")->text(), QString());
        QCOMPARE(field("venueField")->text(), QString("The Anchor"));
    }

    void textThatIsNoDateIsRefused()
    {
        type("gigDateField", "2026-12-19");
        type("gigDateField", "19/12");
        QVERIFY(alert());
        QVERIFY(alert()->text().contains(QStringLiteral("is not a date")));
        QCOMPARE(field("gigDateField")->text(), QString("2026-12-19"));
        QCOMPARE(f.hpm->plan().date, QDate(2026, 12, 19));
        type("gigDateField", "");
        QVERIFY(!f.hpm->plan().date.isValid());
    }

    // Flex songs from the row's menu: marked in the row, summed apart in the totals, and the
    // ones to drop named when the night runs past its curfew.
    void flexFromTheRowMenu()
    {
        f.addToSetlist({0, 1, 2}); // Alpha Song 3:00, Bravo 3:20, Charlie 4:00
        chooseFlex(1);
        QVERIFY(f.prompts().lastMenuTexts().contains(QStringLiteral("Flex (may be dropped)")));
        QCOMPARE(titleCell(1), QString("Bravo [flex]"));
        QVERIFY(f.setlistList()
                    ->model()
                    ->index(1, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("may be dropped")));
        QVERIFY(totals().contains(QStringLiteral("7:00 without flex")));

        type("startTimeField", "21:00");
        type("curfewField", "21:09");
        QCOMPARE(titleCell(1), QString("Bravo [flex, drop]"));
        QVERIFY2(totals().contains(QStringLiteral("drop Bravo to finish on time")),
                 qPrintable(totals()));
        type("curfewField", "21:12");
        QVERIFY2(totals().contains(QStringLiteral("1:40 to spare")), qPrintable(totals()));

        chooseFlex(1);
        QVERIFY(f.prompts().lastMenuTexts().contains(QStringLiteral("Not flex")));
        QCOMPARE(titleCell(1), QString("Bravo"));
        f.setlistList()->setFocus();
        QTest::keyClick(f.setlistList(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(titleCell(1), QString("Bravo [flex]"));
    }
};

QTEST_MAIN(TestNightOnScreen)
#include "test_night_on_screen.moc"
