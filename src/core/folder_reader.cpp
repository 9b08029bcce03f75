#include "core/folder_reader.h"

#include "core/in_parallel.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef Q_OS_WIN
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>
#endif

namespace quillory {

namespace {

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

bool isHiddenFolderName(QStringView name)
{
    return name.startsWith(u'.');
}

// The setlists folder holds no songs. Where the file system ignores case, "setlists" is that
// same folder.
bool isSetlistFolderName(QStringView name)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return name.compare(u"Setlists", Qt::CaseInsensitive) == 0;
#else
    return name == u"Setlists";
#endif
}

// Whether a subfolder may be listed; QDirIterator shows one that may not as an empty folder.
bool canListSubfolder(const QString &path, const FolderWalk &walk)
{
    if (walk.mayList && !walk.mayList(path))
        return false;
    std::error_code error;
    const std::filesystem::directory_iterator probe(QFileInfo(path).filesystemFilePath(), error);
    return !error;
}

} // namespace

QStringList listFolderFilesThroughQt(const QString &folder, bool (*wanted)(const QString &),
                                     const FolderWalk &walk)
{
    QStringList names;
    QDir::Filters filters = QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    if (walk.includeSubfolders)
        filters |= QDir::Dirs;
    const QDir top(folder);
    // Folders are told apart by the path with every link resolved, so one reached again through
    // a link is not listed twice. The setlists folder counts as seen, so a link to it does not
    // make its files songs.
    QSet<QString> seen;
    if (walk.includeSubfolders) {
        seen.insert(QFileInfo(folder).canonicalFilePath());
        const QFileInfo setlists(top.filePath(QStringLiteral("Setlists")));
        if (setlists.isDir())
            seen.insert(setlists.canonicalFilePath());
    }
    // Folders to list, relative to the top and ending in '/'; "" is the top itself.
    QStringList pending{QString()};
    for (qsizetype i = 0; i < pending.size() && !stopped(walk.stop); ++i) {
        const QString prefix = pending[i];
        QString path = folder;
        if (!prefix.isEmpty()) {
            path = top.filePath(prefix.chopped(1));
            if (!canListSubfolder(path, walk)) {
                if (walk.unlistedFolders)
                    walk.unlistedFolders->append(path);
                continue;
            }
            const QString canonical = QFileInfo(path).canonicalFilePath();
            if (canonical.isEmpty() || seen.contains(canonical))
                continue;
            seen.insert(canonical);
        }
        QDirIterator it(path, filters);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString name = info.fileName();
            if (walk.includeSubfolders && info.isDir()) {
                if (!isHiddenFolderName(name) && !(prefix.isEmpty() && isSetlistFolderName(name)))
                    pending.append(prefix + name + u'/');
                continue;
            }
            if (!wanted(name))
                continue;
            if (info.isFile() || (info.isSymbolicLink() && !info.exists()))
                names.append(prefix + name);
        }
    }
    return names;
}

namespace {

#ifdef Q_OS_WIN

template<typename Sink>
void listFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
               const FolderWalk &walk, Sink &names)
{
    *ok = QFileInfo(folder).isDir();
    for (QString &name : listFolderFilesThroughQt(folder, wanted, walk))
        names.add(std::move(name));
}

// Reads the files through Qt, which speaks the system's wide-character names.
class FileSource
{
public:
    explicit FileSource(const QString &folder)
        : m_dir(folder)
    {
    }
    bool valid() const { return true; }

    bool read(const QString &name, QByteArray &buffer, QByteArrayView *bytes) const
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        buffer = file.readAll();
        *bytes = buffer;
        return file.error() == QFileDevice::NoError;
    }

private:
    QDir m_dir;
};

#else

// A folder still to be listed: its path relative to the top, as the system spells it and as
// the names carry it, both ending in '/'.
struct PendingFolder
{
    QByteArray raw;
    QString prefix;
};

// Lists one open folder: its files into names, and when subfolders is given, the folders to
// list after it.
template<typename Sink>
void listEntries(DIR *dir, const PendingFolder &at, bool (*wanted)(const QString &), Sink &names,
                 std::vector<PendingFolder> *subfolders)
{
    const int dirFd = dirfd(dir);
    const bool top = at.raw.isEmpty();
    while (const dirent *entry = readdir(dir)) {
        const unsigned char type = entry->d_type;
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        // Whether the entry is a folder: a link or an entry of unknown type is looked at once
        // here, and what was found serves the file test below too.
        struct stat target;
        int looked = 1; // 0 when fstatat succeeded, -1 when it failed, 1 when not asked
        if (subfolders && (type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN)) {
            bool folder = type == DT_DIR;
            if (!folder) {
                looked = fstatat(dirFd, raw, &target, 0) == 0 ? 0 : -1;
                folder = looked == 0 && S_ISDIR(target.st_mode);
            }
            if (folder) {
                const QString name = QFile::decodeName(raw);
                if (!isHiddenFolderName(name) && !(top && isSetlistFolderName(name)))
                    subfolders->push_back({at.raw + raw + '/', at.prefix + name + u'/'});
                continue;
            }
        }
        if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
            continue;
        QString name = QFile::decodeName(raw);
        if (!wanted(name))
            continue;
        if (type != DT_REG) {
            // A link counts when it leads to a file or nowhere at all, as a file it cannot read.
            if (looked == 1)
                looked = fstatat(dirFd, raw, &target, 0) == 0 ? 0 : -1;
            if (looked == 0 && !S_ISREG(target.st_mode))
                continue;
        }
        names.add(at.prefix.isEmpty() ? std::move(name) : at.prefix + name);
    }
}

template<typename Sink>
void listFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
               const FolderWalk &walk, Sink &names)
{
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    *ok = dir != nullptr;
    if (!dir)
        return;
    if (!walk.includeSubfolders) {
        listEntries(dir, {}, wanted, names, nullptr);
        closedir(dir);
        return;
    }
    // Folders are told apart by device and inode, so one reached again through a link (a link
    // back up makes a loop) is listed only the first time.
    std::set<std::pair<dev_t, ino_t>> seen;
    const int topFd = dirfd(dir);
    struct stat self;
    if (fstat(topFd, &self) == 0)
        seen.insert({self.st_dev, self.st_ino});
    // The setlists folder counts as seen, so a link to it does not make its files songs.
    struct stat setlists;
    if (fstatat(topFd, "Setlists", &setlists, 0) == 0 && S_ISDIR(setlists.st_mode))
        seen.insert({setlists.st_dev, setlists.st_ino});
    std::vector<PendingFolder> pending;
    listEntries(dir, {}, wanted, names, &pending);
    const QDir top(folder);
    const auto unlisted = [&](const PendingFolder &sub) {
        if (walk.unlistedFolders)
            walk.unlistedFolders->append(top.filePath(sub.prefix.chopped(1)));
    };
    // Level by level; the list grows while it is walked, so each folder is taken by value.
    for (size_t i = 0; i < pending.size() && !stopped(walk.stop); ++i) {
        const PendingFolder sub = pending[i];
        if (walk.mayList && !walk.mayList(top.filePath(sub.prefix.chopped(1)))) {
            unlisted(sub);
            continue;
        }
        const int fd = openat(topFd, sub.raw.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            unlisted(sub);
            continue;
        }
        struct stat id;
        if (fstat(fd, &id) != 0 || !seen.insert({id.st_dev, id.st_ino}).second) {
            close(fd);
            continue;
        }
        DIR *subDir = fdopendir(fd);
        if (!subDir) {
            close(fd);
            unlisted(sub);
            continue;
        }
        listEntries(subDir, sub, wanted, names, &pending);
        closedir(subDir);
    }
    closedir(dir);
}

// Reads with plain system calls relative to the open folder: open, read until the end, close.
class FileSource
{
public:
    explicit FileSource(const QString &folder)
        : m_dirFd(open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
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

    bool read(const QString &name, QByteArray &buffer, QByteArrayView *bytes) const
    {
        const int fd = openFile(name);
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
    // The name as the system spells it; an ASCII name, as most are, is spelled on the stack
    // rather than in a string of its own for every file.
    int openFile(const QString &name) const
    {
        constexpr qsizetype kShort = 256;
        if (name.size() < kShort) {
            char spelled[kShort];
            qsizetype i = 0;
            for (; i < name.size() && name[i].unicode() < 0x80; ++i)
                spelled[i] = char(name[i].unicode());
            if (i == name.size()) {
                spelled[i] = '\0';
                return openat(m_dirFd, spelled, O_RDONLY | O_CLOEXEC);
            }
        }
        return openat(m_dirFd, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    }

    int m_dirFd;
};

#endif

} // namespace

namespace {

// Names gathered into a list.
struct NameList
{
    QStringList &names;
    void add(QString name) { names.append(std::move(name)); }
};

// A run of listed names, the first of them at position first in the listing.
struct NameRun
{
    qsizetype first = 0;
    std::vector<QString> names;
};

// Hands the names of a listing to the threads that read the files, a run at a time, while the
// listing goes on, and gathers the whole listing in order.
class NameFeed
{
public:
    static constexpr size_t kRun = 32;

    explicit NameFeed(QStringList &names)
        : m_names(names)
    {
    }

    // The listing's thread: one more name.
    void add(QString name)
    {
        m_names.append(name);
        m_run.names.push_back(std::move(name));
        if (m_run.names.size() == kRun)
            publish();
    }
    // The listing's thread: the listing has ended.
    void close()
    {
        publish();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
        }
        m_ready.notify_all();
    }
    // A reading thread: waits for the next run; null once the listing has ended and every run
    // has been taken. The runs are kept until the feed goes, so the names listed are freed
    // together, after the songs read from them: freed early, their places would be taken by the
    // songs and what is freed at the end would lie scattered among them.
    const NameRun *take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] {
            return m_taken < m_runs.size() || m_closed;
        });
        return m_taken < m_runs.size() ? &m_runs[m_taken++] : nullptr;
    }

private:
    void publish()
    {
        if (m_run.names.empty())
            return;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_runs.push_back(std::move(m_run));
        }
        m_ready.notify_one();
        m_run = NameRun{m_names.size(), {}};
        m_run.names.reserve(kRun);
    }

    QStringList &m_names;
    NameRun m_run;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<NameRun> m_runs; // a run once pushed stays where it is
    size_t m_taken = 0;
    bool m_closed = false;
};

} // namespace

QStringList listFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
                            const FolderWalk &walk)
{
    QStringList names;
    NameList sink{names};
    listFiles(folder, wanted, ok, walk, sink);
    return names;
}

bool listAndReadFolderFiles(const QString &folder, bool (*wanted)(const QString &), bool *ok,
                            const FolderWalk &walk, int threads, const TakeFile &take,
                            const std::function<bool(const QString &)> &mayRead,
                            const std::atomic<bool> *stop, QStringList *names)
{
    names->clear();
    const FileSource files(folder);
    NameFeed feed(*names);
    std::atomic<bool> halted{false};
    const auto readRuns = [&](int worker) {
        QByteArray buffer;
        while (const NameRun *taken = feed.take()) {
            const NameRun &run = *taken;
            for (size_t k = 0; k < run.names.size(); ++k) {
                if (stopped(stop) || halted.load(std::memory_order_relaxed)) {
                    halted.store(true, std::memory_order_relaxed);
                    return;
                }
                const QString &name = run.names[k];
                QByteArrayView bytes;
                const bool read = files.valid() && (!mayRead || mayRead(name))
                    && files.read(name, buffer, &bytes);
                take(worker, run.first + qsizetype(k), name, read ? &bytes : nullptr);
            }
        }
    };
    // The calling thread lists; the others read what it has listed so far, and once the listing
    // has ended it reads with them. With one thread the whole folder is listed first.
    inParallel(size_t(std::max(threads, 1)), [&](size_t worker) {
        if (worker == 0) {
            listFiles(folder, wanted, ok, walk, feed);
            feed.close();
        }
        readRuns(int(worker));
    });
    return !halted.load();
}

} // namespace quillory
