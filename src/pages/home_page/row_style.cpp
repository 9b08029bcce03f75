/*
 * Turns a ListViewItem into what its row shows: a pair of colours and the texts of its cells. The
 * colour functions begin with the song's tint and let later states overwrite it, so the order of
 * their checks is the order of priority. A setlist song reuses the source row's cells behind a
 * number cell, while a divider fills the same six places itself; Key and Time cells then go in by
 * position.
 */
#include "pages/home_page/row_style.h"

#include "core/musical_key.h"
#include "core/set_plan.h"

#include "pages/home_page/column_fitting.h"
#include "platform/theme.h"

namespace quillory {

namespace {

QString positiveNumber(qint64 value)
{
    // Zero and negative values leave the cell blank: 120 gives "120", 0 gives "".
    return value >= 1 ? QString::number(value) : QString();
}

QString positiveDuration(qint64 seconds)
{
    return seconds >= 1 ? int2Duration(seconds) : QString();
}

RowColors songColors(const ListViewItem &row, bool showColors)
{
    return {showColors ? colorTint(row.item->color()) : theme::colors().rowBackground,
            theme::colors().rowText};
}

} // namespace

QColor colorTint(const QString &code)
{
    const QString lower = code.toLower();
    if (lower == u"r")
        return theme::colors().tintRed;
    if (lower == u"g")
        return theme::colors().tintGreen;
    if (lower == u"b")
        return theme::colors().tintBlue;
    if (lower == u"y")
        return theme::colors().tintYellow;
    if (lower == u"c")
        return theme::colors().tintCyan;
    if (lower == u"p")
        return theme::colors().tintPurple;
    return theme::colors().rowBackground;
}

RowColors sourceRowColors(const ListViewItem &row, bool showColors)
{
    RowColors colors = songColors(row, showColors);
    // Replaces both colours, so a used song loses its tint.
    if (row.used)
        colors = {theme::colors().rowBackground, theme::colors().rowMutedText};
    if (row.selected)
        colors = {theme::colors().rowSelected, theme::colors().rowSelectedText};
    return colors;
}

RowColors setlistRowColors(const ListViewItem &row, bool showColors)
{
    RowColors colors = songColors(row, showColors);
    if (row.item->isDivider) {
        // A target of 0 or less means none and is not compared. Being over changes the text
        // colour, not the background.
        const bool over = row.item->target() > 0
            && targetState(row.item->target(), row.facts().sectionDuration) == TargetState::Over;
        colors = {theme::colors().dividerRow,
                  over ? theme::colors().overTarget : theme::colors().dividerRowText};
    } else if (row.item->isInstruction)
        colors = {theme::colors().rowBackground, theme::colors().rowMutedText};
    // Comes last so that selection wins, also over a divider's over-target colour.
    if (row.selected)
        colors = {theme::colors().rowSelected, theme::colors().rowSelectedText};
    return colors;
}

QStringList sourceRowCells(const ListViewItem &row)
{
    const SetlistItem &item = *row.item;
    QStringList cells{item.title(), item.artist(), positiveDuration(item.duration()),
                      positiveNumber(item.tempo()), positiveNumber(item.energy())};
    // The key is last, so leaving it out shifts no other cell.
    if (const QString key = keyText(item); !key.isEmpty())
        cells.append(key);
    return cells;
}

QString sectionPlanText(const ListViewItem &row)
{
    const SetlistItem &item = *row.item;
    QString text;
    // Each part brings its own leading separator, so the result can follow the song count
    // directly.
    if (item.breakLength() > 0)
        text += QStringLiteral(" \u00B7 break ") + int2Duration(item.breakLength());
    if (item.target() > 0)
        text += QStringLiteral(" \u00B7 ") + targetText(item.target(), row.facts().sectionDuration);
    return text;
}

QString sharedNameMark(const SharedName &shared)
{
    constexpr qsizetype kNamed = 2;
    QStringList named = shared.others.mid(0, kNamed);
    // The rest is counted from the names really listed, not from kNamed: a count of 5 with 3 names
    // in others gives two names and "+3", with 1 name "+4".
    if (shared.count > named.size())
        named.append(QStringLiteral("+%1").arg(shared.count - named.size()));
    return QStringLiteral(" (also: %1)").arg(named.join(QStringLiteral(", ")));
}

QString sharedNameTip(const SharedName &shared)
{
    QString tip = QStringLiteral("Other songs of this name:\n") + shared.others.join(u'\n');
    if (shared.count > shared.others.size())
        tip += QStringLiteral("\nand %1 more").arg(shared.count - shared.others.size());
    return tip;
}

QStringList setlistRowCells(const ListViewItem &row, bool timeColumn, bool keyColumn)
{
    const SetlistItem &item = *row.item;
    QStringList cells;
    const SetlistRowFacts &facts = row.facts();
    if (item.isDivider) {
        cells
            = {QStringLiteral(" "),
               item.title(),
               QString::number(facts.sectionSongCount) + QStringLiteral(" songs")
                   + sectionPlanText(row),
               int2Duration(facts.sectionDuration),
               QString(),
               facts.sectionEnergy > 0 ? QString::number(facts.sectionEnergy, 'f', 1) : QString()};
    } else {
        const QString number = facts.number ? QString::number(*facts.number) : QStringLiteral(" ");
        cells = QStringList{number} + sourceRowCells(row);
    }
    // The Key column, when shown, comes before the Time column: every row fills its cell.
    constexpr qsizetype kBaseCells = 6;
    // A row arrives with six cells, or seven when its song has a key. Cutting back to six and
    // adding the key again, empty if there is none, keeps positions equal: with both columns on,
    // Time is at index 7. With Time alone the key is dropped, or the time would land one place too
    // far right.
    if (keyColumn || timeColumn) {
        const QString key = cells.size() > kBaseCells ? cells[kBaseCells] : QString();
        cells.resize(kBaseCells);
        if (keyColumn)
            cells.append(key);
    }
    if (timeColumn)
        cells.append(facts.clockTime ? clockText(*facts.clockTime) : QString());
    return cells;
}

} // namespace quillory
