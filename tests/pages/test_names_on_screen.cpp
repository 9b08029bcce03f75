// The user's names on the home screen: names with "&" read as typed on the drawer's entries and
// in the menus, long names are cut with an ellipsis that keeps the marks after them, and an
// alert leaves the setlist, its hint and its totals in view.
#include "pages/home_page_flows_fixture.h"

#include "pages/home_page/drawer.h"
#include "pages/shown_text.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quillory;

namespace {

// One menu entry as the user reads it. It is a copy, so a test can still compare it after the menu
// has closed.
struct ShownEntry
{
    QString text;
    // True when Qt finds a mnemonic in the raw text. A single "&" before a letter makes one, so an
    // unescaped "R&B" would give Alt+B, while "&&" stands for a plain "&" and makes none.
    bool hasShortcut = false;
};

// Opens a menu for real and reads its entries as they are shown. Then it chooses the entry whose
// value is `choose`, or closes the menu without a choice.
QList<ShownEntry> shownMenu(const std::function<void()> &open, const QVariant &choose = QVariant())
{
    QList<ShownEntry> entries;
    bool read = false;
    // The timer has to run before open() is called: a menu with its own event loop holds open()
    // until it closes, so the entries must be read from inside that loop. The callback uses this
    // function's locals by reference, and the timer is one of them, so no tick comes after the
    // return.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Ticks before the popup appears do nothing and the next one tries again. Once the entries
        // are read, `read` keeps a later tick from adding them a second time.
        if (!menu || read)
            return;
        read = true;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            entries.append(
                {shownText(action->text()), !QKeySequence::mnemonic(action->text()).isEmpty()});
            // The isValid() test is needed because an entry without data holds an invalid
            // QVariant, which equals the default `choose`; without the test such an entry would be
            // chosen. The match is on the entry's value, not on its text.
            if (choose.isValid() && action->data() == choose)
                chosen = action;
        }
        // Both branches have to end the menu, or a blocking open() would not come back. Return on
        // the active entry takes the menu's own key handling, as a user's choice does.
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start();
    open();
    return entries;
}

QStringList texts(const QList<ShownEntry> &entries)
{
    QStringList result;
    for (const ShownEntry &entry : entries)
        result.append(entry.text);
    return result;
}

// The window-relative rectangle of a widget.
QRect inWindow(const QWidget *widget)
{
    // Rectangles taken this way share the window's origin, so widgets with different parents can
    // be compared or tested for overlap.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

} // namespace

class TestNamesOnScreen : public QObject
{
    Q_OBJECT

private:
    FlowsFixture f;

    Drawer *openDrawer()
    {
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("menuButton")),
                          Qt::LeftButton);
        return f.page->drawer();
    }

    // The source entries of the drawer, below its caption "SOURCES".
    static QList<QPushButton *> sourceEntries(Drawer *drawer)
    {
        QList<QPushButton *> entries;
        // Buttons count from the caption on, down to the end of the layout, so a button placed
        // below the sources would be taken for one too. Layout items without a widget give null,
        // which both casts pass over.
        bool sources = false;
        QLayout *layout = drawer->entries();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->text() == u"SOURCES")
                sources = true;
            else if (auto *button = qobject_cast<QPushButton *>(widget); button && sources)
                entries.append(button);
        }
        return entries;
    }

    QLabel *titleLabel() const { return f.page->findChild<QLabel *>(QStringLiteral("titleLabel")); }

    void resizeWindow(int width, int height)
    {
        f.app->resize(width, height);
        // The window system may apply a new size late, so the helper waits for it and then handles
        // pending events, so that the layout has followed before a test measures anything.
        QTRY_COMPARE(f.app->size(), QSize(width, height));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { QVERIFY(f.restore()); }
    // Tests leave the drawer open or the window narrow; the next one starts from a closed drawer
    // and 1200 × 700.
    void cleanup()
    {
        f.page->closeDrawer();
        resizeWindow(1200, 700);
    }

    void drawerShowsSourceNamesAsTyped()
    {
        // Three ways a raw "&" could go wrong in a button: before a letter it would vanish and
        // make a shortcut, doubled it would shrink to one, and at the end it has no letter to
        // mark.
        f.gdm->settings.sources = {{QStringLiteral("R&B Covers"), f.folder.path()},
                                   {QStringLiteral("Rock && Roll"), f.other.path()},
                                   {QStringLiteral("Ends with &"), f.other.path()}};
        f.gdm->settings.currentSource = QStringLiteral("R&B Covers");
        Drawer *drawer = openDrawer();
        QVERIFY(drawer);
        QStringList shown;
        for (QPushButton *entry : sourceEntries(drawer)) {
            shown.append(shownText(entry->text()));
            // No Alt+letter shortcut comes out of a name.
            QVERIFY2(QKeySequence::mnemonic(entry->text()).isEmpty(), qPrintable(entry->text()));
        }
        QCOMPARE(shown, (QStringList{"R&B Covers (active)", "Rock && Roll", "Ends with &"}));
    }

    void menusShowNamesAsTyped()
    {
        const QStringList setlists{"R&B Night", "A && B", "Last&"};
        for (const QString &name : setlists)
            f.writeSongFile(QStringLiteral("Setlists/") + name + QStringLiteral(".txt"), "alpha\n");
        f.writeSongFile(QStringLiteral("india.cho"), "{title: India}\n{book: Rock & Roll}\n");
        // The files were written behind the page's back, so the source is loaded again before the
        // menus are opened.
        QVERIFY(FlowsFixture::waitForLoad(f.page->loadActiveSource()));
        QVERIFY(f.hpm->getSetlistNames().contains(QStringLiteral("R&B Night")));

        // The entry is picked by its value "R&B Night", so the checks on the loaded name also show
        // that the value holds the plain name, without the escaping its text needs.
        const QList<ShownEntry> load = shownMenu(
            [this] {
                f.page->onLoadButtonClick();
            },
            QStringLiteral("R&B Night"));
        QCOMPARE(texts(load), f.hpm->getSetlistNames());
        QCOMPARE(f.hpm->setlistName(), QStringLiteral("R&B Night"));
        QCOMPARE(titleLabel()->text(), QStringLiteral("R&B Night"));

        // Books and setlists stand under their headings.
        QStringList selectorNames;
        // Builds the texts the selector menu should show: a heading goes in before the first entry
        // of its kind, and the unnamed entry reads "All Songs" without one. For example, an
        // unnamed entry, the book "Rock & Roll" and the setlist "Last&" give "All Songs", "Books",
        // "Rock & Roll", "Setlists", "Last&".
        for (const SelectorItem &entry : f.hpm->getSelectorList()) {
            const QString heading
                = entry.isBook ? QStringLiteral("Books") : QStringLiteral("Setlists");
            if (!entry.name.isEmpty() && !selectorNames.contains(heading))
                selectorNames.append(heading);
            selectorNames.append(entry.name.isEmpty() ? QStringLiteral("All Songs") : entry.name);
        }
        QVERIFY(selectorNames.contains(QStringLiteral("Rock & Roll")));
        const QList<ShownEntry> selector = shownMenu([this] {
            QTest::mouseClick(f.page->sourcePanel()->selector(), Qt::LeftButton);
        });
        QCOMPARE(texts(selector), selectorNames);

        for (const ShownEntry &entry : load + selector)
            QVERIFY2(!entry.hasShortcut, qPrintable(entry.text));
    }

    void longSetlistNameIsCutKeepingTheMark()
    {
        const QString name = QStringLiteral(
            "The Harbour Festival Summer Evening Special with the Neighbourhood Choir");
        f.page->loadSetlist(QStringLiteral("Gig"));
        // Puts the same items and plan back under a long name, so no file of that name has to be
        // written.
        f.hpm->restoreSetlist(f.hpm->document().items(), name, false, f.hpm->plan());
        f.addToSetlist({3}); // changed: the bullet follows the name
        resizeWindow(800, 600);
        QLabel *title = titleLabel();
        const QString full = name + QStringLiteral(" •");

        QVERIFY2(title->text() != full, qPrintable(title->text()));
        QVERIFY2(title->text().endsWith(QStringLiteral("… •")), qPrintable(title->text()));
        // "… •" is three characters, so chopping three leaves the kept part, which must be an
        // unaltered start of the name.
        QVERIFY(name.startsWith(title->text().chopped(3)));
        QVERIFY(title->sizeHint().width() <= title->width());
        QCOMPARE(title->toolTip(), full);
        // It stays clear of the menu button.
        const QRect button
            = inWindow(f.page->findChild<QToolButton *>(QStringLiteral("menuButton")));
        // Measures the text rather than the label, taking it as centred: with the centre at 400
        // and a text 500 wide, it starts at 150, which must lie right of the button.
        const int textWidth = title->fontMetrics().horizontalAdvance(title->text());
        QVERIFY(inWindow(title).center().x() - textWidth / 2 > button.right());

        // Cutting follows the window's size.
        resizeWindow(1400, 700);
        QTRY_COMPARE(title->text(), full);
        QCOMPARE(title->toolTip(), QString());
        resizeWindow(800, 600);
        QTRY_VERIFY(title->text().endsWith(QStringLiteral("… •")));
    }

    void longSourceNameKeepsItsActiveMark()
    {
        const QString name
            = QStringLiteral("Songs for the long summer tour of the northern harbour towns");
        f.gdm->settings.sources
            = {{name, f.folder.path()}, {QStringLiteral("Other"), f.other.path()}};
        f.gdm->settings.currentSource = name;
        Drawer *drawer = openDrawer();
        QVERIFY(drawer);
        // Waits until the panel stands at the window's left edge before its entries are measured.
        QTRY_COMPARE(drawer->panel()->x(), 0);
        QPushButton *entry = sourceEntries(drawer).first();
        const QString shown = shownText(entry->text());
        QVERIFY2(shown.endsWith(QStringLiteral("… (active)")), qPrintable(shown));
        // The ending is ten characters: the ellipsis, a space and "(active)". What remains must be
        // the start of the name.
        QVERIFY(name.startsWith(shown.chopped(int(QStringLiteral("… (active)").size()))));
        QVERIFY(entry->sizeHint().width() <= entry->width());
        QVERIFY(entry->width() <= Drawer::kWidth);
        QCOMPARE(entry->toolTip(), name + QStringLiteral(" (active)"));
        QCOMPARE(shownText(sourceEntries(drawer).last()->text()), QStringLiteral("Other"));
    }

    void saveAlertLeavesTheSetlistInView_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("800 x 600") << QSize(800, 600);
        QTest::newRow("1200 x 700") << QSize(1200, 700);
    }

    void saveAlertLeavesTheSetlistInView()
    {
        QFETCH(QSize, window);
        resizeWindow(window.width(), window.height());
        f.addToSetlist({0, 1});
        f.prompts().setNextName(QStringLiteral("a/b")); // a name the writer refuses
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("saveAsButton")),
                          Qt::LeftButton);

        // A QPointer turns null when the alert is deleted, which the last two checks depend on; a
        // plain pointer would dangle there.
        QPointer<AlertBar> alert = f.app->findChild<AlertBar *>();
        QVERIFY(alert);
        QVERIFY(alert->isVisible());
        QVERIFY(alert->text().startsWith(QStringLiteral("Setlist not saved: ")));
        const QRect shown = inWindow(alert);
        QVERIFY(f.app->rect().contains(shown));
        for (const char *needed : {"setlistPanel", "sourceHint", "titleBar"}) {
            const QRect part = inWindow(f.page->findChild<QWidget *>(QString::fromLatin1(needed)));
            QVERIFY2(!shown.intersects(part), needed);
        }

        // A click puts it away at once.
        QTest::mouseClick(alert, Qt::LeftButton);
        // Right after the click the alert may be hidden or already deleted; the next line waits
        // for the deletion.
        QVERIFY(!alert || !alert->isVisible());
        QTRY_VERIFY(!alert);
    }
};

// The include below is needed because the Q_OBJECT class is declared in this .cpp file, so its
// generated code has to be compiled here.
QTEST_MAIN(TestNamesOnScreen)
#include "test_names_on_screen.moc"
