/*
 * Checks how a start time, targets and breaks shape the setlist on the home page, and what the
 * energy curve and the exports make of it. Values typed into the fields or given by the faked
 * divider dialog reach the plan and the items in f.hpm; the row cells, the totals line and the
 * exported files are then compared with times worked out by hand. Answers to prompts are queued
 * before the click or call that opens them. The cases share one fixture, so those that change the
 * theme, the save fault, the export folder or a song's key undo it with a scope guard, which also
 * runs when a check fails.
 */
#include "pages/home_page_fixture.h"

#include "core/save_file.h"
#include "core/setlist_export.h"
#include "pages/home_page/energy_curve_view.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/setlist_panel.h"
#include "pdf_text.h"
#include "platform/alert_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>

using namespace quillory;

// The night's plan on the home screen: start time and target fields, the Time column, the
// divider's break and target, the energy curve and "Export…".
class TestPlanOnScreen : public QObject
{
    Q_OBJECT

private:
    // Built once for the class; init() resets it and removes old alerts before each case and each
    // data row.
    HomePageFixture f;

    // The name is the widget's object name. An unknown one gives null, which the callers do not
    // check.
    QLineEdit *field(const char *name) const
    {
        return f.page->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    // The text can hold markup: a target that is overrun is written as a coloured span, so
    // comparisons see the tags as well.
    QLabel *totals() const { return f.page->findChild<QLabel *>(QStringLiteral("totalsLine")); }
    // The row has six cells without a start time. With one, the clock time follows as the last
    // cell, which is why the cases read it with last().
    QStringList cells(int row) const
    {
        return f.setlistList()->model()->index(row, 0).data(RowListModel::CellsRole).toStringList();
    }
    // Read from the layout the list uses at this moment, so the Time column appears here only
    // while it is shown.
    QStringList headers() const
    {
        QStringList names;
        for (const ColumnSpec &c : f.setlistList()->columnLayout().columns)
            names.append(c.header);
        return names;
    }
    // Return is what hands the value over; setting the text alone would leave the edit unfinished.
    // With an empty text the field is cleared and confirmed, which removes the start time or
    // target.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = field(name);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Both answers must be waiting before the click, because the format menu and the save dialog
    // open one after the other while it is handled. A question about the song folder needs a third
    // answer, which the caller queues.
    void exportAs(ExportFormat format, const QString &path)
    {
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(format)));
        f.prompts().setNextSaveFile(path);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
    }
    AlertBar *alert() const { return f.app->findChild<AlertBar *>(); }
    // Opens the save dialog of an export and cancels it; the folder it would have opened at.
    QString suggestedFolder(ExportFormat format)
    {
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(format)));
        // nullopt stands for a cancelled dialog: no file is written, but the path that was
        // suggested is still recorded.
        f.prompts().setNextSaveFile(std::nullopt);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
        return QFileInfo(f.prompts().lastSaveFileSuggestion()).absolutePath();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init()
    {
        // Alerts outlive the case that raised them, so they are deleted here; otherwise a check
        // that no alert is shown could fail because of an earlier case.
        f.reset();
        for (AlertBar *a : f.app->findChildren<AlertBar *>())
            delete a;
    }

    void startTimeGivesClockTimes()
    {
        f.addToSetlist({0, 1}); // Alpha Song 3:00, Bravo 3:20
        QCOMPARE(headers().size(), 6);
        type("startTimeField", "21:00");
        // The start is kept as seconds since midnight, so 21:00 is 75600. No start is an empty
        // optional, which keeps it apart from midnight, the value 0.
        QCOMPARE(f.hpm->plan().startTime, std::optional<qint64>(21 * 3600));
        QCOMPARE(headers().last(), QStringLiteral("Time"));
        QCOMPARE(cells(0).last(), QStringLiteral("21:00"));
        QCOMPARE(cells(1).last(), QStringLiteral("21:03"));
        // 21:00 plus 6:20 is 21:06:20; the totals line leaves out the seconds.
        QVERIFY2(totals()->text().endsWith(QStringLiteral(" \u00B7 21:00 to 21:06")),
                 qPrintable(totals()->text()));

        // Not a clock time: the field shows the setlist's start again.
        type("startTimeField", "25:00");
        QCOMPARE(field("startTimeField")->text(), QStringLiteral("21:00"));
        QCOMPARE(f.hpm->plan().startTime, std::optional<qint64>(21 * 3600));

        // Emptied: no clock times and no Time column, the totals line as before.
        type("startTimeField", "");
        // Removing the start takes the column out of both the layout and the rows, so headers and
        // cells still match in number.
        QVERIFY(!f.hpm->plan().startTime);
        QCOMPARE(headers().size(), 6);
        QCOMPARE(cells(0).size(), 6);
        QCOMPARE(totals()->text(), QStringLiteral("2 songs; running time: 6:20"));
    }

    // The common ways of writing a time are taken and shown as the setlist keeps them; anything
    // else is refused with the reason, and the field shows the start the setlist has.
    void startTimeForms_data()
    {
        // The columns are the field typed into, the text, what the field shows afterwards, and the
        // alert's full text. startTimeForms() sets 20:00 and 1:00:00 first, so refused rows expect
        // one of these two back.
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal"); // "" when taken

        const char *start = "startTimeField";
        QTest::newRow("21.00") << start << "21.00"
                               << "21:00"
                               << "";
        QTest::newRow("2100") << start << "2100"
                              << "21:00"
                              << "";
        QTest::newRow("9pm") << start << "9pm"
                             << "21:00"
                             << "";
        QTest::newRow("9:30 pm") << start << "9:30 pm"
                                 << "21:30"
                                 << "";
        // Seconds are kept when they are given, while the forms without seconds come out as plain
        // hours and minutes.
        QTest::newRow("21:00:30") << start << "21:00:30"
                                  << "21:00:30"
                                  << "";
        QTest::newRow("25:00")
            << start << "25:00"
            << "20:00"
            << "\u201C25:00\u201D is not a time of day: the hours go from 0 to 23.";
        QTest::newRow("a word")
            << start << "late"
            << "20:00"
            << "\u201Clate\u201D is not a time. Type it as 21:00, 21.00, 2100 or 9pm.";
        // The length field goes through the same steps as the start time but has its own message,
        // and it falls back to the target of 1:00:00.
        QTest::newRow("target, not a length")
            << "setlistTargetField"
            << "an hour"
            << "1:00:00"
            << "\u201Can hour\u201D is not a length. Type it as 45:00 or 1:30:00.";
    }

    void startTimeForms()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);

        f.addToSetlist({0});
        type("startTimeField", "20:00");
        type("setlistTargetField", "1:00:00");
        // Marks the setlist as unchanged after the two values are set, so modified() tells whether
        // the text typed next was taken. The accepted rows all give a start other than 20:00 and
        // therefore do change the setlist.
        f.hpm->document().markSaved(QStringLiteral("Plan"));
        // The helpers take a bare pointer, so the bytes are kept in a variable that lives through
        // both calls.
        const QByteArray name = fieldName.toLatin1();
        type(name.constData(), typed);

        QCOMPARE(field(name.constData())->text(), shown);
        QCOMPARE(f.hpm->modified(), refusal.isEmpty());
        AlertBar *shownAlert = alert();
        QCOMPARE(shownAlert != nullptr, !refusal.isEmpty());
        if (shownAlert) {
            QCOMPARE(shownAlert->text(), refusal);
            QVERIFY(shownAlert->isVisible());
            // After a refusal both values are checked, whichever field was typed into: a rejected
            // text must change neither of them.
            QCOMPARE(f.hpm->plan().startTime, std::optional<qint64>(20 * 3600));
            QCOMPARE(f.hpm->plan().target, 3600);
        }
    }

    void targetShowsOverAndUnder()
    {
        f.addToSetlist({0, 1});
        // The songs last 6:20, which is 1:20 more than 5:00. Being over is shown in bold red, and
        // the label has to be in rich text mode for the span to be drawn as a colour.
        type("setlistTargetField", "5:00");
        QCOMPARE(f.hpm->plan().target, 300);
        QCOMPARE(totals()->textFormat(), Qt::RichText);
        QVERIFY2(totals()->text().contains(QStringLiteral(
                     "color:#c62828;font-weight:bold\">5:00 target, 1:20 over</span>")),
                 qPrintable(totals()->text()));
        // 10:00 less 6:20 leaves 3:40; being under the target needs no markup, so the plain text
        // can be compared whole.
        type("setlistTargetField", "10:00");
        QCOMPARE(totals()->text(),
                 QStringLiteral("2 songs; running time: 6:20 \u00B7 10:00 target, 3:40 under"));
    }

    void dividerCarriesBreakAndTarget()
    {
        f.addToSetlist({0, 1});
        // Break and target are in seconds, 15:00 and 2:00 here. The content is queued because
        // addNonSong() asks for it.
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 900, 120});
        f.page->addNonSong(1, true);
        type("startTimeField", "20:00");
        const SetlistItem &divider = *f.hpm->setlistItems()[1].item;
        QCOMPARE(divider.breakLength(), 900);
        QCOMPARE(divider.target(), 120);
        // The divider sums up the songs after it, here only Bravo: 3:20 against a target of 2:00
        // is 1:20 over. The break is not part of that sum.
        QCOMPARE(cells(1)[2],
                 QStringLiteral("1 songs \u00B7 break 15:00 \u00B7 2:00 target, 1:20 over"));
        QCOMPARE(cells(2).last(), QStringLiteral("20:18")); // 3:00 of Alpha Song and the break
        // The break counts towards the whole night: 180 + 200 + 900 seconds.
        QCOMPARE(f.hpm->runningTime(), 180 + 200 + 900);
        const QVariantList colors
            = f.setlistList()->model()->index(1, 0).data(RowListModel::RowColorsRole).toList();
        QCOMPARE(colors[1].value<QColor>(), theme::colors().overTarget);

        // The dialog opens with the divider's plan and can take it away again.
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 0, 0});
        f.page->editNonSong(1);
        QCOMPARE(f.prompts().nonSongRequests().last().dialogTitle, QStringLiteral("Edit Divider"));
        QCOMPARE(f.hpm->setlistItems()[1].item->breakLength(), 0);
        QCOMPARE(cells(1)[2], QStringLiteral("1 songs"));
        QCOMPARE(cells(2).last(), QStringLiteral("20:03"));
    }

    // The start time is part of the setlist: Undo puts the field and the clock times back.
    void undoPutsTheStartFieldBack()
    {
        f.addToSetlist({0, 1});
        type("startTimeField", "20:00");
        type("startTimeField", "21:00");
        QCOMPARE(cells(0).last(), QStringLiteral("21:00"));
        auto *undoButton = f.page->findChild<QToolButton *>(QStringLiteral("undoButton"));

        // Clicked instead of pressing Ctrl+Z, which a line edit with the focus would use for its
        // own text. Each typed start is a step of its own, so the second click leads back to no
        // start at all.
        QTest::mouseClick(undoButton, Qt::LeftButton);
        QCOMPARE(field("startTimeField")->text(), QStringLiteral("20:00"));
        QCOMPARE(cells(0).last(), QStringLiteral("20:00"));
        QTest::mouseClick(undoButton, Qt::LeftButton);
        QCOMPARE(field("startTimeField")->text(), QString());
        QCOMPARE(f.hpm->plan().startTime, std::nullopt);
    }

    // What the divider dialog gives back, texts and plan, is one step to undo.
    void dividerDialogIsOneUndoStep()
    {
        f.addToSetlist({0, 1});
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 600, 0});
        f.page->addNonSong(1, true);
        // Title, text, break and target all change in this one edit. If they were separate steps,
        // the single undo below would put back only some of them.
        f.prompts().setNextNonSong(
            NonSongContent{QStringLiteral("Late set"), QStringLiteral("Capo 2\n"), 900, 2700});
        f.page->editNonSong(1);
        QCOMPARE(f.hpm->setlistItems()[1].item->title(), QStringLiteral("Late set"));
        QCOMPARE(f.hpm->setlistItems()[1].item->breakLength(), 900);

        f.page->undo();
        // Fetched again after the undo, so the checks look at the item that is in the row now.
        const SetlistItem &divider = *f.hpm->setlistItems()[1].item;
        QCOMPARE(divider.title(), QStringLiteral("Set 2"));
        QCOMPARE(divider.breakLength(), 600);
        QCOMPARE(divider.target(), 0);
        QVERIFY(cells(1)[2].contains(QStringLiteral("break 10:00")));
        f.page->undo(); // the divider goes, with its plan, in one step
        QCOMPARE(f.hpm->setlistItems().size(), 2);
    }

    void energyCurveFollowsEdits()
    {
        auto *curve = f.page->findChild<EnergyCurveView *>(QStringLiteral("energyCurve"));
        QVERIFY(curve);
        f.addToSetlist({0, 2, 3}); // energies 5, none, 8
        // Charlie has no energy, and the curve is not drawn across such a gap: Alpha Song and the
        // song with energy 8 each form a run of their own.
        QCOMPARE(curve->curve().runs.size(), 2);
        const EnergyCurve::Point first = curve->curve().runs[0][0];
        // The pointer is two pixels right of and one below the point and still finds the song; far
        // outside the view it finds nothing.
        QCOMPARE(curve->hoverText(curve->pointPosition(first) + QPointF(2, 1)),
                 QStringLiteral("Alpha Song (5)"));
        QVERIFY(curve->hoverText(QPointF(-50, -50)).isEmpty());

        // With Charlie gone the gap closes, and the two songs left join into one run of two
        // points.
        f.hpm->songSelect(1);
        f.page->removeSelected();
        QCOMPARE(curve->curve().runs.size(), 1);
        QCOMPARE(curve->curve().runs[0].size(), 2);

        auto *toggle = f.page->findChild<QToolButton *>(QStringLiteral("energyCurveToggle"));
        QVERIFY(toggle->isChecked() && curve->isVisible());
        // Hiding the curve is also written to the settings. The second click shows it again, so
        // the following cases find it visible.
        toggle->click();
        QVERIFY(!curve->isVisible());
        QCOMPARE(f.gdm->settings.showEnergyCurve, false);
        toggle->click();
        QVERIFY(curve->isVisible());
    }

    // The curve is drawn once and shown from that picture until the rows, its size or the shade
    // change; after each of them the view shows what a view drawing afresh shows.
    void energyCurveRedrawsWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        // The names choose the branch in energyCurveRedrawsWhatChanged(). Anything but "edit" and
        // "size" falls through to the dark theme there, so a new row needs a branch of its own.
        QTest::newRow("a song added") << "edit";
        QTest::newRow("narrower") << "size";
        QTest::newRow("dark theme") << "shade";
    }

    void energyCurveRedrawsWhatChanged()
    {
        QFETCH(QString, change);
        auto *curve = f.page->findChild<EnergyCurveView *>(QStringLiteral("energyCurve"));
        QVERIFY(curve);
        // Brings both grabs to the same pixel format without alpha, so that the comparison is
        // about the visible colours alone.
        const auto picture = [](QWidget *view) {
            return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The shade belongs to the whole application, not to this view, and would stay dark for
        // the cases that follow.
        const auto lightAgain = qScopeGuard([] {
            theme::setShade(*qApp, theme::Shade::Light);
        });
        f.addToSetlist({0, 3}); // energies 5 and 8
        // The first grab draws the picture; the second is shown from it and must look the same.
        const QImage before = picture(curve);
        QCOMPARE(picture(curve), before);

        if (change == QStringLiteral("edit"))
            f.addToSetlist({6}); // Golf, energy 2
        else if (change == QStringLiteral("size"))
            curve->resize(curve->width() - 40, curve->height());
        else
            theme::setShade(*qApp, theme::Shade::Dark);
        const QImage after = picture(curve);
        // Proves that the change can be seen at all. Without it, a view still showing its old
        // picture would be caught only by the comparison with the fresh one.
        QVERIFY(after != before);

        // A new view has no earlier picture to show, so it draws the same curve at the same size
        // in the present shade. Equal images mean that the first view kept nothing outdated.
        EnergyCurveView fresh;
        fresh.resize(curve->size());
        fresh.setCurve(curve->curve());
        QCOMPARE(after, picture(&fresh));
    }

    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("suggested");
        // The format travels as an int, the type its column is declared with, and is turned back
        // into ExportFormat in the case.
        QTest::newRow("CSV") << int(ExportFormat::Csv) << "New Setlist.csv";
        QTest::newRow("text") << int(ExportFormat::PlainText) << "New Setlist.txt";
        QTest::newRow("stage PDF") << int(ExportFormat::StagePdf) << "New Setlist (stage).pdf";
        QTest::newRow("band PDF") << int(ExportFormat::BandPdf) << "New Setlist (band).pdf";
    }

    void exportWritesTheChosenFile()
    {
        QFETCH(int, format);
        QFETCH(QString, suggested);
        f.addToSetlist({0, 1});
        type("startTimeField", "21:00");
        QTemporaryDir out;
        // The name has no extension on purpose of the check: the export must be found under
        // exactly the path the dialog gave, whatever the format.
        const QString path = out.filePath("export");
        exportAs(ExportFormat(format), path);
        // Suggested outside the song folder, where a source would not take it for a song.
        const QFileInfo suggestion(f.prompts().lastSaveFileSuggestion());
        QCOMPARE(suggestion.fileName(), suggested);
        QVERIFY2(!exportClash(suggestion.filePath(), f.gdm->settings.sources),
                 qPrintable(suggestion.filePath()));
        QVERIFY(!f.prompts().lastOkCancelRequest());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        switch (ExportFormat(format)) {
        case ExportFormat::Csv:
            // The first check ties the file to setlistCsv(); the second pins one row by hand, so a
            // mistake inside that function would not pass unseen.
            QCOMPARE(bytes, setlistCsv(f.hpm->output()));
            QVERIFY(bytes.contains("Alpha Song,Zed Band,3:00,,120,5,21:00,,\r\n"));
            break;
        case ExportFormat::PlainText:
            // Bravo's 21:03 is the start plus Alpha Song's 3:00. The heading is the name that an
            // unsaved setlist has.
            QCOMPARE(bytes,
                     QByteArray("New Setlist\n21:00  1. Alpha Song (3:00)\n21:03  2. Bravo (3:20)\n"
                                "2 songs; running time: 6:20\n"));
            break;
        default:
            // Both PDF formats end up here, and only the signature at the start of the file is
            // checked.
            QVERIFY(bytes.startsWith("%PDF-"));
        }
        // The alert names the file, and its button opens the folder that holds it.
        AlertBar *shown = alert();
        QVERIFY(shown);
        QCOMPARE(shown->text(), "Exported to " + QDir::toNativeSeparators(path));
        auto *showInFolder = shown->findChild<QPushButton *>(QStringLiteral("alertAction"));
        QVERIFY(showInFolder);
        QCOMPARE(showInFolder->text(), QStringLiteral("Show in folder"));
        // Emptied first, so the list below holds just what this click launched: the folder, not
        // the file itself.
        f.launcher.launched.clear();
        showInFolder->click();
        QCOMPARE(f.launcher.launched, QList<QUrl>{QUrl::fromLocalFile(out.path())});
    }

    // The dialog opens at the last export's folder, else at the user's documents; never in a
    // song folder, where a text export would become a song.
    void exportSuggestsAFolderOutsideTheSongs()
    {
        f.addToSetlist({0});
        Settings &settings = f.gdm->settings;
        // The export further down stores its folder in the shared settings. Cleared again, the
        // setting does not lead later cases to a temporary folder that is gone.
        const auto restore = qScopeGuard([&settings] {
            settings.lastExportFolder.clear();
        });
        const QString songs = QFileInfo(f.folder.path()).absoluteFilePath();

        settings.lastExportFolder.clear();
        const QString documents
            = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Where the documents folder does not exist, as on a bare test machine, the home folder is
        // expected in its place.
        QCOMPARE(suggestedFolder(ExportFormat::PlainText),
                 QFileInfo(documents).isDir() ? documents : QDir::homePath());

        QTemporaryDir out;
        exportAs(ExportFormat::PlainText, out.filePath("gig.txt"));
        QVERIFY(QFile::exists(out.filePath("gig.txt")));
        QCOMPARE(QDir::fromNativeSeparators(settings.lastExportFolder), out.path());
        // The folder is remembered for exports in general: a text export set it, and the CSV
        // export is offered it.
        QCOMPARE(suggestedFolder(ExportFormat::Csv), out.path());

        // A song folder that was chosen once is not suggested again.
        settings.lastExportFolder = songs;
        QVERIFY(suggestedFolder(ExportFormat::PlainText) != songs);
        QVERIFY(!exportClash(f.prompts().lastSaveFileSuggestion(), settings.sources));
    }

    // A file that the song folder's next load would take for a song or a setlist is written only
    // when the user says so.
    void exportIntoTheSongFolderAsks_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");     // inside the song folder
        QTest::addColumn<QString>("question"); // "" when none is asked
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("written");

        const QString asSong = QStringLiteral(
            "\u201CSet.txt\u201D is in the song folder of \u201CTest\u201D and would "
            "be listed as a song. Save it there anyway?");
        const int text = int(ExportFormat::PlainText);
        QTest::newRow("text, Cancel") << text << "Set.txt" << asSong << false << false;
        QTest::newRow("text, OK") << text << "Set.txt" << asSong << true << true;
        QTest::newRow("text into Setlists, Cancel")
            << text << "Setlists/Set.txt"
            << QStringLiteral(
                   "\u201CSet.txt\u201D is in the Setlists folder of \u201CTest\u201D and would be "
                   "listed as a setlist. Save it there anyway?")
            << false << false;
        // The song folder's load takes neither CSV nor PDF files for songs, so no question comes
        // and the answer column is not used.
        QTest::newRow("CSV") << int(ExportFormat::Csv) << "Set.csv"
                             << "" << false << true;
        QTest::newRow("PDF") << int(ExportFormat::BandPdf) << "Set.pdf"
                             << "" << false << true;
    }

    void exportIntoTheSongFolderAsks()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        QFETCH(QString, question);
        QFETCH(bool, answer);
        QFETCH(bool, written);

        f.addToSetlist({0});
        const QString path = f.folder.filePath(file);
        // The file lies in the shared song folder; left there, the text export would be listed as
        // a song or setlist by a later load.
        const auto remove = qScopeGuard([&path] {
            QFile::remove(path);
        });
        // An answer is queued only when a question is expected. One that comes unasked is caught
        // below, where the recorded request must equal the empty string.
        if (!question.isEmpty())
            f.prompts().setNextOkCancel(answer);
        exportAs(ExportFormat(format), path);
        QCOMPARE(f.prompts().lastOkCancelRequest().value_or(QString()), question);
        QCOMPARE(QFile::exists(path), written);
        // No warning: a written file is only named, a refused one says nothing.
        QCOMPARE(alert() ? alert()->text() : QString(),
                 written ? "Exported to " + QDir::toNativeSeparators(path) : QString());
    }

    void failedExportLosesNothing()
    {
        f.addToSetlist({0});
        QTemporaryDir out;
        const QString path = out.filePath("gig.csv");
        writeBytes(path, "old text");
        // Set after the old file is written, so that the fault strikes the export alone. It is set
        // through a free function and stays on until the guard turns it off, or later exports
        // would fail as well.
        setSaveFaultForTests(SaveFault::Commit);
        const auto restore = qScopeGuard([] {
            setSaveFaultForTests(SaveFault::None);
        });
        exportAs(ExportFormat::Csv, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file still has its former content in full, so a failed save must not touch the
        // target before the new bytes are complete.
        QCOMPARE(file.readAll(), QByteArray("old text"));
        QVERIFY(alert());
        QVERIFY2(alert()->text().startsWith(QStringLiteral("The export could not be written")),
                 qPrintable(alert()->text()));
    }

    void cancelledExportWritesNothing()
    {
        f.addToSetlist({0});
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(ExportFormat::Csv)));
        f.prompts().setNextSaveFile(std::nullopt);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
        // The list is compared whole, order included, so the performing-rights report must not be
        // among the entries here.
        QCOMPARE(f.prompts().lastMenuTexts(),
                 (QStringList{"PDF for the stage", "PDF for the band", "CSV for the sound engineer",
                              "Plain text for a message"}));
        QVERIFY(!alert());
    }

    // The band's PDF has the printed page's Key column whenever the library has keys.
    void bandPdfCarriesTheKeys()
    {
        f.addToSetlist({0, 1});
        const SetlistItemPtr song = f.hpm->setlistItems()[1].item;
        // The key is set on the item itself, not through an edit of the page. The guard holds its
        // own copy of the pointer, so the item is still there when the key is taken away again.
        song->setKey(QStringLiteral("F#m"));
        const auto restore = qScopeGuard([song] {
            song->setKey(QString());
        });
        QTemporaryDir out;
        const QString path = out.filePath("band.pdf");
        exportAs(ExportFormat::BandPdf, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With -layout, pdftotext keeps the cells of a table row on one line, which both patterns
        // depend on.
        const QString text = poppler("pdftotext", file.readAll(), {"-layout"});
        QVERIFY2(
            text.contains(QRegularExpression("# +Title +Artist +Duration +Tempo +Energy +Key\n")),
            qPrintable(text));
        // A dot does not match a line break, so the key must be on Bravo's own line, and at its
        // end, because Key is the last column.
        QVERIFY2(text.contains(QRegularExpression("Bravo.* F#m\n")), qPrintable(text));
    }

private:
    // The QTest macros leave a function with a plain return, so this helper has to return void. It
    // stands outside the slots section and is not run as a test.
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below it;
// otherwise the meta-object code is not compiled in and the program does not link.
QTEST_MAIN(TestPlanOnScreen)
#include "test_plan_on_screen.moc"
