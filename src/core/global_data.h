#pragma once

#include "core/data_layer.h"
#include "core/settings.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillory {

class WindowManager;

// The process-wide facade over the library and the settings.
class GlobalDataManager : public QObject
{
    Q_OBJECT
public:
    GlobalDataManager();

    DataLayer dataLayer;
    QString currentSourcePath;
    QString versionText;
    Settings settings;
    bool showColors = true;

    // Loads the settings and builds the version text ("1.2.0 b7"). showColors starts from
    // startWithColors.
    void initGlobals(const QString &version, const QString &buildNumber);

    // Reads the named source on a worker thread; the library, currentSource and
    // currentSourcePath change on the UI thread when the read is done, and the settings are saved.
    // The load is for the source that has the name when it starts: a new name given to that
    // source meanwhile (updateSource) is the one that becomes active. A load started while
    // another runs supersedes it: the older read is stopped, its result dropped, and its future
    // finishes without changing anything.
    QFuture<void> loadSource(const QString &name);
    // Stops every running read at its next file; a stopped load changes nothing. Runs by itself
    // when the application is about to quit, so that quitting does not wait for a large folder.
    void cancelLoads();
    // Files that the newest finished load could not read, and folders that it could not list.
    QStringList lastSkippedFiles() const { return m_lastSkippedFiles; }
    QStringList lastSkippedFolders() const { return m_lastSkippedFolders; }
    // What to tell the user about them, a line for each folder and one for the files; "" when
    // everything was read.
    QString lastLoadNotice() const;
    bool isLoading() const { return m_pendingLoads > 0; }

    // For tests only: replaces the folder reader that loadSource runs on its worker thread, so a
    // test can decide which load finishes first. An empty function restores readSource.
    using SourceReader = std::function<SourceLoad(const QString &path)>;
    static void setSourceReaderForTests(SourceReader reader);

    SetlistPtr getAllSongs() const;
    SetlistPtr getSetlist(const QString &name) const;
    SetlistPtr getBook(const QString &name) const;
    QStringList getSetlistNames() const;
    void saveSetlist(const SetlistPtr &setlist);
    bool setlistExists(const QString &name) const;

    void setWindowManager(WindowManager *windowManager) { m_windowManager = windowManager; }
    void storeScreenToSettings();

    QList<SourceEntry> &getSources();
    // The active source and the one that a running load is about to make active stay.
    bool canDeleteSource(const QString &name) const;
    // Removes the first entry of that name; false when there is none or it must stay.
    bool deleteSource(const QString &name);
    // Replaces the first entry of that name. When that was the last entry of the name, the
    // active source and a running load follow it to its new name.
    void updateSource(const QString &name, const SourceEntry &entry);
    bool sourceExists(const QString &name) const;
    // The entry that a load of the name reads: with duplicate names the last; null for none.
    const SourceEntry *sourceEntry(const QString &name) const;

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    WindowManager *m_windowManager = nullptr;
    quint64 m_loadGeneration = 0;
    int m_pendingLoads = 0;
    // The newest load: the source it is for (renames followed) while it runs, and the flag that
    // stops its read.
    std::optional<QString> m_loadingSource;
    std::shared_ptr<std::atomic<bool>> m_stopRead;
    QStringList m_lastSkippedFiles;
    QStringList m_lastSkippedFolders;
};

} // namespace quillory
