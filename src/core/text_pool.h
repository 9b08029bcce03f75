#pragma once

#include <QString>
#include <QStringView>

namespace quillory {

// A text kept once for the whole program, named by a number.
enum class TextId : quint32 { Empty = 0 };

// The texts that many songs repeat (artists, colours, keys): a song holds a number for each
// instead of a string, and a library of many songs names few different ones. A text stays for as
// long as the program runs, so a number never goes stale; texts met again, by this load or the
// next, get the number they had. Safe on any thread.
namespace text_pool {

// The number of the text; TextId::Empty for the empty text.
TextId idOf(QStringView text);
// The text of a number that idOf gave.
const QString &textOf(TextId id);

} // namespace text_pool

} // namespace quillory
