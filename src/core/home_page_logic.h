#pragma once

#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/set_plan.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillory {

class GlobalDataManager;
class UrlLauncher;

// One row of either list. It wraps a library entry and never copies it.
struct ListViewItem
{
    explicit ListViewItem(SetlistItemPtr entry)
        : item(std::move(entry)), fileNameHash(item ? quint32(qHash(item->fileName)) : 0)
    {
    }

    std::optional<qint64> number; // song rows of the setlist only
    SetlistItemPtr item;
    bool selected = false;
    bool used = false; // source rows: the song is in the setlist
    // Taken once when the row is made, so marking the used songs need not hash every name again.
    quint32 fileNameHash;
    double sectionEnergy = 0.0;  // divider rows of the setlist
    qint64 sectionSongCount = 0; // divider rows of the setlist
    qint64 sectionDuration = 0;  // divider rows of the setlist
    std::optional<qint64> clockTime; // song rows of the setlist, when it has a start time
};

// One entry of the source selector: all songs (empty name), a book or a setlist.
struct SelectorItem
{
    QString name;
    bool isBook = false;
    bool operator==(const SelectorItem &) const = default;
};

// Order of the source list; tempo and energy are requests that toggle the direction.
enum class Sort {
    original, title, artist, tempo, tempoInc, tempoDec, energy, energyInc, energyDec, key
};

// The view model behind the home screen: the source list on the left, the setlist on the right.
class HomePageManager
{
public:
    HomePageManager(); // takes the GlobalDataManager from the service registry
    explicit HomePageManager(GlobalDataManager &globalData);

    QList<ListViewItem> sourceItems;
    QList<ListViewItem> setlistItems;
    QString setlistName;
    bool modified = false;
    QString sourceListName;
    int sourceListKind = 0; // 0 all songs, 1 a book, 2 a setlist
    qint64 songCount = 0;
    qint64 runningTime = 0;
    qint64 netTime = 0;
    Sort sortOrder = Sort::original;
    SetPlan plan; // the setlist's start time and target; dividers carry their own

    // Source list
    void loadSource(const QString &listName); // "", "Book\<name>" or a setlist name
    void loadSourceAll();
    // The rows that loadSourceAll makes, made beforehand from the songs, on any thread.
    static QList<ListViewItem> rowsOf(const QList<SetlistItemPtr> &songs);
    // What loadSourceAll does, with rows made by rowsOf from the library's songs.
    void showAllSongs(QList<ListViewItem> rows);
    QList<SelectorItem> getSelectorList() const;
    void sourceSort(Sort request);
    bool sourceSelect(int index);
    bool sourceUnselect(int index);
    void sourceSelectBetween(int a, int b);
    void sourceUnselectAll();
    void checkUsed();
    QStringList getSourceTitles() const;
    QStringList getSourceArtists() const;

    // Setlist
    void addSelectedToList();
    void removeSelectedFromList();
    void moveItem(int oldIndex, int newPosition);
    void updateSetlistContent();
    void addNonSong(int index, const QString &title, const QString &details, bool isDivider);
    void updateEntry(int index, const QString &title, const QString &details);
    void clearSetlist();
    void loadSetlist(const QString &name);
    // Writes the setlist file and, when written, puts the setlist into the library.
    WriteResult saveSetlist(const QString &name = QString());
    bool setlistExists(const QString &name) const;
    QStringList getSetlistNames() const;
    QString getSetlistTitle() const;
    bool songSelect(int index);
    bool songUnselect(int index);
    void songSelectBetween(int a, int b);
    void songUnselectAll();
    QStringList getSetlistTitles() const;
    QStringList getSetlistArtists() const;
    // The night's plan: each change is a change of the setlist and moves the clock times.
    void setStartTime(std::optional<qint64> secondsAfterMidnight);
    void setSetlistTarget(qint64 seconds);
    void updateSectionPlan(int index, qint64 breakLength, qint64 target);

    // Printing: renders and writes "output.html", then asks the launcher to open it. The page is
    // opened only when the last createHTML wrote it for the current source.
    WriteResult createHTML();
    void openHTMLFile();
    void setUrlLauncher(UrlLauncher *launcher) { m_urlLauncher = launcher; }

private:
    GlobalDataManager &m_globalData;
    UrlLauncher *m_urlLauncher = nullptr;
    QString m_writtenPage; // the page the last createHTML wrote, "" when that write failed
};

} // namespace quillory
