/*
 * Turns the working setlist into JSON and back, and keeps that JSON on disk while the setlist
 * changes. On the way out, content from recoveryContent is handed to the writer, waits for the
 * timer, and is then written or removed by a pool with a single thread. On the way in,
 * readRecoveryFile parses the file and itemsIn matches its entries to the library. Empty content
 * stands for removal throughout the writer. The worker shares just the last error with the
 * object's own thread, under a lock.
 */
#include "core/setlist_recovery.h"

#include "core/flex_plan.h"
#include "core/plan_format.h"

#include "core/save_file.h"
#include "core/text_rules.h"
#include "core/tonight_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutexLocker>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <utility>

namespace quillory {

namespace {

const QString formatName = QStringLiteral("quillory-recovery");
constexpr int formatVersion = 1;

// Lengths and times are whole seconds; a value that is not one (a damaged file) counts as unset.
qint64 secondsIn(const QJsonObject &object, const QString &key, qint64 below)
{
    const QJsonValue value = object.value(key);
    const double seconds = value.toDouble(-1);
    // The range is tested before the cast, because casting a double that no qint64 holds is
    // undefined. With the largest qint64 as limit, double(below) rounds up to 2^63, so >= is
    // needed to refuse that value too. The last test finds fractions: 90.5 casts to 90, differs,
    // and gives -1.
    if (!value.isDouble() || seconds < 0 || seconds >= double(below) || seconds != qint64(seconds))
        return -1;
    return qint64(seconds);
}

// Zero means "not set" for these lengths and is left out; on reading, the missing key gives -1,
// which is raised to 0 again.
void insertPositive(QJsonObject &object, const QString &key, qint64 seconds)
{
    if (seconds > 0)
        object.insert(key, seconds);
}

QString writeFile(const QString &path, const QByteArray &content)
{
    // On a first run the folder may not exist yet, and the file can't be created without it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return saveFileAtomically(path, [&content](QIODevice &device) {
        return writeAll(device, content);
    });
}

// A file that is already gone counts as success, so a removal may be asked for more than once.
QString removeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return QStringLiteral("The recovery file could not be removed.");
    return QString();
}

} // namespace

QByteArray recoveryContent(const QList<SetlistItemPtr> &items, const QString &name, bool modified,
                           const QString &sourcePath, const QDateTime &savedAt, const SetPlan &plan)
{
    QJsonArray entries;
    for (const SetlistItemPtr &item : items) {
        QJsonObject entry;
        if (item->isSong()) {
            entry.insert(QStringLiteral("song"), item->fileName());
            if (!item->tonightKey().isEmpty())
                entry.insert(QStringLiteral("key"), item->tonightKey());
            if (item->isFlex())
                entry.insert(QStringLiteral("flex"), true);
        } else {
            // The key that holds the title also tells the kind of the entry; readRecovery looks
            // for these same names.
            entry.insert(item->isDivider ? QStringLiteral("divider")
                                         : QStringLiteral("instruction"),
                         item->title());
            entry.insert(QStringLiteral("details"), item->details());
            if (item->isDivider) {
                insertPositive(entry, QStringLiteral("break"), item->breakLength());
                insertPositive(entry, QStringLiteral("target"), item->target());
            }
        }
        entries.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), formatName);
    root.insert(QStringLiteral("version"), formatVersion);
    root.insert(QStringLiteral("source"), sourcePath);
    root.insert(QStringLiteral("name"), name);
    root.insert(QStringLiteral("modified"), modified);
    // Kept in UTC, so a change of time zone or summer time between two runs does not shift the
    // moment; question() turns it back into local time.
    root.insert(QStringLiteral("saved"), savedAt.toUTC().toString(Qt::ISODateWithMs));
    // Start and curfew are written even when 0, since 0 is a real time of day (midnight); so they
    // do not go through insertPositive.
    if (plan.startTime)
        root.insert(QStringLiteral("start"), *plan.startTime);
    insertPositive(root, QStringLiteral("target"), plan.target);
    if (plan.curfew)
        root.insert(QStringLiteral("curfew"), *plan.curfew);
    if (plan.date.isValid())
        root.insert(QStringLiteral("date"), gigDateText(plan.date));
    if (!plan.venue.isEmpty())
        root.insert(QStringLiteral("venue"), plan.venue);
    root.insert(QStringLiteral("entries"), entries);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// A wrong format, version or entry kind refuses the whole file, while a damaged single value, such
// as a target of -5, just falls back to its default.
std::optional<RecoveredSetlist> readRecovery(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != formatName
        || root.value(QStringLiteral("version")).toInt() != formatVersion
        || !root.value(QStringLiteral("entries")).isArray())
        return std::nullopt;

    RecoveredSetlist recovered;
    recovered.sourcePath = root.value(QStringLiteral("source")).toString();
    recovered.name = root.value(QStringLiteral("name")).toString();
    // A missing flag reads as modified, so the setlist counts as having changes to save.
    recovered.modified = root.value(QStringLiteral("modified")).toBool(true);
    recovered.savedAt
        = QDateTime::fromString(root.value(QStringLiteral("saved")).toString(), Qt::ISODateWithMs);
    constexpr qint64 noLimit = std::numeric_limits<qint64>::max();
    // Tested against 0 rather than for truth: -1 is unset, but 0 is a start at midnight.
    if (const qint64 start = secondsIn(root, QStringLiteral("start"), kSecondsPerDay); start >= 0)
        recovered.plan.startTime = start;
    recovered.plan.target = std::max<qint64>(secondsIn(root, QStringLiteral("target"), noLimit), 0);
    if (const qint64 curfew = secondsIn(root, QStringLiteral("curfew"), kSecondsPerDay);
        curfew >= 0)
        recovered.plan.curfew = curfew;
    recovered.plan.date = readGigDate(root.value(QStringLiteral("date")).toString());
    recovered.plan.venue = venueLine(root.value(QStringLiteral("venue")).toString());
    for (const QJsonValue value : root.value(QStringLiteral("entries")).toArray()) {
        // An entry that is not an object becomes an empty one here, has none of the known keys,
        // and so ends in the refusal below.
        const QJsonObject object = value.toObject();
        RecoveredSetlist::Entry entry;
        if (object.contains(QStringLiteral("song"))) {
            entry.kind = RecoveredSetlist::Entry::Song;
            entry.text = object.value(QStringLiteral("song")).toString();
            entry.key = object.value(QStringLiteral("key")).toString();
            entry.flex = object.value(QStringLiteral("flex")).toBool();
        } else if (object.contains(QStringLiteral("divider"))) {
            entry.kind = RecoveredSetlist::Entry::Divider;
            entry.text = object.value(QStringLiteral("divider")).toString();
        } else if (object.contains(QStringLiteral("instruction"))) {
            entry.kind = RecoveredSetlist::Entry::Instruction;
            entry.text = object.value(QStringLiteral("instruction")).toString();
        } else {
            // Skipping the entry would bring back a setlist with a silent gap.
            return std::nullopt;
        }
        entry.details = object.value(QStringLiteral("details")).toString();
        if (entry.kind == RecoveredSetlist::Entry::Divider) {
            entry.breakLength
                = std::max<qint64>(secondsIn(object, QStringLiteral("break"), noLimit), 0);
            entry.target
                = std::max<qint64>(secondsIn(object, QStringLiteral("target"), noLimit), 0);
        }
        recovered.entries.append(entry);
    }
    return recovered;
}

std::optional<RecoveredSetlist> readRecoveryFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readRecovery(file.readAll());
}

QList<SetlistItemPtr> RecoveredSetlist::itemsIn(const Source &library) const
{
    // Indexed once, so each entry needs one lookup instead of a walk through the library. Should
    // two songs share a file name, the later one replaces the earlier.
    QHash<QString, SetlistItemPtr> songs;
    for (const SetlistItemPtr &song : std::as_const(library.allSongs->items))
        songs.insert(song->fileName(), song);

    QList<SetlistItemPtr> items;
    items.reserve(entries.size());
    for (const Entry &entry : entries) {
        switch (entry.kind) {
        case Entry::Song:
            // The key is applied first and the flex flag to the song that results, so both apply
            // to the same item. For a song not found, the instruction takes the name alone,
            // without key or flex flag.
            if (SetlistItemPtr song = songs.value(entry.text)) {
                if (!entry.key.isEmpty())
                    song = withTonightKey(song, entry.key);
                items.append(entry.flex ? withFlex(song, true) : song);
            } else
                items.append(SetlistItem::instruction(withoutExtension(entry.text)));
            break;
        case Entry::Divider: {
            SetlistItemPtr divider = SetlistItem::divider(entry.text, entry.details);
            divider->setBreakLength(entry.breakLength);
            divider->setTarget(entry.target);
            items.append(std::move(divider));
            break;
        }
        case Entry::Instruction:
            items.append(SetlistItem::instruction(entry.text, entry.details));
            break;
        }
    }
    return items;
}

QString RecoveredSetlist::question() const
{
    // The locale is fixed so that the month's name matches the English sentence on every system.
    const QString time = QLocale(QLocale::English, QLocale::UnitedKingdom)
                             .toString(savedAt.toLocalTime(), QStringLiteral("d MMM yyyy HH:mm"));
    // Both values go into one arg() call: with two chained calls, a setlist name containing "%2"
    // would be filled with the time.
    return QStringLiteral("Restore the unsaved setlist %1 from %2?")
        .arg(setlistDisplayName(name), time);
}

QString defaultRecoveryPath()
{
    // The ending is added to the full settings path, so "demo.ini" gives "demo.ini.recovery.json"
    // and each redirected settings file has its own recovery file.
    const QString settings = qEnvironmentVariable("QUILLORY_SETTINGS");
    if (!settings.isEmpty())
        return settings + QStringLiteral(".recovery.json");
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("recovery.json"));
}

RecoveryWriter::RecoveryWriter(const QString &path, QObject *parent)
    : QObject(parent),
      m_path(path)
{
    m_pool.setMaxThreadCount(1); // one at a time, in the order asked for
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryWriter::startPending);
}

// The wait in flush() is also needed for the worker's sake: its task uses m_errorLock and
// m_lastError, which are destroyed before the pool.
RecoveryWriter::~RecoveryWriter()
{
    // What was asked for before the end is still done; a crash is what leaves a file behind.
    flush();
}

void RecoveryWriter::schedule(const QByteArray &content)
{
    m_pending = content;
    // Starting a running timer begins the delay anew, so a burst of changes makes one write: with
    // 400 ms, changes at 0, 200 and 300 ms are written once, at 700 ms.
    m_timer.start(delayMs);
}

void RecoveryWriter::scheduleRemoval()
{
    // An empty array, not nullopt: nullopt would mean that nothing is waiting. It also replaces a
    // write that has not started yet.
    m_pending = QByteArray();
    m_timer.start(delayMs);
}

void RecoveryWriter::startPending()
{
    // flush() may get here before the timer fires, so the timer is stopped to spare a needless
    // second call.
    m_timer.stop();
    if (!m_pending)
        return;
    // Taking the content out leaves m_pending unset, so a further call can't queue the same work
    // twice.
    const QByteArray content = *std::exchange(m_pending, std::nullopt);
    const QString path = m_path;
    // Path and content are captured by value, so a later schedule() can change m_pending while the
    // task runs.
    m_pool.start([this, path, content] {
        const QString error = content.isEmpty() ? removeFile(path) : writeFile(path, content);
        // Locked after the file work, so lastError() does not wait for the disk.
        const QMutexLocker lock(&m_errorLock);
        m_lastError = error;
    });
}

void RecoveryWriter::flush()
{
    startPending();
    // Blocks the caller until the queue is empty, including tasks started before this call.
    m_pool.waitForDone();
}

void RecoveryWriter::removeNow()
{
    m_timer.stop();
    // Without this, the flush() in the destructor would write the waiting content and bring the
    // file back.
    m_pending.reset();
    // A write under way goes first. The removal itself is a moment's work, done here: at a
    // close, starting the worker's thread for it took longer than the removal.
    m_pool.waitForDone();
    const QString error = removeFile(m_path);
    const QMutexLocker lock(&m_errorLock);
    m_lastError = error;
}

QString RecoveryWriter::lastError() const
{
    // Returns a copy made under the lock. While a task is queued or running, this is still the
    // result of the one before.
    const QMutexLocker lock(&m_errorLock);
    return m_lastError;
}

} // namespace quillory
