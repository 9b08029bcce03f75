// The musician's desk on the home screen: the notes of dividers and instructions seen in the
// setlist, the list selector of a large library, the sort indicator and adding a song twice.
#include "pages/home_page_fixture.h"

#include "pages/home_page/list_models.h"
#include "pages/home_page/row_cells.h"

#include <QFontMetricsF>

using namespace quillory;

class TestDeskOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QVariant setlistData(int row, int role) const
    {
        QAbstractItemModel *model = f.setlistList()->model();
        return model->data(model->index(row, 0), role);
    }

    // How many pixels of the row's text colour the setlist shows right of the title of a row, in
    // its Title cell and the cells its text runs on over.
    int inkAfterTitle(int row) const
    {
        RowListView *list = f.setlistList();
        const QModelIndex index = list->model()->index(row, 0);
        const QStringList texts = index.data(RowListModel::CellsRole).toStringList();
        const QVariantList colors = index.data(RowListModel::RowColorsRole).toList();
        const QRect rowRect = list->visualRect(index);
        QRectF title;
        for (const CellSpan &cell : list->cellSpans(index, rowRect.topLeft(), texts)) {
            if (cell.column == 1)
                title = cell.rect;
        }
        const qreal titleEnd
            = title.left() + 5 + QFontMetricsF(cellFont()).horizontalAdvance(texts.value(1)) + 4;
        const qreal ratio = list->viewport()->devicePixelRatioF();
        const QImage image = list->viewport()->grab().toImage();
        const QColor ink = colors.value(1).value<QColor>();
        int count = 0;
        for (int x = int(titleEnd * ratio); x < int((title.right() - 2) * ratio); ++x) {
            for (int y = int((rowRect.top() + 2) * ratio); y < int((rowRect.bottom() - 2) * ratio);
                 ++y) {
                const QColor c = image.pixelColor(x, y);
                // Antialiased letters blend towards the ink; their darkest pixels come close.
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green())
                        + std::abs(c.blue() - ink.blue())
                    < 90) {
                    ++count;
                }
            }
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { f.reset(); }

    void notesShowAfterTheTitleAndInTheTip_data()
    {
        QTest::addColumn<bool>("divider");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("instruction with notes") << false << "Tune down for Copper Wire\n\nCapo off"
                                                << "Tune down for Copper Wire / Capo off";
        QTest::newRow("divider with notes") << true << "Bring the capo"
                                            << "Bring the capo";
        QTest::newRow("instruction without notes") << false << ""
                                                   << "";
        QTest::newRow("divider without notes") << true << ""
                                               << "";
    }

    void notesShowAfterTheTitleAndInTheTip()
    {
        QFETCH(bool, divider);
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        f.addToSetlist({0});
        f.hpm->addNonSong(1, QStringLiteral("Hi"), notes, divider);
        f.page->calcSetlistWidths();
        f.page->build(MyHomePage::SetlistRows);
        QTest::qWait(20);
        QCOMPARE(setlistData(1, RowListModel::NotesRole).toString(), shown);
        QCOMPARE(setlistData(1, Qt::ToolTipRole).toString(), notes.trimmed());
        const int ink = inkAfterTitle(1);
        if (shown.isEmpty())
            QCOMPARE(ink, 0);
        else
            QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }
};

QTEST_MAIN(TestDeskOnScreen)
#include "test_desk_on_screen.moc"
