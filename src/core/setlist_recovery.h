#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace quillory {

// The working setlist as it is kept between runs, so that a crash or a kill does not lose it.
struct RecoveredSetlist
{
    struct Entry
    {
        enum Kind { Song, Divider, Instruction };
        Kind kind = Song;
        QString text; // a song's file name, else the entry's title
        QString details;
        qint64 breakLength = 0; // dividers
        qint64 target = 0;      // dividers
        QString key;            // songs: the key for the gig, "" as written
        bool flex = false;      // songs: may be dropped
    };

    QString sourcePath;
    QString name; // "" for a setlist that was never saved
    bool modified = true;
    QDateTime savedAt;
    SetPlan plan;
    QList<Entry> entries;

    // Songs are found by their exact file name among the library's songs; a song the library no
    // longer has comes back as an instruction with its name, as in a setlist file.
    QList<SetlistItemPtr> itemsIn(const Source &library) const;
    // "Restore the unsaved setlist Gig from 16 Dec 2026 04:12?"
    QString question() const;
};

// The file's text; it names every song by file name and keeps texts and details unchanged. The
// plan of the setlist and of its dividers is written where there is one, so that files without
// it, as earlier versions wrote them, read as setlists without a plan.
QByteArray recoveryContent(const QList<SetlistItemPtr> &items, const QString &name, bool modified,
                           const QString &sourcePath, const QDateTime &savedAt,
                           const SetPlan &plan = {});
// Nothing for a file that is not a recovery file (cut short, another program's, empty).
std::optional<RecoveredSetlist> readRecovery(const QByteArray &content);
std::optional<RecoveredSetlist> readRecoveryFile(const QString &path);

// Where the recovery file lives: in the program's data folder, or beside the settings file when
// the settings are redirected (tests and the demo), so that runs of those never meet the user's.
QString defaultRecoveryPath();

// Writes the recovery file shortly after a change, on a worker thread, replacing it atomically;
// the writes and removals are done in the order they were asked for.
class RecoveryWriter : public QObject
{
    Q_OBJECT
public:
    explicit RecoveryWriter(const QString &path, QObject *parent = nullptr);
    ~RecoveryWriter() override;

    QString path() const { return m_path; }
    // Keeps the content to be written after the delay; a newer one replaces it. Empty content
    // removes the file.
    void schedule(const QByteArray &content);
    // Removes the file after the delay instead (nothing left to recover).
    void scheduleRemoval();
    // Starts what is waiting at once and waits until every write and removal is done.
    void flush();
    // A clean close: nothing waiting is written, and the file goes.
    void removeNow();
    // "" when the last write succeeded, else its reason.
    QString lastError() const;

    int delayMs = 400;

private:
    void startPending();

    QString m_path;
    QTimer m_timer;
    std::optional<QByteArray> m_pending; // empty content stands for removal
    QThreadPool m_pool;
    mutable QMutex m_errorLock;
    QString m_lastError;
};

} // namespace quillory
