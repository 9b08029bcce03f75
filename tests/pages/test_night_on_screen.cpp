#include "pages/home_page_fixture.h"

#include "core/plan_format.h"
#include "core/setlist_format.h"
#include "pages/home_page/gig_bar.h"
#include "platform/alert_bar.h"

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
};

QTEST_MAIN(TestNightOnScreen)
#include "test_night_on_screen.moc"
