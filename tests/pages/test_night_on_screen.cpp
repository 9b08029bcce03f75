/*
 * Plays a gig through on the home page by simulated keys, clicks and menu choices, then checks
 * what the rows, labels and files show. Text typed into the header fields goes into the plan held
 * by f.hpm, and the title marks, the totals line, the stage view and the setlist's text are
 * checked against it. Played songs travel the other way: they are appended to a log file, loaded
 * into an index, and shown in the source list, the search and the title marks. The cases share one
 * fixture and its folder, so the log is emptied before each case, and cases that rewrite a song
 * file put it back. Answers to menus and dialogs are queued before the action that opens them.
 */
#include "pages/home_page_fixture.h"

#include "core/plan_format.h"
#include "core/setlist_format.h"
#include "pages/home_page/gig_bar.h"
#include "platform/alert_bar.h"

#include "core/played_log.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/stage_view.h"

#include <QAction>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <QLabel>
#include <QLineEdit>

using namespace quillory;

// The gig on the home screen: its day, place and curfew in the setlist's header.
class TestNightOnScreen : public QObject
{
    Q_OBJECT

private:
    // Set up once in initTestCase() and kept for the whole run, so what a case leaves in the
    // folder or the settings is still there for the next one unless init() clears it.
    HomePageFixture f;

    // Gives null when the page has no line edit of that name. The callers use the result
    // unchecked, so a misspelt name crashes the test instead of failing a comparison.
    QLineEdit *field(const char *name) const
    {
        return f.page->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // Enters text as a user would: the old text goes first, and Return ends the edit so that the
    // page takes the value. An empty text sends Return alone, which is how a case empties a field.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = field(name);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Null when there is no alert. Because init() deletes the bars left over, one that is found
    // here was raised by the running case.
    AlertBar *alert() const { return f.app->findChild<AlertBar *>(); }
    // Cell 1 holds the title together with its marks, such as "Bravo [flex, drop]". A row with too
    // few cells gives an empty string, so the comparison fails without a crash.
    QString titleCell(int row) const
    {
        return f.setlistList()
            ->model()
            ->index(row, 0)
            .data(RowListModel::CellsRole)
            .toStringList()
            .value(1);
    }
    QString totals() const
    {
        return f.page->findChild<QLabel *>(QStringLiteral("totalsLine"))->text();
    }
    QString playedLog() const { return playedLogPath(f.folder.path()); }
    QString label(StageView *view, const char *name) const
    {
        return view->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // Gives the whole row, so its size also tells whether the optional columns are shown: five
    // cells without them, seven with both.
    QStringList sourceCells(int row) const
    {
        return f.sourceList()->model()->index(row, 0).data(RowListModel::CellsRole).toStringList();
    }
    void trigger(const char *action)
    {
        f.page->findChild<QAction *>(QString::fromLatin1(action))->trigger();
    }
    // The choice is queued before the right click, because the menu is answered while the press is
    // being handled. The same action sets the flex mark and takes it away again.
    void chooseFlex(int row)
    {
        f.prompts().setNextMenuChoice(QVariant::fromValue(MyHomePage::RowAction::Flex));
        f.press(f.setlistList(), row, Qt::NoModifier, Qt::RightButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init()
    {
        // Removing the file is not enough: the index in memory keeps its plays until load() reads
        // the folder again, and an earlier case's plays would then show up in the marks and
        // counts.
        QFile::remove(playedLog());
        f.hpm->sourceList().played().load(f.folder.path());
        f.reset();
        for (AlertBar *a : f.app->findChildren<AlertBar *>())
            delete a;
    }

    // The tunings come from the song files, read again on a worker after every reload of the
    // folder: the marks follow a file that changed without holding the window up.
    void tuningMarkFollowsTheSongFile()
    {
        const char *alpha = "{title: Alpha Song}\n{artist: Zed Band}\n{duration: 3:00}\n"
                            "{tempo: 120}\n{energy: 5}\n{color: r}\n{book: Rock}\n";
        // Waits for the folder load only. The tunings arrive later from the worker, which is why
        // the checks after a reload retry with QTRY_COMPARE.
        const auto reload = [this] {
            QFuture<void> load = f.page->refreshSource();
            QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 10000);
        };
        // Also runs when a check fails and returns early, so the later cases do not find Alpha
        // Song with a changed tuning.
        const auto restore = qScopeGuard([&] {
            f.writeSong("alpha.cho", alpha);
            reload();
        });
        f.addToSetlist({0, 1}); // Alpha Song, Bravo
        QCOMPARE(titleCell(1), QStringLiteral("Bravo"));

        f.writeSong("alpha.cho", QByteArray(alpha).append("{tuning: Drop D}\n").constData());
        reload();
        // The mark stands on Bravo, the song after the retuned one. Alpha Song, whose file
        // changed, opens the setlist and gets no mark.
        QTRY_COMPARE(titleCell(1), QStringLiteral("Bravo [tuning]"));
        QCOMPARE(titleCell(0), QStringLiteral("Alpha Song"));

        f.writeSong("alpha.cho", alpha);
        reload();
        QTRY_COMPARE(titleCell(1), QStringLiteral("Bravo"));
    }

    // Follows three typed values into the plan and the file text. The venue loses its outer
    // spaces, "11pm" becomes "23:00", and the three lines stand before the first divider. The text
    // is built from the document in memory, so nothing has to be saved for the check.
    void gigFieldsGoIntoTheSetlistFile()
    {
        f.hpm->loadSetlist(QStringLiteral("Gig"));
        type("gigDateField", "2026-12-19");
        type("venueField", "  The Anchor ");
        type("curfewField", "11pm");
        QCOMPARE(field("venueField")->text(), QString("The Anchor"));
        QCOMPARE(field("curfewField")->text(), QString("23:00"));
        QVERIFY(f.hpm->modified());
        const QByteArray bytes = setlistFileContent(*f.hpm->document().toSetlist("Gig"));
        QVERIFY2(bytes.startsWith("/{date: 2026-12-19}\n/{venue: The Anchor}\n/{curfew: 23:00}\n"
                                  "--- Set 1 ---\n"),
                 bytes.constData());

        // Each field is one step back.
        f.setlistList()->setFocus();
        // The list must have the focus here, since a focused line edit takes Ctrl+Z for its own
        // text undo. One step takes back the curfew, typed last, and leaves the venue alone.
        QTest::keyClick(f.setlistList(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!f.hpm->plan().curfew);
        QCOMPARE(field("curfewField")->text(), QString());
        QCOMPARE(field("venueField")->text(), QString("The Anchor"));
    }

    // A refused date leaves both the field and the plan at the last good value, 2026-12-19. An
    // empty field is no error: it takes the date away, and the plan then holds an invalid QDate.
    void textThatIsNoDateIsRefused()
    {
        type("gigDateField", "2026-12-19");
        type("gigDateField", "19/12");
        QVERIFY(alert());
        QVERIFY(alert()->text().contains(QStringLiteral("is not a date")));
        QCOMPARE(field("gigDateField")->text(), QString("2026-12-19"));
        QCOMPARE(f.hpm->plan().date, QDate(2026, 12, 19));
        type("gigDateField", "");
        QVERIFY(!f.hpm->plan().date.isValid());
    }

    // Flex songs from the row's menu: marked in the row, summed apart in the totals, and the
    // ones to drop named when the night runs past its curfew.
    void flexFromTheRowMenu()
    {
        f.addToSetlist({0, 1, 2}); // Alpha Song 3:00, Bravo 3:20, Charlie 4:00
        chooseFlex(1);
        QVERIFY(f.prompts().lastMenuTexts().contains(QStringLiteral("Flex (may be dropped)")));
        QCOMPARE(titleCell(1), QString("Bravo [flex]"));
        QVERIFY(f.setlistList()
                    ->model()
                    ->index(1, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("may be dropped")));
        // The three songs last 10:20 together; without Bravo's 3:20 that leaves 7:00.
        QVERIFY(totals().contains(QStringLiteral("7:00 without flex")));

        type("startTimeField", "21:00");
        // From 21:00 to 21:09 there are 9:00 for 10:20 of music, 1:20 too little. Dropping Bravo
        // brings the night down to 7:00, which fits.
        type("curfewField", "21:09");
        QCOMPARE(titleCell(1), QString("Bravo [flex, drop]"));
        QVERIFY2(totals().contains(QStringLiteral("drop Bravo to finish on time")),
                 qPrintable(totals()));
        // Now there are 12:00 for 10:20, so 1:40 is left and nothing needs to be dropped.
        type("curfewField", "21:12");
        QVERIFY2(totals().contains(QStringLiteral("1:40 to spare")), qPrintable(totals()));

        chooseFlex(1);
        QVERIFY(f.prompts().lastMenuTexts().contains(QStringLiteral("Not flex")));
        QCOMPARE(titleCell(1), QString("Bravo"));
        f.setlistList()->setFocus();
        QTest::keyClick(f.setlistList(), Qt::Key_Z, Qt::ControlModifier);
        // Undo brings the flex mark back without "drop", because the curfew is still 21:12 and the
        // songs fit.
        QCOMPARE(titleCell(1), QString("Bravo [flex]"));
    }

    // The stage view plays the setlist through: Space and Page Down move on, each song moved
    // on from goes into the played log with the time it started, Escape leaves.
    void stageViewPlaysTheGig()
    {
        f.addToSetlist({0, 1, 2}); // Alpha Song 3:00, Bravo 3:20, Charlie 4:00
        // The cue goes in at row 1, between Alpha Song and Bravo. It is added to the model behind
        // the page's back, so build() has to refresh the rows afterwards. The stage view shows it
        // along with Bravo and does not count it as a song.
        f.hpm->addNonSong(1, QStringLiteral("Capo 2"), QString(), false);
        f.page->build(MyHomePage::SetlistRows);
        type("startTimeField", "21:00");
        type("gigDateField", "2026-12-19");
        type("venueField", "The Anchor");
        f.setlistList()->setFocus();

        QTest::keyClick(f.page, Qt::Key_F11);
        StageView *view = f.page->stageView();
        QVERIFY(view);
        QVERIFY(view->isFullScreen());
        // The clock counts in seconds and starts at 21:01:00, one minute after the planned start.
        // The lambda below holds a reference to it, so adding to now moves the view's time, and
        // now has to live as long as the view may read it.
        qint64 now = QDateTime(QDate(2026, 12, 19), QTime(21, 1, 0)).toSecsSinceEpoch();
        view->setClockForTests([&now] {
            return now;
        });
        QCOMPARE(label(view, "stageTitle"), QString("Ready"));
        QCOMPARE(label(view, "stageNext"), QString("Next: Alpha Song  (120 BPM \u00B7 3:00)"));

        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(label(view, "stageTitle"), QString("Alpha Song"));
        QCOMPARE(label(view, "stageOffset"), QString("1:00 behind"));
        QCOMPARE(label(view, "stageClock"), QString("21:01"));
        // It is now 21:04:20. Bravo was planned for 21:03:00, after Alpha Song's 3:00, which makes
        // the gig 1:20 behind.
        now += 200;
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(label(view, "stageTitle"), QString("Bravo"));
        QCOMPARE(label(view, "stageCue"), QString("Cue: Capo 2"));
        QCOMPARE(label(view, "stageOffset"), QString("1:20 behind"));
        QCOMPARE(label(view, "stagePosition"), QString("Song 2 of 3"));
        // At 21:06:00 Left returns to Alpha Song and Right moves on to Bravo again within the same
        // second. Alpha Song is logged a second time by this, while Bravo's first 100 seconds
        // leave no entry.
        now += 100;
        QTest::keyClick(view, Qt::Key_Left); // pressed too soon: back to Alpha Song
        QCOMPARE(label(view, "stageTitle"), QString("Alpha Song"));
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(label(view, "stageTitle"), QString("Bravo"));

        // Readable from two metres at 1920 x 1080: the title's pixel height.
        view->resize(1920, 1080);
        qInfo("title at 1920x1080: %d px", view->titlePixelHeight());
        // Both floors are about an eighth of the window's height, 140 of 1080 and 90 of 720
        // pixels, so the title has to grow with the window.
        QVERIFY2(view->titlePixelHeight() >= 140,
                 qPrintable(QString::number(view->titlePixelHeight())));
        view->resize(1280, 720);
        qInfo("title at 1280x720: %d px", view->titlePixelHeight());
        QVERIFY2(view->titlePixelHeight() >= 90,
                 qPrintable(QString::number(view->titlePixelHeight())));

        now += 60;
        QTest::keyClick(view, Qt::Key_Escape);
        // Leaving is waited for before the log is read, since the song still playing is logged as
        // the view closes.
        QTRY_VERIFY(!f.page->stageView());
        const QList<PlayedSong> log = readPlayedLogFile(playedLog());
        QCOMPARE(log.size(), 3);
        QCOMPARE(
            log[0],
            (PlayedSong{QDate(2026, 12, 19), "The Anchor", "", "alpha.cho", 21 * 3600 + 60, 200}));
        // Counted from 21:01:00 to 21:06:00: going back did not restart Alpha Song's time.
        QCOMPARE(log[1].duration, qint64(300)); // moved on from again, later
        QCOMPARE(log[2].fileName, QString("bravo.cho"));
        QCOMPARE(log[2].start, qint64(21 * 3600 + 60 + 300));
        // Alpha Song has two entries in the file from this one gig, yet the index counts a single
        // play.
        QCOMPARE(log[2].duration, qint64(60)); // left while it played
        // The source list follows the log.
        QCOMPARE(f.hpm->sourceList().played().index().value("alpha.cho").plays, 1);
    }

    // From the played log: the Last played and Plays columns (hidden until asked for), the
    // search's "notplayed:N" word, and the songs played at this venue on the last visit.
    void playedLogOnScreen()
    {
        // The search counts back from the current day, so the plays are dated relative to today;
        // fixed dates would drift out of the tested ranges.
        const QDate today = QDate::currentDate();
        const auto ago = [&today](int days) {
            return today.addDays(-days);
        };
        for (const PlayedSong &song :
             {PlayedSong{ago(70), "The Anchor", "Gig", "alpha.cho", 21 * 3600, 180},
              PlayedSong{ago(70), "The Anchor", "Gig", "bravo.cho", 21 * 3600 + 200, 200},
              PlayedSong{ago(10), "Hall", "Gig", "alpha.cho", 21 * 3600, 180}})
            QCOMPARE(appendPlayed(playedLog(), song), QString());
        // appendPlayed() was given only the file's path, so the index learns of the new plays
        // through this load.
        f.hpm->sourceList().played().load(f.folder.path());

        QCOMPARE(sourceCells(0).size(), 5); // hidden by default
        trigger("actionLastPlayedColumn");
        trigger("actionPlaysColumn");
        QVERIFY(f.gdm->settings.showLastPlayed && f.gdm->settings.showPlays);
        QStringList headers;
        for (const ColumnSpec &c : f.sourceList()->columnLayout().columns)
            headers.append(c.header);
        QCOMPARE(headers.mid(headers.size() - 2), QStringList({"Last played", "Plays"}));
        // The two columns are added after the five usual ones. Alpha Song shows its later play and
        // a count of 2; a song that was never played shows empty cells, not a zero.
        QCOMPARE(sourceCells(0).mid(5), QStringList({ago(10).toString(Qt::ISODate), "2"}));
        QCOMPARE(sourceCells(1).mid(5), QStringList({ago(70).toString(Qt::ISODate), "1"}));
        QCOMPARE(sourceCells(2).mid(5), QStringList({"", ""}));
        trigger("actionLastPlayedColumn");
        trigger("actionPlaysColumn");
        QCOMPARE(sourceCells(0).size(), 5);

        // Not played in the last four weeks: Alpha Song was, ten days ago.
        QLineEdit *search = f.page->findChild<QLineEdit *>(QStringLiteral("sourceSearch"));
        // Four weeks are 28 days: Alpha Song, played 10 days ago, drops out, while Bravo at 70
        // days and the unplayed Hotel stay. Twelve weeks are 84 days, so Bravo drops out too.
        search->setText(QStringLiteral("notplayed:4w"));
        QStringList titles = f.titles(f.hpm->sourceItems());
        QVERIFY(!titles.contains("Alpha Song"));
        QVERIFY(titles.contains("Bravo") && titles.contains("Hotel"));
        search->setText(QStringLiteral("notplayed:12w"));
        QVERIFY(!f.titles(f.hpm->sourceItems()).contains("Bravo"));
        search->setText(QString());
        QCOMPARE(f.hpm->sourceItems().size(), 8);

        // At The Anchor again: Bravo was played there on the last visit (and Alpha Song too).
        f.addToSetlist({1, 2});
        type("venueField", "The Anchor");
        QCOMPARE(titleCell(0), QString("Bravo [played here]"));
        QCOMPARE(titleCell(1), QString("Charlie"));
        QVERIFY(
            f.setlistList()
                ->model()
                ->index(0, 0)
                .data(Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("on the last visit, ") + ago(70).toString(Qt::ISODate)));
        // The mark depends on the venue, not on the latest gig: Bravo was not played at Hall, so
        // it goes.
        type("venueField", "Hall");
        QCOMPARE(titleCell(0), QString("Bravo"));
    }

    // "Mark as played" puts every song of the setlist into the log at its clock time.
    void markAsPlayed()
    {
        f.addToSetlist({0, 1});
        type("startTimeField", "20:00");
        type("gigDateField", "2026-11-01");
        trigger("actionMarkPlayed");
        const QList<PlayedSong> log = readPlayedLogFile(playedLog());
        QCOMPARE(log.size(), 2);
        // Bravo starts 180 seconds after 20:00, when Alpha Song's 3:00 are over, and is logged
        // with its own length of 200 seconds.
        QCOMPARE(log[1],
                 (PlayedSong{QDate(2026, 11, 1), "", "", "bravo.cho", 20 * 3600 + 180, 200}));
        QCOMPARE(f.hpm->sourceList().played().index().value("bravo.cho").plays, 1);
    }

    // "Export…" > "Performing-rights report…": a gig of the log as a CSV with a header row.
    void rightsReportExport()
    {
        // The writers are read from the song's file when the report is made.
        QFile song(f.folder.filePath("alpha.cho"));
        QVERIFY(song.open(QIODevice::ReadOnly));
        const QByteArray original = song.readAll();
        song.close();
        // Opening with WriteOnly empties the file before the old bytes go back. The guard is
        // destroyed before song, whose destructor then closes the file and flushes what was
        // written.
        const auto restore = qScopeGuard([&] {
            QVERIFY(song.open(QIODevice::WriteOnly));
            song.write(original);
        });
        QVERIFY(song.open(QIODevice::Append));
        song.write("{composer: Ann Lee}\n{lyricist: Bo}\n");
        song.close();
        QCOMPARE(
            appendPlayed(playedLog(),
                         {QDate(2026, 10, 1), "The Anchor", "Gig", "alpha.cho", 21 * 3600, 185}),
            QString());
        f.hpm->sourceList().played().load(f.folder.path());
        QTemporaryDir out;
        const QString path = out.filePath("report.csv");
        // Two menus open one after the other, first the format and then the gig, so the choices
        // are queued in that order. The texts checked below are those of the second menu.
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(ExportFormat::RightsReport)));
        f.prompts().setNextMenuChoice(QVariant::fromValue(0)); // the latest gig
        f.prompts().setNextSaveFile(path);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
        QVERIFY(f.prompts().lastMenuTexts().contains("2026-10-01 \u00B7 The Anchor \u00B7 Gig"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(f.prompts().lastMenuTexts().contains(
            QStringLiteral("Last year (%1)").arg(QDate::currentDate().year() - 1)));
        // The logged 185 seconds come out as 3:05, and 21 * 3600 as 21:00. The whole file is
        // compared, including the CRLF line ends.
        QCOMPARE(file.readAll(),
                 QByteArray("Title,Composer,Lyricist,Duration,Date,Venue,Start,Setlist,File\r\n"
                            "Alpha Song,Ann Lee,Bo,3:05,2026-10-01,The Anchor,21:00,Gig,"
                            "alpha.cho\r\n"));
    }
};

// QTEST_MAIN creates the application object before the test object, so the fixture inside the
// class is constructed with an application already there.
QTEST_MAIN(TestNightOnScreen)
#include "test_night_on_screen.moc"
