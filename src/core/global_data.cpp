#include "core/global_data.h"

#include "core/release_in_background.h"
#include "core/when_finished.h"
#include "core/window_manager.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quillory {

namespace {

GlobalDataManager::SourceReader &sourceReaderForTests()
{
    static GlobalDataManager::SourceReader reader;
    return reader;
}

} // namespace

GlobalDataManager::GlobalDataManager()
{
    // A read of a large folder would otherwise hold the quitting program until its last file.
    // A settings save still under way is let finish, so the store keeps the newest settings.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            cancelLoads();
            Settings::waitForBackgroundSaves();
        });
}

void GlobalDataManager::setSourceReaderForTests(SourceReader reader)
{
    sourceReaderForTests() = std::move(reader);
}

void GlobalDataManager::initGlobals(const QString &version, const QString &buildNumber)
{
    settings.load();
    versionText = version + QStringLiteral(" b") + buildNumber;
    // The settings screen offers "Show colors on startup"; this is where it takes effect.
    showColors = settings.startWithColors;
}

QFuture<void> GlobalDataManager::loadSource(const QString &name)
{
    QString path;
    ReadOptions options;
    if (const SourceEntry *entry = sourceEntry(name)) {
        path = entry->path;
        options.includeSubfolders = entry->includeSubfolders;
    }

    const quint64 generation = ++m_loadGeneration;
    // The older read's result would be dropped anyway: it stops at its next file.
    cancelLoads();
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_stopRead = stop;
    m_loadingSource = name;
    if (m_pendingLoads++ == 0)
        Q_EMIT loadingChanged(true);

    // Captured here, on the UI thread, so the worker never reads the shared hook.
    std::function<SourceLoad()> read;
    if (SourceReader reader = sourceReaderForTests())
        read = [reader = std::move(reader), path] { return reader(path); };
    else
        read = [stop, path, options] { return readSource(path, stop.get(), options); };

    // The follow-up comes through the event loop on the UI thread, never inside loadSource
    // itself however fast the read is; if this object goes first, the load ends as cancelled.
    // The returned future finishes once the settings naming the new source are written; they are
    // written on a worker, so the window goes on handling events meanwhile.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    auto endLoad = [this, done] {
        if (--m_pendingLoads == 0)
            Q_EMIT loadingChanged(false);
        done->finish();
    };
    whenFinished(
        QtConcurrent::run(std::move(read)), this,
        [this, generation, path, stop, done, endLoad](const QFuture<SourceLoad> &result) {
            auto finish = qScopeGuard(endLoad);
            // Only the newest load may install its library: an older one that finishes late
            // would otherwise mix in another folder or undo a source switch.
            if (generation != m_loadGeneration)
                return;
            // Renames while the read ran are in here.
            const QString name = m_loadingSource.value_or(QString());
            m_loadingSource.reset();
            m_stopRead.reset();
            SourceLoad loaded;
            try {
                loaded = result.result();
            } catch (...) {
                done->setException(std::current_exception());
                return;
            }
            // A stopped read holds only part of the folder.
            if (loaded.cancelled || stop->load())
                return;
            // The old library's songs are freed on a worker: hundreds of thousands of strings.
            // Songs still shown or in the setlist are shared and stay.
            releaseInBackground(std::exchange(*dataLayer.source, Source()));
            dataLayer.installSource(loaded.source);
            settings.currentSource = name;
            currentSourcePath = path;
            m_lastSkippedFiles = loaded.skippedFiles;
            m_lastSkippedFolders = loaded.skippedFolders;
            finish.dismiss();
            whenFinished(settings.saveInBackground(), this,
                         [endLoad](const QFuture<void> &) { endLoad(); });
        });
    return done->future();
}

void GlobalDataManager::cancelLoads()
{
    if (m_stopRead)
        m_stopRead->store(true);
}

QString GlobalDataManager::lastLoadNotice() const
{
    QStringList lines;
    for (const QString &folder : m_lastSkippedFolders)
        lines.append(QStringLiteral("The folder %1 could not be read")
                         .arg(QDir::toNativeSeparators(folder)));
    const qsizetype files = m_lastSkippedFiles.size();
    if (files == 1)
        lines.append(QStringLiteral("1 file could not be read and was skipped"));
    else if (files > 1)
        lines.append(QStringLiteral("%1 files could not be read and were skipped").arg(files));
    return lines.join(u'\n');
}

SetlistPtr GlobalDataManager::getAllSongs() const
{
    return dataLayer.source->allSongs;
}

SetlistPtr GlobalDataManager::getSetlist(const QString &name) const
{
    return dataLayer.getSetlist(name);
}

SetlistPtr GlobalDataManager::getBook(const QString &name) const
{
    return dataLayer.getBook(name);
}

QStringList GlobalDataManager::getSetlistNames() const
{
    return dataLayer.getSetlistNames();
}

void GlobalDataManager::saveSetlist(const SetlistPtr &setlist)
{
    dataLayer.saveSetlist(setlist);
}

bool GlobalDataManager::setlistExists(const QString &name) const
{
    return dataLayer.setlistExists(name);
}

void GlobalDataManager::storeScreenToSettings()
{
    if (!m_windowManager)
        return;
    if (m_windowManager->isMaximized() || m_windowManager->isMinimized()
        || m_windowManager->isFullScreen())
        return;
    const QSizeF size = m_windowManager->size();
    const QPointF position = m_windowManager->position();
    settings.winX = position.x();
    settings.winY = position.y();
    settings.winHeight = size.height();
    settings.winWidth = size.width();
}

QList<SourceEntry> &GlobalDataManager::getSources()
{
    // Stable, so entries with the same name keep their order and "first" and "last" still mean
    // what they meant before the sort.
    std::stable_sort(settings.sources.begin(), settings.sources.end(),
                     [](const SourceEntry &a, const SourceEntry &b) { return a.name < b.name; });
    return settings.sources;
}

bool GlobalDataManager::canDeleteSource(const QString &name) const
{
    return name != settings.currentSource && m_loadingSource != name;
}

bool GlobalDataManager::deleteSource(const QString &name)
{
    if (!canDeleteSource(name))
        return false;
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceEntry &e) { return e.name == name; });
    if (it == settings.sources.end())
        return false;
    settings.sources.erase(it);
    return true;
}

void GlobalDataManager::updateSource(const QString &name, const SourceEntry &entry)
{
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceEntry &e) { return e.name == name; });
    if (it == settings.sources.end())
        return;
    *it = entry;
    // With another entry of the old name left, that one is what the name now stands for.
    if (entry.name == name || sourceExists(name))
        return;
    if (settings.currentSource == name)
        settings.currentSource = entry.name;
    if (m_loadingSource == name)
        m_loadingSource = entry.name;
}

bool GlobalDataManager::sourceExists(const QString &name) const
{
    return sourceEntry(name) != nullptr;
}

const SourceEntry *GlobalDataManager::sourceEntry(const QString &name) const
{
    const auto last = std::find_if(settings.sources.crbegin(), settings.sources.crend(),
                                   [&](const SourceEntry &e) { return e.name == name; });
    return last == settings.sources.crend() ? nullptr : &*last;
}

} // namespace quillory
