/*
 * Compares each song with the one or two songs before it and marks changes the band should know
 * of: a repeated key, another capo or tuning, a jump in tempo. transitionMarks makes one pass over
 * the rows and carries the earlier songs along; the helpers above it bring keys and tunings into a
 * form that can be compared or shown. shortText gives the brief label for a mark whose full text
 * is already in it.
 */
#include "core/transitions.h"

#include "core/text_rules.h"

#include <cstdlib>

namespace quillory {

namespace {

QString keyOf(const SetlistItem &song)
{
    return trimmed(song.tonightKey().isEmpty() ? song.key() : song.tonightKey());
}

// The tuning as compared: standard tuning however it is written, else the text in lower case.
QString tuningKey(const QString &tuning)
{
    // Case is folded before the comparisons, so "EADGBE" and "Standard" both end up as the empty
    // text, equal to a tuning left blank.
    const QString t = trimmed(tuning).toCaseFolded();
    if (t.isEmpty() || t == u"standard" || t == u"e standard" || t == u"eadgbe"
        || t == u"e a d g b e")
        return QString();
    return t;
}

QString shownTuning(const QString &tuning)
{
    return tuningKey(tuning).isEmpty() ? QStringLiteral("standard") : trimmed(tuning);
}

QString capoText(qint64 capo)
{
    return capo > 0 ? QStringLiteral("capo %1").arg(capo) : QStringLiteral("no capo");
}

} // namespace

QList<QList<TransitionMark>> transitionMarks(const QList<ListViewItem> &rows,
                                             const TransitionRules &rules)
{
    // One list per row, empty for dividers, instructions and songs without marks, so that a row's
    // index finds its marks.
    QList<QList<TransitionMark>> marks(rows.size());
    const SetlistItem *before = nullptr;    // the song before, in this section
    const SetlistItem *twoBefore = nullptr; // the one before that
    QString tuningBefore;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SetlistItem &item = *rows[i].item;
        if (item.isDivider) {
            // The first song of a section is compared with nothing. tuningBefore may keep its old
            // text, as it is read only when there is a song before.
            before = twoBefore = nullptr;
            continue;
        }
        // Other rows leave the songs before in place, so an instruction between two songs does not
        // hide a change.
        if (!item.isSong())
            continue;
        const QString tuning = rules.tuningOf ? rules.tuningOf(item) : QString();
        if (before) {
            QList<TransitionMark> &here = marks[i];
            const QString key = keyOf(item);
            // A fourth song in the same key is marked again, with the same words.
            if (twoBefore && !key.isEmpty() && key == keyOf(*before) && key == keyOf(*twoBefore))
                here.append({TransitionMark::Kind::SameKey,
                             QStringLiteral("Third song in a row in ") + key});
            // A capo of 0 counts as "no capo" only when the song has a key written; with neither,
            // nothing is known and no change is claimed.
            const bool capoKnown = (item.capo() > 0 || !item.key().isEmpty())
                && (before->capo() > 0 || !before->key().isEmpty());
            if (capoKnown && item.capo() != before->capo())
                here.append({TransitionMark::Kind::Capo,
                             QStringLiteral("Capo change: ") + capoText(before->capo())
                                 + QStringLiteral(" to ") + capoText(item.capo())});
            // A blank tuning followed by "Drop D" gives "standard to Drop D"; blank followed by
            // "standard" gives no mark, as both compare as empty.
            if ((!tuning.isEmpty() || !tuningBefore.isEmpty())
                && tuningKey(tuning) != tuningKey(tuningBefore))
                here.append({TransitionMark::Kind::Tuning,
                             QStringLiteral("Tuning change: ") + shownTuning(tuningBefore)
                                 + QStringLiteral(" to ") + shownTuning(tuning)});
            const qint64 jump = std::llabs(item.tempo() - before->tempo());
            // The jump must exceed the limit: with 30, going from 90 to 120 is not marked and 90
            // to 121 is. A limit of 0 or less turns this mark off, and a song without a positive
            // tempo is passed over.
            if (rules.tempoJump > 0 && item.tempo() > 0 && before->tempo() > 0
                && jump > rules.tempoJump)
                here.append({TransitionMark::Kind::Tempo,
                             QStringLiteral("Tempo jump: %1 to %2 BPM")
                                 .arg(before->tempo())
                                 .arg(item.tempo())});
        }
        twoBefore = before;
        before = &item;
        tuningBefore = tuning;
    }
    return marks;
}

QString shortText(const TransitionMark &mark)
{
    switch (mark.kind) {
    case TransitionMark::Kind::SameKey:
        return QStringLiteral("key\u00D73");
    case TransitionMark::Kind::Capo:
        return QStringLiteral("capo");
    case TransitionMark::Kind::Tuning:
        return QStringLiteral("tuning");
    case TransitionMark::Kind::Tempo:
        return QStringLiteral("tempo");
    }
    return QString();
}

} // namespace quillory
