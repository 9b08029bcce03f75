#pragma once

#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/set_plan.h"
#include "core/setlist_document.h"
#include "core/setlist_recovery.h"
#include "core/setlist_row.h"
#include "core/song_filter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillory {

class GlobalDataManager;
class UrlLauncher;

// One entry of the source selector: all songs (empty name), a book or a setlist.
struct SelectorItem
{
    QString name;
    bool isBook = false;
    bool operator==(const SelectorItem &) const = default;
};

// Order of the source list; tempo and energy are requests that toggle the direction.
enum class Sort {
    original,
    title,
    artist,
    tempo,
    tempoInc,
    tempoDec,
    energy,
    energyInc,
    energyDec,
    key
};

// The view model behind the home screen: the source list on the left, the setlist on the right.
class HomePageManager
{
public:
    HomePageManager(); // takes the GlobalDataManager from the service registry
    explicit HomePageManager(GlobalDataManager &globalData);

    ~HomePageManager();

    QList<ListViewItem> sourceItems;
    QString sourceListName;
    int sourceListKind = 0; // 0 all songs, 1 a book, 2 a setlist
    Sort sortOrder = Sort::original;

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

    // Source list
    void loadSource(const QString &listName); // "", "Book\<name>" or a setlist name
    void loadSourceAll();
    // The rows that loadSourceAll makes, made beforehand from the songs, on any thread.
    static QList<ListViewItem> rowsOf(const QList<SetlistItemPtr> &songs);
    // What loadSourceAll does, with rows made by rowsOf from the library's songs.
    void showAllSongs(QList<ListViewItem> rows);
    QList<SelectorItem> getSelectorList() const;
    void sourceSort(Sort request);
    bool sourceSelect(int index);
    bool sourceUnselect(int index);
    void sourceSelectBetween(int a, int b);
    void sourceUnselectAll();
    void checkUsed();
    QStringList getSourceTitles() const;
    QStringList getSourceArtists() const;

    // The search field and "Hide used songs". While either is on, sourceItems holds only the rows
    // they let through, in the list's order, and every source operation works on those rows; the
    // text and the switch stay when the list is sorted, changed or loaded anew.
    void setSourceFilterText(const QString &text);
    QString sourceFilterText() const { return m_filter.text(); }
    void setHideUsed(bool hide);
    bool hideUsed() const { return m_filter.hideUsed; }
    bool sourceFiltered() const { return m_filterApplied; }
    qsizetype sourceTotalCount() const; // rows of the list, shown or not
    QString sourceCountText() const;    // "12 of 10,000 songs"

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
    // The setlist's history holds songs of the active source folder; called before each edit.
    void followSourceFolder();
    // The content a dialog gives back for a divider or instruction row, with its plan as it is.
    EntryContent contentAt(int index) const;
    // Replaces the rows of the source list by those of a load, filtered as the list is now.
    void showRows(QList<ListViewItem> rows, const QString &name, int kind);
    // Builds sourceItems from all rows of the list; the rows that stay keep their selection.
    // narrowing looks only at the rows shown now, when nothing hidden can come back.
    void applyFilter(bool narrowing = false);
    // True when the rows are all the library's songs in its order, so that the search texts of
    // the library stand for the rows' texts as they are.
    bool rowsAreIndexedSongs() const;
    void takeSelectionBack();
    void markUsed(QList<ListViewItem> &rows) const;

    GlobalDataManager &m_globalData;
    UrlLauncher *m_urlLauncher = nullptr;
    QString m_writtenPage; // the page the last createHTML wrote, "" when that write failed

    SongFilter m_filter;
    SongSearchIndex m_searchIndex;
    bool m_filterApplied = false;
    QList<ListViewItem> m_allSourceItems; // every row of the list while the filter is applied
    SearchTexts m_allSearchTexts;         // beside m_allSourceItems, empty until words are typed
    QList<qsizetype> m_shownRows;         // the row of m_allSourceItems behind each sourceItems row
    std::weak_ptr<Setlist> m_rowsLibrary; // the library's songs when the rows were made
    QStringList m_filteredWords;          // the words that made sourceItems

    std::unique_ptr<SetlistDocument> m_document;
};

} // namespace quillory
