/*
 * Feeds the source list and the setlist to their views from rows that the page manager holds. The
 * base model answers each role by asking the subclass for cells, colors, notes or tips at the
 * moment a row is drawn, so the models keep no copy of the rows. What they do keep is the row
 * count last announced to the views and, for the setlist, the marks of its rows and the songs'
 * credits. The marks are worked out on demand and kept per document revision. The credits are read
 * on a worker, and their arrival makes the marks stale.
 */
#include "pages/home_page/list_models.h"

#include "core/global_data.h"
#include "core/setlist_output.h"
#include "core/when_finished.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quillory {

RowListModel::RowListModel(HomePageManager &hpm, GlobalDataManager &gdm, QObject *parent)
    : QAbstractListModel(parent),
      m_hpm(hpm),
      m_gdm(gdm)
{
}

// Gives the count announced by the last reset, not the current size of the rows, because a view
// must not see the count change outside a reset. A valid parent has no children, as the list is
// flat.
int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    const QList<ListViewItem> &list = rows();
    // The rows can have become fewer since the last reset, so an index the view still holds may
    // point past their end.
    if (!index.isValid() || index.row() >= list.size())
        return {};
    const ListViewItem &row = list.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.item->title();
    case CellsRole:
        return cells(row);
    case RowColorsRole: {
        const RowColors c = colors(row, m_gdm.showColors);
        return QVariantList{c.background, c.text};
    }
    case TextsRunOnRole:
        return textsRunOn(row);
    case NotesRole:
        return notes(row);
    case Qt::ToolTipRole: {
        const QString tip = toolTip(row);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

void RowListModel::reset()
{
    beginResetModel();
    m_rowCount = int(rows().size());
    endResetModel();
}

void RowListModel::marksChanged()
{
    // A changed count needs a full reset. With the same count, announcing new colors and cells is
    // enough, and the view keeps its current row and scroll position.
    if (m_rowCount != rows().size()) {
        reset();
        return;
    }
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0), index(m_rowCount - 1), {RowColorsRole, CellsRole});
}

const QList<ListViewItem> &SourceListModel::rows() const
{
    return m_hpm.sourceItems();
}

// Only stores the choice and announces nothing, so the views show it once their rows are drawn
// again.
void SourceListModel::setExtraColumns(bool key, bool lastPlayed, bool plays)
{
    m_key = key;
    m_lastPlayed = lastPlayed;
    m_plays = plays;
}

QStringList SourceListModel::cells(const ListViewItem &row) const
{
    QStringList cells = sourceRowCells(row);
    if (!m_lastPlayed && !m_plays)
        return cells;
    // The sums are looked up as the row is drawn; a row keeps nothing of them.
    constexpr qsizetype kBaseCells = 5;
    // Brings the row to a fixed width so that the added cells land in their own columns: last
    // played is at position 5 without the key column and at 6 with it.
    cells.resize(kBaseCells + (m_key ? 1 : 0));
    const PlaySums sums = m_hpm.sourceList().played().index().value(row.item->fileName());
    // A song never played still gets an empty cell, or the number of plays would slip into this
    // column.
    if (m_lastPlayed)
        cells.append(sums.lastPlayed.isValid() ? sums.lastPlayed.toString(Qt::ISODate) : QString());
    if (m_plays)
        cells.append(sums.plays > 0 ? QString::number(sums.plays) : QString());
    return cells;
}

RowColors SourceListModel::colors(const ListViewItem &row, bool showColors) const
{
    return sourceRowColors(row, showColors);
}

const QList<ListViewItem> &SetlistModel::rows() const
{
    return m_hpm.setlistItems();
}

QStringList SetlistModel::cells(const ListViewItem &row) const
{
    QStringList cells = setlistRowCells(row, m_hpm.plan().startTime.has_value(), m_keyColumn);
    // The additions to the name cell come in a fixed order: the shared name mark, the number of
    // times the song is in the setlist, then the marks.
    if (const auto &shared = row.facts().sharedName)
        cells[1] += sharedNameMark(*shared);
    if (const qsizetype times = timesInSetlist(row); times > 1)
        cells[1] += QStringLiteral(" (\u00D7%1)").arg(times);
    cells[1] += marksSuffix(marksOf(row));
    return cells;
}

// The shared name comes first, then the tips of the marks, then the notes. With none of them the
// text is empty, which the base model turns into no tooltip.
QString SetlistModel::toolTip(const ListViewItem &row) const
{
    QStringList tips = marksOf(row).tips;
    if (const auto &shared = row.facts().sharedName)
        tips.prepend(sharedNameTip(*shared));
    // A divider's or an instruction's notes, whole and line by line.
    if (!row.item->isSong() && !row.item->details().trimmed().isEmpty())
        tips.append(row.item->details().trimmed());
    return tips.join(u'\n');
}

QString SetlistModel::notes(const ListViewItem &row) const
{
    return row.item->isSong() ? QString() : notesLine(*row.item);
}

// The row counts itself, so a song that is there once gives 1 and only a higher number is shown.
// Anything that is not a song gives 0.
qsizetype SetlistModel::timesInSetlist(const ListViewItem &row) const
{
    if (!row.item->isSong())
        return 0;
    // A setlist is short: counting on each call costs less than keeping counts up to date.
    return std::count_if(rows().cbegin(), rows().cend(), [&row](const ListViewItem &other) {
        // Comparing hashes rules out most rows cheaply. The file names still decide, since two
        // different names can share a hash.
        return other.fileNameHash == row.fileNameHash && other.item->isSong()
            && other.item->fileName() == row.item->fileName();
    });
}

void SetlistModel::songFilesChanged()
{
    // A long setlist's files would hold the window up for many frames if read here.
    m_marksOf = ~quint64(0);
    // The names and the folder are collected here, so the worker gets its own values and does not
    // touch the rows.
    QStringList fileNames;
    for (const ListViewItem &row : m_hpm.setlistItems()) {
        if (row.item->isSong())
            fileNames.append(row.item->fileName());
    }
    const QString folder = m_gdm.currentSourcePath;
    // Each reading takes a new number. If reading 4 finishes after reading 5 has begun, its number
    // no longer matches and its result is dropped, so older credits cannot replace newer ones.
    const quint64 reading = ++m_creditsReading;
    whenFinished(QtConcurrent::run(readSongCreditsOf, folder, fileNames), this,
                 [this, reading, folder](const QFuture<QHash<QString, SongCredits>> &read) {
                     if (reading != m_creditsReading)
                         return;
                     m_credits.take(folder, read.result());
                     // Stale a second time, because a row drawn during the reading may have had
                     // the marks worked out from the old credits. This must come before the rows
                     // are announced as changed.
                     m_marksOf = ~quint64(0);
                     marksChanged();
                 });
}

// The row has to be the element in the setlist itself, not a copy, because its position is found
// from its address. A row outside the list gets empty marks.
RowMarks SetlistModel::marksOf(const ListViewItem &row) const
{
    // Worked out again whenever the setlist or the plan changed; the rows are the document's.
    const QList<ListViewItem> &all = m_hpm.setlistItems();
    const qsizetype at = &row - all.constData();
    if (at < 0 || at >= all.size())
        return {};
    // One pass works out the marks of the whole setlist, and the other rows then take theirs from
    // the result until the revision or the number of rows differs.
    if (m_marksOf != m_hpm.document().revision() || m_marks.size() != all.size()) {
        TransitionRules transitions;
        transitions.tempoJump = m_gdm.settings.tempoJump;
        transitions.tuningOf = [this](const SetlistItem &song) {
            m_credits.setFolder(m_gdm.currentSourcePath);
            return m_credits.of(song.fileName()).tuning;
        };
        m_marks = setlistMarks(MarkContext{&all, m_hpm.plan(), m_gdm.settings.timeBetween,
                                           &m_hpm.sourceList().played().songs(), transitions});
        m_marksOf = m_hpm.document().revision();
    }
    return m_marks[at];
}

bool SetlistModel::textsRunOn(const ListViewItem &row) const
{
    return row.item->isDivider || row.item->isInstruction;
}

RowColors SetlistModel::colors(const ListViewItem &row, bool showColors) const
{
    return setlistRowColors(row, showColors);
}

} // namespace quillory
