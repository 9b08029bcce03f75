#include "core/folder_reader.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <thread>

#ifndef Q_OS_WIN
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillory {

QStringList listFolderFilesThroughQt(const QString &folder, bool (*wanted)(const QString &))
{
    QStringList names;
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

namespace {

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

#ifdef Q_OS_WIN

QStringList listFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok)
{
    *ok = QFileInfo(folder).isDir();
    return listFolderFilesThroughQt(folder, wanted);
}

// Reads the files through Qt, which speaks the system's wide-character names.
class FileSource
{
public:
    FileSource(const QString &folder, const QStringList &names) : m_dir(folder), m_names(names) {}
    bool valid() const { return true; }

    bool read(qsizetype index, QByteArray &buffer, QByteArrayView *bytes)
    {
        QFile file(m_dir.filePath(m_names[index]));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        buffer = file.readAll();
        *bytes = buffer;
        return file.error() == QFileDevice::NoError;
    }

private:
    QDir m_dir;
    const QStringList &m_names;
};

#else

QStringList listFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok)
{
    QStringList names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    *ok = dir != nullptr;
    if (!dir)
        return names;
    const int dirFd = dirfd(dir);
    while (const dirent *entry = readdir(dir)) {
        const unsigned char type = entry->d_type;
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        QString name = QFile::decodeName(raw);
        if (!wanted(name))
            continue;
        if (type != DT_REG) {
            // A link counts when it leads to a file or nowhere at all, as a file it cannot read.
            struct stat target;
            if (fstatat(dirFd, raw, &target, 0) == 0 && !S_ISREG(target.st_mode))
                continue;
        }
        names.append(std::move(name));
    }
    closedir(dir);
    return names;
}

// Reads with plain system calls relative to the open folder: open, read until the end, close.
class FileSource
{
public:
    FileSource(const QString &folder, const QStringList &names)
        : m_dirFd(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , m_names(names)
    {
    }
    ~FileSource()
    {
        if (m_dirFd >= 0)
            close(m_dirFd);
    }
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;
    bool valid() const { return m_dirFd >= 0; }

    bool read(qsizetype index, QByteArray &buffer, QByteArrayView *bytes) const
    {
        const int fd = openat(m_dirFd, QFile::encodeName(m_names[index]).constData(),
                              O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        qsizetype size = 0;
        while (true) {
            if (size == buffer.size())
                buffer.resize(std::max<qsizetype>(buffer.size() * 2, 64 * 1024));
            const ssize_t got = ::read(fd, buffer.data() + size, size_t(buffer.size() - size));
            if (got > 0) {
                size += got;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            close(fd);
            if (got < 0)
                return false;
            *bytes = QByteArrayView(buffer.constData(), size);
            return true;
        }
    }

private:
    int m_dirFd;
    const QStringList &m_names;
};

#endif

} // namespace

QStringList listFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok)
{
    return listFiles(folder, wanted, ok);
}

bool readFolderFiles(const QString &folder, const QStringList &names, int threads,
                     const TakeFile &take, const std::function<bool(qsizetype)> &mayRead,
                     const std::atomic<bool> *stop)
{
    FileSource files(folder, names);
    const qsizetype count = names.size();
    // Runs of files small enough that both threads finish at nearly the same time.
    constexpr qsizetype kRun = 32;
    std::atomic<qsizetype> next{0};
    std::atomic<bool> halted{false};
    auto work = [&](int worker) {
        QByteArray buffer;
        while (true) {
            const qsizetype first = next.fetch_add(kRun, std::memory_order_relaxed);
            if (first >= count)
                return;
            for (qsizetype i = first; i < std::min(first + kRun, count); ++i) {
                if (stopped(stop) || halted.load(std::memory_order_relaxed)) {
                    halted.store(true, std::memory_order_relaxed);
                    return;
                }
                QByteArrayView bytes;
                const bool read = files.valid() && (!mayRead || mayRead(i))
                    && files.read(i, buffer, &bytes);
                take(worker, i, read ? &bytes : nullptr);
            }
        }
    };
    if (threads > 1 && count > kRun) {
        std::thread helper(work, 1);
        work(0);
        helper.join();
    } else {
        work(0);
    }
    return !halted.load();
}

} // namespace quillory
