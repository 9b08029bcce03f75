#include "core/source_loader.h"

#include "core/setlist_format.h"
#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <filesystem>
#include <system_error>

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
    QStringList names;
    if (!canList(folder)) {
        skippedFolders.append(folder);
        return names;
    }
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!wanted(info.fileName()))
            continue;
        if (info.isFile() || (info.isSymbolicLink() && !info.exists()))
            names.append(info.fileName());
    }
    return names;
}

bool isSetlistFileName(const QString &fileName)
{
    return fileExtension(fileName).compare(QLatin1StringView(".txt"), Qt::CaseInsensitive) == 0;
}

// Gives false when told to stop before the last file.
bool readSongs(const QString &folder, SourceLoad &load, const std::atomic<bool> *stop)
{
    Source &source = *load.source;
    const QDir dir(folder);
    QByteArray bytes;
    QStringList bookNames;
    QHash<QString, SetlistPtr> booksByName;
    for (const QString &fileName : listFileNames(folder, isSongFileName, load.skippedFolders)) {
        if (stopped(stop))
            return false;
        const QString path = dir.filePath(fileName);
        if (!readFileBytes(path, &bytes)) {
            load.skippedFiles.append(path);
            continue;
        }
        bookNames.clear();
        const SetlistItemPtr song = buildSong(fileName, decodeUtf8(bytes), &bookNames);
        // Appended here and put in title order once at the end: sorting per song would make a
        // large folder quadratic.
        source.allSongs->items.append(song);
        for (const QString &name : std::as_const(bookNames)) {
            SetlistPtr &book = booksByName[name];
            if (!book) {
                book = std::make_shared<Setlist>();
                book->name = name;
                source.books.append(book);
            }
            book->items.append(song);
        }
    }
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
        const QList<SetlistItemPtr> entries = readSetlist(bytes, songs);
        for (const SetlistItemPtr &entry : entries)
            source.addToSetlist(name, entry);
        // Only a file that gave entries is part of the setlist; an empty one beside it is not.
        if (!entries.isEmpty())
            source.findSetlist(name)->files.append(fileName);
    }
    return true;
}

} // namespace

SourceLoad readSource(const QString &path, const std::atomic<bool> *stop)
{
    SourceLoad load;
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        load.code = LoadCode::NoFolder;
        return load;
    }
    load.cancelled = !readSongs(path, load, stop) || !readSetlists(path, load, stop);
    return load;
}

} // namespace quillory
