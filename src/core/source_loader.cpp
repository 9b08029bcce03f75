#include "core/source_loader.h"

#include "core/folder_reader.h"
#include "core/setlist_format.h"
#include "core/song_filter.h"
#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace quillory {

namespace {

std::atomic<bool> g_readHookSet{false};

ReadHook &readHook()
{
    static ReadHook hook;
    return hook;
}

} // namespace

bool readFileBytes(const QString &path, QByteArray *bytes)
{
    if (g_readHookSet.load(std::memory_order_acquire) && !readHook()(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

void setReadHookForTests(ReadHook hook)
{
    g_readHookSet.store(false, std::memory_order_release);
    readHook() = std::move(hook);
    g_readHookSet.store(bool(readHook()), std::memory_order_release);
}

namespace {

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Whether the folder's entries may be listed. QDirIterator shows a folder that may not be listed
// as an empty one, which would pass for a folder without songs.
bool canList(const QString &folder)
{
    if (g_readHookSet.load(std::memory_order_acquire) && !readHook()(folder))
        return false;
    std::error_code error;
    const std::filesystem::directory_iterator probe(QFileInfo(folder).filesystemFilePath(), error);
    return !error;
}

// The direct entries of a folder that can hold text: files, links to files, and links whose
// target is gone (those are listed so that the load can say they could not be read). A folder
// that cannot be listed is added to skippedFolders and gives no names.
QStringList listFileNames(const QString &folder, bool (*wanted)(const QString &),
                          QStringList &skippedFolders)
{
    if (!canList(folder)) {
        skippedFolders.append(folder);
        return {};
    }
    return listFolderFilesThroughQt(folder, wanted);
}

bool isSetlistFileName(const QString &fileName)
{
    return fileExtension(fileName).compare(QLatin1StringView(".txt"), Qt::CaseInsensitive) == 0;
}

// One song file as its reading thread left it.
struct ReadSong
{
    SetlistItemPtr song;  // null when the file could not be read
    QStringView title;    // the song's, taken while it is at hand
    qint32 firstBook = 0; // its books: bookRefs of its worker from firstBook on
    qint32 bookCount = 0;
    int worker = 0;
    qsizetype searchStart = 0; // its search text: in searchBlock of its worker
    qsizetype searchSize = 0;
};

// What one reading thread keeps: the texts its songs share, and the books they name, by number.
struct ReadingThread
{
    SongReading reading;
    QStringList songBooks;          // the books of the song being read
    QHash<QString, qint32> bookIds; // a number for each book name, in the order first met
    QStringList bookNames;
    std::vector<qint32> bookRefs;
    QByteArray searchBlock; // the search texts of its songs, one after the other
};

// Gives false when told to stop before the last file.
bool readSongs(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop,
               const ReadOptions &options)
{
    Source &source = *load.source;
    // A test's hook need not be safe on two threads, and it sees the files in listing order.
    const bool hooked = g_readHookSet.load(std::memory_order_acquire);
    FolderWalk walk;
    walk.includeSubfolders = options.includeSubfolders;
    walk.unlistedFolders = &load.skippedFolders;
    walk.stop = stop;
    if (hooked)
        walk.mayList = [](const QString &path) {
            return readHook()(path);
        };
    bool listed = canList(folder);
    const QStringList names
        = listed ? listFolderFiles(folder, isSongFileName, &listed, walk) : QStringList();
    if (!listed) {
        load.skippedFolders.append(folder);
        return true;
    }
    const QDir dir(folder);
    std::vector<ReadSong> songs(size_t(names.size()));
    ReadingThread threads[2];
    std::function<bool(qsizetype)> mayRead;
    if (hooked)
        mayRead = [&](qsizetype i) {
            return readHook()(dir.filePath(names[i]));
        };
    const bool complete = readFolderFiles(
        folder, names, hooked ? 1 : 2,
        [&](int worker, qsizetype i, const QByteArrayView *bytes) {
            if (!bytes)
                return;
            ReadingThread &thread = threads[worker];
            ReadSong &read = songs[size_t(i)];
            thread.songBooks.clear();
            read.song = buildSongFromBytes(names[i], *bytes, &thread.songBooks, &thread.reading);
            read.title = read.song->title();
            read.worker = worker;
            read.firstBook = qint32(thread.bookRefs.size());
            read.bookCount = qint32(thread.songBooks.size());
            // The search texts are folded here, on both threads, rather than at the first
            // keystroke after the load, on the UI thread.
            read.searchStart = thread.searchBlock.size();
            thread.searchBlock += searchTextOf(*read.song, thread.songBooks).toUtf8();
            read.searchSize = thread.searchBlock.size() - read.searchStart;
            for (const QString &name : std::as_const(thread.songBooks)) {
                const auto id = thread.bookIds.constFind(name);
                if (id != thread.bookIds.cend()) {
                    thread.bookRefs.push_back(id.value());
                    continue;
                }
                const qint32 next = qint32(thread.bookNames.size());
                thread.bookIds.insert(name, next);
                thread.bookNames.append(name);
                thread.bookRefs.push_back(next);
            }
        },
        mayRead, stop);
    if (!complete)
        return false;

    // Songs and books are met in the order of the listing, as one thread reading file by file
    // would meet them: that order makes the books' order and settles equal titles. Every list is
    // then filled once in title order, the books from the sorted songs (sorting per song would
    // make a large folder quadratic).
    std::vector<ReadSong *> readOf;
    readOf.reserve(songs.size());
    std::vector<QStringView> titles;
    titles.reserve(songs.size());
    QHash<QString, qsizetype> bookByName;
    std::vector<qsizetype> bookOfId[2];
    for (int t = 0; t < 2; ++t)
        bookOfId[t].assign(size_t(threads[t].bookNames.size()), -1);
    std::vector<qsizetype> bookSizes;
    for (size_t i = 0; i < songs.size(); ++i) {
        ReadSong &read = songs[i];
        if (!read.song) {
            load.skippedFiles.append(dir.filePath(names[qsizetype(i)]));
            continue;
        }
        readOf.push_back(&read);
        titles.push_back(read.title);
        const ReadingThread &thread = threads[read.worker];
        for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b) {
            const qint32 id = thread.bookRefs[size_t(b)];
            qsizetype &book = bookOfId[read.worker][size_t(id)];
            if (book < 0) {
                const QString &name = thread.bookNames[id];
                const auto known = bookByName.constFind(name);
                if (known != bookByName.cend()) {
                    book = known.value();
                } else {
                    book = source.books.size();
                    bookByName.insert(name, book);
                    auto list = std::make_shared<Setlist>();
                    list->name = name;
                    source.books.append(list);
                    bookSizes.push_back(0);
                }
            }
            ++bookSizes[size_t(book)];
        }
    }
    for (qsizetype b = 0; b < source.books.size(); ++b)
        source.books[b]->items.reserve(bookSizes[size_t(b)]);
    QList<SetlistItemPtr> &all = source.allSongs->items;
    all.reserve(qsizetype(readOf.size()));
    auto searchTexts = std::make_shared<SearchTexts>();
    searchTexts->reserve(qsizetype(readOf.size()),
                         threads[0].searchBlock.size() + threads[1].searchBlock.size());
    for (const qsizetype at : textOrder(titles)) {
        ReadSong &read = *readOf[size_t(at)];
        const ReadingThread &thread = threads[read.worker];
        searchTexts->append(
            QByteArrayView(thread.searchBlock.constData() + read.searchStart, read.searchSize));
        for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b) {
            const qsizetype book = bookOfId[read.worker][size_t(thread.bookRefs[size_t(b)])];
            source.books[book]->items.append(read.song);
        }
        all.append(std::move(read.song));
    }
    source.searchTexts = std::move(searchTexts);
    return true;
}

bool readSetlists(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop)
{
    Source &source = *load.source;
    const QString setlistFolder = QDir(folder).filePath(QStringLiteral("Setlists"));
    if (!QFileInfo(setlistFolder).isDir())
        return true;
    const QDir dir(setlistFolder);
    // Made with the first setlist file: a folder whose Setlists folder is empty needs none.
    std::optional<SongLookup> songs;
    QByteArray bytes;
    for (const QString &fileName :
         listFileNames(setlistFolder, isSetlistFileName, load.skippedFolders)) {
        if (stopped(stop))
            return false;
        const QString path = dir.filePath(fileName);
        if (!readFileBytes(path, &bytes)) {
            load.skippedFiles.append(path);
            continue;
        }
        const QString name = withoutExtension(fileName);
        SetPlan plan;
        SharedNames shared;
        if (!songs)
            songs.emplace(source);
        const QList<SetlistItemPtr> entries = readSetlist(bytes, *songs, &plan, &shared);
        // A second file of the setlist (Gig.TXT beside Gig.txt) adds to its entries.
        const SetlistPtr before = source.findSetlist(name);
        const qsizetype offset = before ? before->items.size() : 0;
        for (const SetlistItemPtr &entry : entries)
            source.addToSetlist(name, entry);
        // Only a file that gave entries is part of the setlist; an empty one beside it is not.
        if (!entries.isEmpty()) {
            const SetlistPtr setlist = source.findSetlist(name);
            setlist->files.append(fileName);
            if (!plan.isEmpty())
                setlist->plan = plan;
            for (auto it = shared.cbegin(); it != shared.cend(); ++it)
                setlist->sharedNames.insert(offset + it.key(), it.value());
        }
    }
    return true;
}

} // namespace

SourceLoad readSource(const QString &path, const std::atomic<bool> *stop,
                      const ReadOptions &options)
{
    SourceLoad load;
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        load.code = LoadCode::NoFolder;
        return load;
    }
    load.cancelled = !readSongs(path, load, stop, options) || !readSetlists(path, load, stop);
#ifdef __GLIBC__
    // The load's own lists and tables are gone now, but the allocator keeps their pages; a large
    // library would hold megabytes that nothing uses.
    malloc_trim(0);
#endif
    return load;
}

} // namespace quillory
