#pragma once

#include "core/library.h"

// The library of the plan tests: "Song A", "Song B" and "Intro Jam", 3:20 each. One for the whole
// run, so the rows of a table and its test share the song objects.
inline const quillory::Source &library()
{
    using namespace quillory;
    static const Source source = [] {
        Source s;
        for (const QString &name : {"Song A", "Song B", "Intro Jam"})
            s.addSong(SetlistItem::song(name + ".cho", name, {}, {}, 200, 0, 0));
        return s;
    }();
    return source;
}
