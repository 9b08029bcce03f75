#pragma once

#include "core/library.h"
#include "core/source_loader.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quillory {

// Owns the library of the active source.
class DataLayer
{
public:
    DataLayer();

    std::shared_ptr<Source> source;

    // Replaces the library by a finished load.
    void installSource(const std::shared_ptr<Source> &loaded);
    // Reads the folder and installs it.
    LoadCode loadSource(const QString &path, const ReadOptions &options = {});

    SetlistPtr getSetlist(const QString &name) const; // empty Setlist named "" when missing
    SetlistPtr getBook(const QString &name) const;    // likewise
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
    void saveSetlist(const SetlistPtr &setlist);
    bool setlistExists(const QString &name) const;
};

} // namespace quillory
