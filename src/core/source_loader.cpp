#include "core/source_loader.h"

#include "core/folder_reader.h"
#include "core/setlist_format.h"
#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <filesystem>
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
    SetlistItemPtr song; // null when the file could not be read
    QStringList books;
};

// Many songs name the same artist and all of them one of a few colours: one copy of each text
// serves them all.
void share(QSet<QString> &pool, QString &text)
{
    if (text.isEmpty())
        return;
    if (const auto it = pool.constFind(text); it != pool.cend())
        text = *it;
    else
        pool.insert(text);
}

// The file's own name, without the subfolders it was found in.
QString ownName(const QString &listed)
{
    const qsizetype slash = listed.lastIndexOf(u'/');
    return slash < 0 ? listed : listed.sliced(slash + 1);
}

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
        walk.mayList = [](const QString &path) { return readHook()(path); };
    bool listed = canList(folder);
    const QStringList names =
        listed ? listFolderFiles(folder, isSongFileName, &listed, walk) : QStringList();
    if (!listed) {
        load.skippedFolders.append(folder);
        return true;
    }
    const QDir dir(folder);
    std::vector<ReadSong> songs(size_t(names.size()));
    QSet<QString> shared[2];
    std::function<bool(qsizetype)> mayRead;
    if (hooked)
        mayRead = [&](qsizetype i) { return readHook()(dir.filePath(names[i])); };
    const bool complete = readFolderFiles(
        folder, names, hooked ? 1 : 2,
        [&](int worker, qsizetype i, const QByteArrayView *bytes) {
            if (!bytes)
                return;
            ReadSong &read = songs[size_t(i)];
            read.song = buildSongFromBytes(ownName(names[i]), *bytes, &read.books);
            share(shared[worker], read.song->artist);
            share(shared[worker], read.song->color);
        },
        mayRead, stop);
    if (!complete)
        return false;

    // Songs and books in the order of the listing, as one thread reading file by file would
    // meet them; then every list is put in title order once (sorting per song would make a large
    // folder quadratic).
    source.allSongs->items.reserve(names.size());
    QHash<QString, SetlistPtr> booksByName;
    for (size_t i = 0; i < songs.size(); ++i) {
        const ReadSong &read = songs[i];
        if (!read.song) {
            load.skippedFiles.append(dir.filePath(names[qsizetype(i)]));
            continue;
        }
        source.allSongs->items.append(read.song);
        for (const QString &name : read.books) {
            SetlistPtr &book = booksByName[name];
            if (!book) {
                book = std::make_shared<Setlist>();
                book->name = name;
                source.books.append(book);
            }
            book->items.append(read.song);
        }
    }
    for (const SetlistPtr &book : std::as_const(source.books))
        book->items.squeeze();
    source.sortByTitle();
    return true;
}

bool readSetlists(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop)
{
    Source &source = *load.source;
    const QString setlistFolder = QDir(folder).filePath(QStringLiteral("Setlists"));
    if (!QFileInfo(setlistFolder).isDir())
        return true;
    const QDir dir(setlistFolder);
    const SongLookup songs(source);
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
        const QList<SetlistItemPtr> entries = readSetlist(bytes, songs, &plan);
        for (const SetlistItemPtr &entry : entries)
            source.addToSetlist(name, entry);
        // Only a file that gave entries is part of the setlist; an empty one beside it is not.
        if (!entries.isEmpty()) {
            const SetlistPtr setlist = source.findSetlist(name);
            setlist->files.append(fileName);
            if (!plan.isEmpty())
                setlist->plan = plan;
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
    load.cancelled =
        !readSongs(path, load, stop, options) || !readSetlists(path, load, stop);
    return load;
}

} // namespace quillory
