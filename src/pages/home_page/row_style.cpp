#include "pages/home_page/row_style.h"

#include "pages/home_page/column_fitting.h"

namespace quillory {

namespace {

QString positiveNumber(qint64 value)
{
    return value >= 1 ? QString::number(value) : QString();
}

QString positiveDuration(qint64 seconds)
{
    return seconds >= 1 ? int2Duration(seconds) : QString();
}

RowColors songColors(const ListViewItem &row, bool showColors)
{
    return {showColors ? colorTint(row.item->color) : rowcolors::white, rowcolors::black};
}

} // namespace

QColor colorTint(const QString &code)
{
    const QString lower = code.toLower();
    if (lower == u"r")
        return QColor(0xFF, 0xCD, 0xD2);
    if (lower == u"g")
        return QColor(0xC8, 0xE6, 0xC9);
    if (lower == u"b")
        return QColor(0xBB, 0xDE, 0xFB);
    if (lower == u"y")
        return QColor(0xFF, 0xF9, 0xC4);
    if (lower == u"c")
        return QColor(0xB2, 0xEB, 0xF2);
    if (lower == u"p")
        return QColor(0xE1, 0xBE, 0xE7);
    return rowcolors::white;
}

RowColors sourceRowColors(const ListViewItem &row, bool showColors)
{
    RowColors colors = songColors(row, showColors);
    if (row.used)
        colors = {rowcolors::white, rowcolors::grey};
    if (row.selected)
        colors = {rowcolors::selected, rowcolors::white};
    return colors;
}

RowColors setlistRowColors(const ListViewItem &row, bool showColors)
{
    RowColors colors = songColors(row, showColors);
    if (row.item->isDivider)
        colors = {rowcolors::divider, rowcolors::white};
    else if (row.item->isInstruction)
        colors = {rowcolors::white, rowcolors::grey};
    if (row.selected)
        colors = {rowcolors::selected, rowcolors::white};
    return colors;
}

QStringList sourceRowCells(const ListViewItem &row)
{
    const SetlistItem &item = *row.item;
    return {item.title, item.artist, positiveDuration(item.duration), positiveNumber(item.tempo),
            positiveNumber(item.energy)};
}

QStringList setlistRowCells(const ListViewItem &row)
{
    const SetlistItem &item = *row.item;
    if (item.isDivider) {
        return {QStringLiteral(" "), item.title,
                QString::number(row.sectionSongCount) + QStringLiteral(" songs"),
                int2Duration(row.sectionDuration), QString(),
                row.sectionEnergy > 0 ? QString::number(row.sectionEnergy, 'f', 1) : QString()};
    }
    const QString number = row.number ? QString::number(*row.number) : QStringLiteral(" ");
    return QStringList{number} + sourceRowCells(row);
}

} // namespace quillory
