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

// Reads the named files of a folder whole, on `threads` threads at most (the work is shared out
// in small runs of files, so both cores stay busy to the end), each thread with one buffer that it
// reuses for every file. For every file, from the thread that read it, take(worker, index, bytes)
// is called with the file's content, or with nullptr when the file could not be read; worker
// tells the threads apart (0 or 1). mayRead, when given, is asked first and a false makes the
// read fail. The reading ends early, giving false, once stop is true.
using TakeFile = std::function<void(int worker, qsizetype index, const QByteArrayView *bytes)>;
bool readFolderFiles(const QString &folder, const QStringList &names, int threads,
                     const TakeFile &take, const std::function<bool(qsizetype)> &mayRead,
                     const std::atomic<bool> *stop);

} // namespace quillory
