#pragma once

// One home screen for a whole test program, over a small library written into a temporary
// folder. Each test starts from the same state: all songs listed, nothing selected, an empty
// setlist, no anchors.

#include "app/my_app.h"
#include "core/folder_watch.h"
#include "core/global_data.h"
#include "core/service_locator.h"
#include "pages/home_page/home_page.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "platform/prompts.h"
#include "platform/theme.h"
#include "recording_launcher.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;

class HomePageFixture
{
public:
    QTemporaryDir folder;
    std::unique_ptr<MyApp> app;
    MyHomePage *page = nullptr;
    HomePageManager *hpm = nullptr;
    GlobalDataManager *gdm = nullptr;
    RecordingLauncher launcher;

    // Titles in library order: Alpha Song, Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel.
    bool setUp()
    {
        if (!folder.isValid())
            return false;
        writeSong("alpha.cho",
                  "{title: Alpha Song}\n{artist: Zed Band}\n{duration: 3:00}\n"
                  "{tempo: 120}\n{energy: 5}\n{color: r}\n{book: Rock}\n");
        writeSong("bravo.cho",
                  "{title: Bravo}\n{artist: Amy}\n{duration: 200}\n{tempo: 90}\n"
                  "{energy: 3}\n{color: G}\n{book: Rock}\n");
        writeSong("charlie.cho",
                  "{title: Charlie}\n{artist: Mo}\n{duration: 4:00}\n{tempo: 100}\n"
                  "{book: Slow}\n");
        writeSong("delta.cho",
                  "{title: Delta}\n{artist: Bea}\n{duration: 150}\n{tempo: 140}\n"
                  "{energy: 8}\n{color: b}\n");
        writeSong("echo.cho",
                  "{title: Echo}\n{artist: Cy}\n{duration: 210}\n{energy: 4}\n{color: y}\n");
        writeSong("foxtrot.cho",
                  "{title: Foxtrot}\n{artist: Di}\n{duration: 90}\n{tempo: 110}\n"
                  "{energy: 6}\n{color: c}\n");
        writeSong("golf.cho",
                  "{title: Golf}\n{artist: Ed}\n{duration: 120}\n{tempo: 80}\n"
                  "{energy: 2}\n{color: p}\n");
        writeSong("hotel.cho",
                  "{title: Hotel}\n{artist: Flo}\n{duration: 300}\n{tempo: 130}\n"
                  "{energy: 7}\n{color: red}\n");
        QDir(folder.path()).mkdir(QStringLiteral("Setlists"));
        writeSong("Setlists/Gig.txt", "--- Set 1 ---\n/Bring capo\nalpha\nbravo\n- Thank you -\n");

        theme::applyTheme(*qApp);
        setupServiceRegistry();
        gdm = &getService<GlobalDataManager>();
        hpm = &getService<HomePageManager>();
        gdm->settings.sources = {{QStringLiteral("Test"), folder.path()}};
        gdm->settings.currentSource = QStringLiteral("Test");
        hpm->setUrlLauncher(&launcher);

        app = std::make_unique<MyApp>();
        gdm->setWindowManager(&app->windowManager());
        app->resize(1200, 700);
        app->start();
        page = app->homePage();
        // Tests write into the folder while the screen shows it; only the tests of the live
        // folder let the screen follow such writes.
        page->folderWatch().setEnabled(false);
        // Every test of the screen also checks that both list models keep Qt's model rules
        // through whatever the test does to them.
        for (RowListView *list : {sourceList(), setlistList()}) {
            if (!list)
                return false;
            new QAbstractItemModelTester(
                list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest, app.get());
        }
        QSignalSpy loaded(page, &MyHomePage::sourceLoaded);
        app->show();
        QApplication::setActiveWindow(app.get());
        return QTest::qWaitForWindowExposed(app.get()) && (loaded.count() > 0 || loaded.wait(10000))
            && hpm->sourceItems().size() == 8;
    }

    // The seam every question to the user goes through; answers are queued here.
    static Prompts &prompts() { return Prompts::instance(); }
    // A menu choice by the entry's value; an empty text closes the menu without a choice.
    static void chooseNext(const QString &value)
    {
        prompts().setNextMenuChoice(value.isEmpty() ? QVariant() : QVariant(value));
    }

    void reset()
    {
        page->closeDrawer();
        gdm->showColors = true;
        gdm->settings.timeBetween = 0;
        gdm->settings.resetNumbersPerSection = true;
        prompts().clearForTests();
        hpm->clearSetlist();
        page->onListSelected(QString());
        QTest::keyClick(page, Qt::Key_Escape);
        page->calcSetlistWidths();
        page->build(MyHomePage::SourceRows | MyHomePage::SetlistRows);
        launcher.launched.clear();
    }

    RowListView *sourceList() const
    {
        return page->findChild<RowListView *>(QStringLiteral("sourceList"));
    }
    RowListView *setlistList() const
    {
        return page->findChild<RowListView *>(QStringLiteral("setlistList"));
    }

    static QPoint rowCenter(RowListView *list, int row)
    {
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    static void press(RowListView *list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = rowCenter(list, row);
        QTest::mousePress(list->viewport(), button, modifiers, at);
        QTest::mouseRelease(list->viewport(), button, modifiers, at);
    }

    // A double click as the platform may deliver it: the second press comes as the double click.
    static void doubleClick(RowListView *list, int row,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = rowCenter(list, row);
        QTest::mousePress(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, modifiers, at);
    }

    // Puts the songs of these source rows into the setlist through the screen, then clears the
    // selection again.
    void addToSetlist(const QList<int> &sourceRows)
    {
        for (int row : sourceRows)
            hpm->sourceSelect(row);
        page->addSelectedToList();
        QTest::keyClick(page, Qt::Key_Escape);
    }

    static QList<int> selectedRows(const QList<ListViewItem> &rows)
    {
        QList<int> selected;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].selected)
                selected.append(i);
        }
        return selected;
    }

    static QStringList titles(const QList<ListViewItem> &rows)
    {
        QStringList result;
        for (const ListViewItem &row : rows)
            result.append(row.item->title());
        return result;
    }

    // Writes a file into the library's folder; the next load reads it.
    void writeSong(const char *name, const char *text)
    {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
};
