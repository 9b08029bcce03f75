#pragma once

#include "services/data_layer.h"
#include "services/settings.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    // A load started while another runs supersedes it: the older result is dropped and its
    // future finishes without changing anything.
    QFuture<void> loadSource(const QString &name);
    // Files that the newest finished load could not read.
    QStringList lastSkippedFiles() const { return m_lastSkippedFiles; }
    bool isLoading() const { return m_pendingLoads > 0; }

    // For tests only: replaces the folder reader that loadSource runs on its worker thread, so a
    // test can decide which load finishes first. An empty function restores DataLayer::readSource.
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
    void deleteSource(const QString &name);
    void updateSource(const QString &name, const SourceEntry &entry);
    bool sourceExists(const QString &name) const;

Q_SIGNALS:
    void loadingChanged(bool loading);

private:
    WindowManager *m_windowManager = nullptr;
    quint64 m_loadGeneration = 0;
    int m_pendingLoads = 0;
    QStringList m_lastSkippedFiles;
};
