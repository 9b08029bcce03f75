// The helpers that put the user's texts on screen: "&" on buttons and menu entries, tool tips
// that look like HTML, and cutting a long name or path so that what tells it apart stays.
#include "platform/icons.h"
#include "platform/user_text.h"
#include "pages/shown_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

using namespace quillory;

// Passes typed names, tool tips and paths through the text helpers and checks that the result
// still reads as typed or, when cut, fits the width and keeps its telling end. The mnemonic and
// tool tip tests undo the conversion and compare with the input. The two cutting tests measure
// with the bundled font, which initTestCase has to load before font() is used.
class TestUserText : public QObject
{
    Q_OBJECT

private:
    static QFont font()
    {
        QFont font(robotoFamily());
        // The widths in the rows are in pixels and chosen for this size; another size changes
        // which texts fit.
        font.setPixelSize(14);
        return font;
    }

private Q_SLOTS:
    void initTestCase() { loadBundledFonts(); }

    void ampersandsReadAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("one &") << "R&B Covers";
        QTest::newRow("&& typed") << "Rock && Roll";
        QTest::newRow("& at the end") << "Ends with &";
        QTest::newRow("only ampersands") << "&&&";
        QTest::newRow("none") << "Plain name";
    }

    void ampersandsReadAsTyped()
    {
        QFETCH(QString, typed);
        const QString text = literalMnemonicText(typed);
        QPushButton button(text);
        QMenu menu;
        QAction *action = menu.addAction(text);
        // Qt takes a single & as the mark of a shortcut key: "R&B Covers" passed on as it is would
        // show "RB Covers" and answer to Alt+B. So the text has to read as typed and also yield no
        // mnemonic.
        for (const QString &shown : {button.text(), action->text()}) {
            QCOMPARE(shownText(shown), typed);
            QVERIFY(QKeySequence::mnemonic(shown).isEmpty());
        }
    }

    void toolTipsReadAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain") << "Friday at the Anchor";
        QTest::newRow("looks like HTML") << "<b>Encore</b> & <i>more</i>";
        // HTML runs line breaks and repeated spaces together, so this row fails if only the tags
        // are escaped.
        QTest::newRow("several lines") << "<br>one.cho\ntwo  spaced.cho";
    }

    void toolTipsReadAsTyped()
    {
        QFETCH(QString, typed);
        const QString tip = plainToolTip(typed);
        // A tip that Qt would show as plain text has to stay unchanged, since any escapes in it
        // would be seen by the user. Only a tip that Qt takes for rich text is rendered below and
        // read back.
        if (!Qt::mightBeRichText(tip)) {
            QCOMPARE(tip, typed);
            return;
        }
        QTextDocument document;
        document.setHtml(tip);
        QCOMPARE(document.toPlainText(), typed);
    }

    void suffixStaysWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expectedEnd"); // "" for: shown whole
        QTest::newRow("fits") << "Gig" << " •" << 200 << "";
        QTest::newRow("long name, bullet kept") << "The Harbour Festival Summer Evening Special" << " •" << 150 << "… •";
        QTest::newRow("long name, active mark kept")
            << "Songs for the long summer tour" << " (active)" << 150 << "… (active)";
        QTest::newRow("no suffix") << "Songs for the long summer tour of the towns" << "" << 100 << "…";
        // Within 40 pixels the suffix is given up, and name and suffix are cut as one text.
        QTest::newRow("no room for the mark: cut at the end") << "Songs for the tour" << " (active)" << 40 << "…";
    }

    void suffixStaysWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(int, width);
        QFETCH(QString, expectedEnd);
        const QFontMetrics metrics(font());
        const QString shown = elideKeepingSuffix(metrics, name, suffix, width);
        QVERIFY(metrics.horizontalAdvance(shown) <= width);
        if (expectedEnd.isEmpty()) {
            QCOMPARE(shown, name + suffix);
            return;
        }
        QVERIFY2(shown.endsWith(expectedEnd), qPrintable(shown));
        QVERIFY2(shown.size() > expectedEnd.size(), qPrintable(shown)); // some of the name is left
        // What stands before the ellipsis must be an untouched start of the text. With "Songs for…
        // (active)", dropping the 10 characters of "… (active)" leaves "Songs for", which the name
        // begins with.
        QVERIFY((name + suffix).startsWith(shown.chopped(expectedEnd.size())));
    }

    void pathKeepsItsLastFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expectedEnd"); // "" for: shown whole
        const QString deep = QStringLiteral("/home/musician/Music/Bands/The Harbour Keepers/Songs/Live 2024");
        QTest::newRow("fits") << "/music/gigs" << 200 << "";
        QTest::newRow("deep path") << deep << 200 << "…/Live 2024";
        // The slash at the end does not count as an empty last folder: it stays together with
        // "Live 2024".
        QTest::newRow("trailing slash") << deep + u'/' << 200 << "…/Live 2024/";
        QTest::newRow("Windows path") << "C:\\Users\\musician\\Documents\\Songs\\Acoustic" << 150 << "…\\Acoustic";
        QTest::newRow("last folder too long: its end stays")
            << "/music/An extremely long folder name that says which band it is" << 120 << "it is";
    }

    void pathKeepsItsLastFolder()
    {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(QString, expectedEnd);
        const QFontMetrics metrics(font());
        const QString shown = elidePath(metrics, path, width);
        QVERIFY(metrics.horizontalAdvance(shown) <= width);
        if (expectedEnd.isEmpty()) {
            QCOMPARE(shown, path);
            return;
        }
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.endsWith(expectedEnd), qPrintable(shown));
        // section() returns the part before the first ellipsis, which must be the beginning of the
        // path. It may be empty when no room is left for it, and the check then still holds.
        QVERIFY(path.startsWith(shown.section(QChar(0x2026), 0, 0)));
    }
};

QTEST_MAIN(TestUserText)
#include "test_user_text.moc"
