#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

namespace quillory {

// One named song folder. With includeSubfolders the songs of every subfolder are read too.
struct SourceEntry
{
    QString name;
    QString path;
    bool includeSubfolders = false;
    bool operator==(const SourceEntry &) const = default;
};

// Opens the preference store: the native per-user store, or the ini file named by the
// environment variable QUILLORY_SETTINGS (tests and the demo).
std::unique_ptr<QSettings> openSettingsStore();

// What the "Dark theme" setting can be, as stored and shown.
const QStringList &darkThemeChoices();
// What the setting for a song added twice can be.
const QStringList &duplicateSongChoices();
// The list columns that can be hidden, in their order; Title and the setlist's "#" and Time
// always show.
const QStringList &hideableColumns();

// The user's persistent choices, written back whole by save().
class Settings
{
public:
    Settings();

    qint64 timeBetween = 0;
    bool startWithColors = true;
    bool resetNumbersPerSection = true;
    QString currentSource = QStringLiteral("Default");
    QList<SourceEntry> sources;
    double winX = 10;
    double winY = 10;
    double winWidth = 800;
    double winHeight = 600;
    bool printEnergyCurve = false; // the printed page shows the energy curve
    bool showEnergyCurve = true;   // the energy curve under the setlist
    bool showLastPlayed = false;   // the source list's Last played column
    bool showPlays = false;        // the source list's Plays column
    qint64 tempoJump = 30;         // BPM between neighbouring songs that the setlist marks; 0: none
    QString lastExportFolder;      // where "Export…" last wrote; "" before the first export
    // "Off", "On", or "Automatic": dark when the system's colours are.
    QString darkTheme = QStringLiteral("Off");
    // A song added that the setlist already holds: "Mark" adds it and marks it in the setlist,
    // "Ask" asks first.
    QString duplicateSongs = QStringLiteral("Mark");
    // The headers of the list columns the user hides ("Artist", "Tempo", ...).
    QStringList hiddenColumns;

    // Reads the store, after any background save has reached it.
    void load();
    // Writes the store and waits for it; an earlier saveInBackground is written first, so the
    // store never ends up with older values than the newest save.
    void save() const;
    // Writes a copy of these settings on a worker thread: the store flushes the file to the disk,
    // which can take a noticeable moment. Saves are written in the order they were asked for.
    // Called from the UI thread only, like save().
    QFuture<void> saveInBackground() const;
    // Until every background save has reached the store (before quitting, for one).
    static void waitForBackgroundSaves();
    void load(QSettings &store);
    void save(QSettings &store) const;

    // The stored form of the sources list and back; a missing value gives the default list.
    static QList<SourceEntry> _readSourcesList(const QVariant &stored);
    QStringList _createSourcesList() const;
};

} // namespace quillory
