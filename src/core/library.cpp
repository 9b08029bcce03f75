#include "core/library.h"

#include <algorithm>

namespace quillory {

std::shared_ptr<SetlistItem> SetlistItem::song(const QString &fileName, const QString &title,
                                               const QString &artist, const QString &color,
                                               qint64 duration, qint64 tempo, qint64 energy)
{
    auto item = std::make_shared<SetlistItem>();
    item->fileName = fileName;
    item->title = title;
    item->artist = artist;
    item->color = color;
    // A song cannot last less than nothing: a negative length ("-90", "-1:30") counts as none.
    item->duration = std::max<qint64>(duration, 0);
    item->tempo = tempo;
    item->energy = energy;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::divider(const QString &title, const QString &details)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isDivider = true;
    return item;
}

std::shared_ptr<SetlistItem> SetlistItem::instruction(const QString &title, const QString &details)
{
    auto item = std::make_shared<SetlistItem>();
    item->title = title;
    item->details = details;
    item->isInstruction = true;
    return item;
}

namespace {

bool titleBefore(const SetlistItemPtr &a, const SetlistItemPtr &b)
{
    return QString::compare(a->title, b->title, Qt::CaseSensitive) < 0;
}

// Inserts after every entry with a title that is not greater, so the list stays in title order.
void insertByTitle(QList<SetlistItemPtr> &items, const SetlistItemPtr &item)
{
    auto at = std::upper_bound(items.begin(), items.end(), item, titleBefore);
    items.insert(at, item);
}

SetlistPtr findByName(const QList<SetlistPtr> &lists, const QString &name)
{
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
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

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

void Source::sortByTitle()
{
    std::stable_sort(allSongs->items.begin(), allSongs->items.end(), titleBefore);
    for (const SetlistPtr &book : std::as_const(books))
        std::stable_sort(book->items.begin(), book->items.end(), titleBefore);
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
