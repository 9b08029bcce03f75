#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace quillory {

// The text as the search compares it: lower case, accents and other marks taken off, compatibility
// forms made plain ("Café" gives "cafe", "ﬁ" gives "fi").
QString foldForSearch(QStringView text);

// What a song is found by: its title, artist and the names of its books, folded, one per line so
// that no typed word matches across two of them.
QString searchTextOf(const SetlistItem &song, const QStringList &bookNames);
// The same in UTF-8 at the end of block, with the books by the pool's numbers of their names, as
// a folder's load has them.
void appendSearchText(QByteArray &block, const SetlistItem &song, const std::vector<TextId> &books);

// The weeks of a "notplayed:8w" or "notplayed:8" word (already folded); nothing for any other.
std::optional<int> readNotPlayedWord(QStringView word);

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
    // "notplayed:8w" (or "notplayed:8") among the typed words: only songs not played in the last
    // 8 weeks, by the played log. It is taken out of the words.
    std::optional<int> notPlayedWeeks;
    bool isActive() const { return hasWords() || hideUsed || notPlayedWeeks; }

    // True when the search text (UTF-8, as SongSearchIndex makes it) holds every word.
    bool matchesText(QByteArrayView searchText) const;
    // True when every song this filter's words find is found by the older words too, so that a
    // longer text only needs to look at the songs the shorter one found.
    bool wordsNarrow(const QStringList &olderWords) const;

private:
    QString m_text;
    QStringList m_words;
    QList<QByteArray> m_wordsUtf8; // a word lies inside a text exactly when its bytes do

    friend class SearchTexts;
};

// The search texts of a list's rows in one block, so that one sweep finds a word in all of them.
// A word has no blank in it and the texts are apart by a zero byte, so no match spans two rows.
class SearchTexts
{
public:
    void clear();
    void reserve(qsizetype rows, qsizetype bytes = 0)
    {
        m_ends.reserve(rows);
        m_block.reserve(bytes + rows);
    }
    void append(QByteArrayView text);
    // Makes room for as many rows as sizes has, each for a text of its size, so that the texts
    // can then be put in any order: a loader puts them in the order it read them.
    void setSizes(const std::vector<qsizetype> &sizes);
    // The text of a row made by setSizes, of the size given there.
    void put(qsizetype row, QByteArrayView text);
    // Gives back the room that appending kept in reserve; the texts stay for as long as their
    // list does.
    void squeeze();
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QByteArrayView textAt(qsizetype row) const;
    // For each row, whether its text holds every word of the filter.
    std::vector<char> matchAll(const SongFilter &filter) const;
    // A list is swept on one thread for each of this many rows, up to one a core.
    static constexpr size_t kRowsPerThread = 10000;

private:
    // Sets matches[row] for the rows from firstRow to before endRow.
    void matchRows(const SongFilter &filter, size_t firstRow, size_t endRow, char *matches) const;

    QByteArray m_block;
    // Where each row's text ends, at its zero byte (shared by copies). 32 bits reach far beyond
    // the texts of any library that fits in memory (some 80 million songs).
    QList<quint32> m_ends;
};

// The search texts of one library's songs, made once and kept while that library is loaded.
// They are kept in one block, in the order of the library's songs, not one allocation a song.
class SongSearchIndex
{
public:
    // Takes the texts when the library's songs are not the ones they were made for. (A load
    // fills the same Source object anew; its list of songs is a new one each time.) The loader
    // made them on its worker threads; a library made otherwise has its texts built here.
    void update(const std::shared_ptr<Source> &library);
    // Appends an entry's search text (UTF-8): a song of the indexed library gives its stored
    // text, any other entry is folded on the spot.
    void appendTextOf(const SetlistItem &item, SearchTexts &texts);
    // The texts of all the library's songs, in its order; they share their block when copied.
    const SearchTexts &texts() const { return m_texts; }
    // The songs the texts were made for, null when that list is gone.
    SetlistPtr songs() const { return m_songs.lock(); }

private:
    std::weak_ptr<Setlist> m_songs;
    SearchTexts m_texts;
    // The song's row of m_texts, made when a list other than all songs is first searched.
    QHash<const SetlistItem *, qsizetype> m_rowOf;
};

} // namespace quillory
