#include "pages/home_page/list_models.h"

#include "core/global_data.h"
#include "core/setlist_output.h"

#include <algorithm>

namespace quillory {

RowListModel::RowListModel(HomePageManager &hpm, GlobalDataManager &gdm, QObject *parent)
    : QAbstractListModel(parent),
      m_hpm(hpm),
      m_gdm(gdm)
{
}

int RowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

QVariant RowListModel::data(const QModelIndex &index, int role) const
{
    const QList<ListViewItem> &list = rows();
    if (!index.isValid() || index.row() >= list.size())
        return {};
    const ListViewItem &row = list.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.item->title;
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

QStringList SourceListModel::cells(const ListViewItem &row) const
{
    return sourceRowCells(row);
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
    if (const auto &shared = row.facts().sharedName)
        cells[1] += sharedNameMark(*shared);
    if (const qsizetype times = timesInSetlist(row); times > 1)
        cells[1] += QStringLiteral(" (\u00D7%1)").arg(times);
    return cells;
}

QString SetlistModel::toolTip(const ListViewItem &row) const
{
    if (const auto &shared = row.facts().sharedName)
        return sharedNameTip(*shared);
    // A divider's or an instruction's notes, whole and line by line.
    return row.item->isSong() ? QString() : row.item->details().trimmed();
}

QString SetlistModel::notes(const ListViewItem &row) const
{
    return row.item->isSong() ? QString() : notesLine(*row.item);
}

qsizetype SetlistModel::timesInSetlist(const ListViewItem &row) const
{
    if (!row.item->isSong())
        return 0;
    // A setlist is short: counting on each call costs less than keeping counts up to date.
    return std::count_if(rows().cbegin(), rows().cend(), [&row](const ListViewItem &other) {
        return other.fileNameHash == row.fileNameHash && other.item->isSong()
            && other.item->fileName == row.item->fileName;
    });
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
