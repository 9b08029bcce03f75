// The song folder stays live: when files in it change while the program runs, the library is
// read again on the worker, and the screen keeps what the user was doing.
#include "pages/home_page/home_page.h"

#include "core/folder_watch.h"
#include "core/global_data.h"
#include "core/setlist_format.h"
#include "pages/settings_page/settings_page.h"

#include <QFileInfo>
#include <QSet>

namespace quillory {

namespace {

// The setlist file's text as the library holds it, "" when the library has no such setlist.
QByteArray librarySetlistText(const GlobalDataManager &gdm, const QString &name)
{
    if (name.isEmpty())
        return {};
    const SetlistPtr setlist = gdm.getSetlist(name);
    return setlist->name.isEmpty() ? QByteArray() : setlistFileContent(*setlist);
}

} // namespace

void MyHomePage::watchActiveFolder()
{
    m_folderWatch->watch(m_gdm.currentSourcePath, activeSourceIncludesSubfolders());
}

void MyHomePage::watchFolderOf(const QString &sourceName)
{
    // A name without a folder is no load.
    const SourceEntry *source = m_gdm.sourceEntry(sourceName);
    if (source && QFileInfo(source->path).isDir())
        m_folderWatch->watch(source->path, source->includeSubfolders);
}

void MyHomePage::followFolder()
{
    // Leaving the settings screen reads the folder anyway.
    if (m_settingsPage)
        return;
    // What the user was doing: the list shown and the selected songs. The list keeps its scroll
    // position through the new rows by itself.
    const SourceListKind kind = m_hpm.sourceListKind();
    const QString listName = m_hpm.sourceListName();
    QSet<QString> selected;
    for (const ListViewItem &row : m_hpm.sourceItems()) {
        if (row.selected)
            selected.insert(row.item->fileName());
    }
    const QString setlistName = m_hpm.setlistName();
    const QByteArray setlistBefore = librarySetlistText(m_gdm, setlistName);

    loadSourceThen(m_gdm.settings.currentSource, [=, this] {
        if (kind == SourceListKind::Book)
            m_hpm.loadSource(QStringLiteral("Book\\") + listName);
        else if (kind == SourceListKind::Setlist)
            m_hpm.loadSource(listName);
        const QList<ListViewItem> &rows = m_hpm.sourceItems();
        for (int i = 0; i < rows.size(); ++i) {
            if (selected.contains(rows[i].item->fileName()))
                m_hpm.sourceSelect(i);
        }
        m_hpm.checkUsed();
        followSetlistFile(setlistName, setlistBefore);
    });
}

void MyHomePage::followSetlistFile(const QString &name, const QByteArray &before)
{
    // A setlist changed on disk while it is the working setlist: taken again when nothing would
    // be lost, else only when the user says so. A file gone leaves the working setlist alone.
    const QByteArray now = librarySetlistText(m_gdm, name);
    if (name.isEmpty() || before.isEmpty() || now.isEmpty() || now == before
        || name != m_hpm.setlistName())
        return;
    if (m_hpm.modified()
        && !Prompts::instance().askOkCancel(
            QStringLiteral("Setlist changed on disk"),
            QStringLiteral("The setlist \"%1\" was changed on disk. Load it and lose your changes?")
                .arg(name),
            this))
        return;
    m_hpm.loadSetlist(name);
}

} // namespace quillory
