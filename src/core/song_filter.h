#pragma once

#include "core/library.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quillory {

// The text as the search compares it: lower case, accents and other marks taken off, compatibility
// forms made plain ("Café" gives "cafe", "ﬁ" gives "fi").
QString foldForSearch(QStringView text);

// What a song is found by: its title, artist and the names of its books, folded, one per line so
// that no typed word matches across two of them.
QString searchTextOf(const SetlistItem &song, const QStringList &bookNames);
// The text folded as foldForSearch folds it, in UTF-8 at the end of block: a song's title as a
// folder's load keeps it for the search.
void appendFoldedForSearch(QByteArray &block, QStringView text);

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

    // True when every song this filter's words find is found by the older words too, so that a
    // longer text only needs to look at the songs the shorter one found.
    bool wordsNarrow(const QStringList &olderWords) const;

private:
    QString m_text;
    QStringList m_words;
    QList<QByteArray> m_wordsUtf8; // a word lies inside a text exactly when its bytes do

    friend class SearchTexts;
};

// The search texts of a list's rows: what searchTextOf gives for each row's song, kept apart so
// that each text many songs share is kept and folded once. The titles stand folded in one block,
// so that one sweep finds a word in all of them; a word has no blank in it and the titles are
// apart by a zero byte, so no match spans two rows. The artists, keys and books that the rows
// name stand folded once each in a second block, and each row holds only their numbers there:
// a word is looked for in each of them once, not once a song.
class SearchTexts
{
public:
    void clear();
    void reserve(qsizetype rows, qsizetype titleBytes = 0)
    {
        m_titles.ends.reserve(rows);
        m_titles.bytes.reserve(titleBytes + rows);
        m_packed.reserve(rows);
    }
    // A row: the song's title folded (UTF-8), and its artist, key and books as the song and
    // its library name them (the books as texts of the text pool, in the order of the books).
    void append(QByteArrayView foldedTitle, TextId artist, TextId key,
                const QList<TextId> &books = {});
    // The row of another list's texts.
    void appendRow(const SearchTexts &other, qsizetype row);
    // Gives back the room that appending kept in reserve and what only appending needs; the
    // texts stay for as long as their list does.
    void squeeze();
    qsizetype size() const { return qsizetype(m_titles.ends.size()); }
    // The row's search text, as searchTextOf gives it, in UTF-8.
    QByteArray textAt(qsizetype row) const;
    // For each row, or each of `rows` when given (the others are left false), whether its text
    // holds every word of the filter.
    std::vector<char> matchAll(const SongFilter &filter, const QList<qint32> *rows = nullptr) const;
    // A list is swept on one thread for each of this many rows, up to one a core.
    static constexpr size_t kRowsPerThread = 10000;

private:
    // Texts one after the other, each ended by a zero byte. 32 bits reach far beyond the texts
    // of any library that fits in memory (some 80 million songs).
    struct Block
    {
        QByteArray bytes;
        QList<quint32> ends; // where each text ends, at its zero byte
        void append(QByteArrayView text);
        QByteArrayView textAt(qsizetype index) const;
        // Sets found[i] for each text i from firstText to before endText that holds the word
        // while found[i] is `before`, to before + 1.
        void sweep(QByteArrayView word, size_t firstText, size_t endText, quint8 before,
                   quint8 *found) const;
    };
    // The numbers a row holds: its artist and key (texts of m_sharedTexts, 0 for none) and its
    // set of books (0 for none).
    struct Shared
    {
        quint32 artist = 0;
        quint32 key = 0;
        quint32 books = 0;
    };
    // For each word, which shared texts and which sets of books hold it.
    struct SharedMatches
    {
        std::vector<quint8> texts;
        std::vector<char> bookSets;
    };
    Shared sharedAt(qsizetype row) const;
    // Where the texts of a set of books stand in m_bookSetTexts.
    std::pair<quint32, quint32> bookSetRange(quint32 set) const;
    void appendShared(const Shared &numbers);
    quint32 sharedTextOf(TextId id);
    quint32 bookSetOf(const QList<quint32> &texts);
    std::vector<SharedMatches> sharedMatches(const SongFilter &filter) const;
    bool holdsAll(const SongFilter &filter, const std::vector<SharedMatches> &shared,
                  qsizetype row) const;
    // Sets matches[row] for the rows from firstRow to before endRow.
    void matchRows(const SongFilter &filter, const std::vector<SharedMatches> &shared,
                   size_t firstRow, size_t endRow, char *matches) const;

    Block m_titles;
    // The artists, keys and book names the rows name, folded, and the pool text of each; the
    // first is the empty text.
    Block m_sharedTexts;
    QList<TextId> m_sharedIds;
    // The sets of books, as shared texts: the texts of set i stand from m_bookSetEnds[i - 1] to
    // m_bookSetEnds[i]; set 0 is no books.
    QList<quint32> m_bookSetTexts;
    QList<quint32> m_bookSetEnds;
    // Each row's Shared numbers, packed in as few bits as the largest numbers need, in one or two
    // words a row; the widths grow (and the rows are packed anew) as larger numbers come.
    QList<quint32> m_packed;
    std::array<quint8, 3> m_widths{};
    int m_wordsPerRow = 1;
    // What appending looks texts and sets up by, made again when a squeezed list is appended to.
    QList<quint32> m_sharedTextOfId; // by pool number; 0 for none yet
    QHash<QList<quint32>, quint32> m_bookSetOf;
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
