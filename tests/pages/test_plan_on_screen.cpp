#include "pages/home_page_fixture.h"

#include "core/save_file.h"
#include "core/setlist_export.h"
#include "pdf_text.h"
#include "pages/home_page/energy_curve_view.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>

using namespace quillory;

// The night's plan on the home screen: start time and target fields, the Time column, the
// divider's break and target, the energy curve and "Export…".
class TestPlanOnScreen : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    QLineEdit *field(const char *name) const { return f.page->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    QLabel *totals() const { return f.page->findChild<QLabel *>(QStringLiteral("totalsLine")); }
    QStringList cells(int row) const
    {
        return f.setlistList()->model()->index(row, 0).data(RowListModel::CellsRole).toStringList();
    }
    QStringList headers() const
    {
        QStringList names;
        for (const ColumnSpec &c : f.setlistList()->columnLayout().columns)
            names.append(c.header);
        return names;
    }
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = field(name);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void exportAs(ExportFormat format, const QString &path)
    {
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(format)));
        f.prompts().setNextSaveFile(path);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")), Qt::LeftButton);
    }
    AlertBar *alert() const { return f.app->findChild<AlertBar *>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.setUp()); }
    void init()
    {
        f.reset();
        for (AlertBar *a : f.app->findChildren<AlertBar *>())
            delete a;
    }

    void startTimeGivesClockTimes()
    {
        f.addToSetlist({0, 1}); // Alpha Song 3:00, Bravo 3:20
        QCOMPARE(headers().size(), 6);
        type("startTimeField", "21:00");
        QCOMPARE(f.hpm->plan.startTime, std::optional<qint64>(21 * 3600));
        QCOMPARE(headers().last(), QStringLiteral("Time"));
        QCOMPARE(cells(0).last(), QStringLiteral("21:00"));
        QCOMPARE(cells(1).last(), QStringLiteral("21:03"));
        QVERIFY2(totals()->text().endsWith(QStringLiteral(" \u00B7 21:00 to 21:06")), qPrintable(totals()->text()));

        // Not a clock time: the field shows the setlist's start again.
        type("startTimeField", "25:00");
        QCOMPARE(field("startTimeField")->text(), QStringLiteral("21:00"));
        QCOMPARE(f.hpm->plan.startTime, std::optional<qint64>(21 * 3600));

        // Emptied: no clock times and no Time column, the totals line as before.
        type("startTimeField", "");
        QVERIFY(!f.hpm->plan.startTime);
        QCOMPARE(headers().size(), 6);
        QCOMPARE(cells(0).size(), 6);
        QCOMPARE(totals()->text(), QStringLiteral("2 songs; running time: 6:20"));
    }

    void targetShowsOverAndUnder()
    {
        f.addToSetlist({0, 1});
        type("setlistTargetField", "5:00");
        QCOMPARE(f.hpm->plan.target, 300);
        QCOMPARE(totals()->textFormat(), Qt::RichText);
        QVERIFY2(totals()->text().contains(QStringLiteral("color:#c62828;font-weight:bold\">5:00 target, 1:20 over</span>")),
                 qPrintable(totals()->text()));
        type("setlistTargetField", "10:00");
        QCOMPARE(totals()->text(), QStringLiteral("2 songs; running time: 6:20 \u00B7 10:00 target, 3:40 under"));
    }

    void dividerCarriesBreakAndTarget()
    {
        f.addToSetlist({0, 1});
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 900, 120});
        f.page->addNonSong(1, true);
        type("startTimeField", "20:00");
        const SetlistItem &divider = *f.hpm->setlistItems[1].item;
        QCOMPARE(divider.breakLength(), 900);
        QCOMPARE(divider.target(), 120);
        QCOMPARE(cells(1)[2], QStringLiteral("1 songs \u00B7 break 15:00 \u00B7 2:00 target, 1:20 over"));
        QCOMPARE(cells(2).last(), QStringLiteral("20:18")); // 3:00 of Alpha Song and the break
        QCOMPARE(f.hpm->runningTime, 180 + 200 + 900);
        const QVariantList colors = f.setlistList()->model()->index(1, 0).data(RowListModel::RowColorsRole).toList();
        QCOMPARE(colors[1].value<QColor>(), rowcolors::overTarget);

        // The dialog opens with the divider's plan and can take it away again.
        f.prompts().setNextNonSong(NonSongContent{QStringLiteral("Set 2"), QString(), 0, 0});
        f.page->editNonSong(1);
        QCOMPARE(f.prompts().nonSongRequests().last().dialogTitle, QStringLiteral("Edit Divider"));
        QCOMPARE(divider.breakLength(), 0);
        QCOMPARE(cells(1)[2], QStringLiteral("1 songs"));
        QCOMPARE(cells(2).last(), QStringLiteral("20:03"));
    }

    void energyCurveFollowsEdits()
    {
        auto *curve = f.page->findChild<EnergyCurveView *>(QStringLiteral("energyCurve"));
        QVERIFY(curve);
        f.addToSetlist({0, 2, 3}); // energies 5, none, 8
        QCOMPARE(curve->curve().runs.size(), 2);
        const EnergyCurve::Point first = curve->curve().runs[0][0];
        QCOMPARE(curve->hoverText(curve->pointPosition(first) + QPointF(2, 1)), QStringLiteral("Alpha Song (5)"));
        QVERIFY(curve->hoverText(QPointF(-50, -50)).isEmpty());

        f.hpm->songSelect(1);
        f.page->removeSelected();
        QCOMPARE(curve->curve().runs.size(), 1);
        QCOMPARE(curve->curve().runs[0].size(), 2);

        auto *toggle = f.page->findChild<QToolButton *>(QStringLiteral("energyCurveToggle"));
        QVERIFY(toggle->isChecked() && curve->isVisible());
        toggle->click();
        QVERIFY(!curve->isVisible());
        QCOMPARE(f.gdm->settings.showEnergyCurve, false);
        toggle->click();
        QVERIFY(curve->isVisible());
    }

    void exportWritesTheChosenFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("suggested");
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
        const QString path = out.filePath("export");
        exportAs(ExportFormat(format), path);
        QCOMPARE(f.prompts().lastSaveFileSuggestion(), QDir(f.folder.path()).filePath(suggested));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        switch (ExportFormat(format)) {
        case ExportFormat::Csv:
            QCOMPARE(bytes, setlistCsv(f.hpm->setlistItems));
            QVERIFY(bytes.contains("Alpha Song,Zed Band,3:00,,120,5,21:00,\r\n"));
            break;
        case ExportFormat::PlainText:
            QCOMPARE(bytes, QByteArray("New Setlist\n21:00  1. Alpha Song (3:00)\n21:03  2. Bravo (3:20)\n"
                                       "2 songs; running time: 6:20\n"));
            break;
        default:
            QVERIFY(bytes.startsWith("%PDF-"));
        }
        QVERIFY(!alert());
    }

    void failedExportLosesNothing()
    {
        f.addToSetlist({0});
        QTemporaryDir out;
        const QString path = out.filePath("gig.csv");
        writeBytes(path, "old text");
        setSaveFaultForTests(SaveFault::Commit);
        const auto restore = qScopeGuard([] { setSaveFaultForTests(SaveFault::None); });
        exportAs(ExportFormat::Csv, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old text"));
        QVERIFY(alert());
        QVERIFY2(alert()->text().startsWith(QStringLiteral("The export could not be written")), qPrintable(alert()->text()));
    }

    void cancelledExportWritesNothing()
    {
        f.addToSetlist({0});
        f.prompts().setNextMenuChoice(QVariant::fromValue(int(ExportFormat::Csv)));
        f.prompts().setNextSaveFile(std::nullopt);
        QTest::mouseClick(f.page->findChild<QToolButton *>(QStringLiteral("exportButton")), Qt::LeftButton);
        QCOMPARE(f.prompts().lastMenuTexts(),
                 (QStringList{"PDF for the stage", "PDF for the band", "CSV for the sound engineer",
                              "Plain text for a message"}));
        QVERIFY(!alert());
    }

    // The band's PDF has the printed page's Key column whenever the library has keys.
    void bandPdfCarriesTheKeys()
    {
        f.addToSetlist({0, 1});
        const SetlistItemPtr song = f.hpm->setlistItems[1].item;
        song->key = QStringLiteral("F#m");
        const auto restore = qScopeGuard([song] { song->key.clear(); });
        QTemporaryDir out;
        const QString path = out.filePath("band.pdf");
        exportAs(ExportFormat::BandPdf, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = poppler("pdftotext", file.readAll(), {"-layout"});
        QVERIFY2(text.contains(QRegularExpression("# +Title +Artist +Duration +Tempo +Energy +Key\n")),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression("Bravo.* F#m\n")), qPrintable(text));
    }

private:
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
};

QTEST_MAIN(TestPlanOnScreen)
#include "test_plan_on_screen.moc"
