#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace quillory {

// The direct entries of a folder that can hold text, in the order the system lists them: files,
// links to files, and links whose target is gone (listed so that reading them fails and can be
// told). Only names that pass `wanted` are kept. ok is false when the folder cannot be listed.
QStringList listFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok);
// The same through Qt's folder listing, for where the system calls are not used; a folder that
// cannot be listed gives no names.
QStringList listFolderFilesThroughQt(const QString &folder, bool (*wanted)(const QString &));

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
