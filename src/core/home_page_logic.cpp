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
#include <QLocale>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace quillory {

namespace {

const QString bookPrefix = QStringLiteral("Book\\");

void selectBetween(QList<ListViewItem> &rows, int a, int b)
{
    const int from = std::min(a, b);
    const int to = std::max(a, b);
    for (int i = from; i <= to; ++i)
        rows[i].selected = true;
}

void unselectAll(QList<ListViewItem> &rows)
{
    for (ListViewItem &row : rows)
        row.selected = false;
}

QStringList titlesOf(const QList<ListViewItem> &rows)
{
    QStringList titles;
    titles.reserve(rows.size());
    for (const ListViewItem &row : rows)
        titles.append(row.item->title);
    return titles;
}

QStringList artistsOf(const QList<ListViewItem> &rows)
{
    QStringList artists;
    artists.reserve(rows.size());
    for (const ListViewItem &row : rows)
        artists.append(row.item->artist);
    return artists;
}

// Texts in UTF-16 code-unit order: every upper-case letter before every lower-case one.
bool titleLess(const ListViewItem &a, const ListViewItem &b)
{
    return QString::compare(a.item->title, b.item->title, Qt::CaseSensitive) < 0;
}

bool artistLess(const ListViewItem &a, const ListViewItem &b)
{
    return QString::compare(a.item->artist, b.item->artist, Qt::CaseSensitive) < 0;
}

bool keyOrderLess(const ListViewItem &a, const ListViewItem &b)
{
    return keyLess(*a.item, *b.item);
}

bool tempoLess(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->tempo < b.item->tempo;
}

bool tempoGreater(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->tempo > b.item->tempo;
}

bool energyLess(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->energy < b.item->energy;
}

bool energyGreater(const ListViewItem &a, const ListViewItem &b)
{
    return a.item->energy > b.item->energy;
}

} // namespace

HomePageManager::HomePageManager()
    : HomePageManager(getService<GlobalDataManager>())
{
}

HomePageManager::HomePageManager(GlobalDataManager &globalData)
    : m_globalData(globalData),
      m_rowsLibrary(globalData.getAllSongs()),
      m_document(std::make_unique<SetlistDocument>(globalData.settings))
{
    m_document->setSourceFolder(globalData.currentSourcePath);
    // The used marks follow every change of the setlist, whoever made it.
    QObject::connect(m_document.get(), &SetlistDocument::changed, m_document.get(), [this] {
        checkUsed();
    });
}

HomePageManager::~HomePageManager() = default;

// ---- Source list ----

void HomePageManager::loadSource(const QString &listName)
{
    QList<ListViewItem> rows;
    QString name;
    int kind = 0;

    if (listName.isEmpty()) {
        rows = rowsOf(m_globalData.getAllSongs()->items);
    } else if (listName.startsWith(bookPrefix)) {
        name = listName.mid(bookPrefix.size());
        kind = 1;
        const SetlistPtr book = m_globalData.getBook(name);
        rows.reserve(book->items.size());
        for (const SetlistItemPtr &item : book->items)
            rows.append(ListViewItem(item));
    } else {
        name = listName;
        kind = 2;
        const SetlistPtr setlist = m_globalData.getSetlist(name);
        for (const SetlistItemPtr &item : setlist->items) {
            if (item->isSong())
                rows.append(ListViewItem(item));
        }
    }

    showRows(std::move(rows), name, kind);
}

void HomePageManager::showRows(QList<ListViewItem> rows, const QString &name, int kind)
{
    // Every row of the old list goes, also those that the search or "Hide used songs" kept out
    // of view; the text and the switch stay as they are and filter the new rows.
    if (m_filterApplied)
        releaseInBackground(std::exchange(m_allSourceItems, {}));
    releaseInBackground(std::exchange(sourceItems, std::move(rows)));
    m_rowsLibrary = m_globalData.getAllSongs();
    m_allSearchTexts.clear();
    m_shownRows.clear();
    m_filteredWords.clear();
    m_filterApplied = false;
    markUsed(sourceItems);
    applyFilter();
    sourceListName = name;
    sourceListKind = kind;
    sortOrder = Sort::original;
}

void HomePageManager::loadSourceAll()
{
    loadSource(QString());
}

QList<ListViewItem> HomePageManager::rowsOf(const QList<SetlistItemPtr> &songs)
{
    QList<ListViewItem> rows;
    rows.reserve(songs.size());
    for (const SetlistItemPtr &item : songs)
        rows.append(ListViewItem(item));
    return rows;
}

void HomePageManager::showAllSongs(QList<ListViewItem> rows)
{
    showRows(std::move(rows), QString(), 0);
}

QList<SelectorItem> HomePageManager::getSelectorList() const
{
    QList<SelectorItem> entries;
    entries.append(SelectorItem{QString(), false});
    for (const QString &book : m_globalData.dataLayer.getBookNames())
        entries.append(SelectorItem{book, true});
    for (const QString &setlist : m_globalData.dataLayer.getSetlistNames())
        entries.append(SelectorItem{setlist, false});
    return entries;
}

void HomePageManager::sourceSort(Sort request)
{
    bool (*less)(const ListViewItem &, const ListViewItem &) = nullptr;
    Sort next = sortOrder;
    switch (request) {
    case Sort::title:
        less = titleLess;
        next = Sort::title;
        break;
    case Sort::artist:
        less = artistLess;
        next = Sort::artist;
        break;
    case Sort::key:
        less = keyOrderLess;
        next = Sort::key;
        break;
    case Sort::tempo:
        next = sortOrder == Sort::tempoInc ? Sort::tempoDec : Sort::tempoInc;
        less = next == Sort::tempoDec ? tempoGreater : tempoLess;
        break;
    case Sort::energy:
        next = sortOrder == Sort::energyInc ? Sort::energyDec : Sort::energyInc;
        less = next == Sort::energyDec ? energyGreater : energyLess;
        break;
    default:
        // Only header clicks are requests; a stored order asked for again changes nothing.
        return;
    }
    if (m_filterApplied) {
        // The whole list is sorted and filtered again, so the shown rows are in the same order as
        // they would be without the filter.
        takeSelectionBack();
        std::sort(m_allSourceItems.begin(), m_allSourceItems.end(), less);
        m_allSearchTexts.clear();
        sourceItems.clear();
        m_shownRows.clear();
        applyFilter();
    } else {
        std::sort(sourceItems.begin(), sourceItems.end(), less);
    }
    sortOrder = next;
}

bool HomePageManager::sourceSelect(int index)
{
    sourceItems[index].selected = true;
    return true;
}

bool HomePageManager::sourceUnselect(int index)
{
    sourceItems[index].selected = false;
    return false;
}

void HomePageManager::sourceSelectBetween(int a, int b)
{
    selectBetween(sourceItems, a, b);
}

void HomePageManager::sourceUnselectAll()
{
    unselectAll(sourceItems);
}

void HomePageManager::markUsed(QList<ListViewItem> &rows) const
{
    // Every setlist row counts, dividers and instructions included (their file name is ""),
    // so the marks are those of comparing each source row with each setlist row.
    // A source row is compared by name only when the filter of the setlist's name hashes lets it
    // through: one bit test per row for the many songs that are not in the setlist.
    QSet<QString> inSetlist;
    inSetlist.reserve(setlistItems().size());
    size_t bitCount = 64;
    while (bitCount < size_t(setlistItems().size()) * 64)
        bitCount *= 2;
    const size_t mask = bitCount - 1;
    std::vector<quint64> filter(bitCount / 64);
    for (const ListViewItem &row : setlistItems()) {
        inSetlist.insert(row.item->fileName);
        const size_t bit = row.fileNameHash & mask;
        filter[bit / 64] |= quint64(1) << (bit % 64);
    }
    for (ListViewItem &row : rows) {
        const size_t bit = row.fileNameHash & mask;
        row.used
            = (filter[bit / 64] >> (bit % 64) & 1) != 0 && inSetlist.contains(row.item->fileName);
    }
}

void HomePageManager::checkUsed()
{
    if (!m_filterApplied) {
        markUsed(sourceItems);
        return;
    }
    markUsed(m_allSourceItems);
    if (m_filter.hideUsed) {
        // Songs taken out of the setlist come back at once, songs put in go.
        applyFilter();
        return;
    }
    for (qsizetype i = 0; i < sourceItems.size() && i < m_shownRows.size(); ++i)
        sourceItems[i].used = m_allSourceItems.at(m_shownRows[i]).used;
}

QStringList HomePageManager::getSourceTitles() const
{
    return titlesOf(sourceItems);
}

QStringList HomePageManager::getSourceArtists() const
{
    return artistsOf(sourceItems);
}

// ---- Search and "Hide used songs" ----

void HomePageManager::setSourceFilterText(const QString &text)
{
    m_filter.setText(text);
    applyFilter(m_filter.wordsNarrow(m_filteredWords));
}

void HomePageManager::setHideUsed(bool hide)
{
    if (m_filter.hideUsed == hide)
        return;
    m_filter.hideUsed = hide;
    applyFilter(hide);
}

qsizetype HomePageManager::sourceTotalCount() const
{
    return m_filterApplied ? m_allSourceItems.size() : sourceItems.size();
}

QString HomePageManager::sourceCountText() const
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qsizetype total = sourceTotalCount();
    return english.toString(qint64(sourceItems.size())) + QStringLiteral(" of ")
        + english.toString(qint64(total))
        + (total == 1 ? QStringLiteral(" song") : QStringLiteral(" songs"));
}

void HomePageManager::takeSelectionBack()
{
    if (!m_filterApplied || sourceItems.size() != m_shownRows.size())
        return;
    for (qsizetype i = 0; i < sourceItems.size(); ++i)
        m_allSourceItems[m_shownRows[i]].selected = sourceItems[i].selected;
}

bool HomePageManager::rowsAreIndexedSongs() const
{
    const SetlistPtr songs = m_searchIndex.songs();
    if (!songs || songs->items.size() != m_allSourceItems.size())
        return false;
    for (qsizetype i = 0; i < m_allSourceItems.size(); ++i) {
        if (m_allSourceItems.at(i).item != songs->items.at(i))
            return false;
    }
    return true;
}

void HomePageManager::applyFilter(bool narrowing)
{
    takeSelectionBack();
    if (!m_filter.isActive()) {
        if (m_filterApplied) {
            releaseInBackground(std::exchange(sourceItems, std::move(m_allSourceItems)));
            m_allSourceItems.clear();
            m_allSearchTexts.clear();
            m_shownRows.clear();
            m_filterApplied = false;
        }
        m_filteredWords.clear();
        return;
    }
    if (!m_filterApplied) {
        m_allSourceItems = std::exchange(sourceItems, {});
        m_allSearchTexts.clear();
        m_shownRows.clear();
        m_filterApplied = true;
        narrowing = false;
    }
    if (m_shownRows.size() != sourceItems.size())
        narrowing = false;
    const bool byWords = m_filter.hasWords();
    if (byWords && m_allSearchTexts.size() != m_allSourceItems.size()) {
        m_searchIndex.update(m_globalData.dataLayer.source);
        m_allSearchTexts.clear();
        if (rowsAreIndexedSongs()) {
            m_allSearchTexts = m_searchIndex.texts();
        } else {
            m_allSearchTexts.reserve(m_allSourceItems.size());
            for (const ListViewItem &row : std::as_const(m_allSourceItems))
                m_searchIndex.appendTextOf(*row.item, m_allSearchTexts);
            m_allSearchTexts.squeeze();
        }
    }
    // Looking at every row, each word is swept through all texts at once.
    std::vector<char> wordsFound;
    if (byWords && !narrowing)
        wordsFound = m_allSearchTexts.matchAll(m_filter);

    const auto keep = [&](qsizetype index) {
        const ListViewItem &row = m_allSourceItems.at(index);
        if (m_filter.hideUsed && row.used)
            return false;
        if (!byWords)
            return true;
        return narrowing ? m_filter.matchesText(m_allSearchTexts.textAt(index))
                         : bool(wordsFound[size_t(index)]);
    };
    QList<qsizetype> shown;
    const auto consider = [&](qsizetype index) {
        if (keep(index)) {
            shown.append(index);
        } else if (m_allSourceItems.at(index).selected) {
            // A hidden row is never added by Enter or a drag, so it loses its selection.
            m_allSourceItems[index].selected = false;
        }
    };
    if (narrowing) {
        for (const qsizetype index : std::as_const(m_shownRows))
            consider(index);
    } else {
        for (qsizetype index = 0; index < m_allSourceItems.size(); ++index)
            consider(index);
    }
    QList<ListViewItem> rows;
    rows.reserve(shown.size());
    for (const qsizetype index : std::as_const(shown))
        rows.append(m_allSourceItems.at(index));
    m_shownRows = std::move(shown);
    releaseInBackground(std::exchange(sourceItems, std::move(rows)));
    m_filteredWords = m_filter.words();
}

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
    if (m_rowsLibrary.lock() != m_globalData.getAllSongs())
        return;
    QList<SetlistItemPtr> added;
    for (ListViewItem &row : sourceItems) {
        if (row.selected) {
            added.append(row.item);
            row.selected = false;
        }
    }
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

EntryContent HomePageManager::contentAt(int index) const
{
    const SetlistItem &item = *setlistItems().at(index).item;
    return EntryContent{item.title, item.details(), item.breakLength(), item.target()};
}

void HomePageManager::addNonSong(int index, const QString &title, const QString &details,
                                 bool isDivider)
{
    followSourceFolder();
    m_document->insertEntry(index, isDivider, EntryContent{title, details});
}

void HomePageManager::updateEntry(int index, const QString &title, const QString &details)
{
    if (index < 0 || index >= setlistItems().size())
        return;
    EntryContent content = contentAt(index);
    content.title = title;
    content.details = details;
    followSourceFolder();
    m_document->editEntry(index, content);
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
    return titlesOf(setlistItems());
}

QStringList HomePageManager::getSetlistArtists() const
{
    return artistsOf(setlistItems());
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
    if (index < 0 || index >= setlistItems().size())
        return;
    EntryContent content = contentAt(index);
    content.breakLength = breakLength;
    content.target = target;
    followSourceFolder();
    m_document->editEntry(index, content);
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

WriteResult HomePageManager::createHTML()
{
    const QString page
        = quillory::createHTML(m_document->displayName(), setlistItems(), m_globalData.showColors,
                               m_globalData.settings.timeBetween,
                               PagePlan{plan(), m_globalData.settings.printEnergyCurve,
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
