// Reads arbitrary setlist file bytes against a small library, as the loader does.
#include "services/data_layer.h"
#include "services/file_operations.h"

#include <cstdint>
#include <cstdlib>

namespace {

const Source &library()
{
    static const Source source = [] {
        Source s;
        s.addSong(SetlistItem::song(QStringLiteral("Intro.cho"), QStringLiteral("Zeta"), {}, {}, 0, 0, 0));
        s.addSong(SetlistItem::song(QStringLiteral("Intro Jam.cho"), QStringLiteral("Alpha"), {}, {}, 0, 0, 0));
        s.addSong(SetlistItem::song(QStringLiteral("Song A.pro"), QStringLiteral("Song A"), {}, QStringLiteral("r"), 200, 120, 4));
        s.addSong(SetlistItem::song(QStringLiteral("b.txt"), QStringLiteral("b"), {}, {}, 0, 0, 0));
        return s;
    }();
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<SetlistItemPtr> items = readSetlistLines(splitLines(decodeUtf8(bytes)), library());
    for (const SetlistItemPtr &item : items) {
        if (!item)
            std::abort();
        // Only songs of the library come back as songs.
        if (item->isSong() && !library().allSongs->items.contains(item))
            std::abort();
    }
    // What was read writes back to a file that reads back to the same entries.
    Setlist setlist;
    setlist.items = items;
    const QByteArray written = setlistFileContent(setlist);
    const QList<SetlistItemPtr> again = readSetlistLines(splitLines(decodeUtf8(written)), library());
    if (again.size() != items.size())
        std::abort();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->isSong() != again[i]->isSong() || items[i]->isDivider != again[i]->isDivider)
            std::abort();
        if (items[i]->isSong() && items[i] != again[i])
            std::abort();
    }
    return 0;
}
