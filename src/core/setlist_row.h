#pragma once

#include "core/library.h"

#include <QHashFunctions>

#include <memory>
#include <optional>
#include <utility>

namespace quillory {

// What only rows of the setlist carry: numbers and clock times of songs, the figures of dividers.
struct SetlistRowFacts
{
    std::optional<qint64> number;    // songs
    std::optional<qint64> clockTime; // songs, when the setlist has a start time
    double sectionEnergy = 0.0;      // dividers
    qint64 sectionSongCount = 0;     // dividers
    qint64 sectionDuration = 0;      // dividers
    // Songs that the setlist file named only by a base name that other songs share: those
    // others. Kept by the row until the setlist is saved, which names the song in full.
    std::shared_ptr<const SharedName> sharedName;
};

// One row of either list. It wraps a library entry and never copies it.
// The source list holds a row for every song of a large library, so a row keeps only what every
// row needs; the setlist's facts sit behind one pointer, made when a fact is first set.
struct ListViewItem
{
    explicit ListViewItem(SetlistItemPtr entry)
        : item(std::move(entry)),
          fileNameHash(item ? quint32(qHash(item->fileNameView())) : 0)
    {
    }
    ListViewItem(const ListViewItem &other)
        : item(other.item),
          fileNameHash(other.fileNameHash),
          selected(other.selected),
          used(other.used),
          m_facts(other.m_facts ? std::make_unique<SetlistRowFacts>(*other.m_facts) : nullptr)
    {
    }
    ListViewItem(ListViewItem &&) noexcept = default;
    ListViewItem &operator=(const ListViewItem &other)
    {
        if (this != &other)
            *this = ListViewItem(other);
        return *this;
    }
    ListViewItem &operator=(ListViewItem &&) noexcept = default;

    SetlistItemPtr item;
    // Taken once when the row is made, so marking the used songs need not hash every name again.
    quint32 fileNameHash;
    bool selected = false;
    bool used = false; // source rows: the song is in the setlist

    // A row without facts of its own reads the empty ones.
    const SetlistRowFacts &facts() const
    {
        static const SetlistRowFacts none;
        return m_facts ? *m_facts : none;
    }
    SetlistRowFacts &editFacts()
    {
        if (!m_facts)
            m_facts = std::make_unique<SetlistRowFacts>();
        return *m_facts;
    }

private:
    std::unique_ptr<SetlistRowFacts> m_facts;
};

} // namespace quillory
