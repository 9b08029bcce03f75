#pragma once

#include "core/data_layer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

namespace quillory {

// The text as the search compares it: lower case, accents and other marks taken off, compatibility
// forms made plain ("Café" gives "cafe", "ﬁ" gives "fi").
QString foldForSearch(QStringView text);

// What a song is found by: its title, artist and the names of its books, folded, one per line so
// that no typed word matches across two of them.
QString searchTextOf(const SetlistItem &song, const QStringList &bookNames);

// What the search field and the "Hide used songs" switch ask for.
class SongFilter
{
public:
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The typed words, folded; blanks separate them.
    const QStringList &words() const { return m_words; }
    bool hasWords() const { return !m_words.isEmpty(); }

    bool hideUsed = false;
    bool isActive() const { return hasWords() || hideUsed; }

    // True when the search text holds every word.
    bool matchesText(QStringView searchText) const;
    // True when every song this filter's words find is found by the older words too, so that a
    // longer text only needs to look at the songs the shorter one found.
    bool wordsNarrow(const QStringList &olderWords) const;

private:
    QString m_text;
    QStringList m_words;
};

// The search texts of one library's songs, made once and kept while that library is loaded.
class SongSearchIndex
{
public:
    // Builds the texts when the library is not the one they were made for.
    void update(const std::shared_ptr<Source> &library);
    // A song of the indexed library gives its stored text; any other entry is folded on the spot.
    QString textOf(const SetlistItem &item) const;

private:
    std::weak_ptr<Source> m_library;
    QHash<const SetlistItem *, QString> m_texts;
};

} // namespace quillory
