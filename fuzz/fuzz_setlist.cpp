// Reads arbitrary setlist file bytes against a small library, as the loader does, holds the
// entries against the reading rules applied the slow way, and checks that what was read survives
// being saved and read again.
#include "core/data_layer.h"
#include "core/file_operations.h"
#include "core/setlist_format.h"
#include "core/text_rules.h"
#include "reference.h"

#include <cstdint>
#include <cstdlib>

using namespace quillory;

namespace {

// Titles and file names disagree in order, one base name has two files, and one base name ends
// in a blank, so that every way of finding a song is taken. No file name begins with "-", which
// would let a song stand in for a divider or instruction line.
const Source &library()
{
    static const Source source = [] {
        Source s;
        const auto add = [&s](const char *fileName, const char *title) {
            s.addSong(SetlistItem::song(QString::fromUtf8(fileName), QString::fromUtf8(title), {},
                                        {}, 0, 0, 0));
        };
        add("Intro.cho", "Zeta");
        add("Intro Jam.cho", "Alpha");
        add("Song A.pro", "Song A");
        add("Song .cho", "Zed");
        add("b.txt", "b");
        add("Encore.txt", "Beta");
        add("Encore.cho", "Aardvark");
        add("Caf\xC3\xA9.chopro", "caf\xC3\xA9");
        return s;
    }();
    return source;
}

SetlistItemPtr referenceSong(const QString &line)
{
    const QList<SetlistItemPtr> &songs = library().allSongs->items;
    for (const SetlistItemPtr &song : songs) {
        if (reference::trim(withoutExtension(song->fileName())) == line)
            return song;
    }
    for (const SetlistItemPtr &song : songs) {
        if (song->fileName().startsWith(line))
            return song;
    }
    return nullptr;
}

struct Entry
{
    SetlistItemPtr song;
    bool isDivider = false;
    QString title, details;
};

QList<Entry> referenceEntries(const QStringList &lines)
{
    QList<Entry> entries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = reference::trim(lines[i]);
        if (line.isEmpty() || line.startsWith(u'/'))
            continue;
        if (SetlistItemPtr song = referenceSong(line)) {
            entries.append({song});
            continue;
        }
        Entry note;
        if (const auto divider = reference::dividerText(line)) {
            note.isDivider = true;
            note.title = *divider;
        } else if (const auto instruction = reference::instructionText(line)) {
            note.title = *instruction;
        } else {
            note.title = line;
        }
        while (i + 1 < lines.size()) {
            const QString next = reference::trim(lines[i + 1]);
            if (!next.startsWith(u'/'))
                break;
            note.details += reference::trim(next.mid(1)) + u'\n';
            ++i;
        }
        entries.append(note);
    }
    return entries;
}

bool matches(const SetlistItemPtr &item, const Entry &entry)
{
    if (entry.song)
        return item == entry.song;
    return item && item->isDivider == entry.isDivider && item->isInstruction == !entry.isDivider
        && item->title() == entry.title && item->details() == entry.details
        && item->fileName().isEmpty() && item->artist().isEmpty() && item->color().isEmpty()
        && item->duration() == 0 && item->tempo() == 0 && item->energy() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = splitLines(decodeFileText(bytes));
    const QList<SetlistItemPtr> items = readSetlist(bytes, SongLookup(library()));
    const QList<Entry> expected = referenceEntries(lines);
    if (items.size() != expected.size())
        std::abort();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!matches(items[i], expected[i]))
            std::abort();
    }

    // Saved and read again, the entries give the same file. The divider and instruction patterns
    // do not reach across U+2028 and U+2029, so a text holding one is read back as a whole line.
    Setlist setlist;
    setlist.items = items;
    const QByteArray written = setlistFileContent(setlist);
    Setlist again;
    again.items = readSetlist(written, SongLookup(library()));
    const QString writtenText = QString::fromUtf8(written);
    if (setlistFileContent(again) != written && !writtenText.contains(QChar(0x2028))
        && !writtenText.contains(QChar(0x2029)))
        std::abort();
    return 0;
}
