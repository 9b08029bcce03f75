#pragma once

#include "core/setlist_output.h"
#include "core/stage_page.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quillory {

enum class PdfLayout {
    Stage, // number, title and key in large type and the cues between, a page per section
    Band,  // every column of the printed page under their names, with clock times
};

// The PDF document's bytes, made with Qt's PDF writer; empty when it could not be made.
QByteArray setlistPdf(const SetlistOutput &setlist, PdfLayout layout, PaperSize paper);

} // namespace quillory
