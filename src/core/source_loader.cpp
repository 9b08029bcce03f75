#include "core/source_loader.h"

#include "core/folder_reader.h"
#include "core/in_parallel.h"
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
    SetlistItemPtr song;
    QStringView title;    // the song's, taken while it is at hand
    QStringView fileName; // the same
    qsizetype index = 0;  // the file's place in the listing
    qsizetype listed = 0; // its place among the songs read, in the order of the listing
    qint32 firstBook = 0; // its books: bookRefs of its worker from firstBook on
    qint32 bookCount = 0;
    int worker = 0;
    qsizetype searchStart = 0; // its title folded for the search: in searchBlock of its worker
    qsizetype searchSize = 0;
};

// What one reading thread keeps: the texts its songs share, and the books they name, by number.
struct ReadingThread
{
    SongReading reading;
    std::vector<TextId> songBooks;  // the books of the song being read
    QHash<quint32, qint32> bookIds; // a number for each book name, in the order first met
    std::vector<TextId> bookNames;
    std::vector<qint32> bookRefs;
    std::vector<qint32> bookSlots; // for each of bookRefs, the song's place in that book
    QByteArray searchBlock;        // the folded titles of its songs, one after the other
    std::vector<ReadSong> songs;   // in the order it read them
};

// Gives false when told to stop before the last file.
bool readSongs(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop,
               const ReadOptions &options, std::optional<SongLookup> *lookup)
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
    QStringList names;
    const int threadCount = hooked ? 1 : loadThreads();
    std::vector<ReadingThread> threads(static_cast<size_t>(threadCount));
    std::function<bool(const QString &)> mayRead;
    const QDir dir(folder);
    if (hooked)
        mayRead = [&](const QString &name) {
            return readHook()(dir.filePath(name));
        };
    const bool complete
        = listed
        && listAndReadFolderFiles(
              folder, isSongFileName, &listed, walk, threadCount,
              [&](int worker, qsizetype i, const QString &name, const QByteArrayView *bytes) {
                  if (!bytes)
                      return;
                  ReadingThread &thread = threads[size_t(worker)];
                  ReadSong &read = thread.songs.emplace_back();
                  thread.songBooks.clear();
                  read.song = buildSongFromBytes(name, *bytes, &thread.songBooks, thread.reading);
                  read.title = read.song->title();
                  read.fileName = read.song->fileNameView();
                  read.index = i;
                  read.worker = worker;
                  read.firstBook = qint32(thread.bookRefs.size());
                  read.bookCount = qint32(thread.songBooks.size());
                  // The titles are folded for the search here, on the reading threads, rather
                  // than at the first keystroke after the load, on the UI thread. The artists,
                  // keys and books that many songs share are folded once each, as the search
                  // texts are put together.
                  read.searchStart = thread.searchBlock.size();
                  appendFoldedForSearch(thread.searchBlock, read.song->title());
                  read.searchSize = thread.searchBlock.size() - read.searchStart;
                  for (const TextId book : thread.songBooks) {
                      const auto id = thread.bookIds.constFind(quint32(book));
                      if (id != thread.bookIds.cend()) {
                          thread.bookRefs.push_back(id.value());
                          continue;
                      }
                      const qint32 next = qint32(thread.bookNames.size());
                      thread.bookIds.insert(quint32(book), next);
                      thread.bookNames.push_back(book);
                      thread.bookRefs.push_back(next);
                  }
              },
              mayRead, stop, &names);
    if (!listed) {
        load.skippedFolders.append(folder);
        return true;
    }
    if (!complete)
        return false;
    // Each file's song by its place in the listing; null for a file that could not be read.
    std::vector<ReadSong *> songs(size_t(names.size()), nullptr);
    for (ReadingThread &thread : threads) {
        for (ReadSong &read : thread.songs)
            songs[size_t(read.index)] = &read;
    }

    // Songs and books are met in the order of the listing, as one thread reading file by file
    // would meet them: that order makes the books' order and settles equal titles.
    std::vector<ReadSong *> readOf;
    readOf.reserve(songs.size());
    std::vector<QStringView> titles;
    titles.reserve(songs.size());
    QHash<quint32, qsizetype> bookByName; // by the pool's number of the name
    std::vector<std::vector<qsizetype>> bookOfId(threads.size());
    for (size_t t = 0; t < threads.size(); ++t)
        bookOfId[t].assign(size_t(threads[t].bookNames.size()), -1);
    std::vector<qsizetype> bookSizes;
    for (size_t i = 0; i < songs.size(); ++i) {
        if (!songs[i]) {
            load.skippedFiles.append(dir.filePath(names[qsizetype(i)]));
            continue;
        }
        ReadSong &read = *songs[i];
        read.listed = qsizetype(readOf.size());
        readOf.push_back(&read);
        titles.push_back(read.title);
        const ReadingThread &thread = threads[size_t(read.worker)];
        for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b) {
            const qint32 id = thread.bookRefs[size_t(b)];
            qsizetype &book = bookOfId[read.worker][size_t(id)];
            if (book < 0) {
                const TextId name = thread.bookNames[size_t(id)];
                const auto known = bookByName.constFind(quint32(name));
                if (known != bookByName.cend()) {
                    book = known.value();
                } else {
                    book = source.books.size();
                    bookByName.insert(quint32(name), book);
                    auto list = std::make_shared<Setlist>();
                    list->name = text_pool::textOf(name);
                    source.books.append(list);
                    bookSizes.push_back(0);
                }
            }
            ++bookSizes[size_t(book)];
        }
    }
    QList<SetlistItemPtr> &all = source.allSongs->items;
    auto searchTexts = std::make_shared<SearchTexts>();
    const std::vector<qsizetype> order = textOrder(titles, threadCount);
    // Each song's place in title order, by its place among the songs read.
    std::vector<qsizetype> rankOf(readOf.size());
    for (size_t rank = 0; rank < order.size(); ++rank)
        rankOf[size_t(order[rank])] = qsizetype(rank);
    // The lists are filled in the order the threads read the songs, the order the songs lie in
    // memory: every entry but the first counts a reference in its song, and in title order each
    // would be a wait on memory.
    all.resize(qsizetype(readOf.size()));
    SetlistItemPtr *const allSongs = all.data();
    for (ReadingThread &thread : threads) {
        for (ReadSong &read : thread.songs)
            allSongs[rankOf[size_t(read.listed)]] = std::move(read.song);
    }
    // The books, the search texts and the table that the setlists' lines are looked up in are
    // made side by side. A song's place in each of its books is counted in title order first.
    const auto fillBooks = [&] {
        std::vector<qint32> filled(source.books.size(), 0);
        for (ReadingThread &thread : threads)
            thread.bookSlots.resize(thread.bookRefs.size());
        for (const qsizetype at : order) {
            const ReadSong &read = *readOf[size_t(at)];
            ReadingThread &thread = threads[size_t(read.worker)];
            for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b) {
                const qsizetype book
                    = bookOfId[size_t(read.worker)][size_t(thread.bookRefs[size_t(b)])];
                thread.bookSlots[size_t(b)] = filled[size_t(book)]++;
            }
        }
        std::vector<SetlistItemPtr *> bookItems;
        bookItems.reserve(size_t(source.books.size()));
        for (qsizetype b = 0; b < source.books.size(); ++b) {
            source.books[b]->items.resize(bookSizes[size_t(b)]);
            bookItems.push_back(source.books[b]->items.data());
        }
        for (const ReadingThread &thread : threads) {
            const std::vector<qsizetype> &bookOf = bookOfId[size_t(&thread - threads.data())];
            for (const ReadSong &read : thread.songs) {
                const SetlistItemPtr &song = allSongs[rankOf[size_t(read.listed)]];
                for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b) {
                    const qsizetype book = bookOf[size_t(thread.bookRefs[size_t(b)])];
                    bookItems[size_t(book)][thread.bookSlots[size_t(b)]] = song;
                }
            }
        }
    };
    const auto fillSearchTexts = [&] {
        QList<TextId> bookIds;
        bookIds.reserve(source.books.size());
        for (const SetlistPtr &book : std::as_const(source.books))
            bookIds.append(text_pool::idOf(book->name));
        qsizetype titleBytes = 0;
        for (const ReadingThread &thread : threads)
            titleBytes += thread.searchBlock.size();
        searchTexts->reserve(qsizetype(order.size()), titleBytes);
        QList<TextId> books;
        for (size_t rank = 0; rank < order.size(); ++rank) {
            const ReadSong &read = *readOf[size_t(order[rank])];
            const ReadingThread &thread = threads[size_t(read.worker)];
            books.clear();
            for (qint32 b = read.firstBook; b < read.firstBook + read.bookCount; ++b)
                books.append(
                    bookIds[bookOfId[size_t(read.worker)][size_t(thread.bookRefs[size_t(b)])]]);
            const SetlistItem &song = *allSongs[rank];
            searchTexts->append(
                QByteArrayView(thread.searchBlock.constData() + read.searchStart, read.searchSize),
                song.artistId(), song.keyId(), books);
        }
        searchTexts->squeeze();
    };
    // The lookup, freed again after the setlists are read, is made on this thread: on a thread
    // of its own it would leave its freed memory in a heap of its own that the allocator keeps.
    const bool withLookup = lookup && threadCount > 1;
    inParallel(withLookup ? 2 : 1, [&](size_t job) {
        if (job == 0 && withLookup) {
            // The names go to the lookup in the order the threads read them too.
            std::vector<qsizetype> ranks;
            std::vector<QStringView> fileNames;
            ranks.reserve(readOf.size());
            fileNames.reserve(readOf.size());
            for (const ReadingThread &thread : threads) {
                for (const ReadSong &read : thread.songs) {
                    ranks.push_back(rankOf[size_t(read.listed)]);
                    fileNames.push_back(read.fileName);
                }
            }
            // One of the load's threads fills the books meanwhile: the lookup has the others, and
            // with none left over it sorts the file names only if a setlist's line asks for that.
            lookup->emplace(source, std::move(ranks), std::move(fileNames), threadCount - 1);
        } else {
            fillBooks();
            fillSearchTexts();
        }
    });
    source.searchTexts = std::move(searchTexts);
    return true;
}

// songs is the lookup the songs' reading made beside its other work, or empty: then it is made
// with the first setlist file, so that a folder whose Setlists folder is empty needs none.
bool readSetlists(const QString &setlistFolder, SourceLoad &load, const std::atomic<bool> *stop,
                  std::optional<SongLookup> &songs)
{
    Source &source = *load.source;
    const QDir dir(setlistFolder);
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
    const QString setlistFolder = QDir(path).filePath(QStringLiteral("Setlists"));
    const bool setlists = QFileInfo(setlistFolder).isDir();
    {
        // The lookup of the setlists' lines goes before the allocator gives its pages back.
        std::optional<SongLookup> lookup;
        load.cancelled = !readSongs(path, load, stop, options, setlists ? &lookup : nullptr)
            || (setlists && !readSetlists(setlistFolder, load, stop, lookup));
    }
#ifdef __GLIBC__
    // The load's own lists and tables are gone now, but the allocator keeps their pages; a large
    // library would hold megabytes that nothing uses.
    malloc_trim(0);
#endif
    return load;
}

} // namespace quillory
