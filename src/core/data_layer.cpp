#include "core/data_layer.h"

namespace quillory {

DataLayer::DataLayer()
    : source(std::make_shared<Source>())
{
}

void DataLayer::installSource(const std::shared_ptr<Source> &loaded)
{
    // The Source object itself stays the same for the whole run, so whoever holds it sees the
    // new content; the lists are shared, not copied.
    *source = loaded ? *loaded : Source();
}

LoadCode DataLayer::loadSource(const QString &path, const ReadOptions &options)
{
    SourceLoad load = readSource(path, nullptr, options);
    installSource(load.source);
    return load.code;
}

namespace {

SetlistPtr emptySetlist()
{
    return std::make_shared<Setlist>();
}

} // namespace

SetlistPtr DataLayer::getSetlist(const QString &name) const
{
    SetlistPtr setlist = source->findSetlist(name);
    return setlist ? setlist : emptySetlist();
}

SetlistPtr DataLayer::getBook(const QString &name) const
{
    SetlistPtr book = source->findBook(name);
    return book ? book : emptySetlist();
}

QStringList DataLayer::getSetlistNames() const
{
    return source->getSetlistNames();
}

QStringList DataLayer::getBookNames() const
{
    return source->getBookNames();
}

void DataLayer::saveSetlist(const SetlistPtr &setlist)
{
    if (source->setlistExists(setlist->name))
        source->updateSetlist(setlist);
    else
        source->setlists.append(setlist);
}

bool DataLayer::setlistExists(const QString &name) const
{
    return source->setlistExists(name);
}

} // namespace quillory
