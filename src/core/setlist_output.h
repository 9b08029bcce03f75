#pragma once

#include "core/set_plan.h"
#include "core/setlist_figures.h"
#include "core/setlist_row.h"

#include <QList>
#include <QString>

namespace quillory {

class SetlistDocument;

// How the user has the outputs look.
struct OutputLook
{
    bool showColors = true; // the songs' colour codes as row colours
    bool showKeys = false;  // a Key column, for a library where some song has a key
};

// The setlist as the printed page, the exports and the PDFs show it: its rows with their facts,
// the totals and the plan, all worked out by the document, so every output shows the same figures.
struct SetlistOutput
{
    QString title;
    QList<ListViewItem> rows;
    SetlistFigures figures;
    SetPlan plan;
    qint64 timeBetween = 0; // the pause around each song that the figures include
    OutputLook look;
};

SetlistOutput outputOf(const SetlistDocument &document, const OutputLook &look);

// The notes under a divider's or an instruction's title as one line, their lines parted by " / "
// and blank lines left out: how the setlist and the outputs for the stage show them.
QString notesLine(const SetlistItem &item);
// Rows whose facts are set as a document sets them; the totals are worked out from them.
SetlistOutput outputOf(const QString &title, const QList<ListViewItem> &rows, qint64 timeBetween,
                       const OutputLook &look, const SetPlan &plan = {});

} // namespace quillory
