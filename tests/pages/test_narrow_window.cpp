// The home screen at the size the window first opens at, 800 × 600: songs keep their names in
// both lists, the totals line keeps its over or under, and a cell that cuts its text shows the
// whole text as its tool tip.
#include "pages/home_page_fixture.h"

#include "pages/home_page/list_models.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>

using namespace quillory;

namespace {

// What a label shows of its text: the text laid out as the label lays it out (wrapped at its
// width or on one line), only the lines that fit its height, and of each only what fits its width.
QString shownText(const QLabel *label)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText)
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    const QRectF area = label->contentsRect();
    document.setTextWidth(label->wordWrap() ? area.width() : -1);
    QString shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (origin.y() + line.rect().bottom() > area.height() + 0.5)
                return shown;
            for (int at = line.textStart(); at < line.textStart() + line.textLength(); ++at) {
                if (origin.x() + line.cursorToX(at + 1) <= area.width() + 0.5)
                    shown += block.text()[at];
            }
            shown += u' ';
        }
    }
    return shown.simplified();
}

// The tool tip that a widget shows for a point of it, "" for none.
QString toolTipAt(QWidget *widget, const QPoint &pos)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] {
            return !QToolTip::isVisible();
        }))
        return QStringLiteral("(an earlier tool tip stays)");
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

const QString kLongTitle = QStringLiteral("Lighthouse Keeper's Daughter");
const QString kWelcome = QStringLiteral(
    "Welcome everybody, introduce the band, thank the hosts and the sound engineer, "
    "and point at the merch table at the back of the room");

} // namespace

class TestNarrowWindow : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    void type(const char *name, const QString &text)
    {
        auto *edit = f.page->findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Two sets with a start time, a break and targets, as a musician plans a night: Set 1 with a
    // spoken welcome and five songs (16:20), then a break of 20:00 and Set 2 with four (12:51).
    void planTheNight(const QString &target)
    {
        f.addToSetlist({0, 1, 2, 3, 4, 5, 6, 7, 9});
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 1"), QString(), 0, 900});
        f.page->addNonSong(0, true);
        f.prompts().setNextNonSong(NonSongContent{kWelcome, QString(), 0, 0});
        f.page->addNonSong(1, false);
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 1200, 2700});
        f.page->addNonSong(7, true);
        type("startTimeField", QStringLiteral("20:30"));
        type("setlistTargetField", target);
    }

    static int columnOf(const RowListView *list, const QString &header)
    {
        const QList<ColumnSpec> &columns = list->columnLayout().columns;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns[i].header == header)
                return i;
        }
        return -1;
    }

    static qreal rowWidth(const RowListView *list, const QString &header)
    {
        return list->columnLayout().widths(list->rowLineWidth(),
                                           LineKind::Row)[columnOf(list, header)];
    }

    QPoint cellCenter(RowListView *list, int row, const QString &header) const
    {
        const QModelIndex index = list->model()->index(row, 0);
        const QStringList texts = index.data(RowListModel::CellsRole).toStringList();
        const int column = columnOf(list, header);
        for (const CellSpan &cell :
             list->cellSpans(index, list->visualRect(index).topLeft(), texts)) {
            if (cell.column == column)
                return cell.rect.center().toPoint();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.setUp());
        // A long title and keys, one with its capo, as a real library has.
        f.writeSong("india.cho",
                    "{title: Lighthouse Keeper's Daughter}\n{artist: The Lantern Keepers}\n"
                    "{duration: 4:21}\n{tempo: 88}\n{energy: 4}\n{key: Em}\n{capo: 2}\n");
        f.writeSong("juliet.cho", "{title: Juliet}\n{artist: Mo}\n{duration: 3:00}\n{key: C}\n");
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->loadActiveSource();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(f.hpm->sourceItems().size(), 10);
        QCOMPARE(f.hpm->sourceItems()[9].item->title(), kLongTitle);
        f.app->resize(800, 600);
        QTRY_COMPARE(f.app->size(), QSize(800, 600));
    }
    void init() { f.reset(); }

    // The Title column keeps at least 40% of its list's width (or all that its widest title
    // needs); the number columns, Key and Time give way before it.
    void titlesKeepTheirRoom_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("overOrUnder");
        QTest::newRow("under") << "1:30:00"
                               << "1:30:00 target, 40:49 under";
        QTest::newRow("over") << "30:00"
                              << "30:00 target, 19:11 over";
    }

    void titlesKeepTheirRoom()
    {
        QFETCH(QString, target);
        QFETCH(QString, overOrUnder);
        planTheNight(target);
        QVERIFY(f.hpm->plan().startTime);
        // Once the window has laid itself out again, the two halves are still equal, however
        // long the totals line is, and that line shows its end, where over or under is.
        auto *totals = f.page->findChild<QLabel *>(QStringLiteral("totalsLine"));
        const auto halvesEqual = [this] {
            return qAbs(f.page->sourcePanel()->width() - f.page->setlistPanel()->width()) <= 1;
        };
        QTRY_VERIFY2(halvesEqual() && shownText(totals).contains(overOrUnder),
                     qPrintable(shownText(totals)));
        QVERIFY(shownText(totals).startsWith(QStringLiteral("9 songs; running time: 49:11")));
        auto *undo = f.page->findChild<QToolButton *>(QStringLiteral("undoButton"));
        QVERIFY(totals->geometry().right() < undo->geometry().left());
        for (RowListView *list : {f.sourceList(), f.setlistList()}) {
            QVERIFY(columnOf(list, QStringLiteral("Key")) >= 0);
            const qreal share = 0.4 * list->rowLineWidth();
            QVERIFY2(rowWidth(list, QStringLiteral("Title")) >= share - 0.01,
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(list->objectName())
                                    .arg(rowWidth(list, QStringLiteral("Title")))
                                    .arg(list->rowLineWidth())));
            QVERIFY(rowWidth(list, QStringLiteral("Duration")) < kDurationWidth);
            QCOMPARE(rowWidth(list, QStringLiteral("Key")), kKeyMinWidth);
        }
        QCOMPARE(rowWidth(f.setlistList(), QStringLiteral("Time")), kTimeMinWidth);
        QCOMPARE(rowWidth(f.setlistList(), QStringLiteral("#")), kNumberWidth);
        RowHeader *header = f.page->setlistPanel()->header();
        QVERIFY(header->cellRect(columnOf(f.setlistList(), QStringLiteral("Title"))).width()
                >= 0.4 * header->lineWidth() - 2);
    }

    // A cell that cuts its text shows the whole text as its tool tip; one that shows its text
    // whole has none. A divider's and an instruction's text first runs on over empty cells.
    void cutCellsShowTheWholeTextAsToolTip_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("song title, whole") << "setlistList" << 2 << "Title"
                                           << "";
        QTest::newRow("long title, cut") << "sourceList" << 9 << "Title" << kLongTitle;
        QTest::newRow("key with capo, cut") << "sourceList" << 9 << "Key"
                                            << "Em (capo 2)";
        QTest::newRow("plain key, whole") << "sourceList" << 8 << "Key"
                                          << "";
        QTest::newRow("instruction, cut after running on")
            << "setlistList" << 1 << "Title" << kWelcome;
        QTest::newRow("divider's figures, cut") << "setlistList" << 0 << "Artist"
                                                << "5 songs \u00B7 15:00 target, 1:20 over";
        QTest::newRow("divider's title, whole") << "setlistList" << 0 << "Title"
                                                << "";
    }

    void cutCellsShowTheWholeTextAsToolTip()
    {
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(QString, toolTip);
        planTheNight(QStringLiteral("1:30:00"));
        auto *view = f.page->findChild<RowListView *>(list);
        const QStringList texts
            = view->model()->index(row, 0).data(RowListModel::CellsRole).toStringList();
        QVERIFY(!toolTip.isEmpty() || !texts[columnOf(view, column)].isEmpty());
        if (!toolTip.isEmpty())
            QCOMPARE(texts[columnOf(view, column)], toolTip);
        view->scrollTo(view->model()->index(row, 0));
        QCOMPARE(toolTipAt(view->viewport(), cellCenter(view, row, column)), toolTip);
    }

    // An instruction shorter than its row runs on over the empty cells and is not cut; so it
    // takes no room of the Title column, which the songs' titles alone measure.
    void instructionRunsOnOverEmptyCells()
    {
        f.addToSetlist({0});
        const QString text = QStringLiteral("Welcome everybody, introduce the band");
        f.prompts().setNextNonSong(NonSongContent{text, QString(), 0, 0});
        f.page->addNonSong(0, false);
        QCOMPARE(f.page->setlistTitleWidth(), 100.0);
        RowListView *list = f.setlistList();
        QVERIFY(rowWidth(list, QStringLiteral("Title"))
                < QFontMetricsF(cellFont()).horizontalAdvance(text) + 10);
        QCOMPARE(toolTipAt(list->viewport(), cellCenter(list, 0, QStringLiteral("Title"))),
                 QString());
    }

    // A number column narrowed under its header's width shows a short header, and the whole
    // header in its tool tip.
    void narrowedHeadersNameTheirColumn()
    {
        RowHeader *header = f.page->sourcePanel()->header();
        const int duration = columnOf(f.sourceList(), QStringLiteral("Duration"));
        const int title = columnOf(f.sourceList(), QStringLiteral("Title"));
        QCOMPARE(header->shownHeader(duration), QStringLiteral("Dur."));
        QCOMPARE(toolTipAt(header, header->cellRect(duration).center().toPoint()),
                 QStringLiteral("Duration"));
        QCOMPARE(header->shownHeader(title), QStringLiteral("Title"));
        QCOMPARE(toolTipAt(header, header->cellRect(title).center().toPoint()), QString());
    }
};

QTEST_MAIN(TestNarrowWindow)
#include "test_narrow_window.moc"
