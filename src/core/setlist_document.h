#pragma once

#include "core/library.h"
#include "core/set_plan.h"
#include "core/setlist_figures.h"
#include "core/setlist_history.h"
#include "core/setlist_row.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quillory {

class RecoveryWriter;
class Settings;
struct RecoveredSetlist;

// What the divider and instruction dialogs give back: the texts, and for a divider its plan.
struct EntryContent
{
    QString title;
    QString details;
    qint64 breakLength = 0; // dividers only
    qint64 target = 0;      // dividers only
    bool operator==(const EntryContent &) const = default;
};

// The setlist being built: its rows with their selection, its name, the changed mark, the plan
// of the night (start time and target; each divider carries its break and target), the figures,
// the undo history and the recovery file.
//
// Every edit goes through one gate: the state before is kept, the edit is applied and the figures
// are worked out. When the setlist differs from the state before (rows, texts, name, plan), the
// changed mark is set, one undo step is kept and the recovery file is written again shortly
// after. An edit that changes nothing leaves the mark, the history and the recovery file as they
// were and emits nothing. Each edit that changes anything emits changed() once.
//
// Entries are never changed in place: editing a divider or an instruction puts a new entry into
// its row. A loaded setlist shares the library's entries, so the library's copy of a setlist
// always reads as its file until a save hands the library a new one.
//
// Selecting rows is not an edit: it keeps no step, leaves the mark, and emits selectionChanged()
// only. After changed() the selection may differ too (removed rows, a state brought back by undo
// has none selected).
class SetlistDocument : public QObject
{
    Q_OBJECT
public:
    // The figures follow the settings' time between songs and numbering rule; call
    // refreshFigures() after they change.
    explicit SetlistDocument(const Settings &settings, QObject *parent = nullptr);

    const QList<ListViewItem> &rows() const { return m_rows; }
    QList<SetlistItemPtr> items() const;
    const QString &name() const { return m_name; } // "" for a setlist never loaded or saved
    bool isModified() const { return m_modified; }
    const SetPlan &plan() const { return m_plan; }
    const SetlistFigures &figures() const { return m_figures; }
    // Counts up with every changed(), so what is worked out from the setlist can tell it is old.
    quint64 revision() const { return m_revision; }
    // The settings' rules that the figures follow.
    FigureRules figureRules() const;
    // "<New Setlist>", "Gig", or "Gig •" when changed since it was loaded or saved.
    QString title() const;
    // The name, or "New Setlist" for a setlist that has none: what questions and outputs show.
    QString displayName() const;
    // Changes that were not saved and would be lost: a changed setlist that has rows or a name.
    bool hasUnsavedWork() const;
    // The setlist under a name, sharing its entries, as a save writes it and the library keeps it.
    SetlistPtr toSetlist(const QString &name) const;

    void setSelected(int row, bool selected);
    void selectBetween(int a, int b); // both rows included; other rows stay as they are
    void unselectAll();

    // The edits; each returns whether the setlist changed. A gap counts between rows before the
    // edit: 0 before the first row, the row count after the last.
    bool insertSongs(int gap, const QList<SetlistItemPtr> &songs);
    bool appendSongs(const QList<SetlistItemPtr> &songs);
    bool removeSelected();
    bool moveRow(int row, int gap); // the row keeps its selection
    // The selected rows as one block, in their order, to a gap; they stay selected.
    bool moveSelectedTo(int gap);
    // The selected rows one place up (step -1) or down (+1), each past the unselected row next
    // to it; nothing moves when a selected row already stands at that end.
    bool moveSelected(int step);
    // A divider or instruction with its texts and, for a divider, its plan; one undo step.
    // Nothing without a title.
    bool insertEntry(int gap, bool isDivider, const EntryContent &content);
    // New texts, and for a divider a new plan, for a divider or instruction row; one undo step.
    // Song rows keep theirs.
    bool editEntry(int row, const EntryContent &content);
    // The key a song row is played in at this gig, "" for the key of its file; one undo step.
    // The row gets a new entry (see withTonightKey); other rows and setlists keep theirs.
    bool setTonightKey(int row, const QString &key);
    // Marks a song row as one the band may drop when the night runs late; one undo step.
    bool setFlex(int row, bool flex);
    bool setStartTime(std::optional<qint64> secondsAfterMidnight); // a time of the day, or none
    bool setTarget(qint64 seconds);                                // 0: no target
    bool setCurfew(std::optional<qint64> secondsAfterMidnight);    // a time of the day, or none
    // The day and place of the gig; an invalid date and "" for none. The venue is kept as one
    // trimmed line.
    bool setGig(const QDate &date, const QString &venue);
    // Empties the setlist and forgets its name and plan; the mark goes off.
    bool clear();
    // Takes the library's setlist (rows, name, plan), sharing its entries; the mark goes off.
    // A setlist without a name (what a lookup that found nothing gives) changes nothing.
    bool replace(const Setlist &setlist);
    // Puts back a setlist kept from an earlier run, its songs found in the library, its mark as
    // it was kept.
    bool restore(const RecoveredSetlist &recovered, const Source &library);
    // The same with the entries already found: the rows, name, mark and plan as they were kept.
    bool restore(const QList<SetlistItemPtr> &items, const QString &name, bool modified,
                 const SetPlan &plan);
    // After the setlist was written under this name (only then): the name is taken, the mark
    // goes off, and states of the history that match the file lose their mark. A new name can
    // be undone.
    bool markSaved(const QString &name);
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Bring back the state before the last edit, or the one undoing left, mark included.
    bool undo();
    bool redo();

    // Works the figures out again after the settings changed; not an edit. Emits changed().
    void refreshFigures();
    // The folder whose songs the setlist is made of. The history holds songs of that folder, so
    // another folder drops it, and the setlist as it stands then is no undo step either.
    void setSourceFolder(const QString &path);
    const QString &sourceFolder() const { return m_sourceFolder; }
    // Drops every undo and redo step, as another source does; the setlist stays.
    void forgetHistory();
    // From now on the setlist goes to this recovery file after each change, and the file goes
    // when nothing is left unsaved. Null stops it.
    void keepInRecovery(RecoveryWriter *writer) { m_recovery = writer; }

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    enum class Mark { SetWhenChanged, Off, AsApplied };
    enum class Step { Record, None };

    // The one gate of every edit; apply gets the state before and changes the setlist.
    template<typename Apply>
    bool edit(Mark mark, Step step, Apply &&apply);
    bool stepThroughHistory(bool back);               // undo, or redo
    bool replaceEntry(int row, SetlistItemPtr fresh); // a new entry in the row, one undo step
    // A time of the day of the plan (start, curfew), or none; one undo step.
    bool setPlanClock(std::optional<qint64> SetPlan::*field,
                      std::optional<qint64> secondsAfterMidnight);
    SetlistState state() const;
    bool sameContent(const SetlistState &state) const; // rows, texts, name and plan
    void show(const SetlistState &state);
    void setItems(const QList<SetlistItemPtr> &items);
    void insertRows(int gap, QList<ListViewItem> added);
    void writeRecovery();

    const Settings &m_settings;
    QList<ListViewItem> m_rows;
    QString m_name;
    bool m_modified = false;
    SetPlan m_plan;
    SetlistFigures m_figures;
    SetlistHistory m_history;
    QString m_sourceFolder;
    bool m_rowsOfOtherFolder = false; // the setlist still holds songs of the folder before
    RecoveryWriter *m_recovery = nullptr;
    quint64 m_revision = 0;
};

} // namespace quillory
