#pragma once

#include "core/library.h"

#include <QStringList>
#include <QStringView>

namespace quillory {

// The directives a song file may hold; at most one can match a line.
enum class Directive { None, Title, Artist, Duration, Color, Tempo, Energy, Book };
// Tells which directive the trimmed line is, and its value, exactly as the patterns
// "^{(?:title|t):\s*(.+?)\s*}$" and the like would match it in ECMAScript, case-insensitively.
Directive matchDirective(QStringView line, QStringView *value);

// Builds one song from its file name and decoded text; the book names it gives go to books.
SetlistItemPtr buildSong(const QString &fileName, QStringView text, QStringList *books);

// True when the name (without folder) has one of the song file extensions.
bool isSongFileName(const QString &fileName);

} // namespace quillory
