#pragma once

#include "core/library.h"

#include <QStringView>

namespace quillory {

// The place of a key in the circle a musician reads a key list in: C, C#/Db, D, ... B, each
// minor key right after its relative major (C, Am, Db, Bbm, D, Bm, ...). Enharmonic spellings
// share a place. A key that does not start with a note letter gives -1.
int keyRank(QStringView key);

// Key order for sorting songs: known keys by rank, then keys that are not notes by text, then
// songs without a key; ties by title.
bool keyLess(const SetlistItem &a, const SetlistItem &b);

// What the Key column shows: "G", "G (capo 2)", "(capo 2)" or "", and for a song of a setlist
// played in another key tonight, that key with a mark: "A*".
QString keyText(const SetlistItem &song);

// Whether any song of the list has a key, so the lists and the page show a Key column.
bool anySongHasKey(const Setlist &songs);

// Each text the Key column shows for the songs of the list, once, in the order first met.
QStringList keyColumnTexts(const Setlist &songs);

} // namespace quillory
