#pragma once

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

    void load();
    void save() const;
    void load(QSettings &store);
    void save(QSettings &store) const;

    // The stored form of the sources list and back; a missing value gives the default list.
    static QList<SourceEntry> _readSourcesList(const QVariant &stored);
    QStringList _createSourcesList() const;
};

} // namespace quillory
