#include "core/source_list.h"

#include "core/played_log.h"

#include "core/global_data.h"
#include "core/in_parallel.h"
#include "core/musical_key.h"
#include "core/release_in_background.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace quillory {

namespace {

const QString bookPrefix = QStringLiteral("Book\\");

// Texts in UTF-16 code-unit order: every upper-case letter before every lower-case one.
bool titleLess(const ListViewItem &a, const ListViewItem &b)
{
    return QString::compare(a.item->title(), b.item->title(), Qt::CaseSensitive) < 0;
}

bool artistLess(const ListViewItem &a, const ListViewItem &b)
{
    return QString::compare(a.item->artist(), b.item->artist(), Qt::CaseSensitive) < 0;
}

bool keyOrderLess(const ListViewItem &a, const ListViewItem &b)
{
    return keyLess(*a.item, *b.item);
}

bool tempoLess(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->tempo() < b.item->tempo();
}

bool tempoGreater(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->tempo() > b.item->tempo();
}

bool energyLess(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->energy() < b.item->energy();
}

template<bool (*less)(const ListViewItem &, const ListViewItem &)>
bool reversed(const ListViewItem &a, const ListViewItem &b)
{
    return less(b, a);
}

bool energyGreater(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->energy() > b.item->energy();
}

void markRowsUsed(QList<ListViewItem> &rows, const QList<ListViewItem> &setlistRows)
{
    // Every setlist row counts, dividers and instructions included (their file name is ""),
    // so the marks are those of comparing each source row with each setlist row.
    // A source row is compared by name only when the filter of the setlist's name hashes lets it
    // through: one bit test per row for the many songs that are not in the setlist.
    QSet<QString> inSetlist;
    inSetlist.reserve(setlistRows.size());
    size_t bitCount = 64;
    while (bitCount < size_t(setlistRows.size()) * 64)
        bitCount *= 2;
    const size_t mask = bitCount - 1;
    std::vector<quint64> filter(bitCount / 64);
    for (const ListViewItem &row : setlistRows) {
        inSetlist.insert(row.item->fileName());
        const size_t bit = row.fileNameHash & mask;
        filter[bit / 64] |= quint64(1) << (bit % 64);
    }
    for (ListViewItem &row : rows) {
        const size_t bit = row.fileNameHash & mask;
        row.used
            = (filter[bit / 64] >> (bit % 64) & 1) != 0 && inSetlist.contains(row.item->fileName());
    }
}

// The rows of `all` that the filter lets through, among `candidates` when given (the rows a
// narrower text is looked for in), else among every row; texts are needed when it has words.
QList<qint32> rowsLetThrough(const QList<ListViewItem> &all, const SongFilter &filter,
                             const SearchTexts &texts, const QList<qint32> *candidates,
                             const PlayedIndex *played = nullptr, const QDate &today = {})
{
    const bool byWords = filter.hasWords();
    // Looking at every row, each word is swept through all texts at once.
    std::vector<char> wordsFound;
    if (byWords)
        wordsFound = texts.matchAll(filter, candidates);
    const auto keep = [&](qsizetype index) {
        if (filter.hideUsed && all.at(index).used)
            return false;
        if (filter.notPlayedWeeks && played
            && playedWithin(*played, all.at(index).item->fileName(), *filter.notPlayedWeeks, today))
            return false;
        if (!byWords)
            return true;
        return bool(wordsFound[size_t(index)]);
    };
    QList<qint32> shown;
    if (candidates) {
        shown.reserve(candidates->size());
        for (const qint32 index : *candidates) {
            if (keep(index))
                shown.append(index);
        }
        return shown;
    }
    // A large list is looked at in parts at once, one a core, as its texts were swept.
    const size_t rows = size_t(all.size());
    std::vector<std::vector<qint32>> kept(
        partsFor(rows, SearchTexts::kRowsPerThread, loadThreads()));
    inRuns(rows, kept.size(), [&](size_t part, size_t first, size_t end) {
        // Gathered apart and handed over at the end: the parts' vectors lie side by side in
        // memory, and growing them in place would make the threads take turns at one cache line
        // with every row.
        std::vector<qint32> mine;
        mine.reserve(end - first);
        for (size_t index = first; index < end; ++index) {
            if (keep(qsizetype(index)))
                mine.push_back(qint32(index));
        }
        kept[part] = std::move(mine);
    });
    size_t count = 0;
    for (const std::vector<qint32> &mine : kept)
        count += mine.size();
    shown.resize(qsizetype(count));
    auto to = shown.begin();
    for (const std::vector<qint32> &mine : kept)
        to = std::copy(mine.cbegin(), mine.cend(), to);
    return shown;
}

template<typename Text>
QStringList rowTexts(const QList<ListViewItem> &rows, Text text)
{
    QStringList texts;
    texts.reserve(rows.size());
    for (const ListViewItem &row : rows)
        texts.append(text(*row.item));
    return texts;
}

QStringList fileNamesOf(const QList<ListViewItem> &rows)
{
    return rowTexts(rows, [](const SetlistItem &song) { return song.fileName(); });
}

} // namespace

QStringList rowTitles(const QList<ListViewItem> &rows)
{
    return rowTexts(rows, [](const SetlistItem &entry) { return entry.title(); });
}

QStringList rowArtists(const QList<ListViewItem> &rows)
{
    return rowTexts(rows, [](const SetlistItem &song) { return song.artist(); });
}

void selectRowsBetween(QList<ListViewItem> &rows, int a, int b)
{
    const int from = std::min(a, b);
    const int to = std::max(a, b);
    for (int i = from; i <= to; ++i)
        rows[i].selected = true;
}

void unselectRows(QList<ListViewItem> &rows)
{
    for (ListViewItem &row : rows)
        row.selected = false;
}

SourceList::SourceList(GlobalDataManager &globalData)
    : m_globalData(globalData),
      m_rowsLibrary(globalData.getAllSongs())
{
}

void SourceList::load(const QString &listName, const QList<ListViewItem> &setlistRows)
{
    QList<ListViewItem> rows;
    QString name;
    SourceListKind kind = SourceListKind::AllSongs;

    if (listName.isEmpty()) {
        rows = rowsOf(m_globalData.getAllSongs()->items);
    } else if (listName.startsWith(bookPrefix)) {
        name = listName.mid(bookPrefix.size());
        kind = SourceListKind::Book;
        const SetlistPtr book = m_globalData.getBook(name);
        rows.reserve(book->items.size());
        for (const SetlistItemPtr &item : book->items)
            rows.append(ListViewItem(item));
    } else {
        name = listName;
        kind = SourceListKind::Setlist;
        const SetlistPtr setlist = m_globalData.getSetlist(name);
        for (const SetlistItemPtr &item : setlist->items) {
            if (item->isSong())
                rows.append(ListViewItem(item));
        }
    }

    showRows(std::move(rows), name, kind, setlistRows);
}

void SourceList::showRows(QList<ListViewItem> rows, const QString &name, SourceListKind kind,
                          const QList<ListViewItem> &setlistRows, bool marked)
{
    // Every row of the old list goes, also those that the search or "Hide used songs" kept out
    // of view; the text and the switch stay as they are and filter the new rows.
    if (m_filterApplied)
        releaseInBackground(std::exchange(m_allRows, {}));
    releaseInBackground(std::exchange(m_rows, std::move(rows)));
    m_rowsLibrary = m_globalData.getAllSongs();
    // The texts may be the last hold on a replaced library's block of search texts.
    releaseInBackground(std::exchange(m_allSearchTexts, {}));
    m_shownRows.clear();
    m_filteredWords.clear();
    m_filterApplied = false;
    if (marked) {
        m_markedFor = fileNamesOf(setlistRows);
    } else {
        m_markedFor.reset();
        markUsed(setlistRows); // the filter is off here, so this marks every row
    }
    applyFilter();
    m_name = name;
    m_kind = kind;
    m_sortOrder = Sort::original;
}

QList<ListViewItem> SourceList::rowsOf(const QList<SetlistItemPtr> &songs)
{
    QList<ListViewItem> rows;
    rows.reserve(songs.size());
    for (const SetlistItemPtr &item : songs)
        rows.append(ListViewItem(item));
    return rows;
}

void SourceList::showAllSongs(QList<ListViewItem> rows, const QList<ListViewItem> &setlistRows)
{
    showRows(std::move(rows), QString(), SourceListKind::AllSongs, setlistRows);
}

SourceList::PreparedSongs SourceList::preparation(const QList<ListViewItem> &setlistRows) const
{
    PreparedSongs prepared;
    prepared.filter = m_filter;
    prepared.setlistRows = setlistRows;
    return prepared;
}

void SourceList::prepareAllSongs(PreparedSongs &prepared, const QList<SetlistItemPtr> &songs,
                                 const std::shared_ptr<const SearchTexts> &searchTexts)
{
    prepared.allRows = rowsOf(songs);
    markRowsUsed(prepared.allRows, prepared.setlistRows);
    const SongFilter &filter = prepared.filter;
    // Without the loader's texts, or to leave out songs played lately (the log is the UI
    // thread's), the UI thread filters, as for any other list.
    if (!filter.isActive() || filter.notPlayedWeeks
        || (filter.hasWords() && (!searchTexts || searchTexts->size() != songs.size())))
        return;
    if (filter.hasWords())
        prepared.searchTexts = *searchTexts;
    prepared.shownIndexes = rowsLetThrough(prepared.allRows, filter, prepared.searchTexts, nullptr);
    prepared.shown.reserve(prepared.shownIndexes.size());
    for (const qsizetype index : std::as_const(prepared.shownIndexes))
        prepared.shown.append(std::move(prepared.allRows[index]));
    prepared.filtered = true;
}

void SourceList::showPreparedSongs(PreparedSongs prepared, const QList<ListViewItem> &setlistRows)
{
    // The used marks hold while the setlist is the one they were made with: any change of it
    // gives it rows of its own.
    const bool sameSetlist = prepared.setlistRows.constData() == setlistRows.constData()
        && prepared.setlistRows.size() == setlistRows.size();
    const bool sameFilter = prepared.filter.text() == m_filter.text()
        && prepared.filter.hideUsed == m_filter.hideUsed;
    if (!prepared.filtered || !sameSetlist || !sameFilter) {
        for (qsizetype i = 0; prepared.filtered && i < prepared.shown.size(); ++i)
            prepared.allRows[prepared.shownIndexes[i]] = std::move(prepared.shown[i]);
        // The worker marked the rows for the setlist it was given.
        showRows(std::move(prepared.allRows), QString(), SourceListKind::AllSongs, setlistRows,
                 sameSetlist);
        return;
    }
    if (m_filterApplied)
        releaseInBackground(std::exchange(m_allRows, std::move(prepared.allRows)));
    else
        m_allRows = std::move(prepared.allRows);
    releaseInBackground(std::exchange(m_rows, std::move(prepared.shown)));
    m_shownRows = std::move(prepared.shownIndexes);
    releaseInBackground(std::exchange(m_allSearchTexts, std::move(prepared.searchTexts)));
    m_markedFor = fileNamesOf(prepared.setlistRows);
    m_rowsLibrary = m_globalData.getAllSongs();
    m_filteredWords = m_filter.words();
    m_filterApplied = true;
    m_name.clear();
    m_kind = SourceListKind::AllSongs;
    m_sortOrder = Sort::original;
}

QList<SelectorItem> SourceList::selectorList() const
{
    QList<SelectorItem> entries;
    entries.append(SelectorItem{QString(), false});
    for (const QString &book : m_globalData.dataLayer.getBookNames())
        entries.append(SelectorItem{book, true});
    for (const QString &setlist : m_globalData.dataLayer.getSetlistNames())
        entries.append(SelectorItem{setlist, false});
    return entries;
}

std::optional<SortIndicator> sortIndicator(Sort order)
{
    switch (order) {
    case Sort::original:
        return std::nullopt;
    case Sort::title:
    case Sort::artist:
    case Sort::key:
        return SortIndicator{order, false};
    case Sort::titleDec:
        return SortIndicator{Sort::title, true};
    case Sort::artistDec:
        return SortIndicator{Sort::artist, true};
    case Sort::keyDec:
        return SortIndicator{Sort::key, true};
    case Sort::tempo:
    case Sort::tempoInc:
        return SortIndicator{Sort::tempo, false};
    case Sort::tempoDec:
        return SortIndicator{Sort::tempo, true};
    case Sort::energy:
    case Sort::energyInc:
        return SortIndicator{Sort::energy, false};
    case Sort::energyDec:
        return SortIndicator{Sort::energy, true};
    }
    return std::nullopt;
}

void SourceList::sort(Sort request)
{
    bool (*less)(const ListViewItem &, const ListViewItem &) = nullptr;
    Sort next = m_sortOrder;
    switch (request) {
    case Sort::title:
        next = m_sortOrder == Sort::title ? Sort::titleDec : Sort::title;
        less = next == Sort::title ? titleLess : reversed<titleLess>;
        break;
    case Sort::artist:
        next = m_sortOrder == Sort::artist ? Sort::artistDec : Sort::artist;
        less = next == Sort::artist ? artistLess : reversed<artistLess>;
        break;
    case Sort::key:
        next = m_sortOrder == Sort::key ? Sort::keyDec : Sort::key;
        less = next == Sort::key ? keyOrderLess : reversed<keyOrderLess>;
        break;
    case Sort::tempo:
        next = m_sortOrder == Sort::tempoInc ? Sort::tempoDec : Sort::tempoInc;
        less = next == Sort::tempoDec ? tempoGreater : tempoLess;
        break;
    case Sort::energy:
        next = m_sortOrder == Sort::energyInc ? Sort::energyDec : Sort::energyInc;
        less = next == Sort::energyDec ? energyGreater : energyLess;
        break;
    default:
        // Only header clicks are requests; a stored order asked for again changes nothing.
        return;
    }
    if (m_filterApplied) {
        // The whole list is sorted and filtered again, so the shown rows are in the same order as
        // they would be without the filter.
        putShownRowsBack();
        std::sort(m_allRows.begin(), m_allRows.end(), less);
        m_allSearchTexts.clear();
        m_shownRows.clear();
        applyFilter();
    } else {
        std::sort(m_rows.begin(), m_rows.end(), less);
    }
    m_sortOrder = next;
}

bool SourceList::rowsOfLoadedLibrary() const
{
    return m_rowsLibrary.lock() == m_globalData.getAllSongs();
}

QList<SetlistItemPtr> SourceList::takeSelected()
{
    QList<SetlistItemPtr> songs;
    for (ListViewItem &row : m_rows) {
        if (row.selected) {
            songs.append(row.item);
            row.selected = false;
        }
    }
    return songs;
}

void SourceList::markUsed(const QList<ListViewItem> &setlistRows)
{
    // Marking anew for the same songs would change nothing, and with "Hide used songs" on it
    // would filter every row again (a refresh marks the rows it just made).
    QStringList names = fileNamesOf(setlistRows);
    if (names == m_markedFor)
        return;
    m_markedFor = std::move(names);
    if (!m_filterApplied) {
        markRowsUsed(m_rows, setlistRows);
        return;
    }
    putShownRowsBack();
    markRowsUsed(m_allRows, setlistRows);
    if (m_filter.hideUsed) {
        // Songs taken out of the setlist come back at once, songs put in go.
        applyFilter();
        return;
    }
    takeShownRows();
}

// ---- Search and "Hide used songs" ----

void SourceList::setFilterText(const QString &text)
{
    const std::optional<int> weeksBefore = m_filter.notPlayedWeeks;
    m_filter.setText(text);
    applyFilter(m_filter.notPlayedWeeks == weeksBefore && m_filter.wordsNarrow(m_filteredWords));
}

void SourceList::setHideUsed(bool hide)
{
    if (m_filter.hideUsed == hide)
        return;
    m_filter.hideUsed = hide;
    applyFilter(hide);
}

qsizetype SourceList::totalCount() const
{
    return m_filterApplied ? m_allRows.size() : m_rows.size();
}

QString SourceList::countText() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qsizetype total = totalCount();
    return english.toString(qint64(m_rows.size())) + QStringLiteral(" of ")
        + english.toString(qint64(total))
        + (total == 1 ? QStringLiteral(" song") : QStringLiteral(" songs"));
}

void SourceList::putShownRowsBack()
{
    if (!m_filterApplied || m_rows.size() != m_shownRows.size())
        return;
    bool selected = false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        selected |= m_rows[i].selected;
        m_allRows[m_shownRows[i]] = std::move(m_rows[i]);
    }
    m_rows.clear();
    m_shownRowsSelected = selected;
}

void SourceList::takeShownRows()
{
    m_rows.reserve(m_shownRows.size());
    for (const qsizetype index : std::as_const(m_shownRows))
        m_rows.append(std::move(m_allRows[index]));
}

bool SourceList::rowsAreIndexedSongs() const
{
    const SetlistPtr songs = m_searchIndex.songs();
    if (!songs || songs->items.size() != m_allRows.size())
        return false;
    for (qsizetype i = 0; i < m_allRows.size(); ++i) {
        if (m_allRows.at(i).item != songs->items.at(i))
            return false;
    }
    return true;
}

void SourceList::applyFilter(bool narrowing)
{
    putShownRowsBack();
    if (!m_filter.isActive()) {
        if (m_filterApplied) {
            m_rows = std::exchange(m_allRows, {});
            m_allSearchTexts.clear();
            m_shownRows.clear();
            m_filterApplied = false;
        }
        m_filteredWords.clear();
        return;
    }
    // Only a shown row can be selected: a row that the filter hides loses its selection below.
    const bool selection = m_filterApplied
        ? m_shownRowsSelected
        : std::any_of(m_rows.cbegin(), m_rows.cend(), [](const ListViewItem &row) {
              return row.selected;
          });
    if (!m_filterApplied) {
        m_allRows = std::exchange(m_rows, {});
        m_allSearchTexts.clear();
        m_shownRows.clear();
        m_filterApplied = true;
        narrowing = false;
    }
    const bool byWords = m_filter.hasWords();
    if (byWords && m_allSearchTexts.size() != m_allRows.size()) {
        m_searchIndex.update(m_globalData.dataLayer.source);
        m_allSearchTexts.clear();
        if (rowsAreIndexedSongs()) {
            m_allSearchTexts = m_searchIndex.texts();
        } else {
            m_allSearchTexts.reserve(m_allRows.size());
            for (const ListViewItem &row : std::as_const(m_allRows))
                m_searchIndex.appendTextOf(*row.item, m_allSearchTexts);
            m_allSearchTexts.squeeze();
        }
    }
    if (m_shownRows.isEmpty())
        narrowing = false;
    QList<qint32> shown
        = rowsLetThrough(m_allRows, m_filter, m_allSearchTexts, narrowing ? &m_shownRows : nullptr,
                         &m_played.index(), m_today.isValid() ? m_today : QDate::currentDate());
    // A hidden row is never added by Enter or a drag, so it loses its selection.
    qsizetype next = 0;
    for (qsizetype index = 0; selection && index < m_allRows.size(); ++index) {
        if (next < shown.size() && shown[next] == index)
            ++next;
        else if (m_allRows.at(index).selected)
            m_allRows[index].selected = false;
    }
    m_shownRows = std::move(shown);
    // The shown rows are moved out of the whole list, not copied: copying would count up the
    // share of every song shown, one memory access a song in a large library.
    takeShownRows();
    m_filteredWords = m_filter.words();
}

} // namespace quillory
