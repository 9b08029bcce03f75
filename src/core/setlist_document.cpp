/*
 * Applies edits to a setlist held as rows, name, plan and changed mark. A public edit checks its
 * arguments, then hands a lambda to edit(), which takes a snapshot, runs the lambda, works out the
 * figures and compares the result with the snapshot. Depending on that comparison it records an
 * undo step, updates the recovery file, raises the revision and emits changed(). Undo and redo run
 * through edit() too, taking their state from the history. Selection, refreshFigures() and the
 * dropping of history work outside it, so they leave the mark and the recovery file alone.
 */
#include "core/setlist_document.h"

#include "core/flex_plan.h"
#include "core/plan_format.h"

#include "core/setlist_recovery.h"
#include "core/settings.h"
#include "core/text_rules.h"
#include "core/tonight_key.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

namespace quillory {

namespace {

// What an entry's dialog shows of it; an instruction has no plan.
EntryContent contentOf(const SetlistItem &item)
{
    return EntryContent{item.title(), item.details(), item.isDivider ? item.breakLength() : 0,
                        item.isDivider ? item.target() : 0};
}

// Brings dialog input to the form contentOf() gives: a divider's break of -5 becomes 0, and an
// instruction gets 0 for both numbers whatever was passed. editEntry() relies on this when it
// compares the two.
EntryContent cleaned(EntryContent content, bool isDivider)
{
    content.breakLength = isDivider ? std::max<qint64>(content.breakLength, 0) : 0;
    content.target = isDivider ? std::max<qint64>(content.target, 0) : 0;
    return content;
}

void fill(SetlistItem &item, const EntryContent &content)
{
    item.setTitle(content.title);
    item.setDetails(content.details);
    if (item.isDivider) {
        item.setBreakLength(content.breakLength);
        item.setTarget(content.target);
    }
}

} // namespace

// The settings are kept by reference, so they must outlive this document.
SetlistDocument::SetlistDocument(const Settings &settings, QObject *parent)
    : QObject(parent),
      m_settings(settings)
{
}

QList<SetlistItemPtr> SetlistDocument::items() const
{
    QList<SetlistItemPtr> items;
    items.reserve(m_rows.size());
    for (const ListViewItem &row : m_rows)
        items.append(row.item);
    return items;
}

FigureRules SetlistDocument::figureRules() const
{
    return figureRulesOf(m_settings);
}

QString SetlistDocument::title() const
{
    // A setlist without a name shows no bullet, even when it is modified.
    if (m_name.isEmpty())
        return QStringLiteral("<New Setlist>");
    return m_modified ? m_name + QStringLiteral(" \u2022") : m_name;
}

QString SetlistDocument::displayName() const
{
    return setlistDisplayName(m_name);
}

bool SetlistDocument::hasUnsavedWork() const
{
    // A modified setlist with neither rows nor name does not count, even if its plan has a start
    // time or a target.
    return m_modified && (!m_rows.isEmpty() || !m_name.isEmpty());
}

SetlistPtr SetlistDocument::toSetlist(const QString &name) const
{
    auto setlist = std::make_shared<Setlist>();
    setlist->name = name;
    setlist->items = items();
    setlist->plan = m_plan;
    return setlist;
}

// ---- Selection ----

void SetlistDocument::setSelected(int row, bool selected)
{
    // A row that is out of range or already in the wanted state ends here, so the signal means a
    // real change.
    if (row < 0 || row >= m_rows.size() || m_rows[row].selected == selected)
        return;
    m_rows[row].selected = selected;
    Q_EMIT selectionChanged();
}

void SetlistDocument::selectBetween(int a, int b)
{
    // The rows may come in either order and beyond the ends: 5 and -2 in a list of four rows
    // select 0 to 3. In an empty list the upper bound is -1 and the loop does not run.
    const qsizetype from = std::max(std::min(a, b), 0);
    const qsizetype to = std::min<qsizetype>(std::max(a, b), m_rows.size() - 1);
    bool any = false;
    for (qsizetype i = from; i <= to; ++i) {
        any = any || !m_rows[i].selected;
        m_rows[i].selected = true;
    }
    if (any)
        Q_EMIT selectionChanged();
}

void SetlistDocument::unselectAll()
{
    bool any = false;
    for (ListViewItem &row : m_rows) {
        any = any || row.selected;
        row.selected = false;
    }
    if (any)
        Q_EMIT selectionChanged();
}

// ---- The gate ----

template<typename Apply>
bool SetlistDocument::edit(Mark mark, Step step, Apply &&apply)
{
    // The snapshot must be taken before apply runs, since both the comparison below and the undo
    // step depend on it.
    SetlistState before = state();
    apply(std::as_const(before));
    // Worked out before the signal, so that listeners to changed() read figures that fit the new
    // rows.
    m_figures = computeFigures(m_rows, figureRules(), m_plan);

    // The mark is left out of this comparison. Saving under the same name can therefore switch the
    // mark off and emit changed() without adding an undo step.
    const bool contentChanged = !sameContent(before);
    if (mark == Mark::Off)
        m_modified = false;
    else if (mark == Mark::SetWhenChanged && contentChanged)
        m_modified = true;
    if (!contentChanged && m_modified == before.modified)
        return false;

    if (contentChanged) {
        // A state that holds songs of the folder before is of no use with this one.
        if (step == Step::Record && !m_rowsOfOtherFolder)
            m_history.record(std::move(before));
        // Only the first change of content after a folder switch goes unrecorded; later ones are
        // undo steps again.
        m_rowsOfOtherFolder = false;
    }
    // Runs after the mark is settled, because hasUnsavedWork() reads it to choose between writing
    // and removing the file.
    writeRecovery();
    ++m_revision;
    Q_EMIT changed();
    return true;
}

SetlistState SetlistDocument::state() const
{
    // The selection is not part of a state, and the entries are shared rather than copied.
    return SetlistState::of(items(), m_name, m_modified, m_plan);
}

bool SetlistDocument::sameContent(const SetlistState &state) const
{
    // Entries are replaced, never changed, so a row with the same entry has the same texts and
    // the same break and target.
    if (state.name != m_name || state.plan != m_plan || state.items.size() != m_rows.size())
        return false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].item != state.items[i])
            return false;
    }
    return true;
}

// Call this inside edit() only: it sets the fields but neither works out the figures nor emits
// anything.
void SetlistDocument::show(const SetlistState &state)
{
    setItems(state.items);
    m_name = state.name;
    m_modified = state.modified;
    m_plan = state.plan;
}

// Builds new rows from the entries, so the selection and the facts of the old rows are gone
// afterwards.
void SetlistDocument::setItems(const QList<SetlistItemPtr> &items)
{
    QList<ListViewItem> rows;
    rows.reserve(items.size());
    for (const SetlistItemPtr &item : items)
        rows.append(ListViewItem(item));
    m_rows = std::move(rows);
}

void SetlistDocument::insertRows(int gap, QList<ListViewItem> added)
{
    // A gap out of range goes to the nearest end: -1 inserts before the first row, 9 in a list of
    // four appends.
    const qsizetype at = std::clamp<qsizetype>(gap, 0, m_rows.size());
    if (added.isEmpty())
        return;
    if (at == m_rows.size()) {
        m_rows.append(std::move(added));
        return;
    }
    QList<ListViewItem> rows;
    rows.reserve(m_rows.size() + added.size());
    rows.append(m_rows.first(at));
    rows.append(std::move(added));
    rows.append(m_rows.sliced(at));
    m_rows = std::move(rows);
}

void SetlistDocument::writeRecovery()
{
    if (!m_recovery)
        return;
    if (hasUnsavedWork()) {
        m_recovery->schedule(recoveryContent(items(), m_name, m_modified, m_sourceFolder,
                                             QDateTime::currentDateTimeUtc(), m_plan));
    } else {
        m_recovery->scheduleRemoval();
    }
}

// ---- Edits ----

bool SetlistDocument::insertSongs(int gap, const QList<SetlistItemPtr> &songs)
{
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        QList<ListViewItem> added;
        added.reserve(songs.size());
        for (const SetlistItemPtr &song : songs)
            added.append(ListViewItem(song));
        insertRows(gap, std::move(added));
    });
}

bool SetlistDocument::appendSongs(const QList<SetlistItemPtr> &songs)
{
    return insertSongs(int(m_rows.size()), songs);
}

bool SetlistDocument::removeSelected()
{
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        m_rows.removeIf([](const ListViewItem &row) {
            return row.selected;
        });
    });
}

bool SetlistDocument::moveRow(int row, int gap)
{
    // Unlike insertRows(), a gap out of range is refused here, not clamped.
    if (row < 0 || row >= m_rows.size() || gap < 0 || gap > m_rows.size())
        return false;
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        // Taking the row out shifts the later gaps down by one. In A B C D, moving row 1 to gap 3
        // calls move(1, 2) and gives A C B D. Gaps 1 and 2 both leave row 1 in place, and edit()
        // then reports no change.
        m_rows.move(row, row < gap ? gap - 1 : gap);
    });
}

bool SetlistDocument::moveSelectedTo(int gap)
{
    if (gap < 0 || gap > m_rows.size())
        return false;
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        QList<ListViewItem> block;
        QList<ListViewItem> rest;
        // Counts the unselected rows before the gap, which is where the block starts once the
        // selected rows are taken out. With B and D selected in A B C D and gap 3, the rest is A
        // C, restGap is 2 and the result is A C B D.
        int restGap = 0;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].selected) {
                block.append(std::move(m_rows[i]));
            } else {
                rest.append(std::move(m_rows[i]));
                if (i < gap)
                    ++restGap;
            }
        }
        for (ListViewItem &row : block)
            rest.insert(restGap++, std::move(row));
        m_rows = std::move(rest);
    });
}

bool SetlistDocument::moveSelected(int step)
{
    if (step != -1 && step != 1)
        return false;
    // For an empty list and step 1 this is -1, so the test for emptiness below has to come before
    // the index is used.
    const qsizetype end = step < 0 ? 0 : m_rows.size() - 1;
    if (m_rows.isEmpty() || m_rows[end].selected)
        return false;
    // The row at the end is unselected, so i + step stays within the list. Moving B and C up in A
    // B C D swaps B with A, then C with A, and gives B C A D.
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        // Walking against the step, each selected row changes places with the row beyond it,
        // which is never selected: a block moves whole.
        for (qsizetype i = end; i >= 0 && i < m_rows.size(); i -= step) {
            if (m_rows[i].selected)
                m_rows.swapItemsAt(i, i + step);
        }
    });
}

bool SetlistDocument::insertEntry(int gap, bool isDivider, const EntryContent &content)
{
    if (content.title.isEmpty())
        return false;
    SetlistItemPtr item
        = isDivider ? SetlistItem::divider(QString()) : SetlistItem::instruction(QString());
    fill(*item, cleaned(content, isDivider));
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        insertRows(gap, {ListViewItem(std::move(item))});
    });
}

bool SetlistDocument::editEntry(int row, const EntryContent &content)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].item->isSong())
        return false;
    const SetlistItem &old = *m_rows[row].item;
    const EntryContent wanted = cleaned(content, old.isDivider);
    // Checked before the copy is made: sameContent() compares entries, not texts, so a fresh entry
    // with equal texts would count as a change and cost an undo step.
    if (wanted == contentOf(old))
        return false;
    // A new entry: the old one may be the library's, or kept by an undo step.
    auto fresh = SetlistItemPtr::make(old);
    fill(*fresh, wanted);
    return replaceEntry(row, std::move(fresh));
}

// The row must be valid; the callers check it first. The new row takes over the selection of the
// old one.
bool SetlistDocument::replaceEntry(int row, SetlistItemPtr fresh)
{
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        ListViewItem replaced(std::move(fresh));
        replaced.selected = m_rows[row].selected;
        m_rows[row] = std::move(replaced);
    });
}

bool SetlistDocument::setTonightKey(int row, const QString &key)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].item->isSong())
        return false;
    // Trimmed before the comparison, so a key that differs only in outer spaces does not lead to a
    // new entry.
    const QString wanted = trimmed(key);
    if (m_rows[row].item->tonightKey() == wanted)
        return false;
    return replaceEntry(row, withTonightKey(m_rows[row].item, wanted));
}

bool SetlistDocument::setFlex(int row, bool flex)
{
    if (row < 0 || row >= m_rows.size() || !m_rows[row].item->isSong()
        || m_rows[row].item->isFlex() == flex)
        return false;
    return replaceEntry(row, withFlex(m_rows[row].item, flex));
}

// The field pointer picks which clock of the plan is set. Valid times run from 0 to kSecondsPerDay
// - 1; no value clears the clock, and a time out of range changes nothing.
bool SetlistDocument::setPlanClock(std::optional<qint64> SetPlan::*field,
                                   std::optional<qint64> secondsAfterMidnight)
{
    if (secondsAfterMidnight
        && (*secondsAfterMidnight < 0 || *secondsAfterMidnight >= kSecondsPerDay))
        return false;
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        m_plan.*field = secondsAfterMidnight;
    });
}

bool SetlistDocument::setStartTime(std::optional<qint64> secondsAfterMidnight)
{
    return setPlanClock(&SetPlan::startTime, secondsAfterMidnight);
}

bool SetlistDocument::setCurfew(std::optional<qint64> secondsAfterMidnight)
{
    return setPlanClock(&SetPlan::curfew, secondsAfterMidnight);
}

bool SetlistDocument::setGig(const QDate &date, const QString &venue)
{
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        // Any invalid date is stored as the default QDate.
        m_plan.date = date.isValid() ? date : QDate();
        m_plan.venue = venueLine(venue);
    });
}

bool SetlistDocument::setTarget(qint64 seconds)
{
    return edit(Mark::SetWhenChanged, Step::Record, [&](const SetlistState &) {
        m_plan.target = std::max<qint64>(seconds, 0);
    });
}

bool SetlistDocument::clear()
{
    // Recorded like other edits, so undo can bring back the rows, name and plan.
    return edit(Mark::Off, Step::Record, [&](const SetlistState &) {
        m_rows.clear();
        m_name.clear();
        m_plan = {};
    });
}

bool SetlistDocument::replace(const Setlist &setlist)
{
    if (setlist.name.isEmpty())
        return false;
    return edit(Mark::Off, Step::Record, [&](const SetlistState &) {
        // The rows must exist before the loop below, which attaches shared names by row index and
        // skips indexes past the last row.
        setItems(setlist.items);
        m_name = setlist.name;
        m_plan = setlist.plan;
        // Rows whose song the file named by a shared base name say so (see SetlistRowFacts).
        for (auto it = setlist.sharedNames.cbegin(); it != setlist.sharedNames.cend(); ++it) {
            if (it.key() < m_rows.size())
                m_rows[it.key()].editFacts().sharedName
                    = std::make_shared<const SharedName>(it.value());
        }
    });
}

bool SetlistDocument::restore(const RecoveredSetlist &recovered, const Source &library)
{
    return restore(recovered.itemsIn(library), recovered.name, recovered.modified, recovered.plan);
}

bool SetlistDocument::restore(const QList<SetlistItemPtr> &items, const QString &name,
                              bool modified, const SetPlan &plan)
{
    // AsApplied keeps edit() from touching the mark, so the value set in the lambda stands.
    return edit(Mark::AsApplied, Step::Record, [&](const SetlistState &) {
        setItems(items);
        m_name = name;
        m_plan = plan;
        m_modified = modified;
    });
}

bool SetlistDocument::markSaved(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Saving under the current name with the mark already off changes nothing here, yet the steps
    // below still run.
    const bool changed = edit(Mark::Off, Step::Record, [&](const SetlistState &) {
        m_name = name;
    });
    // The file now names every song in full.
    for (ListViewItem &row : m_rows) {
        if (row.facts().sharedName)
            row.editFacts().sharedName.reset();
    }
    // Must follow the edit, so that the state passed on has the saved name and the mark off.
    m_history.markSaved(state());
    return changed;
}

bool SetlistDocument::undo()
{
    return stepThroughHistory(true);
}

bool SetlistDocument::redo()
{
    return stepThroughHistory(false);
}

bool SetlistDocument::stepThroughHistory(bool back)
{
    if (back ? !m_history.canUndo() : !m_history.canRedo())
        return false;
    // Step::None, because the history already moves its own steps here; recording another would
    // turn the undo itself into an edit.
    edit(Mark::AsApplied, Step::None, [&](const SetlistState &current) {
        show(back ? m_history.undo(current) : m_history.redo(current));
    });
    return true;
}

// ---- Settings and folder ----

void SetlistDocument::refreshFigures()
{
    m_figures = computeFigures(m_rows, figureRules(), m_plan);
    ++m_revision;
    Q_EMIT changed();
}

void SetlistDocument::setSourceFolder(const QString &path)
{
    if (path == m_sourceFolder)
        return;
    m_sourceFolder = path;
    // Read before clear(), after which both answers would be no.
    const bool hadHistory = m_history.canUndo() || m_history.canRedo();
    m_history.clear();
    // An empty setlist without name or plan holds nothing of the old folder, so its first edit can
    // be recorded as usual.
    m_rowsOfOtherFolder = !m_rows.isEmpty() || !m_name.isEmpty() || !m_plan.isEmpty();
    if (hadHistory) {
        ++m_revision;
        Q_EMIT changed(); // nothing is left to undo or redo
    }
}

// Leaves m_rowsOfOtherFolder as it is, unlike setSourceFolder(), so dropping the history does not
// by itself keep the next edit from being recorded.
void SetlistDocument::forgetHistory()
{
    if (!m_history.canUndo() && !m_history.canRedo())
        return;
    m_history.clear();
    ++m_revision;
    Q_EMIT changed();
}

} // namespace quillory
