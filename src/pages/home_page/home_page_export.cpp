// "Export…": the setlist as a PDF, a CSV or plain text, written where the user chooses.
#include "pages/home_page/home_page.h"

#include "core/chart.h"
#include "core/global_data.h"
#include "core/save_file.h"
#include "core/setlist_export.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"
#include "platform/chart_pdf.h"
#include "platform/pdf_export.h"
#include "platform/prompts.h"
#include "platform/theme.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>

namespace quillory {

namespace {

// Gives the save dialog its file filter. onExportButtonClick also compares these strings to tell
// whether a format is a PDF, so the PDF formats must keep sharing one filter.
QString filterOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::StagePdf:
    case ExportFormat::BandPdf:
    case ExportFormat::ChartsPdf:
        return QStringLiteral("PDF (*.pdf)");
    case ExportFormat::Csv:
    case ExportFormat::RightsReport:
        return QStringLiteral("CSV (*.csv)");
    case ExportFormat::PlainText:
        break;
    }
    return QStringLiteral("Text (*.txt)");
}

// Where the save dialog opens: the folder of the last export, else the user's documents, else
// the home folder; never a folder where a source would take the file for a song or a setlist.
QString suggestedExportPath(const Settings &settings, const QString &fileName)
{
    const QStringList folders{settings.lastExportFolder,
                              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                              QDir::homePath()};
    // The first folder that exists and causes no clash wins. An export folder that has since been
    // deleted fails isDir, and the documents folder is tried next.
    for (const QString &folder : folders) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString path = QDir(folder).filePath(fileName);
        if (!exportClash(path, settings.sources))
            return path;
    }
    // Reached when none of the folders passed. The result is just a starting point for the dialog;
    // mayExportTo looks at the path the user really picks.
    return QDir(QDir::homePath()).filePath(fileName);
}

// An export is written where a source would read it as its own only when the user says so.
bool mayExportTo(const QString &path, const QList<SourceEntry> &sources, QWidget *parent)
{
    // exportClash returns nothing when no source would read the file. Otherwise it tells which
    // source would, and whether as a setlist or a song, which decides the wording of the question.
    const std::optional<ExportClash> clash = exportClash(path, sources);
    if (!clash)
        return true;
    const QString name = QFileInfo(path).fileName();
    if (clash->asSetlist) {
        // Passing both texts to one arg call fills the places in a single pass. With chained
        // calls, a file name containing "%2" would be taken for a placeholder.
        return Prompts::instance().askOkCancel(
            QStringLiteral("Export into Setlists"),
            QStringLiteral(
                "\u201C%1\u201D is in the Setlists folder of \u201C%2\u201D and would be "
                "listed as a setlist. Save it there anyway?")
                .arg(name, clash->sourceName),
            parent);
    }
    return Prompts::instance().askOkCancel(
        QStringLiteral("Export into song folder"),
        QStringLiteral("\u201C%1\u201D is in the song folder of \u201C%2\u201D and would be listed "
                       "as a song. Save it there anyway?")
            .arg(name, clash->sourceName),
        parent);
}

} // namespace

namespace {

// The book of charts is offered when a song of the setlist has a chart to print.
bool anySongHasChart(const QList<ListViewItem> &rows, const QString &folder)
{
    // Stops at the first song with a chart. Dividers and instructions are skipped before a file is
    // looked for, and an empty setlist gives false.
    return std::any_of(rows.cbegin(), rows.cend(), [&folder](const ListViewItem &row) {
        return row.item->isSong() && fileHasChart(QDir(folder).filePath(row.item->fileName()));
    });
}

} // namespace

// Runs the export from menu to file: choose a format, pick a path, make the bytes, write them.
// Leaving the menu or the path step without a choice ends it with nothing written.
void MyHomePage::onExportButtonClick()
{
    // Formats are stored as int and turned back into ExportFormat after the choice, so the entries
    // can be reordered freely.
    QList<MenuEntry> entries{
        {QStringLiteral("picture_as_pdf"), QStringLiteral("PDF for the stage"),
         QVariant::fromValue(int(ExportFormat::StagePdf))},
        {QStringLiteral("picture_as_pdf"), QStringLiteral("PDF for the band"),
         QVariant::fromValue(int(ExportFormat::BandPdf))},
        {QStringLiteral("grid_on"), QStringLiteral("CSV for the sound engineer"),
         QVariant::fromValue(int(ExportFormat::Csv))},
        {QStringLiteral("notes"), QStringLiteral("Plain text for a message"),
         QVariant::fromValue(int(ExportFormat::PlainText))},
    };
    // A report of what was played, once the played log has something in it.
    if (!m_hpm.sourceList().played().songs().isEmpty())
        entries.append({QStringLiteral("receipt_long"),
                        QStringLiteral("Performing-rights report\u2026"),
                        QVariant::fromValue(int(ExportFormat::RightsReport))});
    // Position 2 puts the charts right after the two setlist PDFs. The report was appended at the
    // end, so it does not shift that position.
    if (anySongHasChart(m_hpm.setlistItems(), m_gdm.currentSourcePath)) {
        entries.insert(2,
                       {QStringLiteral("queue_music"), QStringLiteral("Charts PDF"),
                        QVariant::fromValue(int(ExportFormat::ChartsPdf))});
    }
    const QToolButton *button = m_setlistPanel->exportButton();
    const std::optional<QVariant> chosen
        = showPopupMenu(entries, button->mapToGlobal(QPoint(0, button->height())));
    if (!chosen)
        return;
    const auto format = ExportFormat(chosen->toInt());
    // The report goes its own way from here; the path and the bytes below are for exports of the
    // current setlist.
    if (format == ExportFormat::RightsReport)
        return exportRightsReport();

    const QString title = m_hpm.document().displayName();
    // The path is settled before the export is made, so cancelling costs no PDF work.
    const std::optional<QString> path = pickExportPath(exportFileName(title, format), format);
    if (!path)
        return;

    QByteArray bytes;
    switch (format) {
    case ExportFormat::StagePdf:
    case ExportFormat::BandPdf: {
        // Stage and band share one writer and differ only in the layout passed to it. The paper
        // size follows the system locale.
        bytes = setlistPdf(m_hpm.output(),
                           format == ExportFormat::StagePdf ? PdfLayout::Stage : PdfLayout::Band,
                           paperSizeFor(QLocale::system()));
        break;
    }
    case ExportFormat::ChartsPdf:
        bytes = chartsPdf({title, m_hpm.setlistItems(), m_gdm.currentSourcePath, m_hpm.plan()},
                          paperSizeFor(QLocale::system()));
        break;
    case ExportFormat::Csv:
        bytes = setlistCsv(m_hpm.output());
        break;
    case ExportFormat::PlainText:
        bytes = setlistPlainText(m_hpm.output());
        break;
    // Already handled above; the case keeps the switch complete for the enum.
    case ExportFormat::RightsReport:
        return;
    }
    // Only a PDF can come out empty: the writer could not make it.
    if (bytes.isEmpty() && filterOf(format) == filterOf(ExportFormat::StagePdf)) {
        AlertBar::showAlert(this, QStringLiteral("The PDF could not be made."));
        return;
    }
    writeExport(*path, bytes);
}

// Returns a path the user has both picked and, where it clashes with a source, confirmed.
// Cancelling the dialog and refusing the warning both give nullopt, so the caller has one case to
// handle.
std::optional<QString> MyHomePage::pickExportPath(const QString &fileName, ExportFormat format)
{
    const std::optional<QString> path = Prompts::instance().pickSaveFile(
        QStringLiteral("Export Setlist"), suggestedExportPath(m_gdm.settings, fileName),
        filterOf(format), this);
    // The keyboard goes back to the page after each of the two prompts, before the early returns,
    // so a cancel does not skip it.
    setFocus();
    if (!path)
        return std::nullopt;
    const bool mayWrite = mayExportTo(*path, m_gdm.settings.sources, this);
    setFocus();
    if (!mayWrite)
        return std::nullopt;
    return path;
}

void MyHomePage::writeExport(const QString &path, const QByteArray &bytes)
{
    // Written whole or not at all: a file of that name stays as it was when the write fails.
    const QString error = saveFileAtomically(path, [&bytes](QIODevice &device) {
        return writeAll(device, bytes);
    });
    // The helper returns an error text; an empty one means the file was written.
    if (!error.isEmpty()) {
        AlertBar::showAlert(this, QStringLiteral("The export could not be written: ") + error);
        return;
    }
    // The folder is remembered only after a successful write. suggestedExportPath tries it first
    // next time.
    m_gdm.settings.lastExportFolder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    announceWrittenFile(QStringLiteral("Exported to "), path);
}

// Shows where a file was written and offers to open its folder. Printing uses it too, with its own
// lead text.
void MyHomePage::announceWrittenFile(const QString &lead, const QString &path)
{
    AlertBar *bar = AlertBar::showAlert(this, lead + QDir::toNativeSeparators(path),
                                        theme::colors().notice, 6000, QStringLiteral("info"));
    // The path is captured by value because the action runs later, when the reference passed to
    // this method may no longer be valid.
    bar->addAction(QStringLiteral("Show in folder"), [this, path] {
        if (!m_hpm.openFolderOf(path))
            AlertBar::showAlert(this,
                                QStringLiteral("The folder could not be opened: ")
                                    + QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    });
}

} // namespace quillory
