/*
 * Holds setlist states on two stacks, for undo and redo. A change puts the state before it on the
 * undo stack and empties the redo stack; undoing or redoing trades the current state for one
 * across, so neither stack outgrows maxSteps. Saving only sets the kept states' modified flags
 * anew.
 */
#include "core/setlist_history.h"

#include <utility>

namespace quillory {

SetlistState SetlistState::of(const QList<SetlistItemPtr> &items, const QString &name,
                              bool modified, const SetPlan &plan)
{
    SetlistState state;
    state.items = items;
    state.name = name;
    state.modified = modified;
    state.plan = plan;
    return state;
}

bool SetlistState::sameAs(const SetlistState &other) const
{
    // Entries are never changed in place, so the same entries are the same texts.
    return name == other.name && plan == other.plan && items == other.items;
}

void SetlistHistory::record(SetlistState before)
{
    m_undo.push_back(std::move(before));
    while (qsizetype(m_undo.size()) > maxSteps)
        m_undo.pop_front();
    m_redo.clear();
}

SetlistState SetlistHistory::undo(SetlistState current)
{
    // Needs canUndo() to hold: back() on an empty deque is undefined.
    SetlistState previous = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(std::move(current));
    return previous;
}

SetlistState SetlistHistory::redo(SetlistState current)
{
    SetlistState next = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(current));
    return next;
}

void SetlistHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

void SetlistHistory::markSaved(const SetlistState &saved)
{
    for (auto *states : {&m_undo, &m_redo}) {
        for (SetlistState &state : *states) {
            // States of another name belong to another setlist and keep their flag.
            if (sameSetlistName(state.name, saved.name))
                state.modified = !state.sameAs(saved);
        }
    }
}

} // namespace quillory
