// The chart pane: Space or the "Chart" button shows the selected song's chart beside the list the
// keys work in, the arrow keys go on to the next song while it stays open, and its type grows
// with the window.
#include "pages/home_page_fixture.h"

#include "core/setlist_export.h"
#include "pages/home_page/chart_pane.h"
#include "pages/home_page/row_style.h"
#include "pdf_text.h"

#include <QLabel>
#include <QToolButton>

using namespace quillory;

class TestChartPane : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    ChartPane *pane() const { return f.page->chartPane(); }
    QStringList shownChords() const
    {
        QStringList chords;
        for (const ChartSection &section : pane()->shownChart().sections) {
            for (const ChartLine &line : section.lines) {
                for (const PlacedChord &chord : line.chords)
                    chords << chord.chord;
            }
        }
        return chords;
    }
    QString shownTitle() const
    {
        return pane()->findChild<QLabel *>(QStringLiteral("chartTitle"))->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.setUp());
        // Alpha Song and Bravo get charts; the other songs have none.
        f.writeSong("alpha.cho",
                    "{title: Alpha Song}\n{artist: Zed Band}\n{duration: 3:00}\n"
                    "{tempo: 120}\n{energy: 5}\n{color: r}\n{book: Rock}\n{key: G}\n"
                    "{soc}\n[G]Sing it [C]loud, [D]sing\n{eoc}\n");
        f.writeSong("bravo.cho",
                    "{title: Bravo}\n{artist: Amy}\n{duration: 200}\n{tempo: 90}\n"
                    "{energy: 3}\n{color: G}\n{book: Rock}\n{key: F}\n{capo: 3}\n"
                    "[F]Low and [Bb]slow\n");
        QFuture<void> loaded = f.page->loadActiveSource();
        QTRY_VERIFY_WITH_TIMEOUT(loaded.isFinished(), 10000);
        QCOMPARE(f.hpm->sourceItems().size(), 8);
    }
    void init()
    {
        f.reset();
        if (f.page->isChartOpen())
            f.page->toggleChart();
    }

    void spaceShowsTheSelectedSongBesideTheList()
    {
        f.press(f.sourceList(), 0);
        QTest::keyClick(f.page, Qt::Key_Space);
        QVERIFY(f.page->isChartOpen());
        QVERIFY(pane()->isVisible());
        // The pane stands where the setlist was; the source list stays in view.
        QVERIFY(f.sourceList()->isVisible());
        QVERIFY(!f.page->setlistPanel()->isVisible());
        QCOMPARE(shownTitle(), QStringLiteral("Alpha Song"));
        QCOMPARE(shownChords(), QStringList({"G", "C", "D"}));
        QCOMPARE(pane()->shownChart().sections.value(0).kind, ChartSection::Kind::Chorus);
        QCOMPARE(pane()->keyLine(), QStringLiteral("Key G"));

        // The arrow keys go on to the next song and the pane follows.
        QTest::keyClick(f.page, Qt::Key_Down);
        QVERIFY(f.page->isChartOpen());
        QCOMPARE(shownTitle(), QStringLiteral("Bravo"));
        QCOMPARE(shownChords(), QStringList({"F", "Bb"}));
        QCOMPARE(pane()->keyLine(), QStringLiteral("Key F \u00B7 Capo 3 \u00B7 sounds Ab"));
        // A song without chords shows its (empty) chart, not the one before.
        QTest::keyClick(f.page, Qt::Key_Down);
        QCOMPARE(shownTitle(), QStringLiteral("Charlie"));
        QVERIFY(shownChords().isEmpty());

        QTest::keyClick(f.page, Qt::Key_Space);
        QVERIFY(!f.page->isChartOpen());
        QVERIFY(!pane()->isVisible());
        QVERIFY(f.page->setlistPanel()->isVisible());
        QVERIFY(f.page->sourcePanel()->isVisible());
    }

    void buttonShowsSetlistSongOverTheSourceList()
    {
        f.addToSetlist({1, 0});
        auto *button = f.page->findChild<QToolButton *>(QStringLiteral("chartButton"));
        QVERIFY(button);
        f.press(f.setlistList(), 0);
        button->click();
        QVERIFY(f.page->isChartOpen());
        QVERIFY(button->isChecked());
        QVERIFY(!f.page->sourcePanel()->isVisible());
        QVERIFY(f.setlistList()->isVisible());
        QCOMPARE(shownTitle(), f.hpm->setlistItems()[0].item->title());
        f.press(f.setlistList(), 1);
        QCOMPARE(shownTitle(), f.hpm->setlistItems()[1].item->title());
        QVERIFY(shownTitle() != f.hpm->setlistItems()[0].item->title());
        button->click();
        QVERIFY(!button->isChecked());
        QVERIFY(f.page->sourcePanel()->isVisible());
    }

    void nothingSelectedSaysSo()
    {
        QTest::keyClick(f.page, Qt::Key_Space);
        QVERIFY(pane()->isVisible());
        QVERIFY(pane()->shownChart().sections.isEmpty());
        auto *message = pane()->findChild<QLabel *>(QStringLiteral("chartMessage"));
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Select a song to see its chart."));
        // A selected divider is no song either.
        f.page->loadSetlist(QStringLiteral("Gig"));
        f.press(f.setlistList(), 0);
        QVERIFY(message->isVisible());
        f.press(f.setlistList(), 1);
        QVERIFY(!message->isVisible());
        QCOMPARE(shownTitle(), QStringLiteral("Alpha Song"));
    }

    void tonightKeyFromTheRowMenu()
    {
        f.addToSetlist({0, 1});
        HomePageFixture::prompts().setNextMenuChoice(
            QVariant::fromValue(MyHomePage::RowAction::TonightKey));
        HomePageFixture::chooseNext(QStringLiteral("A"));
        f.press(f.setlistList(), 0, Qt::NoModifier, Qt::RightButton);
        QCOMPARE(HomePageFixture::prompts().lastMenuTexts().mid(0, 4),
                 QStringList({"As written (G)", "", "C", "Db"}));
        const ListViewItem &row = f.hpm->setlistItems()[0];
        QCOMPARE(row.item->tonightKey(), QStringLiteral("A"));
        QVERIFY(setlistRowCells(row, false, true).contains(QStringLiteral("A*")));
        QVERIFY(f.hpm->modified());

        // The chart is played in tonight's key: G, C, D become A, D, E.
        f.press(f.setlistList(), 0);
        f.page->toggleChart();
        QCOMPARE(shownChords(), QStringList({"A", "D", "E"}));
        QCOMPARE(pane()->keyLine(), QStringLiteral("Key A \u00B7 tonight"));
        // The source list's song is still in G.
        QCOMPARE(f.hpm->sourceItems()[0].item->tonightKey(), QString());

        // Undone from the keyboard; the pane follows.
        QTest::keyClick(f.page, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.hpm->setlistItems()[0].item->tonightKey(), QString());
        f.press(f.setlistList(), 0);
        QCOMPARE(shownChords(), QStringList({"G", "C", "D"}));

        // "As written" takes the key away again.
        HomePageFixture::prompts().setNextMenuChoice(QVariant(QStringLiteral("F")));
        f.page->chooseTonightKey(1, QPoint());
        QCOMPARE(f.hpm->setlistItems()[1].item->tonightKey(), QStringLiteral("F"));
        HomePageFixture::prompts().setNextMenuChoice(QVariant(QString()));
        f.page->chooseTonightKey(1, QPoint());
        QCOMPARE(f.hpm->setlistItems()[1].item->tonightKey(), QString());

        // A song whose file names no key has no key to move from, and no entry for one.
        f.addToSetlist({2});
        HomePageFixture::chooseNext(QString());
        f.press(f.setlistList(), 2, Qt::NoModifier, Qt::RightButton);
        QVERIFY(!HomePageFixture::prompts().lastMenuTexts().isEmpty());
        QVERIFY(!HomePageFixture::prompts().lastMenuTexts().contains(
            QStringLiteral("Key for this gig\u2026")));
    }

    void exportsTheChartsOfTheSet()
    {
        // Songs without a chart (Charlie) are no reason to offer the book.
        f.addToSetlist({2});
        HomePageFixture::chooseNext(QString());
        f.page->onExportButtonClick();
        QVERIFY(!HomePageFixture::prompts().lastMenuTexts().contains(QStringLiteral("Charts PDF")));

        f.addToSetlist({0, 1});
        f.hpm->setTonightKey(1, QStringLiteral("A"));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("gig.pdf"));
        HomePageFixture::prompts().setNextMenuChoice(int(ExportFormat::ChartsPdf));
        HomePageFixture::prompts().setNextSaveFile(path);
        f.page->onExportButtonClick();
        QVERIFY(HomePageFixture::prompts().lastMenuTexts().contains(QStringLiteral("Charts PDF")));
        QVERIFY(HomePageFixture::prompts().lastSaveFileSuggestion().endsWith(
            QStringLiteral("New Setlist (charts).pdf")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList pages = poppler("pdftotext", file.readAll()).split(u'\f');
        QVERIFY(pages.size() >= 3);
        // The cover, then the charts in set order, the first in tonight's key.
        QVERIFY(pages.size() >= 4);
        QVERIFY(pages[0].indexOf(QStringLiteral("Charlie")) < pages[0].indexOf("Alpha Song"));
        QVERIFY(pages[0].indexOf(QStringLiteral("Alpha Song")) < pages[0].indexOf("Bravo"));
        QVERIFY(pages[1].startsWith(QStringLiteral("Charlie")));
        QVERIFY(pages[2].startsWith(QStringLiteral("Alpha Song")));
        QVERIFY(pages[2].contains(QStringLiteral("Key A")));
        QVERIFY(pages[3].startsWith(QStringLiteral("Bravo")));
    }

    void typeGrowsWithTheWindow()
    {
        f.press(f.sourceList(), 0);
        f.page->toggleChart();
        f.app->resize(900, 650);
        QTRY_VERIFY(pane()->width() < 500);
        const double small = pane()->typeSize();
        f.app->resize(1800, 1000);
        QTRY_VERIFY(pane()->width() > 800);
        QTRY_VERIFY(pane()->typeSize() > small * 1.5);
        f.app->resize(1200, 700);
    }
};

QTEST_MAIN(TestChartPane)
#include "test_chart_pane.moc"
