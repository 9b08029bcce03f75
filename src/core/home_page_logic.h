#pragma once

#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/set_plan.h"
#include "core/setlist_history.h"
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

    QList<ListViewItem> setlistItems;
    QString setlistName;
    bool modified = false;
    qint64 songCount = 0;
    qint64 runningTime = 0;
    qint64 netTime = 0;
    SetPlan plan; // the setlist's start time and target; dividers carry their own

    // Source list: forwards to sourceList().
    SourceList &sourceList() { return m_source; }
    const SourceList &sourceList() const { return m_source; }
    const QList<ListViewItem> &sourceItems() const { return m_source.rows(); }
    const QString &sourceListName() const { return m_source.name(); }
    SourceListKind sourceListKind() const { return m_source.kind(); }
    Sort sortOrder() const { return m_source.sortOrder(); }
    void loadSource(const QString &listName) { m_source.load(listName, setlistItems); }
    void loadSourceAll() { loadSource(QString()); }
    static QList<ListViewItem> rowsOf(const QList<SetlistItemPtr> &songs)
    {
        return SourceList::rowsOf(songs);
    }
    void showAllSongs(QList<ListViewItem> rows)
    {
        m_source.showAllSongs(std::move(rows), setlistItems);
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
    void checkUsed() { m_source.markUsed(setlistItems); }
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
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    bool undo();
    bool redo();
    void forgetSetlistHistory();
    // Puts back a setlist kept from an earlier run, as a change that can be undone.
    void restoreSetlist(const QList<SetlistItemPtr> &items, const QString &name, bool changed);
    // Changes that were not saved and would be lost: a changed setlist that has rows or a name.
    bool hasUnsavedWork() const;
    // From now on the working setlist goes to the recovery file after each change, and the file
    // goes when nothing is left unsaved. Null stops it.
    void keepInRecovery(RecoveryWriter *writer);
    // Puts back the setlist of a recovery file, its changed mark included; it can be undone.
    void restoreRecovered(const RecoveredSetlist &recovered);
    // Runs after every change of the setlist, the changed mark included.
    void setSetlistChangedListener(std::function<void()> listener)
    {
        m_setlistChanged = std::move(listener);
    }

    // Printing: renders and writes "output.html", then asks the launcher to open it. The page is
    // opened only when the last createHTML wrote it for the current source.
    enum class PageOpening { Opened, NothingToOpen, Failed };
    WriteResult createHTML();
    PageOpening openHTMLFile();
    // The page the last createHTML wrote, "" when it wrote none.
    QString printedPage() const { return m_writtenPage; }
    // When no browser opened the page, its folder can be opened instead; false when that fails.
    bool openPrintedPageFolder();
    void setUrlLauncher(UrlLauncher *launcher) { m_urlLauncher = launcher; }

private:
    SetlistState currentState() const;
    void showState(const SetlistState &state);
    bool sameAsRows(const SetlistState &state) const; // rows, texts and name, not the mark
    // Keeps the state from before a change when the setlist differs from it, and tells the
    // listener.
    void setlistChanged(SetlistState before);
    // The same after an edit of the rows or texts, which sets the changed mark when it changed
    // something.
    void markChangedFrom(SetlistState before);
    void afterChange(); // the recovery file and the listener
    GlobalDataManager &m_globalData;
    UrlLauncher *m_urlLauncher = nullptr;
    QString m_writtenPage; // the page the last createHTML wrote, "" when that write failed

    SourceList m_source;

    SetlistHistory m_history;
    std::optional<QString> m_historySource; // the source folder the history belongs to
    std::function<void()> m_setlistChanged;
    RecoveryWriter *m_recovery = nullptr;
};

} // namespace quillory
