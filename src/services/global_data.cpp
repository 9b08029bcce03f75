#include "services/global_data.h"

#include "services/when_finished.h"
#include "services/window_manager.h"

#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

GlobalDataManager::SourceReader &sourceReaderForTests()
{
    static GlobalDataManager::SourceReader reader;
    return reader;
}

} // namespace

GlobalDataManager::GlobalDataManager() = default;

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
    // With duplicate names the last entry wins.
    QString path;
    for (const SourceEntry &entry : std::as_const(settings.sources)) {
        if (entry.name == name)
            path = entry.path;
    }

    const quint64 generation = ++m_loadGeneration;
    if (m_pendingLoads++ == 0)
        Q_EMIT loadingChanged(true);

    // Captured here, on the UI thread, so the worker never reads the shared hook.
    SourceReader reader = sourceReaderForTests();
    if (!reader)
        reader = &DataLayer::readSource;

    // The follow-up comes through the event loop on the UI thread, never inside loadSource
    // itself however fast the read is; if this object goes first, the load ends as cancelled.
    return whenFinished(
        QtConcurrent::run(std::move(reader), path), this,
        [this, generation, name, path](const QFuture<SourceLoad> &read) {
            const auto finish = qScopeGuard([this] {
                if (--m_pendingLoads == 0)
                    Q_EMIT loadingChanged(false);
            });
            // Only the newest load may install its library: an older one that finishes late
            // would otherwise mix in another folder or undo a source switch.
            if (generation != m_loadGeneration)
                return;
            const SourceLoad loaded = read.result();
            dataLayer.installSource(loaded.source);
            settings.currentSource = name;
            currentSourcePath = path;
            m_lastSkippedFiles = loaded.skippedFiles;
            settings.save();
        });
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

void GlobalDataManager::deleteSource(const QString &name)
{
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceEntry &e) { return e.name == name; });
    if (it != settings.sources.end())
        settings.sources.erase(it);
}

void GlobalDataManager::updateSource(const QString &name, const SourceEntry &entry)
{
    const auto it = std::find_if(settings.sources.begin(), settings.sources.end(),
                                 [&](const SourceEntry &e) { return e.name == name; });
    if (it != settings.sources.end())
        *it = entry;
}

bool GlobalDataManager::sourceExists(const QString &name) const
{
    return std::any_of(settings.sources.cbegin(), settings.sources.cend(),
                       [&](const SourceEntry &e) { return e.name == name; });
}
