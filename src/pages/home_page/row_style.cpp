#include "pages/home_page/row_style.h"

#include "pages/home_page/column_fitting.h"
#include "platform/theme.h"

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
        return theme::colors::tintRed;
    if (lower == u"g")
        return theme::colors::tintGreen;
    if (lower == u"b")
        return theme::colors::tintBlue;
    if (lower == u"y")
        return theme::colors::tintYellow;
    if (lower == u"c")
        return theme::colors::tintCyan;
    if (lower == u"p")
        return theme::colors::tintPurple;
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
