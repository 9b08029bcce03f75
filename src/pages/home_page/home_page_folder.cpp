// The home screen and the song folder: what an empty list says about the folder, the first
// run's folder choice, the offer to read subfolders, and files that a load had to skip.
#include "pages/home_page/home_page.h"

#include "core/folder_survey.h"
#include "core/global_data.h"
#include "pages/home_page/source_panel.h"
#include "platform/alert_bar.h"
#include "platform/prompts.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QDir>
#include <QFileInfo>

namespace quillory {

void MyHomePage::updateFolderNote()
{
    QString note;
    bool offerSubfolders = false;
    const QString path = m_gdm.currentSourcePath;
    if (m_hpm.sourceItems().isEmpty()) {
        if (path.isEmpty()) {
            note = QStringLiteral("No song folder chosen yet.");
        } else if (!QFileInfo(path).isDir()) {
            note = QStringLiteral("The song folder %1 does not exist.").arg(path);
        } else {
            FolderSurvey survey = surveyFolder(path);
            // With the subfolders read, their song files are ones that could not be read.
            if (activeSourceIncludesSubfolders())
                survey.songsInSubfolders = false;
            offerSubfolders = survey.songsInSubfolders;
            note = emptyFolderNote(survey);
        }
    }
    m_sourcePanel->setFolderNote(note, offerSubfolders);
}

bool MyHomePage::activeSourceIncludesSubfolders() const
{
    const SourceEntry *entry = m_gdm.sourceEntry(m_gdm.settings.currentSource);
    return entry && entry->includeSubfolders;
}

void MyHomePage::includeSubfolders()
{
    Settings &settings = m_gdm.settings;
    for (SourceEntry &entry : settings.sources) {
        if (entry.name == settings.currentSource)
            entry.includeSubfolders = true;
    }
    settings.save();
    loadActiveSource();
}

void MyHomePage::announceSkippedFiles()
{
    // Folders that could not be listed are told by name, files by their number.
    const QString text = m_gdm.lastLoadNotice();
    if (text.isEmpty())
        return;
    const QStringList skipped = m_gdm.lastSkippedFolders() + m_gdm.lastSkippedFiles();
    // A notice, not a warning: the songs that could be read are all there.
    AlertBar *notice
        = AlertBar::showAlert(this, text, theme::colors().notice, 6000, QStringLiteral("info"));
    notice->setObjectName(QStringLiteral("skippedFilesNotice"));
    notice->setToolTip(plainToolTip(skipped.join(u'\n')));
}

void MyHomePage::chooseSongFolder()
{
    const QString current = m_gdm.currentSourcePath;
    const std::optional<QString> folder = Prompts::instance().pickFolder(
        this, !current.isEmpty() && QFileInfo(current).isDir() ? current : QDir::homePath());
    setFocus();
    if (!folder || folder->isEmpty())
        return;
    Settings &settings = m_gdm.settings;
    // A new folder for the source keeps its choice about subfolders.
    const SourceEntry entry{settings.currentSource, *folder, activeSourceIncludesSubfolders()};
    if (m_gdm.sourceExists(entry.name))
        m_gdm.updateSource(entry.name, entry);
    else
        settings.sources.append(entry);
    settings.save();
    loadActiveSource();
}

} // namespace quillory
