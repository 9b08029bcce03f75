#pragma once

#include "core/set_plan.h"
#include "core/stage_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillory {

struct ListViewItem;

enum class PdfLayout {
    Stage, // number, title and key in large type and the cues between, a page per section
    Band,  // every column of the printed page under their names, with clock times
};

// What goes into a PDF of the setlist; the same values the printed page uses.
struct PdfSetlist
{
    QString title;
    QList<ListViewItem> rows;
    bool showColors = true;
    qint64 timeBetween = 0;
    SetPlan plan;
    bool showKeys = false; // the Key column, as the printed page has it
};

// The PDF document's bytes, made with Qt's PDF writer; empty when it could not be made.
QByteArray setlistPdf(const PdfSetlist &setlist, PdfLayout layout, PaperSize paper);

} // namespace quillory
