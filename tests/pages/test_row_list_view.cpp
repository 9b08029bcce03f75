// Where the rows of a list stand, which rows it paints, how far its scroll bar reaches and where
// its keys and scrollTo take it: the list works all of that out from the row numbers alone, so
// these follow a row through the cases that a slip by one row or one pixel would get wrong.
#include "pages/home_page/row_list_view.h"
#include "platform/theme.h"

#include <QAbstractListModel>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTest>

using namespace quillory;

namespace {

// Rows with nothing in them: the geometry only needs their number, and a million of them cost
// nothing.
class CountModel : public QAbstractListModel
{
public:
    explicit CountModel(int rows)
        : m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }
    void setRows(int rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

private:
    int m_rows;
};

// Notes the rows it is asked to paint and where.
class NotingDelegate : public QStyledItemDelegate
{
public:
    void paint(QPainter *, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painted.insert(index.row());
        rects.insert(index.row(), option.rect);
    }
    mutable QSet<int> painted;
    mutable QHash<int, QRect> rects;
};

constexpr int kViewportRows = 10; // the viewport of every list here is ten rows high
constexpr int kH = int(kRowHeight);

} // namespace

class TestRowListView : public QObject
{
    Q_OBJECT

    std::unique_ptr<RowListView> m_list;
    std::unique_ptr<CountModel> m_model;

    // A list of `rows` rows, shown, its viewport ten rows high, scrolled to `scroll`.
    RowListView *list(int rows, int scroll = 0)
    {
        m_list = std::make_unique<RowListView>();
        m_model = std::make_unique<CountModel>(rows);
        m_list->setModel(m_model.get());
        m_list->resize(300, kViewportRows * m_list->rowHeight() + 2 * m_list->frameWidth());
        m_list->show();
        if (!QTest::qWaitForWindowExposed(m_list.get()))
            return nullptr;
        m_list->verticalScrollBar()->setValue(scroll);
        return m_list.get();
    }

private Q_SLOTS:
    void initTestCase() { theme::applyTheme(*qApp); }
    void cleanup()
    {
        m_list.reset();
        m_model.reset();
    }

    void rowsStandByTheirNumbers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scroll");
        QTest::newRow("at the top") << 100 << 0;
        QTest::newRow("a row and a bit down") << 100 << 30;
        QTest::newRow("at the end") << 100 << 100 * kH - kViewportRows * kH;
        QTest::newRow("fewer rows than room") << 4 << 0;
        QTest::newRow("middle of a million") << 1000000 << 500000 * kH + 11;
        QTest::newRow("end of a million") << 1000000 << 1000000 * kH - kViewportRows * kH;
    }
    void rowsStandByTheirNumbers()
    {
        QFETCH(int, rows);
        QFETCH(int, scroll);
        RowListView *view = list(rows, scroll);
        QVERIFY(view);
        QCOMPARE(view->verticalScrollBar()->value(), scroll);
        const int h = view->rowHeight();
        const int width = view->viewport()->width();
        const int first = scroll / h;
        const int last = std::min(rows - 1, (scroll + kViewportRows * h - 1) / h);
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row);
            const QRect rect = view->visualRect(index);
            QCOMPARE(rect, QRect(0, row * h - scroll, width, h));
            // Every pixel row of the row's band, its edges too, finds the row again.
            for (const int y : {rect.top(), rect.center().y(), rect.bottom()}) {
                if (y < 0 || y >= view->viewport()->height())
                    continue;
                QCOMPARE(view->indexAt(QPoint(0, y)).row(), row);
                QCOMPARE(view->indexAt(QPoint(width - 1, y)).row(), row);
            }
        }
        // Beside the rows, and below the last one when they do not fill the viewport: no row.
        QVERIFY(!view->indexAt(QPoint(-1, 5)).isValid());
        QVERIFY(!view->indexAt(QPoint(width, 5)).isValid());
        if (rows < kViewportRows)
            QVERIFY(!view->indexAt(QPoint(5, rows * h)).isValid());
        QVERIFY(!view->visualRect(m_model->index(rows)).isValid());
        QVERIFY(!view->visualRect(QModelIndex()).isValid());
    }

    void scrollBarReachesTheLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("no rows") << 0;
        QTest::newRow("fewer than room") << 3;
        QTest::newRow("as many as room") << kViewportRows;
        QTest::newRow("one more than room") << kViewportRows + 1;
        QTest::newRow("a million") << 1000000;
    }
    void scrollBarReachesTheLastRow()
    {
        QFETCH(int, rows);
        RowListView *view = list(rows);
        QVERIFY(view);
        const int h = view->rowHeight();
        const QScrollBar *bar = view->verticalScrollBar();
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), std::max(0, (rows - kViewportRows) * h));
        QCOMPARE(bar->singleStep(), h);
        QCOMPARE(bar->pageStep(), kViewportRows * h);
        QCOMPARE(bar->isVisible(), rows > kViewportRows);
        // Scrolled to the end, the last row's bottom is the viewport's.
        if (rows > 0) {
            view->verticalScrollBar()->setValue(bar->maximum());
            const QRect last = view->visualRect(m_model->index(rows - 1));
            QCOMPARE(last.bottom(),
                     rows > kViewportRows ? view->viewport()->height() - 1 : rows * h - 1);
        }
    }

    void scrollToPlacesTheRow_data()
    {
        QTest::addColumn<int>("scroll");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("expected");
        const int ensure = QAbstractItemView::EnsureVisible;
        const int top = QAbstractItemView::PositionAtTop;
        const int bottom = QAbstractItemView::PositionAtBottom;
        const int center = QAbstractItemView::PositionAtCenter;
        // 100 rows, ten in view: the scroll bar reaches 90 rows down.
        QTest::newRow("in view stays") << 0 << 9 << ensure << 0;
        QTest::newRow("below comes up to the bottom") << 0 << 20 << ensure << 21 * kH - 10 * kH;
        QTest::newRow("above comes down to the top") << 1000 << 10 << ensure << 10 * kH;
        QTest::newRow("half below") << 11 << 10 << ensure << kH;
        QTest::newRow("half above") << kH + 11 << 1 << ensure << kH;
        QTest::newRow("at top") << 0 << 50 << top << 50 * kH;
        QTest::newRow("at top, near the end") << 0 << 99 << top << 90 * kH;
        QTest::newRow("at top, in view") << 0 << 3 << top << 3 * kH;
        QTest::newRow("at bottom") << 0 << 50 << bottom << 51 * kH - 10 * kH;
        QTest::newRow("at bottom, first row") << 20 * kH << 0 << bottom << 0;
        QTest::newRow("at center") << 0 << 50 << center << 50 * kH - (10 * kH - kH) / 2;
        QTest::newRow("at center, first row") << 20 * kH << 0 << center << 0;
    }
    void scrollToPlacesTheRow()
    {
        QFETCH(int, scroll);
        QFETCH(int, row);
        QFETCH(int, hint);
        QFETCH(int, expected);
        RowListView *view = list(100, scroll);
        QVERIFY(view);
        view->scrollTo(m_model->index(row), QAbstractItemView::ScrollHint(hint));
        QCOMPARE(view->verticalScrollBar()->value(), expected);
        // Wherever it went, the row is in view.
        QVERIFY(view->viewport()->rect().contains(view->visualRect(m_model->index(row))));
    }

    void scrollToReachesRowsJustAdded()
    {
        // The screen scrolls to a row right after the rows changed, before the event loop runs:
        // the scroll bar must already reach it.
        RowListView *view = list(10);
        QVERIFY(view);
        m_model->setRows(1000);
        view->scrollTo(m_model->index(900), QAbstractItemView::PositionAtTop);
        QCOMPARE(view->verticalScrollBar()->value(), 900 * view->rowHeight());
        QCOMPARE(view->indexAt(QPoint(5, 1)).row(), 900);
    }

    void keysMoveTheCurrentRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // 100 rows, ten in view: a page moves nine rows, so the row last in view stays in view.
        QTest::newRow("down") << 5 << int(Qt::Key_Down) << 6;
        QTest::newRow("down at the end") << 99 << int(Qt::Key_Down) << 99;
        QTest::newRow("up") << 5 << int(Qt::Key_Up) << 4;
        QTest::newRow("up at the start") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 9;
        QTest::newRow("page down near the end") << 95 << int(Qt::Key_PageDown) << 99;
        QTest::newRow("page up") << 50 << int(Qt::Key_PageUp) << 41;
        QTest::newRow("page up near the start") << 3 << int(Qt::Key_PageUp) << 0;
        QTest::newRow("home") << 50 << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << 5 << int(Qt::Key_End) << 99;
        QTest::newRow("none current: the first row") << -1 << int(Qt::Key_PageDown) << 0;
    }
    void keysMoveTheCurrentRow()
    {
        QFETCH(int, current);
        QFETCH(int, key);
        QFETCH(int, expected);
        RowListView *view = list(100);
        QVERIFY(view);
        view->setCurrentIndex(m_model->index(current));
        QCOMPARE(view->currentIndex().row(), current);
        QTest::keyClick(view, Qt::Key(key));
        QCOMPARE(view->currentIndex().row(), expected);
    }

    void paintsOnlyTheRowsInView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scroll");
        QTest::newRow("top, all in view") << 4 << 0;
        QTest::newRow("top of many") << 100 << 0;
        QTest::newRow("a row cut at both ends") << 100 << 11;
        QTest::newRow("middle of a million") << 1000000 << 500000 * kH + 11;
    }
    void paintsOnlyTheRowsInView()
    {
        QFETCH(int, rows);
        QFETCH(int, scroll);
        RowListView *view = list(rows, scroll);
        QVERIFY(view);
        auto *delegate = new NotingDelegate;
        delegate->setParent(view);
        view->setItemDelegate(delegate);
        view->viewport()->repaint();
        // The rows in view and their places, worked out from the row height alone.
        const int h = view->rowHeight();
        const int width = view->viewport()->width();
        const int first = scroll / h;
        const int last = std::min(rows - 1, (scroll + view->viewport()->height() - 1) / h);
        QSet<int> inView;
        for (int row = first; row <= last; ++row)
            inView.insert(row);
        QCOMPARE(delegate->painted, inView);
        for (int row = first; row <= last; ++row)
            QCOMPARE(delegate->rects.value(row), QRect(0, row * h - scroll, width, h));
    }

    void themeDrawsFrameAndBackground_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void themeDrawsFrameAndBackground()
    {
        QFETCH(bool, dark);
        const theme::Shade shade = dark ? theme::Shade::Dark : theme::Shade::Light;
        theme::applyTheme(*qApp, shade);
        RowListView *view = list(0);
        QVERIFY(view);
        // The lists have the theme's thin frame and its row background, like every list.
        QCOMPARE(view->frameWidth(), 1);
        const QImage image = view->grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), theme::colorsOf(shade).listFrame);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2),
                 theme::colorsOf(shade).rowBackground);
        theme::applyTheme(*qApp);
    }
};

QTEST_MAIN(TestRowListView)
#include "test_row_list_view.moc"
