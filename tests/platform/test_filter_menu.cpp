// A long menu of names narrows down as the user types.
#include "platform/filter_menu.h"
#include "platform/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidgetAction>

using namespace quillory;

// Each test builds its own menu, fills it with the same 17 names and two headings, sends keys
// straight to it and compares what stays visible. Names are read through shownEntries(), headings
// by walking the actions.
class TestFilterMenu : public QObject
{
    Q_OBJECT

private:
    // "All Songs", then the books and the setlists, each group under its heading.
    static void fill(FilterMenu &menu)
    {
        menu.addAction(QStringLiteral("All Songs"));
        // Headings are widget actions, which lets shownHeadings() tell them from plain entries by
        // type. The menu is the action's parent, and the action takes over the label.
        const auto heading = [&menu](const QString &text) {
            auto *label = new QWidgetAction(&menu);
            label->setDefaultWidget(new QLabel(text));
            label->setEnabled(false);
            menu.addAction(label);
        };
        menu.addSeparator();
        heading(QStringLiteral("Books"));
        for (int i = 1; i <= 12; ++i)
            menu.addAction(QStringLiteral("Book %1").arg(i));
        // Qt writes a plain ampersand in a menu text as two, since a single one marks a shortcut
        // letter. The entry reads R&B on screen, while text() still returns both signs.
        menu.addAction(QStringLiteral("R&&B Classics"));
        menu.addSeparator();
        heading(QStringLiteral("Setlists"));
        for (const char *name : {"Friday at the Anchor", "Sunday Acoustic", "Wedding Set"})
            menu.addAction(QString::fromLatin1(name));
    }

    static QStringList shown(const FilterMenu &menu)
    {
        QStringList texts;
        for (QAction *action : menu.shownEntries())
            texts.append(action->text());
        return texts;
    }

    static QStringList shownHeadings(const FilterMenu &menu)
    {
        QStringList texts;
        for (QAction *action : menu.actions()) {
            auto *label = qobject_cast<QWidgetAction *>(action);
            // Hidden headings are left out. A widget with an object name is passed over too, so
            // the cast to QLabel below is reached only for unnamed widgets such as the labels from
            // fill().
            if (label && action->isVisible() && label->defaultWidget()->objectName().isEmpty())
                texts.append(static_cast<QLabel *>(label->defaultWidget())->text());
        }
        return texts;
    }

private Q_SLOTS:
    void initTestCase() { theme::applyTheme(*qApp); }

    void typingNarrowsTheNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("headings");
        // The empty name list is no expectation here: with nothing typed, the test checks the
        // number of entries instead.
        QTest::newRow("nothing typed: all")
            << "" << QStringList() << QStringList{"Books", "Setlists"};
        // Book 1 and Book 10 to 12 contain the typed text, Book 2 to 9 do not, so four names stay.
        QTest::newRow("any case, the books' group only")
            << "BOOK 1" << QStringList{"Book 1", "Book 10", "Book 11", "Book 12"}
            << QStringList{"Books"};
        QTest::newRow("inside a name, the setlists' group only")
            << "day" << QStringList{"Friday at the Anchor", "Sunday Acoustic"}
            << QStringList{"Setlists"};
        QTest::newRow("an ampersand as shown")
            << "r&b" << QStringList{"R&&B Classics"} << QStringList{"Books"};
        QTest::newRow("nothing matches") << "zz" << QStringList{} << QStringList{};
    }

    void typingNarrowsTheNames()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QFETCH(QStringList, headings);
        FilterMenu menu;
        menu.enableFilter();
        fill(menu);
        // Counted before a key is sent: All Songs, 12 books with R&B Classics, and 3 setlists.
        const qsizetype all = menu.shownEntries().size();
        QTest::keyClicks(&menu, typed);
        QCOMPARE(menu.filterText(), typed);
        QCOMPARE(shownHeadings(menu), headings);
        if (typed.isEmpty())
            QCOMPARE(all, 1 + 13 + 3);
        else
            QCOMPARE(shown(menu), names);
        // The first name left is the one Return would choose.
        if (!names.isEmpty())
            QCOMPARE(menu.activeAction()->text(), names.first());
    }

    void backspaceAndEscapeTakeTheTypingBack()
    {
        FilterMenu menu;
        menu.enableFilter();
        fill(menu);
        // No name holds "weds", but "wed" is in Wedding Set, so one Backspace has to bring back
        // just that entry.
        QTest::keyClicks(&menu, QStringLiteral("weds"));
        QVERIFY(shown(menu).isEmpty());
        QTest::keyClick(&menu, Qt::Key_Backspace);
        QCOMPARE(shown(menu), QStringList{"Wedding Set"});
        // One Escape drops all three letters still typed.
        QTest::keyClick(&menu, Qt::Key_Escape);
        QCOMPARE(menu.filterText(), QString());
        QCOMPARE(shown(menu).size(), 17);
    }

    void withoutTheFilterTypingIsTheMenus()
    {
        FilterMenu menu;
        fill(menu);
        QTest::keyClicks(&menu, QStringLiteral("book"));
        QCOMPARE(menu.filterText(), QString());
        QCOMPARE(shown(menu).size(), 17);
    }
};

QTEST_MAIN(TestFilterMenu)
#include "test_filter_menu.moc"
