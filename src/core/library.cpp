#include "core/library.h"

#include "core/in_parallel.h"
#include "core/text_rules.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

namespace quillory {

SetlistItemPtr SetlistItem::song(const QString &fileName, const QString &title,
                                 const QString &artist, const QString &color, qint64 duration,
                                 qint64 tempo, qint64 energy)
{
    auto item = SetlistItemPtr::make();
    item->setTitleAndFileName(title, fileName);
    item->setArtist(artist);
    item->setColor(color);
    // A song cannot last less than nothing: a negative length ("-90", "-1:30") counts as none.
    item->setDuration(std::max<qint64>(duration, 0));
    item->setTempo(tempo);
    item->setEnergy(energy);
    return item;
}

QString SetlistItem::fileName() const
{
    if (m_fileNameSize == 0)
        return QString();
    QString::DataPointer name = m_title.data_ptr(); // shares the block
    name.ptr += m_title.size() + 1;
    name.size = m_fileNameSize;
    return QString(std::move(name));
}

void SetlistItem::setTitleAndFileName(QStringView title, QStringView fileName)
{
    // A library of many songs saves a block for every song.
    const qsizetype titleSize = title.size();
    const qsizetype nameSize = fileName.size();
    if (nameSize > qsizetype(std::numeric_limits<quint32>::max()))
        qFatal("A song's file name is too long");
    QString block(titleSize + 1 + nameSize, Qt::Uninitialized);
    char16_t *const units = reinterpret_cast<char16_t *>(block.data());
    std::copy_n(title.utf16(), titleSize, units);
    units[titleSize] = u'\0';
    std::copy_n(fileName.utf16(), nameSize, units + titleSize + 1);
    block.data_ptr().size = titleSize;
    m_title = std::move(block);
    m_fileNameSize = quint32(nameSize);
}

const QString &SetlistItem::details() const
{
    // The getter returns a reference, so the empty fallback has to outlive the call; one static
    // string serves every entry without the part.
    static const QString none;
    return m_rare ? m_rare->details : none;
}

void SetlistItem::setDetails(const QString &details)
{
    // An empty text on an entry without the part changes nothing, so nothing is allocated. Once
    // the part exists even an empty text must be written, or the old details would stay. The other
    // setters of rare values follow the same rule with 0 or false.
    if (m_rare || !details.isEmpty())
        rare().details = details;
}

QString &SetlistItem::editDetails()
{
    // Allocates the part even if the caller then writes nothing. The reference points into that
    // part, so it must not be kept past an assignment to the entry, which replaces the part.
    return rare().details;
}

void SetlistItem::setBreakLength(qint64 seconds)
{
    if (m_rare || seconds != 0)
        rare().breakLength = seconds;
}

void SetlistItem::setTarget(qint64 seconds)
{
    if (m_rare || seconds != 0)
        rare().target = seconds;
}

const QString &SetlistItem::tonightKey() const
{
    static const QString none;
    return m_rare ? m_rare->tonightKey : none;
}

void SetlistItem::setTonightKey(const QString &key)
{
    if (m_rare || !key.isEmpty())
        rare().tonightKey = key;
}

void SetlistItem::setFlex(bool flex)
{
    if (m_rare || flex)
        rare().flex = flex;
}

namespace {

// Puts the number into the song's own field when it fits there, else 0, and tells which.
template<typename Small>
bool keepSmall(Small &field, qint64 value)
{
    const bool fits
        = value >= std::numeric_limits<Small>::min() && value <= std::numeric_limits<Small>::max();
    field = fits ? Small(value) : Small(0);
    return fits;
}

} // namespace

void SetlistItem::setNumber(Number which, qint64 value)
{
    bool fits = false;
    switch (which) {
    case Number::Duration:
        fits = keepSmall(m_duration, value);
        break;
    case Number::Tempo:
        fits = keepSmall(m_tempo, value);
        break;
    case Number::Energy:
        fits = keepSmall(m_energy, value);
        break;
    case Number::Capo:
        fits = keepSmall(m_capo, value);
        break;
    }
    const quint8 bit = quint8(1u << int(which));
    if (fits) {
        m_wide &= quint8(~bit);
        return;
    }
    RareFields &fields = rare();
    if (!fields.wideNumbers)
        fields.wideNumbers.fields = std::make_unique<std::array<qint64, kNumbers>>();
    (*fields.wideNumbers.fields)[int(which)] = value;
    m_wide |= bit;
}

SetlistItem::RareFields &SetlistItem::rare()
{
    // Setters that write an empty value do not release the part; it stays until the entry is
    // destroyed or assigned to.
    if (!m_rare)
        m_rare.fields = std::make_unique<RareFields>();
    return *m_rare.fields;
}

SetlistItemPtr SetlistItem::divider(const QString &title, const QString &details)
{
    auto item = SetlistItemPtr::make();
    item->setTitle(title);
    item->setDetails(details);
    item->isDivider = true;
    return item;
}

SetlistItemPtr SetlistItem::instruction(const QString &title, const QString &details)
{
    auto item = SetlistItemPtr::make();
    item->setTitle(title);
    item->setDetails(details);
    item->isInstruction = true;
    return item;
}

namespace {

bool titleBefore(const SetlistItemPtr &a, const SetlistItemPtr &b)
{
    return QString::compare(a->title(), b->title(), Qt::CaseSensitive) < 0;
}

// Inserts after every entry with a title that is not greater, so the list stays in title order.
void insertByTitle(QList<SetlistItemPtr> &items, const SetlistItemPtr &item)
{
    // With the titles A, B, B, C, another B goes to index 3, behind its equals, which matches what
    // the stable sort gives for appended entries.
    auto at = std::upper_bound(items.begin(), items.end(), item, titleBefore);
    items.insert(at, item);
}

SetlistPtr findByName(const QList<SetlistPtr> &lists, const QString &name)
{
    // Compares exactly on every platform, unlike sameSetlistName, and the first match wins.
    for (const SetlistPtr &list : lists) {
        if (list->name == name)
            return list;
    }
    return nullptr;
}

QStringList sortedNames(const QList<SetlistPtr> &lists)
{
    QStringList names;
    names.reserve(lists.size());
    for (const SetlistPtr &list : lists)
        names.append(list->name);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return naturalLess(a, b);
    });
    return names;
}

} // namespace

// The list of all songs exists from the start, so adding and sorting use it without a null check.
Source::Source()
    : allSongs(std::make_shared<Setlist>())
{
}

void Source::addSong(const SetlistItemPtr &item)
{
    insertByTitle(allSongs->items, item);
}

void Source::addToBook(const QString &name, const SetlistItemPtr &item)
{
    if (SetlistPtr book = findBook(name)) {
        insertByTitle(book->items, item);
        return;
    }
    auto book = std::make_shared<Setlist>();
    book->name = name;
    // A single entry is already in order, so a new book needs no search for the place.
    book->items.append(item);
    books.append(book);
}

void Source::addToSetlist(const QString &name, const SetlistItemPtr &item)
{
    if (SetlistPtr setlist = findSetlist(name)) {
        setlist->items.append(item);
        return;
    }
    auto setlist = std::make_shared<Setlist>();
    setlist->name = name;
    setlist->items.append(item);
    setlists.append(setlist);
}

// The first eight code units of every text, packed into two numbers, settle most comparisons
// without reading the texts; a text shorter than eight counts as padded with U+0000, which sorts
// first, so equal numbers only mean that the texts must be compared whole. The texts are read
// through pointers of their own, not through the entries that hold them, because in a large
// library every entry is a cache miss. Equal texts are ordered by their positions, so that the
// order is that of a stable sort while each run is sorted by the quicker unstable sort.
//
// With several threads, each sorts one run of the texts and the runs are merged two by two.
std::vector<qsizetype> textOrder(const std::vector<QStringView> &texts, int threads)
{
    struct Keyed
    {
        quint64 head[2];
        const char16_t *text;
        quint32 size;
        quint32 index;
    };
    if (texts.size() > std::numeric_limits<quint32>::max())
        qFatal("Too many texts to sort");
    const auto before = [](const Keyed &a, const Keyed &b) {
        if (a.head[0] != b.head[0])
            return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1])
            return a.head[1] < b.head[1];
        // With equal heads, a text of up to eight units is the beginning of the other: only
        // texts both longer need reading, from their ninth unit on.
        if (a.size <= 8 || b.size <= 8)
            return a.size != b.size ? a.size < b.size : a.index < b.index;
        const int order = std::u16string_view(a.text + 8, a.size - 8)
                              .compare(std::u16string_view(b.text + 8, b.size - 8));
        return order != 0 ? order < 0 : a.index < b.index;
    };
    std::vector<Keyed> keyed(texts.size());
    constexpr size_t kRunAtLeast = 8192;
    const size_t runs = partsFor(texts.size(), kRunAtLeast, threads);
    std::vector<size_t> bounds(runs + 1);
    for (size_t r = 0; r <= runs; ++r)
        bounds[r] = texts.size() * r / runs;
    const auto sortRun = [&](size_t r) {
        for (size_t i = bounds[r]; i < bounds[r + 1]; ++i) {
            const QStringView text = texts[i];
            if (text.size() > qsizetype(std::numeric_limits<quint32>::max()))
                qFatal("A text to sort is too long");
            Keyed k{{0, 0}, text.utf16(), quint32(text.size()), quint32(i)};
            for (qsizetype unit = 0; unit < 8; ++unit)
                k.head[unit / 4]
                    = k.head[unit / 4] << 16 | (unit < text.size() ? text[unit].unicode() : 0u);
            keyed[i] = k;
        }
        std::sort(keyed.begin() + qsizetype(bounds[r]), keyed.begin() + qsizetype(bounds[r + 1]),
                  before);
    };
    inParallel(runs, sortRun);
    // Merges neighbouring runs until one is left, the merges of one round side by side.
    std::vector<Keyed> spare(runs > 1 ? keyed.size() : 0);
    for (size_t width = 1; width < runs; width *= 2) {
        const size_t merges = (runs + 2 * width - 1) / (2 * width);
        inParallel(merges, [&](size_t m) {
            const size_t first = bounds[2 * m * width];
            const size_t middle = bounds[std::min(runs, (2 * m + 1) * width)];
            const size_t last = bounds[std::min(runs, (2 * m + 2) * width)];
            std::merge(keyed.begin() + qsizetype(first), keyed.begin() + qsizetype(middle),
                       keyed.begin() + qsizetype(middle), keyed.begin() + qsizetype(last),
                       spare.begin() + qsizetype(first), before);
        });
        keyed.swap(spare);
    }
    std::vector<qsizetype> order;
    order.reserve(keyed.size());
    for (const Keyed &k : keyed)
        order.push_back(qsizetype(k.index));
    return order;
}

std::vector<qsizetype> titleOrder(const QList<SetlistItemPtr> &items)
{
    std::vector<QStringView> titles;
    titles.reserve(size_t(items.size()));
    for (const SetlistItemPtr &item : items)
        titles.emplace_back(item->title());
    return textOrder(titles);
}

namespace {

void stableSortByTitle(QList<SetlistItemPtr> &items)
{
    QList<SetlistItemPtr> sorted;
    sorted.reserve(items.size());
    // The whole order is worked out before the first move, and it names each position once, so no
    // pointer is taken twice. Until the final assignment the old list holds null pointers.
    for (const qsizetype i : titleOrder(items))
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

} // namespace

void Source::sortByTitle()
{
    stableSortByTitle(allSongs->items);
    for (const SetlistPtr &book : std::as_const(books))
        stableSortByTitle(book->items);
}

QStringList Source::getSetlistNames() const
{
    return sortedNames(setlists);
}

QStringList Source::getBookNames() const
{
    return sortedNames(books);
}

void Source::updateSetlist(const SetlistPtr &setlist)
{
    // Swaps the pointer in place, so the setlist keeps its position and anyone still holding the
    // old object sees no change. Without a match nothing is added.
    for (SetlistPtr &existing : setlists) {
        if (sameSetlistName(existing->name, setlist->name)) {
            existing = setlist;
            return;
        }
    }
}

bool Source::setlistExists(const QString &name) const
{
    return std::any_of(setlists.cbegin(), setlists.cend(), [&name](const SetlistPtr &s) {
        return sameSetlistName(s->name, name);
    });
}

SetlistPtr Source::findSetlist(const QString &name) const
{
    return findByName(setlists, name);
}

SetlistPtr Source::findBook(const QString &name) const
{
    return findByName(books, name);
}

bool sameSetlistName(const QString &a, const QString &b)
{
    // Setlists are files: where the file system ignores case, "Gig" and "gig" are one setlist.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

} // namespace quillory
