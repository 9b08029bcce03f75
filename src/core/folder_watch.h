#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QSocketNotifier;

namespace quillory {

// Watches a song folder while the program runs, so the library can follow files that a synced
// folder or a network share adds, changes or removes. It watches the folder, its Setlists folder
// and, when the source reads them, its subfolders (not hidden ones), each once, and new
// subfolders as they appear.
//
// On Linux it uses inotify itself: one watch per folder tells about files written in place in
// that folder, which Qt's file system watcher leaves out for folders (it would need a watch per
// file, tens of thousands in a large collection, against the user's limit of watches). On other
// systems it uses Qt's file system watcher on the folders, which there reports writes too.
//
// A large collection has thousands of subfolders, and adding a watch to each takes a moment: the
// folder and its Setlists folder are watched at once, the subfolders by a worker thread. What
// changes meanwhile in a folder already watched waits in the system's queue and is told once the
// worker is done.
//
// Changes come in bursts (a sync of thousands of files, an editor's save in three steps): every
// change that matters (a song file, a setlist file, a folder) restarts a quiet time, and
// changed() comes once when the quiet time has passed without another.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuietMs = 700;

    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // Watches this folder from now on; "" stops watching. Calling it again with the same folder
    // and choice keeps the watches as they are.
    void watch(const QString &folder, bool includeSubfolders);
    const QString &folder() const { return m_folder; }
    // How many folders are watched; waits for the subfolders' watches that are still being added.
    int watchedFolders();
    void setQuietTime(int ms) { m_quiet.setInterval(ms); }
    // A watch that is off watches nothing until it is on and told a folder again.
    void setEnabled(bool enabled);

    // For tests only: called on the worker thread with each subfolder it has just watched, so a
    // test can change a folder while the watches are being added. Set it while no walk runs.
    static void setSubfolderWatchedHookForTests(std::function<void(const QString &path)> hook);

Q_SIGNALS:
    // Song or setlist files changed and then nothing changed for the quiet time.
    void changed();

private:
    void stop();
    // Watches the folder and, when subfolders count, every folder below it that is not hidden.
    void addFolderTree(const QString &path, bool top);
    void addSubfolders(const QString &path, bool top);
    bool addFolder(const QString &path);
    void noteChange();
    void readEvents();
    void folderChanged(const QString &path);
#ifdef Q_OS_LINUX
    struct Inotify;
    void watchSubfoldersOnWorker();
    // Takes the watches of a finished walk and reads what changed meanwhile.
    void takeSubfolderWatches();
#endif

    QString m_folder;
    bool m_includeSubfolders = false;
    bool m_enabled = true;
    QTimer m_quiet;
#ifdef Q_OS_LINUX
    int m_fd = -1;
    std::shared_ptr<Inotify> m_inotify; // holds m_fd open, also for a worker adding watches
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folders;       // watch descriptor to folder
    QFuture<QHash<int, QString>> m_walk; // the worker's subfolder watches
    bool m_walking = false;              // until they are taken
    std::shared_ptr<std::atomic<bool>> m_stopWalk;
#else
    QFileSystemWatcher *m_watcher = nullptr;
#endif
};

} // namespace quillory
