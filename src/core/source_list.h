#pragma once

#include "core/played_log.h"
#include "core/setlist_row.h"
#include "core/song_filter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quillory {

class GlobalDataManager;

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
    key,
    // A second click on Title, Artist or Key turns their order round.
    titleDec,
    artistDec,
    keyDec,
};

// The column a list sorted this way is sorted by (title, artist, tempo, energy or key), and
// whether it goes down; nullopt for the original order.
struct SortIndicator
{
    Sort column;
    bool descending;
};
std::optional<SortIndicator> sortIndicator(Sort order);

// What the source list shows: every song of the library, one book, or the songs of one setlist.
enum class SourceListKind { AllSongs, Book, Setlist };

// Texts of the rows' entries, in the rows' order.
QStringList rowTitles(const QList<ListViewItem> &rows);
QStringList rowArtists(const QList<ListViewItem> &rows);
// Selects the rows from a to b, both included, in either order; other rows stay as they are.
void selectRowsBetween(QList<ListViewItem> &rows, int a, int b);
void unselectRows(QList<ListViewItem> &rows);

// The list on the left of the home screen: the rows of the chosen list with their order,
// selection and used marks, narrowed by the search text and "Hide used songs".
//
// While the search or the switch is on, rows() holds only the rows they let through, in the
// list's order, and every operation works on those rows; the text and the switch stay when the
// list is sorted, marked or loaded anew. A song is used when a setlist row has its file name;
// the setlist's rows are handed in, so the list knows nothing of the setlist beyond them.
class SourceList
{
public:
    explicit SourceList(GlobalDataManager &globalData);

    const QList<ListViewItem> &rows() const { return m_rows; }
    const QString &name() const { return m_name; } // "" for all songs
    SourceListKind kind() const { return m_kind; }
    Sort sortOrder() const { return m_sortOrder; }

    // For benchmarks that time one step over rows of their own making.
    QList<ListViewItem> &rowsForTests()
    {
        m_markedFor.reset();
        return m_rows;
    }
    void forgetSortForTests() { m_sortOrder = Sort::original; }

    // "" for all songs, "Book\<name>" for a book, else a setlist's name (its songs only).
    void load(const QString &listName, const QList<ListViewItem> &setlistRows);
    // The rows that loading all songs makes, made beforehand from the songs, on any thread.
    static QList<ListViewItem> rowsOf(const QList<SetlistItemPtr> &songs);
    // What loading all songs does, with rows made by rowsOf from the library's songs.
    void showAllSongs(QList<ListViewItem> rows, const QList<ListViewItem> &setlistRows);

    // What showing all songs after a load takes, made on a worker thread from the library's
    // songs, their search texts and the search, the switch and the setlist as they stood: every
    // row with its used mark, and the rows the search and the switch let through, moved out of
    // them. The UI thread then only puts them in place, unless the user changed what they were
    // made for meanwhile.
    struct PreparedSongs
    {
        QList<ListViewItem> allRows;
        QList<ListViewItem> shown;
        QList<qint32> shownIndexes; // the row of allRows behind each shown row
        SearchTexts searchTexts;       // with words only
        SongFilter filter;
        QList<ListViewItem> setlistRows;
        bool filtered = false;
    };
    // The search, the switch and the setlist to prepare the rows for.
    PreparedSongs preparation(const QList<ListViewItem> &setlistRows) const;
    // On any thread.
    static void prepareAllSongs(PreparedSongs &prepared, const QList<SetlistItemPtr> &songs,
                                const std::shared_ptr<const SearchTexts> &searchTexts);
    void showPreparedSongs(PreparedSongs prepared, const QList<ListViewItem> &setlistRows);
    // All songs, then the library's books, then its setlists.
    QList<SelectorItem> selectorList() const;

    void sort(Sort request);
    void select(int index) { m_rows[index].selected = true; }
    void unselect(int index) { m_rows[index].selected = false; }
    void selectBetween(int a, int b) { selectRowsBetween(m_rows, a, b); }
    void unselectAll() { unselectRows(m_rows); }
    // False while the rows shown are of a library that a load has since replaced: none of them
    // may go into the setlist.
    bool rowsOfLoadedLibrary() const;
    // The songs of the selected rows, in the list's order; their rows lose the selection.
    QList<SetlistItemPtr> takeSelected();

    // Marks the rows whose songs the setlist holds; with "Hide used songs" on, songs taken out of
    // the setlist come back at once and songs put in go.
    void markUsed(const QList<ListViewItem> &setlistRows);

    void setFilterText(const QString &text);
    const QString &filterText() const { return m_filter.text(); }
    void setHideUsed(bool hide);
    // The played log of the loaded source, which "notplayed:8w" in the search reads. After it
    // changed, refilter() shows what it says now.
    PlayedHistory &played() { return m_played; }
    const PlayedHistory &played() const { return m_played; }
    void refilter() { applyFilter(); }
    // The day "the last N weeks" count back from; today's date unless set.
    void setTodayForTests(const QDate &today) { m_today = today; }
    bool hideUsed() const { return m_filter.hideUsed; }
    bool filtered() const { return m_filterApplied; }
    qsizetype totalCount() const; // rows of the list, shown or not
    QString countText() const;    // "12 of 10,000 songs"

private:
    // Replaces the rows by those of a load, filtered as the list is now. With `marked`, the rows'
    // used marks were already made for setlistRows (on a worker), so they are not made again.
    void showRows(QList<ListViewItem> rows, const QString &name, SourceListKind kind,
                  const QList<ListViewItem> &setlistRows, bool marked = false);
    // Builds m_rows from all rows of the list; the rows that stay keep their selection.
    // narrowing looks only at the rows shown now, when nothing hidden can come back.
    void applyFilter(bool narrowing = false);
    // True when the rows are all the library's songs in its order, so that the search texts of
    // the library stand for the rows' texts as they are.
    bool rowsAreIndexedSongs() const;
    // While the filter is applied, the shown rows are moved out of m_allRows (their places
    // there are empty) and these move them back, selection and marks with them, and out again.
    void putShownRowsBack();
    void takeShownRows();

    GlobalDataManager &m_globalData;
    QList<ListViewItem> m_rows;
    QString m_name;
    SourceListKind m_kind = SourceListKind::AllSongs;
    Sort m_sortOrder = Sort::original;

    SongFilter m_filter;
    PlayedHistory m_played;
    QDate m_today;
    SongSearchIndex m_searchIndex;
    bool m_filterApplied = false;
    // Whether a row was selected when the shown rows were last put back; the rows that the
    // filter hid were unselected when it hid them.
    bool m_shownRowsSelected = false;
    QList<ListViewItem> m_allRows;          // every row of the list while the filter is applied,
                                            // those in m_rows moved out
    SearchTexts m_allSearchTexts;           // beside m_allRows, empty until words are typed
    // The row of m_allRows behind each row of m_rows; a list on screen has int rows.
    QList<qint32> m_shownRows;
    std::weak_ptr<Setlist> m_rowsLibrary;   // the library's songs when the rows were made
    QStringList m_filteredWords;            // the words that made m_rows
    std::optional<QStringList> m_markedFor; // the setlist's file names behind the used marks
};

} // namespace quillory
