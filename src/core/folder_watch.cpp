#include "core/folder_watch.h"

#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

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

} // namespace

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
    stop();
    m_folder = folder;
    m_includeSubfolders = includeSubfolders;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
#ifdef Q_OS_LINUX
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
#else
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::folderChanged);
#endif
    addFolderTree(folder, true);
    addFolder(setlistFolderOf(folder));
}

int FolderWatch::watchedFolders() const
{
#ifdef Q_OS_LINUX
    return int(m_folders.size());
#else
    return m_watcher ? int(m_watcher->directories().size()) : 0;
#endif
}

void FolderWatch::stop()
{
    m_quiet.stop();
#ifdef Q_OS_LINUX
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        close(m_fd); // drops every watch with it
    m_fd = -1;
    m_folders.clear();
#else
    delete m_watcher;
    m_watcher = nullptr;
#endif
    m_folder.clear();
}

void FolderWatch::addFolderTree(const QString &path, bool top)
{
    if (addFolder(path) && m_includeSubfolders)
        addSubfolders(path, top);
}

void FolderWatch::addSubfolders(const QString &path, bool top)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.startsWith(u'.') || (top && name == u"Setlists"))
            continue;
        addFolderTree(it.filePath(), false);
    }
}

void FolderWatch::noteChange()
{
    m_quiet.start();
}

#ifdef Q_OS_LINUX

bool FolderWatch::addFolder(const QString &path)
{
    if (m_fd < 0)
        return false;
    constexpr uint32_t kMask = IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
        | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    const int wd = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), kMask);
    // A folder reached again through a link gives the watch it already has: each once, so a
    // link back up ends there.
    if (wd < 0 || m_folders.contains(wd))
        return false;
    m_folders.insert(wd, path);
    return true;
}

void FolderWatch::readEvents()
{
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
            at += ssize_t(sizeof(inotify_event) + event->len);
            // Events were lost: something changed, what is no longer known.
            if (event->mask & IN_Q_OVERFLOW) {
                noteChange();
                continue;
            }
            const QString folder = m_folders.value(event->wd);
            if (event->mask & IN_IGNORED) {
                m_folders.remove(event->wd);
                continue;
            }
            if (folder.isEmpty())
                continue;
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
                    if (event->mask & (IN_CREATE | IN_MOVED_TO))
                        addFolderTree(QDir(folder).filePath(name), false);
                    noteChange();
                }
                continue;
            }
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
    if (path == m_folder && !m_watcher->directories().contains(setlistFolderOf(m_folder)))
        addFolder(setlistFolderOf(m_folder));
    if (m_includeSubfolders && path != setlistFolderOf(m_folder))
        addSubfolders(path, path == m_folder);
    noteChange();
}

#endif

} // namespace quillory
