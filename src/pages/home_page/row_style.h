#pragma once

#include "core/home_page_logic.h"

#include <QColor>
#include <QStringList>

namespace quillory {

// Colours of one row; every cell of the row shares them, except the setlist's "#" cell.
struct RowColors
{
    QColor background;
    QColor text;
    bool operator==(const RowColors &) const = default;
};

// The tint of a song's colour code (r g b y c p, any case), white for anything else.
QColor colorTint(const QString &code);

RowColors sourceRowColors(const ListViewItem &row, bool showColors);
RowColors setlistRowColors(const ListViewItem &row, bool showColors);

// The texts of the cells, in column order: Title, Artist, Duration, Tempo, Energy for a source
// row, and "#" in front of those for a setlist row. A song with a key or capo adds the Key cell;
// the list draws cells left off at the end as empty.
QStringList sourceRowCells(const ListViewItem &row);
// With timeColumn (the setlist has a start time) a "Time" cell follows, the song's clock time.
QStringList setlistRowCells(const ListViewItem &row, bool timeColumn = false,
                            bool keyColumn = false);
// The mark behind the title of a setlist row whose song the setlist file named by a base name
// that other songs share: " (also: works/b/lead-sheet, works/c/lead-sheet)", "+N" for the ones
// not listed. The tip lists the same names, one a line.
QString sharedNameMark(const SharedName &shared);
QString sharedNameTip(const SharedName &shared);
// What a divider's row says beside its song count: its break and its section's target.
QString sectionPlanText(const ListViewItem &row);

} // namespace quillory
