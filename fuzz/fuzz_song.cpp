// Builds a song from arbitrary file bytes, as the loader does for every song file.
#include "services/data_layer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeUtf8(bytes);
    const QStringList lines = splitLines(text);
    QStringList books;
    const SetlistItemPtr song = buildSong(QStringLiteral("Fuzzed Song.cho"), lines, &books);
    // A song always has a title, and never a line break inside a directive value.
    if (!song || song->title.isEmpty() || song->fileName != QStringLiteral("Fuzzed Song.cho"))
        std::abort();
    for (const QString &value : {song->title, song->artist, song->color}) {
        if (value.contains(QChar('\n')) || value.contains(QChar('\r')))
            std::abort();
    }
    for (const QString &book : books) {
        if (book.isEmpty())
            std::abort();
    }
    return 0;
}
