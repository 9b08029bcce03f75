#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace quillory {

// How far a listing reaches. With includeSubfolders every folder below is listed too, except the
// top folder's Setlists and hidden folders (a name that starts with '.'), and each folder once
// however many links lead to it, so a link back up ends there. Names below the top come back
// relative to it, with '/' between the parts ("Artist/Album/Song.cho"); the top folder's files
// come first, then the subfolders level by level.
struct FolderWalk
{
    bool includeSubfolders = false;
    // Asked with a subfolder's full path before it is listed: false fails that listing, as for a
    // folder that may not be listed.
    std::function<bool(const QString &path)> mayList;
    // Gets the full path of every subfolder that could not be listed.
    QStringList *unlistedFolders = nullptr;
    // Once true, no further subfolder is listed (a large tree would hold up a cancelled load).
    const std::atomic<bool> *stop = nullptr;
};

// The entries of a folder that can hold text, in the order the system lists them: files, links
// to files, and links whose target is gone (listed so that reading them fails and can be told).
// Only names that pass `wanted` are kept. ok is false when the folder cannot be listed.
QStringList listFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
                            const FolderWalk &walk = {});
// The same through Qt's folder listing, for where the system calls are not used; a folder that
// cannot be listed gives no names.
QStringList listFolderFilesThroughQt(const QString &folder, bool (*wanted)(const QString &),
                                     const FolderWalk &walk = {});

// Lists a folder as listFolderFiles does, into names, and reads the files whole while the
// listing goes on: the calling thread lists, and up to `threads` - 1 others read each run of names
// as soon as it is listed; when the listing ends, the calling thread reads with them. Each thread
// has one buffer that it reuses for every file. With one thread the whole folder is listed before
// the first file is read. For every file, from the thread that read it, take(worker, index, name,
// bytes) is called with its position in the listing, its name and its content, or with nullptr
// when the file could not be read; worker tells the threads apart (0 to threads - 1). mayRead,
// when given, is asked first with the name and a false makes the read fail. The reading ends
// early, giving false, once stop is true; ok tells whether the folder could be listed.
using TakeFile = std::function<void(int worker, qsizetype index, const QString &name,
                                    const QByteArrayView *bytes)>;
bool listAndReadFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
                            const FolderWalk &walk, int threads, const TakeFile &take,
                            const std::function<bool(const QString &)> &mayRead,
                            const std::atomic<bool> *stop, QStringList *names);

} // namespace quillory
