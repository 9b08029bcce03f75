#pragma once

#include "core/library.h"

#include <QList>
#include <QString>

#include <deque>

namespace quillory {

// The setlist as it stood at one moment, for undo and redo. The entries are the shared objects of
// the rows, so a state costs a pointer per row. Editing a divider or an instruction puts a new
// entry into its row, so the entries a state holds keep their texts and plans.
struct SetlistState
{
    QList<SetlistItemPtr> items;
    QString name;
    bool modified = false;
    SetPlan plan; // the setlist's start time and target; dividers carry their own

    static SetlistState of(const QList<SetlistItemPtr> &items, const QString &name, bool modified,
                           const SetPlan &plan = {});
    bool sameAs(const SetlistState &other) const;
};

// The states before each change (undo) and the states that undoing left (redo).
class SetlistHistory
{
public:
    // The oldest states go first once this many are kept.
    static constexpr qsizetype maxSteps = 200;

    // Keeps the state from before a change; a new change ends what could be redone.
    void record(SetlistState before);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Each gives the state to show and keeps the current one for the way back.
    SetlistState undo(SetlistState current);
    SetlistState redo(SetlistState current);
    void clear();
    // The setlist's file now holds the saved state: a kept state of that name is changed unless
    // it is the same as the file.
    void markSaved(const SetlistState &saved);

    qsizetype undoCount() const { return qsizetype(m_undo.size()); }
    qsizetype redoCount() const { return qsizetype(m_redo.size()); }

private:
    std::deque<SetlistState> m_undo;
    std::deque<SetlistState> m_redo;
};

} // namespace quillory
