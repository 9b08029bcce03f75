#pragma once

#include "core/setlist_row.h"

#include <QList>
#include <QString>

#include <functional>

namespace quillory {

// What a band stumbles over between neighbouring songs of a setlist. Each check needs its data:
// keys for the same key three times, a key or capo for a capo change, a tuning directive of one
// of the two songs for a tuning change (a song without one is in standard tuning), tempos of both
// for a tempo jump. A divider starts afresh: its break is time enough to retune.
struct TransitionMark
{
    enum class Kind { SameKey, Capo, Tuning, Tempo };
    Kind kind;
    QString tip; // "Third song in a row in G"
};

struct TransitionRules
{
    qint64 tempoJump = 30; // BPM; a larger jump is marked; 0 marks none
    // The tuning a song's file gives ({tuning: Drop D} or {meta: tuning Drop D}), "" for none.
    std::function<QString(const SetlistItem &)> tuningOf;
};

// Per row: the marks of the song against the songs before it; empty for other rows.
QList<QList<TransitionMark>> transitionMarks(const QList<ListViewItem> &rows,
                                             const TransitionRules &rules);
// The short text of a mark, shown after the title: "key×3", "capo", "tuning", "tempo".
QString shortText(const TransitionMark &mark);

} // namespace quillory
