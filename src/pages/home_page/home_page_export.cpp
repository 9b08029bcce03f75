// "Export…": the setlist as a PDF, a CSV or plain text, written where the user chooses.
#include "pages/home_page/home_page.h"

#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"
#include "platform/pdf_export.h"
#include "platform/prompts.h"
#include "core/global_data.h"
#include "core/musical_key.h"
#include "core/save_file.h"
#include "core/setlist_export.h"

#include <QDir>
#include <QLocale>
#include <QToolButton>

namespace quillory {

namespace {

QString filterOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::StagePdf:
    case ExportFormat::BandPdf:
        return QStringLiteral("PDF (*.pdf)");
    case ExportFormat::Csv:
        return QStringLiteral("CSV (*.csv)");
    case ExportFormat::PlainText:
        break;
    }
    return QStringLiteral("Text (*.txt)");
}

} // namespace

void MyHomePage::onExportButtonClick()
{
    const QList<MenuEntry> entries{
        {QStringLiteral("picture_as_pdf"), QStringLiteral("PDF for the stage"),
         QVariant::fromValue(int(ExportFormat::StagePdf))},
        {QStringLiteral("picture_as_pdf"), QStringLiteral("PDF for the band"),
         QVariant::fromValue(int(ExportFormat::BandPdf))},
        {QStringLiteral("grid_on"), QStringLiteral("CSV for the sound engineer"),
         QVariant::fromValue(int(ExportFormat::Csv))},
        {QStringLiteral("notes"), QStringLiteral("Plain text for a message"),
         QVariant::fromValue(int(ExportFormat::PlainText))},
    };
    const QToolButton *button = m_setlistPanel->exportButton();
    const std::optional<QVariant> chosen =
        showPopupMenu(entries, button->mapToGlobal(QPoint(0, button->height())));
    if (!chosen)
        return;
    const auto format = ExportFormat(chosen->toInt());

    const QString title = m_hpm.setlistName.isEmpty() ? QStringLiteral("New Setlist") : m_hpm.setlistName;
    const QString folder = m_gdm.currentSourcePath.isEmpty() ? QDir::homePath() : m_gdm.currentSourcePath;
    const std::optional<QString> path = Prompts::instance().pickSaveFile(
        QStringLiteral("Export Setlist"), QDir(folder).filePath(exportFileName(title, format)),
        filterOf(format), this);
    setFocus();
    if (!path)
        return;

    QByteArray bytes;
    switch (format) {
    case ExportFormat::StagePdf:
    case ExportFormat::BandPdf: {
        const PdfSetlist setlist{title, m_hpm.setlistItems, m_gdm.showColors,
                                 m_gdm.settings.timeBetween, m_hpm.plan,
                                 anySongHasKey(*m_gdm.getAllSongs())};
        bytes = setlistPdf(setlist,
                           format == ExportFormat::StagePdf ? PdfLayout::Stage : PdfLayout::Band,
                           paperSizeFor(QLocale::system()));
        if (bytes.isEmpty()) {
            AlertBar::showAlert(this, QStringLiteral("The PDF could not be made."));
            return;
        }
        break;
    }
    case ExportFormat::Csv:
        bytes = setlistCsv(m_hpm.setlistItems);
        break;
    case ExportFormat::PlainText:
        bytes = setlistPlainText(title, m_hpm.setlistItems, m_hpm.runningTime);
        break;
    }
    // Written whole or not at all: a file of that name stays as it was when the write fails.
    const QString error =
        saveFileAtomically(*path, [&bytes](QIODevice &device) { return writeAll(device, bytes); });
    if (!error.isEmpty())
        AlertBar::showAlert(this, QStringLiteral("The export could not be written: ") + error);
}

} // namespace quillory
