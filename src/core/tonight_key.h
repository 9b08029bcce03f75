#pragma once

#include "core/library.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quillory {

// A song of a setlist played in tonight's key: a new entry, a copy of the song with the key, so
// that the library's song and every other setlist keep theirs. An empty key gives the song as
// written.
SetlistItemPtr withTonightKey(const SetlistItemPtr &song, const QString &key);

// The detail line after a song's line in a setlist file, without its "/": "{key: A}". A reader
// of today passes over detail lines after a song, so it still reads every song.
QString tonightKeyDetail(const QString &key);
// The key of such a detail line (already without its "/"); nothing for any other line.
std::optional<QString> readTonightKeyDetail(QStringView detail);

// The keys a song can be played in at a gig: the twelve of its mode, from C, spelled as each is
// usually written ("Bb", "F#m").
QStringList tonightKeyChoices(const SetlistItem &song);

} // namespace quillory
