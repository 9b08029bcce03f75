#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace quillory {

// How reading a folder ended.
enum class LoadCode { Loaded, NoFolder };

// What reading a folder gave: the new library, whether the folder existed, the full paths of the
// files that could not be read and were skipped, and of the folders that could not be listed.
// A read that was told to stop is cancelled and its library is incomplete.
struct SourceLoad
{
    std::shared_ptr<Source> source = std::make_shared<Source>();
    LoadCode code = LoadCode::Loaded;
    QStringList skippedFiles;
    QStringList skippedFolders;
    bool cancelled = false;
};

// How a source's folder is read: with includeSubfolders, the songs of every folder below it
// too (not Setlists, not hidden folders, each folder once however many links lead to it). A song
// below the top folder is named by its path below it ("works/amazing-grace/lead-sheet.pro"), so
// a setlist tells apart files of one base name; the top folder's songs keep their plain names.
struct ReadOptions
{
    bool includeSubfolders = false;
};

// Reads a folder into a new library without touching any shared state: safe on a worker
// thread. When stop becomes true the read ends before the next file, cancelled.
SourceLoad readSource(const QString &path, const std::atomic<bool> *stop = nullptr,
                      const ReadOptions &options = {});

// The bytes of one file of a folder being read; false when the file cannot be read.
bool readFileBytes(const QString &path, QByteArray *bytes);

// For tests only: called with the path of every file that the loader is about to read, and of
// every folder that it is about to list, on the thread that reads it. Returning false fails that
// read or listing, the way a file without read permission, one locked by another program or a
// folder that may not be listed would fail it for any user, root included. The hook may also
// change the folder, to take files away under a running load. Set it while no load runs; an
// empty function restores plain reading.
using ReadHook = std::function<bool(const QString &path)>;
void setReadHookForTests(ReadHook hook);

} // namespace quillory
