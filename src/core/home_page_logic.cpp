#include "core/home_page_logic.h"

#include "core/create_html.h"
#include "core/global_data.h"
#include "core/musical_key.h"
#include "core/release_in_background.h"
#include "core/service_locator.h"
#include "core/text_rules.h"
#include "core/timeline.h"
#include "core/url_launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace quillory {

HomePageManager::HomePageManager()
    : HomePageManager(getService<GlobalDataManager>())
{
}

HomePageManager::HomePageManager(GlobalDataManager &globalData)
    : m_globalData(globalData),
      m_source(globalData),
      m_document(std::make_unique<SetlistDocument>(globalData.settings))
{
    m_document->setSourceFolder(globalData.currentSourcePath);
    // The used marks of the source list follow every change of the setlist, whoever made it.
    QObject::connect(m_document.get(), &SetlistDocument::changed, m_document.get(), [this] {
        checkUsed();
    });
}

HomePageManager::~HomePageManager() = default;

// ---- Setlist ----

void HomePageManager::followSourceFolder()
{
    m_document->setSourceFolder(m_globalData.currentSourcePath);
}

void HomePageManager::addSelectedToList()
{
    insertSelectedAt(int(setlistItems().size()));
}

void HomePageManager::insertSelectedAt(int position)
{
    // Between a load taking the library and the list showing its rows, the rows shown are of
    // the library before, maybe of another folder: none of them may go into this setlist.
    if (!m_source.rowsOfLoadedLibrary())
        return;
    const QList<SetlistItemPtr> added = m_source.takeSelected();
    followSourceFolder();
    m_document->insertSongs(position, added);
}

void HomePageManager::removeSelectedFromList()
{
    followSourceFolder();
    m_document->removeSelected();
}

void HomePageManager::moveItem(int oldIndex, int newPosition)
{
    // newPosition is a gap counted before the row is taken out.
    followSourceFolder();
    m_document->moveRow(oldIndex, newPosition);
}

void HomePageManager::updateSetlistContent()
{
    m_document->refreshFigures();
}

void HomePageManager::editEntryAt(int index, const std::function<void(EntryContent &)> &change)
{
    if (index < 0 || index >= setlistItems().size())
        return;
    const SetlistItem &item = *setlistItems().at(index).item;
    EntryContent content{item.title(), item.details(), item.breakLength(), item.target()};
    change(content);
    followSourceFolder();
    m_document->editEntry(index, content);
}

void HomePageManager::setTonightKey(int index, const QString &key)
{
    followSourceFolder();
    m_document->setTonightKey(index, key);
}

void HomePageManager::addNonSong(int index, const QString &title, const QString &details,
                                 bool isDivider)
{
    followSourceFolder();
    m_document->insertEntry(index, isDivider, EntryContent{title, details});
}

void HomePageManager::updateEntry(int index, const QString &title, const QString &details)
{
    editEntryAt(index, [&](EntryContent &content) {
        content.title = title;
        content.details = details;
    });
}

void HomePageManager::clearSetlist()
{
    followSourceFolder();
    m_document->clear();
}

void HomePageManager::loadSetlist(const QString &name)
{
    const SetlistPtr setlist = m_globalData.getSetlist(name);
    followSourceFolder();
    m_document->replace(*setlist);
}

WriteResult HomePageManager::saveSetlist(const QString &name)
{
    const QString target = name.isEmpty() ? setlistName() : name;
    if (target.isEmpty())
        return WriteResult{WriteResult::NoFolder, QStringLiteral("The setlist has no name.")};

    const SetlistPtr setlist = m_document->toSetlist(target);
    // Saving replaces the files that the library's setlist of this name was read from.
    if (const SetlistPtr stored = m_globalData.dataLayer.source->findSetlist(target))
        setlist->files = stored->files;

    const WriteResult result = quillory::saveSetlist(m_globalData.currentSourcePath, *setlist);
    if (result.code == WriteResult::Ok) {
        setlist->files = {setlistFileName(*setlist)};
        m_globalData.saveSetlist(setlist);
        // A new name is a change that can be undone; the file now holds this state.
        followSourceFolder();
        m_document->markSaved(target);
    }
    // A save that wrote nothing leaves the setlist as it was, its name included: it was not
    // saved under the new name, so the title and the question must not claim it was.
    return result;
}

bool HomePageManager::setlistExists(const QString &name) const
{
    if (m_globalData.setlistExists(name))
        return true;
    // A setlist file that the last load could not read, or that appeared since, is not in the
    // library but is still the user's work: saving under its name must ask before replacing it.
    const QString folder = m_globalData.currentSourcePath;
    if (folder.isEmpty() || !invalidSetlistNameReason(name).isEmpty())
        return false;
    const QFileInfo file(
        QDir(folder).filePath(QStringLiteral("Setlists/") + name + QStringLiteral(".txt")));
    return file.exists() || file.isSymLink();
}

QStringList HomePageManager::getSetlistNames() const
{
    return m_globalData.getSetlistNames();
}

QString HomePageManager::getSetlistTitle() const
{
    return m_document->title();
}

bool HomePageManager::songSelect(int index)
{
    m_document->setSelected(index, true);
    return true;
}

bool HomePageManager::songUnselect(int index)
{
    m_document->setSelected(index, false);
    return false;
}

void HomePageManager::songSelectBetween(int a, int b)
{
    m_document->selectBetween(a, b);
}

void HomePageManager::songUnselectAll()
{
    m_document->unselectAll();
}

QStringList HomePageManager::getSetlistTitles() const
{
    return rowTitles(setlistItems());
}

QStringList HomePageManager::getSetlistArtists() const
{
    return rowArtists(setlistItems());
}

void HomePageManager::setStartTime(std::optional<qint64> secondsAfterMidnight)
{
    followSourceFolder();
    m_document->setStartTime(secondsAfterMidnight);
}

void HomePageManager::setSetlistTarget(qint64 seconds)
{
    followSourceFolder();
    m_document->setTarget(seconds);
}

void HomePageManager::updateSectionPlan(int index, qint64 breakLength, qint64 target)
{
    editEntryAt(index, [&](EntryContent &content) {
        content.breakLength = breakLength;
        content.target = target;
    });
}

// ---- Undo and redo ----

bool HomePageManager::hasUnsavedWork() const
{
    return m_document->hasUnsavedWork();
}

void HomePageManager::keepInRecovery(RecoveryWriter *writer)
{
    m_document->keepInRecovery(writer);
}

void HomePageManager::restoreRecovered(const RecoveredSetlist &recovered)
{
    followSourceFolder();
    m_document->restore(recovered, *m_globalData.dataLayer.source);
}

bool HomePageManager::undo()
{
    followSourceFolder();
    return m_document->undo();
}

bool HomePageManager::redo()
{
    followSourceFolder();
    return m_document->redo();
}

void HomePageManager::forgetSetlistHistory()
{
    followSourceFolder();
    m_document->forgetHistory();
}

void HomePageManager::restoreSetlist(const QList<SetlistItemPtr> &items, const QString &name,
                                     bool changed, const SetPlan &plan)
{
    followSourceFolder();
    m_document->restore(items, name, changed, plan);
}

// ---- Printing ----

namespace {

// Absolute and clean: the browser does not share the program's working folder, so a source
// folder stored as a relative path must not give it a relative address.
QString pagePath(const QString &sourceFolder)
{
    return QDir::cleanPath(
        QDir(sourceFolder).absoluteFilePath(QStringLiteral("Setlists/output.html")));
}

} // namespace

SetlistOutput HomePageManager::output() const
{
    return outputOf(
        *m_document,
        OutputLook{m_globalData.showColors, anySongHasKey(*m_globalData.getAllSongs())});
}

WriteResult HomePageManager::createHTML()
{
    const QString page = quillory::createHTML(
        output(), PageOptions{.energyCurve = m_globalData.settings.printEnergyCurve});
    const QString folder = m_globalData.currentSourcePath;
    const WriteResult result = saveHTMLFile(folder, page);
    m_writtenPage = result.ok() ? pagePath(folder) : QString();
    return result;
}

HomePageManager::PageOpening HomePageManager::openHTMLFile()
{
    const QString folder = m_globalData.currentSourcePath;
    // Only the page the last print wrote for this source is opened.
    if (folder.isEmpty() || m_writtenPage.isEmpty() || m_writtenPage != pagePath(folder))
        return PageOpening::NothingToOpen;
    if (!m_urlLauncher || !m_urlLauncher->launch(QUrl::fromLocalFile(m_writtenPage)))
        return PageOpening::Failed;
    return PageOpening::Opened;
}

bool HomePageManager::openPrintedPageFolder()
{
    return openFolderOf(m_writtenPage);
}

bool HomePageManager::openFolderOf(const QString &file)
{
    if (file.isEmpty() || !m_urlLauncher)
        return false;
    return m_urlLauncher->launch(QUrl::fromLocalFile(QFileInfo(file).absolutePath()));
}

} // namespace quillory
