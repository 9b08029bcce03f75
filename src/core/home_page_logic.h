#pragma once

#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/set_plan.h"
#include "core/setlist_document.h"
#include "core/setlist_output.h"
#include "core/setlist_recovery.h"
#include "core/setlist_row.h"
#include "core/source_list.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quillory {

class GlobalDataManager;
class UrlLauncher;

// The view model behind the home screen: the source list on the left, the setlist on the right.
class HomePageManager
{
public:
    HomePageManager(); // takes the GlobalDataManager from the service registry
    explicit HomePageManager(GlobalDataManager &globalData);

    ~HomePageManager();

    // The working setlist. Every change of it, whoever makes it, goes through the document and
    // ends in its changed() signal; the used marks of the source list follow that signal.
    SetlistDocument &document() { return *m_document; }
    const SetlistDocument &document() const { return *m_document; }
    const QList<ListViewItem> &setlistItems() const { return m_document->rows(); }
    const QString &setlistName() const { return m_document->name(); }
    bool modified() const { return m_document->isModified(); }
    qint64 songCount() const { return m_document->figures().songCount; }
    qint64 runningTime() const { return m_document->figures().runningTime; }
    qint64 netTime() const { return m_document->figures().netTime; }
    // The setlist's start time and target; dividers carry their own.
    const SetPlan &plan() const { return m_document->plan(); }

    // Source list: forwards to sourceList().
    SourceList &sourceList() { return m_source; }
    const SourceList &sourceList() const { return m_source; }
    const QList<ListViewItem> &sourceItems() const { return m_source.rows(); }
    const QString &sourceListName() const { return m_source.name(); }
    SourceListKind sourceListKind() const { return m_source.kind(); }
    Sort sortOrder() const { return m_source.sortOrder(); }
    void loadSource(const QString &listName) { m_source.load(listName, setlistItems()); }
    void loadSourceAll() { loadSource(QString()); }
    static QList<ListViewItem> rowsOf(const QList<SetlistItemPtr> &songs)
    {
        return SourceList::rowsOf(songs);
    }
    void showAllSongs(QList<ListViewItem> rows)
    {
        m_source.showAllSongs(std::move(rows), setlistItems());
    }
    SourceList::PreparedSongs sourcePreparation() const
    {
        return m_source.preparation(setlistItems());
    }
    void showPreparedSongs(SourceList::PreparedSongs prepared)
    {
        m_source.showPreparedSongs(std::move(prepared), setlistItems());
    }
    QList<SelectorItem> getSelectorList() const { return m_source.selectorList(); }
    void sourceSort(Sort request) { m_source.sort(request); }
    bool sourceSelect(int index)
    {
        m_source.select(index);
        return true;
    }
    bool sourceUnselect(int index)
    {
        m_source.unselect(index);
        return false;
    }
    void sourceSelectBetween(int a, int b) { m_source.selectBetween(a, b); }
    void sourceUnselectAll() { m_source.unselectAll(); }
    void checkUsed() { m_source.markUsed(setlistItems()); }
    QStringList getSourceTitles() const { return rowTitles(m_source.rows()); }
    QStringList getSourceArtists() const { return rowArtists(m_source.rows()); }
    void setSourceFilterText(const QString &text) { m_source.setFilterText(text); }
    QString sourceFilterText() const { return m_source.filterText(); }
    void setHideUsed(bool hide) { m_source.setHideUsed(hide); }
    bool hideUsed() const { return m_source.hideUsed(); }
    bool sourceFiltered() const { return m_source.filtered(); }
    qsizetype sourceTotalCount() const { return m_source.totalCount(); }
    QString sourceCountText() const { return m_source.countText(); }

    // Setlist
    void addSelectedToList();
    // Inserts the selected source rows' songs at a gap of the setlist (0 before the first row),
    // in source-list order: what dropping songs dragged from the source list does.
    void insertSelectedAt(int position);
    void removeSelectedFromList();
    void moveItem(int oldIndex, int newPosition);
    // Works the figures out again, after the options they follow changed.
    void updateSetlistContent();
    void addNonSong(int index, const QString &title, const QString &details, bool isDivider);
    void updateEntry(int index, const QString &title, const QString &details);
    void clearSetlist();
    void loadSetlist(const QString &name);
    // Writes the setlist file and, when written, puts the setlist into the library.
    WriteResult saveSetlist(const QString &name = QString());
    bool setlistExists(const QString &name) const;
    QStringList getSetlistNames() const;
    QString getSetlistTitle() const;
    bool songSelect(int index);
    bool songUnselect(int index);
    void songSelectBetween(int a, int b);
    void songUnselectAll();
    QStringList getSetlistTitles() const;
    QStringList getSetlistArtists() const;
    // The night's plan: each change is a change of the setlist and moves the clock times.
    void setStartTime(std::optional<qint64> secondsAfterMidnight);
    void setSetlistTarget(qint64 seconds);
    void updateSectionPlan(int index, qint64 breakLength, qint64 target);

    // Every change of the setlist can be undone: rows, texts of dividers and instructions, Clear,
    // Load and a save under a new name. Undoing back to the state that was loaded or saved clears
    // the changed mark. The history belongs to the active source and is dropped when it changes.
    bool canUndo() const { return m_document->canUndo(); }
    bool canRedo() const { return m_document->canRedo(); }
    bool undo();
    bool redo();
    void forgetSetlistHistory();
    // Puts back a setlist kept from an earlier run, as a change that can be undone.
    void restoreSetlist(const QList<SetlistItemPtr> &items, const QString &name, bool changed,
                        const SetPlan &plan = {});
    // Changes that were not saved and would be lost: a changed setlist that has rows or a name.
    bool hasUnsavedWork() const;
    // From now on the working setlist goes to the recovery file after each change, and the file
    // goes when nothing is left unsaved. Null stops it.
    void keepInRecovery(RecoveryWriter *writer);
    // Puts back the setlist of a recovery file, its changed mark included; it can be undone.
    void restoreRecovered(const RecoveredSetlist &recovered);

    // The working setlist as Print and Export show it, with the user's colours and the Key column
    // when the library has keys.
    SetlistOutput output() const;
    // "Key for this gig…": the key the song of setlist row index is played in, "" as written.
    void setTonightKey(int index, const QString &key);

    // Printing: renders and writes "output.html", then asks the launcher to open it. The page is
    // opened only when the last createHTML wrote it for the current source.
    enum class PageOpening { Opened, NothingToOpen, Failed };
    WriteResult createHTML();
    PageOpening openHTMLFile();
    // The page the last createHTML wrote, "" when it wrote none.
    QString printedPage() const { return m_writtenPage; }
    // When no browser opened the page, its folder can be opened instead; false when that fails.
    bool openPrintedPageFolder();
    // Opens the folder that holds a file written (an export); false when that fails.
    bool openFolderOf(const QString &file);
    void setUrlLauncher(UrlLauncher *launcher) { m_urlLauncher = launcher; }

private:
    // The setlist's history holds songs of the active source folder; called before each edit.
    void followSourceFolder();
    // Edits a divider or instruction row as one step: its texts and plan as they are, changed.
    void editEntryAt(int index, const std::function<void(EntryContent &)> &change);
    GlobalDataManager &m_globalData;
    UrlLauncher *m_urlLauncher = nullptr;
    QString m_writtenPage; // the page the last createHTML wrote, "" when that write failed

    SourceList m_source;
    std::unique_ptr<SetlistDocument> m_document;
};

} // namespace quillory
