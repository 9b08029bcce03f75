// The musician's desk on the home screen: the notes of dividers and instructions seen in the
// setlist, the list selector of a large library, the sort indicator and adding a song twice.
#include "pages/home_page_fixture.h"

#include "pages/home_page/list_models.h"
#include "pages/home_page/row_cells.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "pages/settings_page/settings_page.h"
#include "platform/theme.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenuBar>
#include <QToolTip>

using namespace quillory;

// Checks what the home screen paints and stores by comparing model roles, header cells and pixels
// of grabbed images with expected values. Tests put rows into the setlist through the fixture or
// its view model, build the page, and then read the result from the widgets. One fixture serves
// the whole run: init() resets it before each test and data row, and tests that change a setting
// also turn it back. Pixel checks scale by the device pixel ratio, because cell rectangles are in
// logical pixels and grabbed images are not.
class TestDeskOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    // Reads a role from the model behind the setlist widget, so a test sees what the view is given
    // to draw and not the view model's own rows.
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
        // Column 1 is Title. Its span may be wider than the column itself, so the loop takes the
        // rectangle from the spans and not from the header.
        for (const CellSpan &cell : list->cellSpans(index, rowRect.topLeft(), texts)) {
            if (cell.column == 1)
                title = cell.rect;
        }
        // Counting starts just past the title's own letters, measured in the cell font. A title
        // cell at x = 100 with text 30 wide gives 100 + 5 + 30 + 4 = 139; starting earlier would
        // count the title as notes.
        const qreal titleEnd
            = title.left() + 5 + QFontMetricsF(cellFont()).horizontalAdvance(texts.value(1)) + 4;
        const qreal ratio = list->viewport()->devicePixelRatioF();
        const QImage image = list->viewport()->grab().toImage();
        const QColor ink = colors.value(1).value<QColor>();
        int count = 0;
        // The bounds are scaled to image pixels: at a ratio of 2, a start at 139 becomes 278. Two
        // pixels are left off at the right, top and bottom to keep the cell's edges out of the
        // count.
        for (int x = int(titleEnd * ratio); x < int((title.right() - 2) * ratio); ++x) {
            for (int y = int((rowRect.top() + 2) * ratio); y < int((rowRect.bottom() - 2) * ratio);
                 ++y) {
                // The three channel differences are summed. With an ink of (30, 30, 30), a pixel
                // of (50, 55, 50) is 65 away and counts, while (70, 70, 70) is 120 away and does
                // not.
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
    // Qt Test runs no test function when this one fails, so the others can rely on a fixture that
    // was set up.
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { f.reset(); }

    // The shown text is the one-line form of the notes: the blank line in the first row's notes
    // becomes a single " / ". Rows with empty notes are the control for the pixel count.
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
        // The entry goes in below the song, at row 1. Its title is short so that the Title cell
        // has room left for the notes.
        f.hpm->addNonSong(1, QStringLiteral("Hi"), notes, divider);
        f.page->calcSetlistWidths();
        f.page->build(MyHomePage::SetlistRows);
        // Lets the event loop handle pending layout and paint events before rectangles and pixels
        // are read.
        QTest::qWait(20);
        QCOMPARE(setlistData(1, RowListModel::NotesRole).toString(), shown);
        // The tip keeps the line breaks inside the notes and loses only white space at the ends,
        // unlike the one-line text of NotesRole.
        QCOMPARE(setlistData(1, Qt::ToolTipRole).toString(), notes.trimmed());
        // Without notes not one pixel may come close to the ink. With notes more than 20 must, so
        // a few stray pixels do not pass for text.
        const int ink = inkAfterTitle(1);
        if (shown.isEmpty())
            QCOMPARE(ink, 0);
        else
            QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }

    void notesWithoutRoomLeaveACorner()
    {
        // A title that fills its cell leaves no room for the notes: the cell's corner says so.
        const QString title = QString(60, u'W');
        f.addToSetlist({0});
        f.hpm->addNonSong(1, title, QStringLiteral("Bring the capo"), true);
        // Row 2 has the same overlong title but no notes, which shows that the corner mark comes
        // from the notes and not from the cut title.
        f.hpm->addNonSong(2, title, QString(), true);
        f.page->calcSetlistWidths();
        f.page->build(MyHomePage::SetlistRows);
        QTest::qWait(20);
        RowListView *list = f.setlistList();
        const QImage image = list->viewport()->grab().toImage();
        const qreal ratio = list->viewport()->devicePixelRatioF();
        // Samples one pixel, 3 left of and 1 below the top right corner of the Title cell. Both
        // rows are read from the same grabbed image.
        const auto cornerOf = [&](int row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QStringList texts = index.data(RowListModel::CellsRole).toStringList();
            for (const CellSpan &cell :
                 list->cellSpans(index, list->visualRect(index).topLeft(), texts)) {
                if (cell.column == 1)
                    return image.pixelColor(
                        ((cell.rect.topRight() + QPointF(-3, 1)) * ratio).toPoint());
            }
            // Without a Title span the colour is invalid, and the comparison of row 1 with the ink
            // fails.
            return QColor();
        };
        const QColor ink
            = setlistData(1, RowListModel::RowColorsRole).toList().value(1).value<QColor>();
        QCOMPARE(cornerOf(1), ink);
        QVERIFY(cornerOf(2) != ink);
        // The tip gives the whole title, which the cell cuts, and then the notes.
        const QModelIndex row = list->model()->index(1, 0);
        const QPoint at = list->visualRect(row).topLeft() + QPoint(60, 5);
        // The help event is sent straight to the viewport, so the test need not wait for a hover
        // delay. The point lies inside row 1, 60 right of and 5 below its top left corner.
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), title + QStringLiteral("\n\nBring the capo"));
        QToolTip::hideText();
    }

    void darkThemeFromTheViewMenuAndTheSettings()
    {
        f.addToSetlist({0});
        // An instruction is added because its title is drawn in the muted text colour, which is
        // compared below for the dark shade.
        f.hpm->addNonSong(1, QStringLiteral("Hi"), QString(), false);
        f.page->build();
        QAction *dark = f.page->findChild<QAction *>(QStringLiteral("actionDarkTheme"));
        QVERIFY(dark && dark->isCheckable() && !dark->isChecked());
        // Grabs the list anew on each call, so it reflects the theme of that moment. The point is
        // half way across and 3 above the bottom edge, away from the two rows at the top.
        const auto background = [this] {
            RowListView *list = f.setlistList();
            return list->viewport()->grab().toImage().pixelColor(
                QPoint(list->viewport()->width() / 2, list->viewport()->height() - 3)
                * list->viewport()->devicePixelRatioF());
        };
        const auto rowColors = [this](int row) {
            return setlistData(row, RowListModel::RowColorsRole).toList();
        };
        QCOMPARE(background(), theme::colorsOf(theme::Shade::Light).rowBackground);

        // The test does not build the page after this, so the trigger alone has to update the
        // setting, the shade, the rows and the application palette.
        dark->trigger();
        QCOMPARE(f.gdm->settings.darkTheme, QStringLiteral("On"));
        QCOMPARE(theme::shade(), theme::Shade::Dark);
        QCOMPARE(background(), theme::colorsOf(theme::Shade::Dark).rowBackground);
        QCOMPARE(rowColors(1).value(1).value<QColor>(),
                 theme::colorsOf(theme::Shade::Dark).rowMutedText);
        QCOMPARE(qApp->palette().color(QPalette::Window),
                 theme::schemeFromSeed(theme::seedColor, theme::Shade::Dark).surface);

        // The settings screen's choice turns it back, and the View entry follows.
        f.page->findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
        QVERIFY(f.page->settingsPage());
        auto *choice
            = f.page->settingsPage()->findChild<QComboBox *>(QStringLiteral("darkThemeChoice"));
        QVERIFY(choice);
        QCOMPARE(choice->currentText(), QStringLiteral("On"));
        choice->setCurrentText(QStringLiteral("Off"));
        // The test emits closed() in the page's place, and compares the setting, the View entry
        // and the pixels only after that.
        Q_EMIT f.page->settingsPage()->closed();
        QCOMPARE(f.gdm->settings.darkTheme, QStringLiteral("Off"));
        QVERIFY(!dark->isChecked());
        QCOMPARE(background(), theme::colorsOf(theme::Shade::Light).rowBackground);
    }

    // An odd number of clicks on one column sorts upwards and an even number downwards. Artist
    // downwards starts with Alpha Song because that song comes last when artists rise.
    void secondClickReversesAndTheHeaderShowsIt_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("first"); // the first title shown afterwards
        QTest::addColumn<bool>("descending");
        QTest::newRow("title up") << int(SourcePanel::TitleColumn) << 1 << "Alpha Song" << false;
        QTest::newRow("title down") << int(SourcePanel::TitleColumn) << 2 << "Hotel" << true;
        QTest::newRow("title up again")
            << int(SourcePanel::TitleColumn) << 3 << "Alpha Song" << false;
        QTest::newRow("artist down") << int(SourcePanel::ArtistColumn) << 2 << "Alpha Song" << true;
        QTest::newRow("tempo up") << int(SourcePanel::TempoColumn) << 1 << "Echo" << false;
        QTest::newRow("tempo down") << int(SourcePanel::TempoColumn) << 2 << "Delta" << true;
    }

    void secondClickReversesAndTheHeaderShowsIt()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QString, first);
        QFETCH(bool, descending);
        // Drops the sort left by an earlier data row; otherwise the first click on the same column
        // could count as a second one. The header then reports -1, meaning no sorted column.
        f.hpm->sourceList().forgetSortForTests();
        f.page->build(MyHomePage::SourceRows);
        RowHeader *header = f.page->sourcePanel()->header();
        QCOMPARE(header->sortColumn(), -1);
        for (int i = 0; i < clicks; ++i) {
            QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier,
                              header->cellRect(column).center().toPoint());
        }
        QCOMPARE(f.hpm->sourceItems().first().item->title(), first);
        QCOMPARE(header->sortColumn(), column);
        QCOMPARE(header->sortDescending(), descending);
        // The triangle is drawn at the right end of the cell, in the header's text colour.
        const QRectF cell = header->cellRect(column);
        const QImage image = header->grab().toImage();
        const qreal ratio = header->devicePixelRatioF();
        const QColor tip
            = image.pixelColor((QPointF(cell.right() - 7, cell.center().y()) * ratio).toPoint());
        // Lightness runs from 0 to 255, so below 100 means dark ink and not the light header
        // behind it.
        QVERIFY2(tip.lightness() < 100, qPrintable(tip.name()));
    }

    void aSongAddedAgainIsMarkedOrAskedFor()
    {
        f.addToSetlist({0});
        f.hpm->sourceSelect(0);
        f.page->build();
        // Marked: both rows of the song say it is there twice.
        f.page->addSelectedToList();
        QCOMPARE(f.hpm->setlistItems().size(), 2);
        QCOMPARE(setlistData(0, RowListModel::CellsRole).toStringList().value(1),
                 QStringLiteral("Alpha Song (\u00D72)"));
        QCOMPARE(setlistData(1, RowListModel::CellsRole).toStringList().value(1),
                 QStringLiteral("Alpha Song (\u00D72)"));

        // Asked: no adds it not, yes adds it; a song not yet there is not asked for.
        f.gdm->settings.duplicateSongs = QStringLiteral("Ask");
        // The answer is set before the add, because the question is asked and answered within
        // addSelectedToList().
        f.prompts().setNextOkCancel(false);
        f.hpm->sourceSelect(0);
        f.page->addSelectedToList();
        QCOMPARE(f.hpm->setlistItems().size(), 2);
        QCOMPARE(f.prompts().lastOkCancelRequest(),
                 QStringLiteral("\u201CAlpha Song\u201D is already in the setlist. Add again?"));
        f.prompts().setNextOkCancel(true);
        f.hpm->sourceSelect(0);
        f.page->addSelectedToList();
        QCOMPARE(f.hpm->setlistItems().size(), 3);
        // Forgets the last question, so that the empty request checked below proves that no new
        // one was asked.
        f.prompts().clearForTests();
        // Song 0 must not stay selected: it is already in the setlist and would bring up the
        // question again.
        f.hpm->sourceUnselectAll();
        f.hpm->sourceSelect(1);
        f.page->addSelectedToList();
        QCOMPARE(f.hpm->setlistItems().size(), 4);
        QVERIFY(!f.prompts().lastOkCancelRequest());
        // The fixture outlives this test, so the setting is put back to marking.
        f.gdm->settings.duplicateSongs = QStringLiteral("Mark");
    }

    void columnsCanBeHiddenFromTheViewMenu()
    {
        f.addToSetlist({0, 1});
        // One entry governs both lists. In the setlist the artist is column 2 and the title column
        // 1; the source list has its own column constants.
        QAction *artist
            = f.app->menuBar()->findChild<QAction *>(QStringLiteral("actionColumnArtist"));
        QVERIFY(artist && artist->isChecked());
        RowHeader *setlistHeader = f.page->setlistPanel()->header();
        RowHeader *sourceHeader = f.page->sourcePanel()->header();
        const qreal titleBefore = setlistHeader->cellRect(1).width();
        QVERIFY(setlistHeader->cellRect(2).width() > 0);

        artist->trigger();
        QCOMPARE(f.gdm->settings.hiddenColumns, QStringList{"Artist"});
        QCOMPARE(setlistHeader->cellRect(2).width(), 0.0);
        QCOMPARE(sourceHeader->cellRect(SourcePanel::ArtistColumn).width(), 0.0);
        // Title takes the room, and no cell of the rows shows an artist.
        QVERIFY(setlistHeader->cellRect(1).width() > titleBefore);
        RowListView *list = f.setlistList();
        const QModelIndex row = list->model()->index(0, 0);
        // Checks that the hidden column yields no span at all, not merely one of zero width.
        for (const CellSpan &cell :
             list->cellSpans(row, list->visualRect(row).topLeft(),
                             row.data(RowListModel::CellsRole).toStringList())) {
            QVERIFY(cell.column != 2);
        }

        // The second trigger shows the column again and leaves the list of hidden columns empty
        // for the tests that follow.
        artist->trigger();
        QVERIFY(f.gdm->settings.hiddenColumns.isEmpty());
        QVERIFY(setlistHeader->cellRect(2).width() > 0);
    }
};

// The moc include must stay below: the Q_OBJECT class is declared in a .cpp, and its meta-object
// code is compiled only through that include.
QTEST_MAIN(TestDeskOnScreen)
#include "test_desk_on_screen.moc"
