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

HomePageManager::HomePageManager() : HomePageManager(getService<GlobalDataManager>()) {}

HomePageManager::HomePageManager(GlobalDataManager &globalData)
    : m_globalData(globalData),
      m_source(globalData)
{
}

// ---- Setlist ----

void HomePageManager::addSelectedToList()
{
    insertSelectedAt(int(setlistItems.size()));
}

void HomePageManager::insertSelectedAt(int position)
{
    // Between a load taking the library and the list showing its rows, the rows shown are of
    // the library before, maybe of another folder: none of them may go into this setlist.
    if (!m_source.rowsOfLoadedLibrary())
        return;
    SetlistState before = currentState();
    QList<ListViewItem> added;
    for (const SetlistItemPtr &item : m_source.takeSelected())
        added.append(ListViewItem(item));
    const qsizetype at = std::clamp<qsizetype>(position, 0, setlistItems.size());
    if (at == setlistItems.size()) {
        setlistItems.append(added);
    } else if (!added.isEmpty()) {
        QList<ListViewItem> rows;
        rows.reserve(setlistItems.size() + added.size());
        rows.append(setlistItems.first(at));
        rows.append(added);
        rows.append(setlistItems.sliced(at));
        setlistItems = std::move(rows);
    }
    checkUsed();
    updateSetlistContent();
    markChangedFrom(std::move(before));
}

void HomePageManager::removeSelectedFromList()
{
    SetlistState before = currentState();
    setlistItems.removeIf([](const ListViewItem &row) { return row.selected; });
    checkUsed();
    updateSetlistContent();
    markChangedFrom(std::move(before));
}

void HomePageManager::moveItem(int oldIndex, int newPosition)
{
    SetlistState before = currentState();
    // newPosition is a gap counted before the row is taken out.
    const int target = oldIndex < newPosition ? newPosition - 1 : newPosition;
    setlistItems.move(oldIndex, target);
    updateSetlistContent();
    markChangedFrom(std::move(before));
}

void HomePageManager::updateSetlistContent()
{
    const qint64 timeBetween = m_globalData.settings.timeBetween;
    const bool resetPerSection = m_globalData.settings.resetNumbersPerSection;

    songCount = 0;
    runningTime = 0;
    netTime = 0;
    qint64 nextNumber = 1;
    for (ListViewItem &row : setlistItems) {
        const SetlistItem &item = *row.item;
        if (item.isSong()) {
            row.editFacts().number = nextNumber++;
            ++songCount;
            runningTime = addClamped(runningTime, addClamped(item.duration, timeBetween));
            netTime = addClamped(netTime, item.duration);
            continue;
        }
        if (item.isDivider && resetPerSection)
            nextNumber = 1;
    }

    // Walking upwards, each divider collects the songs between itself and the next divider.
    qint64 sectionSongs = 0;
    qint64 songsWithEnergy = 0;
    qint64 energySum = 0;
    qint64 timeSum = 0;
    for (auto it = setlistItems.rbegin(); it != setlistItems.rend(); ++it) {
        ListViewItem &row = *it;
        const SetlistItem &item = *row.item;
        if (item.isInstruction && !item.isDivider)
            continue;
        if (item.isSong()) {
            ++sectionSongs;
            // The average divides by the songs that have an energy above 0 only, so songs
            // without one do not pull it down.
            if (item.energy > 0)
                ++songsWithEnergy;
            energySum = addClamped(energySum, item.energy);
            timeSum = addClamped(timeSum, addClamped(item.duration, timeBetween));
            continue;
        }
        row.editFacts().sectionEnergy = songsWithEnergy > 0
                                ? static_cast<double>(energySum) / static_cast<double>(songsWithEnergy)
                                : 0.0;
        row.editFacts().sectionSongCount = sectionSongs;
        row.editFacts().sectionDuration = timeSum;
        sectionSongs = 0;
        songsWithEnergy = 0;
        energySum = 0;
        timeSum = 0;
    }

    // Breaks before sections add to the running time; with a start time each song gets its clock.
    const Timeline timeline = computeTimeline(setlistItems, timeBetween, plan.startTime);
    runningTime = timeline.runningTime;
    for (qsizetype i = 0; i < setlistItems.size(); ++i)
        setlistItems[i].editFacts().clockTime = timeline.clockTimes[i];
}

void HomePageManager::addNonSong(int index, const QString &title, const QString &details,
                                 bool isDivider)
{
    if (title.isEmpty())
        return;
    SetlistState before = currentState();
    SetlistItemPtr item = isDivider ? SetlistItem::divider(title, details)
                                    : SetlistItem::instruction(title, details);
    setlistItems.insert(index, ListViewItem(std::move(item)));
    updateSetlistContent();
    markChangedFrom(std::move(before));
}

void HomePageManager::updateEntry(int index, const QString &title, const QString &details)
{
    // The item is shared with the library's setlist, so the new text shows there too.
    SetlistItem &item = *setlistItems[index].item;
    if (item.isSong())
        return;
    SetlistState before = currentState();
    item.title = title;
    item.setDetails(details);
    markChangedFrom(std::move(before));
}

void HomePageManager::clearSetlist()
{
    SetlistState before = currentState();
    setlistItems.clear();
    setlistName.clear();
    songCount = 0;
    runningTime = 0;
    netTime = 0;
    modified = false;
    plan = {};
    setlistChanged(std::move(before));
}

void HomePageManager::loadSetlist(const QString &name)
{
    const SetlistPtr setlist = m_globalData.getSetlist(name);
    if (setlist->name.isEmpty())
        return;
    SetlistState before = currentState();
    QList<ListViewItem> rows;
    rows.reserve(setlist->items.size());
    for (const SetlistItemPtr &item : setlist->items)
        rows.append(ListViewItem(item));
    setlistItems = std::move(rows);
    setlistName = name;
    plan = setlist->plan;
    checkUsed();
    updateSetlistContent();
    modified = false;
    setlistChanged(std::move(before));
}

WriteResult HomePageManager::saveSetlist(const QString &name)
{
    const QString target = name.isEmpty() ? setlistName : name;
    if (target.isEmpty())
        return WriteResult{WriteResult::NoFolder, QStringLiteral("The setlist has no name.")};

    auto setlist = std::make_shared<Setlist>();
    setlist->name = target;
    setlist->plan = plan;
    setlist->items.reserve(setlistItems.size());
    for (const ListViewItem &row : std::as_const(setlistItems))
        setlist->items.append(row.item);
    // Saving replaces the files that the library's setlist of this name was read from.
    if (const SetlistPtr stored = m_globalData.dataLayer.source->findSetlist(target))
        setlist->files = stored->files;

    SetlistState before = currentState();
    const WriteResult result = quillory::saveSetlist(m_globalData.currentSourcePath, *setlist);
    if (result.code == WriteResult::Ok) {
        setlist->files = {setlistFileName(*setlist)};
        m_globalData.saveSetlist(setlist);
        setlistName = target;
        modified = false;
        // A new name is a change that can be undone; the file now holds this state.
        setlistChanged(std::move(before));
        m_history.markSaved(currentState());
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
    const QFileInfo file(QDir(folder).filePath(QStringLiteral("Setlists/") + name
                                               + QStringLiteral(".txt")));
    return file.exists() || file.isSymLink();
}

QStringList HomePageManager::getSetlistNames() const
{
    return m_globalData.getSetlistNames();
}

QString HomePageManager::getSetlistTitle() const
{
    if (setlistName.isEmpty())
        return QStringLiteral("<New Setlist>");
    if (modified)
        return setlistName + QStringLiteral(" •");
    return setlistName;
}

bool HomePageManager::songSelect(int index)
{
    setlistItems[index].selected = true;
    return true;
}

bool HomePageManager::songUnselect(int index)
{
    setlistItems[index].selected = false;
    return false;
}

void HomePageManager::songSelectBetween(int a, int b)
{
    selectRowsBetween(setlistItems, a, b);
}

void HomePageManager::songUnselectAll()
{
    unselectRows(setlistItems);
}

QStringList HomePageManager::getSetlistTitles() const
{
    return rowTitles(setlistItems);
}

QStringList HomePageManager::getSetlistArtists() const
{
    return rowArtists(setlistItems);
}

// ---- Undo and redo ----

SetlistState HomePageManager::currentState() const
{
    QList<SetlistItemPtr> items;
    items.reserve(setlistItems.size());
    for (const ListViewItem &row : setlistItems)
        items.append(row.item);
    return SetlistState::of(items, setlistName, modified);
}

bool HomePageManager::sameAsRows(const SetlistState &state) const
{
    if (state.name != setlistName || state.items.size() != setlistItems.size())
        return false;
    qsizetype text = 0;
    for (qsizetype i = 0; i < setlistItems.size(); ++i) {
        const SetlistItemPtr &item = setlistItems[i].item;
        if (item != state.items[i])
            return false;
        if (item->isSong())
            continue;
        const SetlistState::Texts &kept = state.texts[text++];
        if (kept.title != item->title || kept.details != item->details())
            return false;
    }
    return true;
}

void HomePageManager::showState(const SetlistState &state)
{
    state.restoreTexts();
    QList<ListViewItem> rows;
    rows.reserve(state.items.size());
    for (const SetlistItemPtr &item : state.items)
        rows.append(ListViewItem(item));
    setlistItems = std::move(rows);
    setlistName = state.name;
    modified = state.modified;
    checkUsed();
    updateSetlistContent();
}

void HomePageManager::markChangedFrom(SetlistState before)
{
    // An edit that changes nothing (Delete or Enter with nothing selected, a row dropped where it
    // stood, a text confirmed as it was) leaves the changed mark as it was.
    if (!sameAsRows(before))
        modified = true;
    setlistChanged(std::move(before));
}

void HomePageManager::setlistChanged(SetlistState before)
{
    if (m_historySource && *m_historySource != m_globalData.currentSourcePath) {
        // The states kept so far, and the one before this change, hold songs of another source.
        m_history.clear();
    } else if (!sameAsRows(before)) {
        m_history.record(std::move(before));
    }
    m_historySource = m_globalData.currentSourcePath;
    afterChange();
}

void HomePageManager::afterChange()
{
    if (m_recovery) {
        if (hasUnsavedWork()) {
            QList<SetlistItemPtr> items;
            items.reserve(setlistItems.size());
            for (const ListViewItem &row : std::as_const(setlistItems))
                items.append(row.item);
            m_recovery->schedule(recoveryContent(items, setlistName, modified,
                                                 m_globalData.currentSourcePath,
                                                 QDateTime::currentDateTimeUtc()));
        } else {
            m_recovery->scheduleRemoval();
        }
    }
    if (m_setlistChanged)
        m_setlistChanged();
}

bool HomePageManager::hasUnsavedWork() const
{
    return modified && (!setlistItems.isEmpty() || !setlistName.isEmpty());
}

void HomePageManager::keepInRecovery(RecoveryWriter *writer)
{
    m_recovery = writer;
}

void HomePageManager::restoreRecovered(const RecoveredSetlist &recovered)
{
    restoreSetlist(recovered.itemsIn(*m_globalData.dataLayer.source), recovered.name,
                   recovered.modified);
}

bool HomePageManager::undo()
{
    if (m_historySource && *m_historySource != m_globalData.currentSourcePath)
        forgetSetlistHistory();
    if (!m_history.canUndo())
        return false;
    showState(m_history.undo(currentState()));
    afterChange();
    return true;
}

bool HomePageManager::redo()
{
    if (m_historySource && *m_historySource != m_globalData.currentSourcePath)
        forgetSetlistHistory();
    if (!m_history.canRedo())
        return false;
    showState(m_history.redo(currentState()));
    afterChange();
    return true;
}

void HomePageManager::forgetSetlistHistory()
{
    m_history.clear();
    m_historySource = m_globalData.currentSourcePath;
}

void HomePageManager::restoreSetlist(const QList<SetlistItemPtr> &items, const QString &name,
                                     bool changed)
{
    SetlistState before = currentState();
    SetlistState restored = SetlistState::of(items, name, changed);
    showState(restored);
    setlistChanged(std::move(before));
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

void HomePageManager::setStartTime(std::optional<qint64> secondsAfterMidnight)
{
    if (secondsAfterMidnight && (*secondsAfterMidnight < 0 || *secondsAfterMidnight >= kSecondsPerDay))
        return;
    if (plan.startTime == secondsAfterMidnight)
        return;
    plan.startTime = secondsAfterMidnight;
    updateSetlistContent();
    modified = true;
}

void HomePageManager::setSetlistTarget(qint64 seconds)
{
    seconds = std::max<qint64>(seconds, 0);
    if (plan.target == seconds)
        return;
    plan.target = seconds;
    modified = true;
}

void HomePageManager::updateSectionPlan(int index, qint64 breakLength, qint64 target)
{
    // Like its text, the plan of a divider is on the shared item.
    SetlistItem &item = *setlistItems[index].item;
    breakLength = std::max<qint64>(breakLength, 0);
    target = std::max<qint64>(target, 0);
    if (!item.isDivider || (item.breakLength() == breakLength && item.target() == target))
        return;
    item.setBreakLength(breakLength);
    item.setTarget(target);
    updateSetlistContent();
    modified = true;
}

WriteResult HomePageManager::createHTML()
{
    const QString title = setlistName.isEmpty() ? QStringLiteral("New Setlist") : setlistName;
    const QString page = quillory::createHTML(title, setlistItems, m_globalData.showColors,
                                      m_globalData.settings.timeBetween,
                                      PagePlan{plan, m_globalData.settings.printEnergyCurve,
                                               anySongHasKey(*m_globalData.getAllSongs())});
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
    if (m_writtenPage.isEmpty() || !m_urlLauncher)
        return false;
    return m_urlLauncher->launch(QUrl::fromLocalFile(QFileInfo(m_writtenPage).absolutePath()));
}

} // namespace quillory
