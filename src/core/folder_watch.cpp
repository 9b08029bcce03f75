/*
 * Turns file system notices about one song folder into a single delayed changed() signal. watch()
 * clears the earlier state, then watches the folder, its Setlists folder and, if asked, the
 * subfolders. On Linux a worker adds the subfolder watches while the notifier is off;
 * takeSubfolderWatches() merges them into m_folders, and readEvents() uses that map to turn a
 * descriptor back into a folder and judge each event. Elsewhere Qt's watcher calls
 * folderChanged(). Both ways end in noteChange(), which restarts the quiet timer.
 */
#include "core/folder_watch.h"

#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <QSet>
#include <QSocketNotifier>
#include <QtConcurrent/QtConcurrentRun>

#include "core/when_finished.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#else
#include <QFileSystemWatcher>
#endif

namespace quillory {

namespace {

QString setlistFolderOf(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Setlists"));
}

bool isSetlistFile(QStringView name)
{
    return fileExtension(name).compare(QLatin1StringView(".txt"), Qt::CaseInsensitive) == 0;
}

// The subfolders that are watched along with the folder: not hidden ones, and not the top
// folder's Setlists (that one is watched by itself, for setlist files only).
template<typename Take>
void forEachWatchedSubfolder(const QString &path, bool top, Take take)
{
    // Lists one level only; callers do the descending. Folders hidden by a file attribute are
    // listed too, since only a leading dot excludes a folder here.
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(u'.') || (top && name == u"Setlists"))
            continue;
        take(it.filePath());
    }
}

std::function<void(const QString &)> &subfolderWatchedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

void FolderWatch::setSubfolderWatchedHookForTests(std::function<void(const QString &)> hook)
{
    subfolderWatchedHook() = std::move(hook);
}

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &FolderWatch::changed);
}

FolderWatch::~FolderWatch()
{
    stop();
}

void FolderWatch::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        stop();
}

void FolderWatch::watch(const QString &folder, bool includeSubfolders)
{
    if (!m_enabled)
        return;
    if (folder == m_folder && includeSubfolders == m_includeSubfolders)
        return;
    // Must come before the assignments, because stop() clears m_folder.
    stop();
    m_folder = folder;
    m_includeSubfolders = includeSubfolders;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
#ifdef Q_OS_LINUX
    // Non-blocking, because readEvents() reads until nothing is left and would otherwise hang on
    // its last read.
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_inotify = std::make_shared<Inotify>(m_fd);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
    const bool topWatched = addFolder(folder);
    // May fail when there is no Setlists folder yet; readEvents() adds the watch once one appears.
    // Done before the subfolder walk, so a link to Setlists further down finds it already known
    // under this path.
    addFolder(setlistFolderOf(folder));
    if (topWatched && includeSubfolders)
        watchSubfoldersOnWorker();
#else
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::folderChanged);
    addFolderTree(folder, true);
    addFolder(setlistFolderOf(folder));
#endif
}

int FolderWatch::watchedFolders()
{
#ifdef Q_OS_LINUX
    // Takes the result here instead of waiting for the event loop. The follow-up in
    // watchSubfoldersOnWorker() then finds m_walking false and does nothing.
    if (m_walking) {
        m_walk.waitForFinished();
        takeSubfolderWatches();
    }
    return int(m_folders.size());
#else
    return m_watcher ? int(m_watcher->directories().size()) : 0;
#endif
}

void FolderWatch::stop()
{
    // A change still in its quiet time belongs to the old folder and is dropped.
    m_quiet.stop();
#ifdef Q_OS_LINUX
    // The worker is told to stop but not waited for; it holds its own references to the flag and
    // the descriptor.
    if (m_stopWalk)
        m_stopWalk->store(true);
    m_stopWalk.reset();
    m_walk = {};
    m_walking = false;
    delete m_notifier;
    m_notifier = nullptr;
    // Closing drops every watch with it, once a worker still adding watches lets go too.
    m_inotify.reset();
    m_fd = -1;
    m_folders.clear();
#else
    delete m_watcher;
    m_watcher = nullptr;
#endif
    // With the name cleared, watch() on the same folder starts anew instead of returning as a
    // repeat.
    m_folder.clear();
}

void FolderWatch::addFolderTree(const QString &path, bool top)
{
    // The watch goes on before the listing, so a subfolder created between the two is still listed
    // or reported. A false from addFolder() ends this branch.
    if (addFolder(path) && m_includeSubfolders)
        addSubfolders(path, top);
}

void FolderWatch::addSubfolders(const QString &path, bool top)
{
    forEachWatchedSubfolder(path, top, [this](const QString &subfolder) {
        addFolderTree(subfolder, false);
    });
}

void FolderWatch::noteChange()
{
    // Starting a running timer begins the wait again: at 700 ms, changes at 0, 300 and 900 ms give
    // one changed() at 1600 ms.
    m_quiet.start();
}

#ifdef Q_OS_LINUX

namespace {

// IN_CLOSE_WRITE reports a written file when its writer closes it, not at each write. IN_ONLYDIR
// makes the call fail for anything but a folder.
constexpr uint32_t kWatchMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

int addWatch(int fd, const QString &path)
{
    return inotify_add_watch(fd, QFile::encodeName(path).constData(), kWatchMask);
}

// Adds a watch to every subfolder below path, each once: a folder reached again through a link
// gives a watch it already has (in known or found), and the walk ends there.
void watchSubfolders(int fd, const QString &path, bool top, const QSet<int> &known,
                     QHash<int, QString> &found, const std::atomic<bool> &stop)
{
    forEachWatchedSubfolder(path, top, [&](const QString &subfolder) {
        // Leaves only this call: the listing runs on, but the remaining folders return here too
        // without getting a watch.
        if (stop.load(std::memory_order_relaxed))
            return;
        const int wd = addWatch(fd, subfolder);
        if (wd < 0 || known.contains(wd) || found.contains(wd))
            return;
        found.insert(wd, subfolder);
        if (const auto &hook = subfolderWatchedHook())
            hook(subfolder);
        watchSubfolders(fd, subfolder, false, known, found, stop);
    });
}

} // namespace

// Shared by FolderWatch and the worker. Closing the descriptor earlier could let its number be
// reused for another file while the worker still adds watches to it.
struct FolderWatch::Inotify
{
    explicit Inotify(int fd)
        : fd(fd)
    {
    }
    ~Inotify() { close(fd); }
    Q_DISABLE_COPY_MOVE(Inotify)
    const int fd;
};

void FolderWatch::watchSubfoldersOnWorker()
{
    // A new flag for each walk, so starting another cannot revive one that was told to stop.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stopWalk = stop;
    // Events of the folders watched so far wait in the queue until the subfolders' watches are
    // known: an event of a watch not yet taken would otherwise be dropped.
    m_notifier->setEnabled(false);
    // A copy, since stop() may clear m_folders while the worker runs. The task captures no this,
    // so it may outlive the object.
    const QSet<int> known(m_folders.keyBegin(), m_folders.keyEnd());
    m_walking = true;
    m_walk = QtConcurrent::run([inotify = m_inotify, top = m_folder, known, stop] {
        QHash<int, QString> found;
        watchSubfolders(inotify->fd, top, true, known, found, *stop);
        return found;
    });
    whenFinished(m_walk, this, [this, stop](const QFuture<QHash<int, QString>> &) {
        // A newer folder took over, or the watches were taken already.
        if (!stop->load() && m_walking)
            takeSubfolderWatches();
    });
}

void FolderWatch::takeSubfolderWatches()
{
    m_walking = false;
    const QHash<int, QString> found = std::exchange(m_walk, {}).result();
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        m_folders.insert(it.key(), it.value());
    m_notifier->setEnabled(true);
    // Drains the queue now, so folders created during the walk are already counted when
    // watchedFolders() returns.
    readEvents();
}

bool FolderWatch::addFolder(const QString &path)
{
    if (m_fd < 0)
        return false;
    const int wd = addWatch(m_fd, path);
    // A folder reached again through a link gives the watch it already has: each once, so a
    // link back up ends there.
    if (wd < 0 || m_folders.contains(wd))
        return false;
    m_folders.insert(wd, path);
    return true;
}

void FolderWatch::readEvents()
{
    // Aligned for the cast below. A read returns whole events, several at a time if they fit.
    alignas(inotify_event) char buffer[16 * 1024];
    const QString setlists = setlistFolderOf(m_folder);
    while (true) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Advances before the checks, as each continue below would otherwise meet the same
            // event forever. With a 16-byte header and len 16, the next event starts 32 bytes on.
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Events were lost: something changed, what is no longer known.
            if (event->mask & IN_Q_OVERFLOW) {
                noteChange();
                continue;
            }
            const QString folder = m_folders.value(event->wd);
            // The system has dropped this watch, for example after its folder was deleted, so the
            // descriptor is forgotten.
            if (event->mask & IN_IGNORED) {
                m_folders.remove(event->wd);
                continue;
            }
            if (folder.isEmpty())
                continue;
            // These concern the watched folder itself and carry no name, so they are handled
            // before the tests by name.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                noteChange();
                continue;
            }
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            const bool top = folder == m_folder;
            if (event->mask & IN_ISDIR) {
                if (top && name == u"Setlists") {
                    if (event->mask & (IN_CREATE | IN_MOVED_TO))
                        addFolder(setlists);
                    noteChange();
                } else if (m_includeSubfolders && folder != setlists && !name.startsWith(u'.')) {
                    // Files that landed in the new folder before its watch raise no event; the
                    // noteChange() below covers them.
                    if (event->mask & (IN_CREATE | IN_MOVED_TO))
                        addFolderTree(QDir(folder).filePath(name), false);
                    noteChange();
                }
                continue;
            }
            // In Setlists only .txt files count, so a page printed to Setlists/output.html does
            // not start the quiet time.
            if (folder == setlists ? isSetlistFile(name) : isSongFileName(name))
                noteChange();
        }
    }
}

void FolderWatch::folderChanged(const QString &)
{
}

#else

bool FolderWatch::addFolder(const QString &path)
{
    // As on Linux, true means newly watched; addPath() fails for a path that does not exist.
    if (!m_watcher || m_watcher->directories().contains(path))
        return false;
    return m_watcher->addPath(path);
}

void FolderWatch::readEvents()
{
}

// Qt tells only which folder changed: new subfolders get watches, and any change counts.
void FolderWatch::folderChanged(const QString &path)
{
    // Catches a Setlists folder created after watch() ran, or created again after Qt dropped the
    // removed one.
    if (path == m_folder && !m_watcher->directories().contains(setlistFolderOf(m_folder)))
        addFolder(setlistFolderOf(m_folder));
    // Subfolders already watched end at addFolder(), so only new ones are descended into.
    if (m_includeSubfolders && path != setlistFolderOf(m_folder))
        addSubfolders(path, path == m_folder);
    noteChange();
}

#endif

} // namespace quillory
