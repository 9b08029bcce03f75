// What the two panels show: the title, the totals line, the cells and colours of the rows as
// painted, the fitted columns, the loading line, the buttons and printing.
#include "pages/home_page_fixture.h"

#include "pages/home_page/list_models.h"
#include "platform/alert_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QPushButton>
#include <QToolButton>

#include <atomic>

using namespace quillory;

class TestHomePagePanels : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QString text(const char *objectName) const
    {
        return f.page->findChild<QLabel *>(QString::fromLatin1(objectName))->text();
    }

    QStringList cells(RowListView *list, int row) const
    {
        return list->model()->index(row, 0).data(RowListModel::CellsRole).toStringList();
    }

    // The colour painted in a row's cell, near its left edge where no text is drawn, or at the
    // given x.
    static QColor paintedAt(RowListView *list, int row, int column, int atX = -1)
    {
        const QList<qreal> widths
            = list->columnLayout().widths(list->rowLineWidth(), LineKind::Row);
        qreal x = 0;
        for (int i = 0; i < column; ++i)
            x += widths[i];
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        const QPoint at(atX >= 0 ? atX : int(x) + 2, rect.top() + 3);
        return list->viewport()->grab().toImage().pixelColor(
            at * list->viewport()->devicePixelRatioF());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init() { f.reset(); }

    void firstFrameIsEmptyThenTheSourceIsListed()
    {
        // After the start the selector names all songs and the title bar the new setlist.
        QCOMPARE(text("sourceSelectorText"), QStringLiteral("All Songs"));
        QCOMPARE(text("titleLabel"), QStringLiteral("<New Setlist>"));
        QCOMPARE(f.sourceList()->model()->rowCount(), 8);
        QCOMPARE(text("totalsLine"), QStringLiteral("0 songs; running time: 0:00"));
    }

    // Making the first clear button of a field loads a picture from disk, so the fields get
    // theirs just after they are first drawn; from then on, text in a field brings its button.
    void clearButtonsComeOnceTheFieldsAreDrawn_data()
    {
        QTest::addColumn<bool>("sourcePanel");
        QTest::addColumn<QString>("field");
        QTest::newRow("search") << true << "sourceSearch";
        QTest::newRow("start time") << false << "startTimeField";
        QTest::newRow("target") << false << "setlistTargetField";
    }

    void clearButtonsComeOnceTheFieldsAreDrawn()
    {
        QFETCH(bool, sourcePanel);
        QFETCH(QString, field);
        std::unique_ptr<QWidget> panel;
        if (sourcePanel)
            panel = std::make_unique<SourcePanel>(*f.hpm, *f.gdm);
        else
            panel = std::make_unique<SetlistPanel>(*f.hpm, *f.gdm);
        auto *edit = panel->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        QVERIFY(!edit->isClearButtonEnabled());
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QTRY_VERIFY(edit->isClearButtonEnabled());
        // The screen's own fields were drawn long ago.
        QVERIFY(f.page->findChild<QLineEdit *>(field)->isClearButtonEnabled());
    }

    void titleFollowsTheSetlist()
    {
        f.addToSetlist({0});
        QCOMPARE(text("titleLabel"), QStringLiteral("<New Setlist>")); // never a bullet unnamed
        f.hpm->loadSetlist(QStringLiteral("Gig"));
        f.page->build(MyHomePage::SetlistRows);
        QCOMPARE(text("titleLabel"), QStringLiteral("Gig"));
        f.addToSetlist({3});
        QCOMPARE(text("titleLabel"), QStringLiteral("Gig •"));
    }

    void totalsLine_data()
    {
        QTest::addColumn<int>("timeBetween");
        QTest::addColumn<QString>("totals");
        QTest::newRow("no time between songs") << 0 << "3 songs; running time: 10:20";
        QTest::newRow("30 s between songs: net time in brackets")
            << 30 << "3 songs; running time: 11:50(10:20)";
    }

    void totalsLine()
    {
        QFETCH(int, timeBetween);
        QFETCH(QString, totals);
        f.gdm->settings.timeBetween = timeBetween;
        f.addToSetlist({0, 1, 2}); // 180 + 200 + 240 seconds
        QCOMPARE(text("totalsLine"), totals);
    }

    void setlistCells()
    {
        f.hpm->loadSetlist(QStringLiteral("Gig"));
        f.page->build(MyHomePage::SetlistRows);
        RowListView *list = f.setlistList();
        QCOMPARE(cells(list, 0), (QStringList{" ", "Set 1", "2 songs", "6:20", "", "4.0"}));
        QCOMPARE(cells(list, 1), (QStringList{"1", "Alpha Song", "Zed Band", "3:00", "120", "5"}));
        QCOMPARE(cells(list, 3), (QStringList{" ", "Thank you", "", "", "", ""}));
        // A source row without an energy shows an empty cell, not a zero.
        QCOMPARE(cells(f.sourceList(), 2), (QStringList{"Charlie", "Mo", "4:00", "100", ""}));
    }

    void paintedColours_data()
    {
        QTest::addColumn<bool>("setlist");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("showColors");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("source: tint of r") << false << 0 << 0 << true << QColor(0xFFCDD2);
        QTest::newRow("source: tint of a capital G") << false << 1 << 1 << true << QColor(0xC8E6C9);
        QTest::newRow("source: the word red is no code")
            << false << 7 << 0 << true << QColor(Qt::white);
        QTest::newRow("source: colours off") << false << 0 << 0 << false << QColor(Qt::white);
        QTest::newRow("source: used is white") << false << 4 << 0 << true << QColor(Qt::white);
        QTest::newRow("source: selected is blue") << false << 3 << 4 << true << QColor(0x1976D2);
        QTest::newRow("setlist: divider dark grey") << true << 0 << 1 << true << QColor(0x424242);
        QTest::newRow("setlist: divider's # cell white")
            << true << 0 << 0 << true << QColor(Qt::white);
        QTest::newRow("setlist: song tint") << true << 1 << 2 << true << QColor(0xFFCDD2);
        QTest::newRow("setlist: instruction white") << true << 3 << 1 << true << QColor(Qt::white);
        QTest::newRow("setlist: selected divider blue")
            << true << 4 << 3 << true << QColor(0x1976D2);
        QTest::newRow("setlist: selected divider's # cell white")
            << true << 4 << 0 << true << QColor(Qt::white);
    }

    void paintedColours()
    {
        QFETCH(bool, setlist);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, showColors);
        QFETCH(QColor, colour);
        f.gdm->showColors = showColors;
        // Gig holds Alpha Song and Bravo; the source rows are checked without it.
        if (setlist)
            f.hpm->loadSetlist(QStringLiteral("Gig"));
        f.hpm->addNonSong(int(f.hpm->setlistItems().size()), QStringLiteral("Set 2"), QString(),
                          true);
        f.hpm->sourceSelect(4);
        f.hpm->addSelectedToList(); // Echo: used in the source list
        f.page->calcSetlistWidths();
        f.page->build(MyHomePage::SourceRows | MyHomePage::SetlistRows);
        if (setlist)
            f.hpm->songSelect(4);
        else
            f.hpm->sourceSelect(3);
        f.page->build();
        QCOMPARE(paintedAt(setlist ? f.setlistList() : f.sourceList(), row, column), colour);
    }

    void columnsAreMeasuredAndFitted()
    {
        const QString longTitle = QStringLiteral(
            "A divider with a title far too long to fit into half of a small window");
        f.hpm->addNonSong(0, longTitle, QString(), true);
        f.addToSetlist({0});
        const qreal measured = QFontMetricsF(cellFont()).horizontalAdvance(longTitle) + 25;
        QCOMPARE(f.page->setlistTitleWidth(), measured);
        QCOMPARE(f.page->setlistArtistWidth(),
                 100.0); // "Zed Band" is short; " songs" is not measured
        QCOMPARE(f.page->sourceTitleWidth(), 100.0);

        f.app->resize(800, 600);
        QTest::qWait(50);
        RowListView *list = f.setlistList();
        RowHeader *header = f.page->setlistPanel()->header();
        const QList<qreal> rowWidths
            = list->columnLayout().widths(list->rowLineWidth(), LineKind::Row);
        const QList<qreal> headerWidths
            = list->columnLayout().widths(header->width(), LineKind::Header);
        auto sum = [](const QList<qreal> &widths) {
            return std::accumulate(widths.begin(), widths.end(), 0.0);
        };
        // Squeezed rows fill the list exactly; the header leaves 2 more.
        QCOMPARE(sum(rowWidths), list->rowLineWidth() - 2);
        QCOMPARE(sum(headerWidths), header->width() - 4.0);
        QVERIFY(rowWidths[1] < measured);
        QCOMPARE(rowWidths[1] / rowWidths[2], measured / 100.0); // both shrink by one factor
        QCOMPARE(rowWidths[0], 35.0);
        f.app->resize(1200, 700);
    }

    // Short lists fill the whole width of their line; with a scroll bar the header's cells stay
    // over the rows' columns, and follow the bar when it goes again.
    void columnsFillTheLine()
    {
        const int energy = SourcePanel::EnergyColumn;
        RowListView *source = f.sourceList();
        RowHeader *sourceHeader = f.page->sourcePanel()->header();
        QVERIFY(!source->verticalScrollBar()->isVisible());
        QVERIFY(source->rowLineWidth() > 450); // far wider than the measured and the fixed columns
        QCOMPARE(paintedAt(source, 0, energy, source->viewport()->width() - 5), QColor(0xFFCDD2));
        QCOMPARE(sourceHeader->cellRect(energy).right(), sourceHeader->width() - 3.0);

        RowListView *setlist = f.setlistList();
        RowHeader *header = f.page->setlistPanel()->header();
        for (int i = 0; i < 60; ++i)
            f.hpm->addNonSong(0, QStringLiteral("Set %1").arg(i), QString(), true);
        f.page->calcSetlistWidths();
        f.page->build(MyHomePage::SetlistRows);
        QTRY_VERIFY(setlist->verticalScrollBar()->isVisible());
        const qreal rowsEnd = setlist->rowLineWidth() - 1; // where the last cell of a row ends
        QVERIFY(rowsEnd < header->width() - 10);
        QCOMPARE(paintedAt(setlist, 0, 5, setlist->viewport()->width() - 5), QColor(0x424242));
        const qreal headerEnd = header->cellRect(5).right();
        QVERIFY2(headerEnd <= rowsEnd && headerEnd >= rowsEnd - 2,
                 qPrintable(QString::number(headerEnd)));

        Prompts::instance().setNextSaveChanges(SaveChanges::Discard); // the unsaved dividers go
        f.page->onClearButtonClick();
        QTRY_VERIFY(!setlist->verticalScrollBar()->isVisible());
        QCOMPARE(header->cellRect(5).right(), header->width() - 3.0);
    }

    // The Key column is there only while some song of the library has a key: it comes with a
    // load that finds keys, sorts like Title on a click, fills the line like the other columns,
    // and goes with the next load that finds none.
    void keyColumnFollowsTheLibrary()
    {
        const auto headers = [](RowListView *list) {
            QStringList texts;
            for (const ColumnSpec &column : list->columnLayout().columns)
                texts.append(column.header);
            return texts;
        };
        const QStringList sourceHeaders = headers(f.sourceList());
        const QStringList setlistHeaders = headers(f.setlistList());
        QVERIFY(!sourceHeaders.contains(QStringLiteral("Key")));

        for (const auto &[name, text] :
             {std::pair{"india.cho", "{title: India}\n{key: G}\n{capo: 2}\n"},
              std::pair{"juliet.cho", "{title: Juliet}\n{meta: key C}\n"}}) {
            QFile file(f.folder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->loadActiveSource();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(headers(f.sourceList()), sourceHeaders + QStringList{"Key"});
        QCOMPARE(headers(f.setlistList()), setlistHeaders + QStringList{"Key"});
        QCOMPARE(cells(f.sourceList(), 8), (QStringList{"India", "", "", "", "", "G (capo 2)"}));
        // The column is as wide as its widest text needs, not more.
        const qreal keyWidth
            = quillory::keyColumnWidth({QStringLiteral("G (capo 2)"), QStringLiteral("C")});
        QVERIFY(keyWidth < kKeyWidth);
        QCOMPARE(f.page->sourcePanel()->header()->cellRect(SourcePanel::KeyColumn).width(),
                 keyWidth);

        RowHeader *header = f.page->sourcePanel()->header();
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier,
                          header->cellRect(SourcePanel::KeyColumn).center().toPoint());
        QCOMPARE(f.hpm->sortOrder(), Sort::key);
        QCOMPARE(f.hpm->getSourceTitles().mid(0, 3),
                 (QStringList{"Juliet", "India", "Alpha Song"}));
        QCOMPARE(header->cellRect(SourcePanel::KeyColumn).right(), header->width() - 3.0);
        // A song without a key still paints its Key cell, in the row's colour.
        QCOMPARE(paintedAt(f.sourceList(), 2, SourcePanel::KeyColumn), QColor(0xFFCDD2));

        QVERIFY(QFile::remove(f.folder.filePath(QStringLiteral("india.cho"))));
        QVERIFY(QFile::remove(f.folder.filePath(QStringLiteral("juliet.cho"))));
        f.page->loadActiveSource();
        QVERIFY(loaded.wait(5000));
        QCOMPARE(headers(f.sourceList()), sourceHeaders);
        QCOMPARE(headers(f.setlistList()), setlistHeaders);
        QCOMPARE(f.hpm->sourceItems().size(), 8);
    }

    // The Key column takes the room its texts need: a plain key little, a key with its capo
    // more, and a longer text no more than the widest key with a capo, cut with an ellipsis.
    void keyColumnTakesTheRoomItNeeds_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("narrowest");
        QTest::addColumn<bool>("widest");
        QTest::newRow("plain keys") << QStringList{"C", "F#m", "Bbm"} << true << false;
        QTest::newRow("with a capo") << QStringList{"C", "F#m (capo 3)"} << false << false;
        QTest::newRow("long text") << QStringList{"A (3 sharps) (capo 12)"} << false << true;
    }
    void keyColumnTakesTheRoomItNeeds()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, narrowest);
        QFETCH(bool, widest);
        const qreal width = quillory::keyColumnWidth(texts);
        QCOMPARE(width == kKeyMinWidth, narrowest);
        QCOMPARE(width == kKeyWidth, widest);
        // Whatever fits shows whole inside the cell's margins.
        const QFontMetricsF metrics(cellFont());
        for (const QString &text : texts) {
            if (metrics.horizontalAdvance(text) <= kKeyWidth - 12)
                QVERIFY2(metrics.horizontalAdvance(text) <= width - 10, qPrintable(text));
        }
    }

    void loadingShowsAndKeepsTheScreenUsable()
    {
        auto release = std::make_shared<std::atomic<bool>>(false);
        GlobalDataManager::setSourceReaderForTests([release](const QString &path) {
            while (!release->load())
                QThread::msleep(2);
            return readSource(path);
        });
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->loadActiveSource();
        auto *status = f.page->findChild<QLabel *>(QStringLiteral("sourceStatus"));
        QTRY_VERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Loading songs…"));
        f.press(f.sourceList(), 2);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), QList<int>{2});

        release->store(true);
        QVERIFY(loaded.wait(5000));
        GlobalDataManager::setSourceReaderForTests({});
        QVERIFY(!status->isVisible());
        QCOMPARE(f.page->sourceAnchor(), -1);
        QCOMPARE(f.selectedRows(f.hpm->sourceItems()), QList<int>{});
    }

    void onlyTheNewestLoadFillsTheList()
    {
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->loadActiveSource();
        f.page->loadActiveSource();
        QVERIFY(loaded.wait(5000));
        QTest::qWait(100);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(f.hpm->sourceItems().size(), 8);
    }

    void buttonsStandInOrder()
    {
        const QStringList names{"clearButton", "loadButton", "saveButton", "saveAsButton",
                                "printButton"};
        const QStringList labels{"Clear", "Load", "Save", "Save as", "Print"};
        int x = -1;
        for (int i = 0; i < names.size(); ++i) {
            auto *button = f.page->findChild<QToolButton *>(names[i]);
            QVERIFY2(button, qPrintable(names[i]));
            QCOMPARE(button->text(), labels[i]);
            QVERIFY(button->height() >= 50);
            QVERIFY(!button->icon().isNull());
            QVERIFY(button->x() > x);
            x = button->x();
        }
    }

    void printWritesAndOpensThePage()
    {
        f.addToSetlist({0, 1});
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        const QString page = QDir(f.folder.path()).filePath(QStringLiteral("Setlists/output.html"));
        QCOMPARE(f.launcher.launched, QList<QUrl>{QUrl::fromLocalFile(page)});
        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("Alpha Song"));
        // The alert names the page; its button opens the page's folder.
        auto *alert = f.app->findChild<AlertBar *>();
        QVERIFY(alert);
        QCOMPARE(alert->text(), "Printed to " + QDir::toNativeSeparators(f.hpm->printedPage()));
        alert->findChild<QPushButton *>(QStringLiteral("alertAction"))->click();
        QCOMPARE(f.launcher.launched.last(),
                 QUrl::fromLocalFile(QFileInfo(f.hpm->printedPage()).absolutePath()));
    }

    // The page is written but no browser starts: the user is told where it is and can open its
    // folder instead.
    void aPageThatDoesNotOpenIsShownWhere_data()
    {
        QTest::addColumn<bool>("openFolder");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("Close") << false << true;
        QTest::newRow("Open folder") << true << true;
        QTest::newRow("Open folder, which fails too") << true << false;
    }

    void aPageThatDoesNotOpenIsShownWhere()
    {
        QFETCH(bool, openFolder);
        QFETCH(bool, folderOpens);
        // A desktop without a browser: pages do not open; the file manager may.
        struct NoBrowser : RecordingLauncher
        {
            bool launch(const QUrl &url) override
            {
                RecordingLauncher::launch(url);
                return opens && !url.fileName().endsWith(QStringLiteral(".html"));
            }
        } launcher;
        launcher.opens = folderOpens;
        f.hpm->setUrlLauncher(&launcher);
        const auto dropAlerts = [this] {
            for (AlertBar *old : f.app->findChildren<AlertBar *>())
                delete old;
        };
        const auto restore = qScopeGuard([this, dropAlerts] {
            f.hpm->setUrlLauncher(&f.launcher);
            dropAlerts();
        });
        dropAlerts();
        f.addToSetlist({0});
        f.prompts().setNextOpenPageFolder(openFolder);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("printButton")),
                          Qt::LeftButton);

        const QString page = QDir(f.folder.path()).filePath(QStringLiteral("Setlists/output.html"));
        QVERIFY(QFile::exists(page));
        QCOMPARE(
            f.prompts().lastOpenPageFolderRequest(),
            std::optional<QString>(QStringLiteral("No browser opened the page. It is saved as:\n")
                                   + QDir::toNativeSeparators(page)));
        const QString folder = QDir(f.folder.path()).filePath(QStringLiteral("Setlists"));
        QList<QUrl> expected{QUrl::fromLocalFile(page)};
        if (openFolder)
            expected.append(QUrl::fromLocalFile(folder));
        QCOMPARE(launcher.launched, expected);
        auto *alert = f.app->findChild<AlertBar *>();
        QCOMPARE(alert != nullptr, openFolder && !folderOpens);
        if (alert)
            QCOMPARE(alert->text(),
                     QStringLiteral("The folder could not be opened either: ")
                         + QDir::toNativeSeparators(folder));
    }

    void aPageThatCannotBeWrittenIsNotOpened()
    {
        QTemporaryDir broken;
        QFile blocker(QDir(broken.path()).filePath(QStringLiteral("Setlists")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        const QString folder = f.gdm->currentSourcePath;
        f.gdm->currentSourcePath = broken.path();
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("printButton")),
                          Qt::LeftButton);
        f.gdm->currentSourcePath = folder;
        QVERIFY(f.launcher.launched.isEmpty());
        auto *alert = f.app->findChild<AlertBar *>();
        QVERIFY(alert);
        QVERIFY2(alert->text().startsWith(QStringLiteral("The page could not be written")),
                 qPrintable(alert->text()));
    }
};

QTEST_MAIN(TestHomePagePanels)
#include "test_home_page_panels.moc"
