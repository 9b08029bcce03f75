/*
 * Matches songs against typed words, ignoring case and accents. SongFilter folds and splits the
 * typed text; SearchTexts holds the songs' texts folded the same way, each row with its own title
 * and small numbers for the artist, key and books it can share with other rows. SongSearchIndex
 * builds those rows in the order of the library's songs. matchAll tests the shared texts once per
 * word, then combines the resulting flags with a search of the titles, so each word may match in a
 * different field.
 */
#include "core/song_filter.h"

#include "core/in_parallel.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace quillory {

namespace {

// The first place of the needle in the haystack, or null.
const char *findBytes(const char *haystack, qsizetype size, QByteArrayView needle)
{
    if (needle.isEmpty())
        return haystack;
#if defined(__GLIBC__)
    return static_cast<const char *>(
        memmem(haystack, size_t(size), needle.data(), size_t(needle.size())));
#else
    const char first = needle.front();
    const char *end = haystack + size;
    const char *at = haystack;
    while (end - at >= needle.size()) {
        at = static_cast<const char *>(std::memchr(at, first, size_t(end - at)));
        // The first byte may turn up too near the end for the whole needle to fit, and comparing
        // there would read past the haystack.
        if (!at || end - at < needle.size())
            return nullptr;
        if (std::memcmp(at, needle.data(), size_t(needle.size())) == 0)
            return at;
        ++at;
    }
    return nullptr;
#endif
}

} // namespace

// The typed words and the searched texts must both go through this fold, or they would not meet:
// "É" is split into "E" and an accent, the accent is dropped, and "e" remains.
QString foldForSearch(QStringView text)
{
    // Song titles are mostly plain ASCII, where lower case is all there is to do.
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // One character outside ASCII gives up the buffer filled so far and folds the whole text
        // anew, since decomposing can change its length: the single ligature "ﬁ" becomes the two
        // letters "fi".
        if (c >= 0x80) {
            const QString plain = text.toString().normalized(QString::NormalizationForm_KD);
            QString kept;
            kept.reserve(plain.size());
            for (const QChar ch : plain) {
                const QChar::Category category = ch.category();
                if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
                    || category == QChar::Mark_Enclosing)
                    continue;
                kept.append(ch);
            }
            return kept.toCaseFolded();
        }
        out[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return folded;
}

// Adds the same bytes as foldForSearch(text).toUtf8() would. For ASCII each character is one byte,
// so the room needed is known beforehand.
void appendFoldedForSearch(QByteArray &block, QStringView text)
{
    // An ASCII text, as most titles are, is folded in place, without a folded copy.
    const qsizetype at = block.size();
    block.resize(at + text.size());
    char *out = block.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // Takes back the room made above along with the characters already written, so that
            // the block holds this text once.
            block.truncate(at);
            block += foldForSearch(text).toUtf8();
            return;
        }
        out[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
}

// The line breaks keep the fields apart: the filter's words hold no white space, so none can match
// from the end of one field into the next. The artist's line stays even when empty, while an empty
// key gets no line.
QString searchTextOf(const SetlistItem &song, const QStringList &bookNames)
{
    QString text = foldForSearch(song.title());
    text += u'\n';
    text += foldForSearch(song.artist());
    if (!song.key().isEmpty()) {
        text += u'\n';
        text += foldForSearch(song.key());
    }
    for (const QString &book : bookNames) {
        text += u'\n';
        text += foldForSearch(book);
    }
    return text;
}

// Expects a word already folded to lower case. "notplayed:8w" and "notplayed:8" both give 8; a
// word that does not parse, such as "notplayed:" alone, gives nothing and is then searched for
// like other words.
std::optional<int> readNotPlayedWord(QStringView word)
{
    using namespace Qt::Literals::StringLiterals;
    if (!word.startsWith("notplayed:"_L1))
        return std::nullopt;
    QStringView number = word.sliced(10);
    if (number.endsWith(u'w'))
        number.chop(1);
    bool ok = false;
    const int weeks = number.toInt(&ok);
    // toInt takes a leading plus sign as part of a number, so that form is turned down separately.
    if (!ok || weeks < 0 || weeks > 5200 || number.startsWith(u'+'))
        return std::nullopt;
    return weeks;
}

void SongFilter::setText(const QString &text)
{
    m_text = text;
    m_words.clear();
    notPlayedWeeks.reset();
    const QString folded = foldForSearch(text);
    qsizetype start = -1;
    // Runs one step past the last character, and that step counts as a blank, so a word that ends
    // the text is closed like the others. The size is tested first, so folded is not read beyond
    // its end.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool blank = i == folded.size() || folded[i].isSpace();
        if (!blank && start < 0) {
            start = i;
        } else if (blank && start >= 0) {
            const QString word = folded.mid(start, i - start);
            // When several such words are typed, the last one counts. None of them goes into
            // m_words, so they are not looked for in the texts.
            if (const std::optional<int> weeks = readNotPlayedWord(word))
                notPlayedWeeks = weeks;
            else
                m_words.append(word);
            start = -1;
        }
    }
    // Kept in step with m_words: the same index names the same word, here in the encoding of the
    // texts it is compared with.
    m_wordsUtf8.clear();
    for (const QString &word : std::as_const(m_words))
        m_wordsUtf8.append(word.toUtf8());
}

// Each text is followed by a zero byte, and ends holds the place of that byte. After "ab" and "c"
// the bytes are a, b, 0, c, 0 and the ends 2 and 4, so textAt(1) starts at 2 + 1 = 3 and is 4 - 3
// = 1 long.
void SearchTexts::Block::append(QByteArrayView text)
{
    bytes.append(text);
    // The ends are stored in 32 bits; a larger offset would wrap round and point into another
    // text.
    if (bytes.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        qFatal("The search texts of the list outgrow their index");
    ends.append(quint32(bytes.size()));
    bytes.append('\0');
}

QByteArrayView SearchTexts::Block::textAt(qsizetype index) const
{
    const qsizetype start = index == 0 ? 0 : qsizetype(ends[index - 1]) + 1;
    return QByteArrayView(bytes.constData() + start, qsizetype(ends[index]) - start);
}

// Raises the count of each text that holds the word from before to before + 1. found starts at
// firstText, not at the first text of the block, so a part of the list can be swept into its own
// small array.
void SearchTexts::Block::sweep(QByteArrayView word, size_t firstText, size_t endText, quint8 before,
                               quint8 *found) const
{
    const char *block = bytes.constData();
    const quint32 *textEnds = ends.constData();
    const qsizetype blockStart = firstText == 0 ? 0 : qsizetype(textEnds[firstText - 1]) + 1;
    const qsizetype blockEnd = endText == 0 ? 0 : qsizetype(textEnds[endText - 1]) + 1;
    qsizetype from = blockStart;
    size_t text = firstText;
    while (from < blockEnd) {
        const char *hit = findBytes(block + from, blockEnd - from, word);
        if (!hit)
            break;
        // Hits come in order, so the text of each is found by stepping on from the last.
        const qsizetype at = qsizetype(hit - block);
        while (qsizetype(textEnds[text]) < at)
            ++text;
        quint8 &count = found[text - firstText];
        // A count below before means that an earlier word was missing; it is left alone, so the
        // text can never catch up.
        if (count == before)
            count = quint8(before + 1);
        // Goes on behind the zero byte of this text: further hits in it would change nothing, and
        // the next search starts on a fresh text.
        from = qsizetype(textEnds[text]) + 1;
    }
}

void SearchTexts::clear()
{
    *this = SearchTexts();
}

// Gives the number of a text within this object, storing the folded text at its first use. Number
// 0 is the empty text, so a 0 in m_sharedTextOfId can also mean that the id has not been met yet.
quint32 SearchTexts::sharedTextOf(TextId id)
{
    if (id == TextId::Empty)
        return 0;
    const qsizetype number = qsizetype(id);
    if (m_sharedTextOfId.size() <= number)
        m_sharedTextOfId.resize(number + 1, 0);
    quint32 &text = m_sharedTextOfId[number];
    if (text == 0) {
        // The number is the place the text is about to take, so m_sharedIds and m_sharedTexts have
        // to grow together.
        text = quint32(m_sharedIds.size());
        m_sharedIds.append(id);
        m_sharedTexts.append(foldForSearch(text_pool::textOf(id)).toUtf8());
    }
    return text;
}

// Songs in the same books share one set. The order counts: texts 3, 5 and texts 5, 3 are two sets.
// The ends begin with a 0 for the empty set, so if 3, 5 comes first it is set 1, with the ends 0
// and 2 around it.
quint32 SearchTexts::bookSetOf(const QList<quint32> &texts)
{
    const auto found = m_bookSetOf.constFind(texts);
    if (found != m_bookSetOf.cend())
        return found.value();
    const quint32 set = quint32(m_bookSetEnds.size());
    m_bookSetTexts.append(texts);
    m_bookSetEnds.append(quint32(m_bookSetTexts.size()));
    m_bookSetOf.insert(texts, set);
    return set;
}

std::pair<quint32, quint32> SearchTexts::bookSetRange(quint32 set) const
{
    if (set == 0)
        return {0, 0};
    return {m_bookSetEnds[set - 1], m_bookSetEnds[set]};
}

// Undoes the packing of appendShared. With widths 3, 2 and 1 the numbers 5, 2 and 1 are stored as
// 5 + (2 << 3) + (1 << 5) = 53; from 53 the lowest three bits give 5, the next two 2 and the last
// one 1.
SearchTexts::Shared SearchTexts::sharedAt(qsizetype row) const
{
    const quint64 packed = m_wordsPerRow == 1
        ? quint64(m_packed[row])
        : quint64(m_packed[2 * row]) | quint64(m_packed[2 * row + 1]) << 32;
    const auto field = [&](int shift, int width) {
        return quint32((packed >> shift) & ((quint64(1) << width) - 1));
    };
    return {field(0, m_widths[0]), field(m_widths[0], m_widths[1]),
            field(m_widths[0] + m_widths[1], m_widths[2])};
}

void SearchTexts::appendShared(const Shared &numbers)
{
    const std::array<quint8, 3> needed{quint8(std::bit_width(numbers.artist)),
                                       quint8(std::bit_width(numbers.key)),
                                       quint8(std::bit_width(numbers.books))};
    if (needed[0] > m_widths[0] || needed[1] > m_widths[1] || needed[2] > m_widths[2]) {
        // Larger numbers than any row had so far: every row is packed anew in the wider fields.
        // The widths only grow, so this happens a few times a list.
        SearchTexts wider;
        for (int field = 0; field < 3; ++field)
            wider.m_widths[field] = std::max(m_widths[field], needed[field]);
        const int bits = wider.m_widths[0] + wider.m_widths[1] + wider.m_widths[2];
        if (bits > 64)
            qFatal("More different artists, keys and books than the search can name");
        wider.m_wordsPerRow = bits > 32 ? 2 : 1;
        // Counted with the old number of words per row, as m_packed still has the old layout here.
        const qsizetype rows = m_packed.size() / m_wordsPerRow;
        wider.m_packed.reserve(m_packed.capacity() / m_wordsPerRow * wider.m_wordsPerRow);
        // The new widths already fit every older row, so these inner calls only append and do not
        // widen again.
        for (qsizetype row = 0; row < rows; ++row)
            wider.appendShared(sharedAt(row));
        // The numbers, widths and words per row describe one layout and change together; sharedAt
        // would read wrong fields from a mixture.
        m_packed = std::move(wider.m_packed);
        m_widths = wider.m_widths;
        m_wordsPerRow = wider.m_wordsPerRow;
    }
    const quint64 packed = quint64(numbers.artist) | quint64(numbers.key) << m_widths[0]
        | quint64(numbers.books) << (m_widths[0] + m_widths[1]);
    m_packed.append(quint32(packed));
    if (m_wordsPerRow == 2)
        m_packed.append(quint32(packed >> 32));
}

void SearchTexts::append(QByteArrayView foldedTitle, TextId artist, TextId key,
                         const QList<TextId> &books)
{
    // Entry 0 of the texts and of the book sets is put in before the first row, so that 0 can
    // stand for "none" in each field.
    if (m_sharedIds.isEmpty()) {
        m_sharedIds.append(TextId::Empty);
        m_sharedTexts.append({});
        m_bookSetEnds.append(0);
    } else if (m_sharedTextOfId.isEmpty()) {
        // Squeezed: the lookups are made again from the texts and sets kept.
        for (qsizetype text = 1; text < m_sharedIds.size(); ++text) {
            const qsizetype number = qsizetype(m_sharedIds[text]);
            if (m_sharedTextOfId.size() <= number)
                m_sharedTextOfId.resize(number + 1, 0);
            m_sharedTextOfId[number] = quint32(text);
        }
        for (qsizetype set = 1; set < m_bookSetEnds.size(); ++set) {
            const qsizetype start = qsizetype(m_bookSetEnds[set - 1]);
            m_bookSetOf.insert(m_bookSetTexts.mid(start, qsizetype(m_bookSetEnds[set]) - start),
                               quint32(set));
        }
    }
    // Each call adds one title and one packed entry, which is why the same row number serves for
    // both.
    m_titles.append(foldedTitle);
    Shared numbers;
    numbers.artist = sharedTextOf(artist);
    numbers.key = sharedTextOf(key);
    if (!books.isEmpty()) {
        QList<quint32> texts;
        texts.reserve(books.size());
        for (const TextId book : books)
            texts.append(sharedTextOf(book));
        numbers.books = bookSetOf(texts);
    }
    appendShared(numbers);
}

// The numbers of other mean nothing here, so they are turned back into text ids, and append gives
// them numbers of this object.
void SearchTexts::appendRow(const SearchTexts &other, qsizetype row)
{
    const Shared numbers = other.sharedAt(row);
    QList<TextId> books;
    const auto [first, end] = other.bookSetRange(numbers.books);
    for (quint32 at = first; at < end; ++at)
        books.append(other.m_sharedIds[other.m_bookSetTexts[at]]);
    append(other.m_titles.textAt(row), other.m_sharedIds[numbers.artist],
           other.m_sharedIds[numbers.key], books);
}

void SearchTexts::squeeze()
{
    m_titles.bytes.squeeze();
    m_titles.ends.squeeze();
    m_packed.squeeze();
    m_sharedTexts.bytes.squeeze();
    m_sharedTexts.ends.squeeze();
    m_sharedIds.squeeze();
    m_bookSetTexts.squeeze();
    m_bookSetEnds.squeeze();
    // Only append uses these two lookups. Searching and reading rows work without them.
    m_sharedTextOfId = {};
    m_bookSetOf = {};
}

// Puts a row together in the layout of searchTextOf: title, artist, the key if there is one, then
// the books.
QByteArray SearchTexts::textAt(qsizetype row) const
{
    const Shared numbers = sharedAt(row);
    QByteArray text = m_titles.textAt(row).toByteArray();
    text += '\n';
    text += m_sharedTexts.textAt(numbers.artist);
    if (numbers.key != 0) {
        text += '\n';
        text += m_sharedTexts.textAt(numbers.key);
    }
    const auto [first, end] = bookSetRange(numbers.books);
    for (quint32 at = first; at < end; ++at) {
        text += '\n';
        text += m_sharedTexts.textAt(m_bookSetTexts[at]);
    }
    return text;
}

std::vector<SearchTexts::SharedMatches> SearchTexts::sharedMatches(const SongFilter &filter) const
{
    // Each artist, key and book is looked at once for a word, however many songs name it.
    std::vector<SharedMatches> matches(size_t(filter.m_wordsUtf8.size()));
    const size_t texts = size_t(m_sharedTexts.ends.size());
    for (size_t w = 0; w < matches.size(); ++w) {
        SharedMatches &word = matches[w];
        word.texts.assign(texts, 0);
        // Starting from 0, the sweep leaves 1 for a text that holds the word and 0 for the others,
        // so the counts serve as flags.
        m_sharedTexts.sweep(filter.m_wordsUtf8[qsizetype(w)], 0, texts, 0, word.texts.data());
        word.bookSets.assign(size_t(m_bookSetEnds.size()), 0);
        // Set 0 has no books and keeps its 0. Another set matches as soon as one of its books
        // does.
        for (qsizetype set = 1; set < m_bookSetEnds.size(); ++set) {
            const auto [first, end] = bookSetRange(quint32(set));
            for (quint32 at = first; at < end; ++at) {
                if (word.texts[m_bookSetTexts[at]]) {
                    word.bookSets[size_t(set)] = 1;
                    break;
                }
            }
        }
    }
    return matches;
}

// The words may lie in different fields of the row, and without words every row matches. shared
// must come from the same filter, since its entries are found by the place of the word.
bool SearchTexts::holdsAll(const SongFilter &filter, const std::vector<SharedMatches> &shared,
                           qsizetype row) const
{
    const Shared numbers = sharedAt(row);
    const QByteArrayView title = m_titles.textAt(row);
    for (qsizetype w = 0; w < filter.m_wordsUtf8.size(); ++w) {
        const SharedMatches &word = shared[size_t(w)];
        // The flags are mere lookups, so the title is searched only when none of them is set.
        if (!word.texts[numbers.artist] && !word.texts[numbers.key] && !word.bookSets[numbers.books]
            && !findBytes(title.data(), title.size(), filter.m_wordsUtf8[w]))
            return false;
    }
    return true;
}

// For the words "moon" and "river", a row with "moon" in its title and "river" in its artist goes
// from 0 to 1 in the title sweep, then to 2 through the artist's flag, and matches. A row without
// "moon" stays at 0 even if it has "river".
void SearchTexts::matchRows(const SongFilter &filter, const std::vector<SharedMatches> &shared,
                            size_t firstRow, size_t endRow, char *matches) const
{
    // found[row] counts the words found so far in the row, each sweep looking for the next word:
    // first through the titles, then in the shared texts of the rows that still lack it.
    std::vector<quint8> found(endRow - firstRow, 0);
    const QList<QByteArray> &words = filter.m_wordsUtf8;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const quint8 before = quint8(w);
        m_titles.sweep(words[w], firstRow, endRow, before, found.data());
        const SharedMatches &word = shared[size_t(w)];
        for (size_t row = firstRow; row < endRow; ++row) {
            quint8 &count = found[row - firstRow];
            // Either the title held this word already, or an earlier word was missing; in both
            // cases the shared texts need no look.
            if (count != before)
                continue;
            const Shared numbers = sharedAt(qsizetype(row));
            if (word.texts[numbers.artist] || word.texts[numbers.key]
                || word.bookSets[numbers.books])
                count = quint8(before + 1);
        }
    }
    // Without words this is 0, which every count equals, so all rows match.
    const quint8 all = quint8(words.size());
    for (size_t row = firstRow; row < endRow; ++row)
        matches[row] = found[row - firstRow] == all;
}

std::vector<char> SearchTexts::matchAll(const SongFilter &filter, const QList<qint32> *rows) const
{
    const size_t count = size_t(size());
    std::vector<char> found(count);
    const std::vector<SharedMatches> shared = sharedMatches(filter);
    // Rows that are not asked for keep 0 in the result, which still has one entry for each row of
    // the list.
    if (rows) {
        for (const qint32 row : *rows)
            found[size_t(row)] = holdsAll(filter, shared, row);
        return found;
    }
    // More words than a sweep counts in a byte are looked for row by row.
    if (filter.m_wordsUtf8.size() >= 255) {
        for (size_t row = 0; row < count; ++row)
            found[row] = holdsAll(filter, shared, qsizetype(row));
        return found;
    }
    // A large list is swept in parts at once, one a core: a keystroke has to stay within a
    // frame, in a library of a million songs too.
    inRuns(count, partsFor(count, kRowsPerThread, loadThreads()),
           [&](size_t, size_t first, size_t end) {
               // The shared flags are complete before the parts start and are only read by them.
               // Each part writes its own range of found, in whole bytes, so the parts need no
               // lock.
               matchRows(filter, shared, first, end, found.data());
           });
    return found;
}

// Going from "lov" to "love" narrows, as "lov" lies inside "love"; going back does not. With no
// older words the answer is true. The weeks of a notplayed word are not compared here.
bool SongFilter::wordsNarrow(const QStringList &olderWords) const
{
    // A text that holds this filter's words holds each older word when that word lies inside one
    // of them.
    for (const QString &older : olderWords) {
        bool inside = false;
        for (const QString &word : m_words) {
            if (word.contains(older)) {
                inside = true;
                break;
            }
        }
        if (!inside)
            return false;
    }
    return true;
}

void SongSearchIndex::update(const std::shared_ptr<Source> &library)
{
    // Only another allSongs object leads to a rebuild; changes inside the same list are not
    // noticed here. Without a library the index stays as it was.
    if (!library || m_songs.lock() == library->allSongs)
        return;
    m_texts.clear();
    m_rowOf.clear();
    m_songs = library->allSongs;
    const QList<SetlistItemPtr> &songs = library->allSongs->items;
    // Texts that came with the library are taken over only if they have one row per song, as a row
    // number must name the same song in both.
    if (library->searchTexts && library->searchTexts->size() == songs.size()) {
        m_texts = *library->searchTexts;
        return;
    }

    // The books that hold each song, as one list of (song, book) sorted by song, rather than a
    // list per song: a large library would leave that many small blocks behind. Sorting keeps
    // a song's books in the order of the books.
    using Membership = std::pair<const SetlistItem *, qsizetype>;
    // std::less orders pointers to unrelated objects consistently, which a plain < does not
    // promise. The sort and the lookup below must use this same order.
    const auto bySong = [](const Membership &a, const Membership &b) {
        return std::less<const SetlistItem *>()(a.first, b.first);
    };
    std::vector<Membership> memberships;
    for (qsizetype book = 0; book < library->books.size(); ++book) {
        for (const SetlistItemPtr &item : std::as_const(library->books[book]->items))
            memberships.emplace_back(item.get(), book);
    }
    std::stable_sort(memberships.begin(), memberships.end(), bySong);

    QList<TextId> bookIds;
    bookIds.reserve(library->books.size());
    for (const SetlistPtr &book : std::as_const(library->books))
        bookIds.append(text_pool::idOf(book->name));
    m_texts.reserve(songs.size());
    QList<TextId> books;
    QByteArray title;
    for (const SetlistItemPtr &song : songs) {
        books.clear();
        title.clear();
        appendFoldedForSearch(title, song->title());
        // bySong looks at the song alone, so the 0 given as the book has no effect and the range
        // covers all the song's books.
        const auto [first, last] = std::equal_range(memberships.cbegin(), memberships.cend(),
                                                    Membership(song.get(), 0), bySong);
        for (auto it = first; it != last; ++it)
            books.append(bookIds[it->second]);
        m_texts.append(title, song->artistId(), song->keyId(), books);
    }
    m_texts.squeeze();
}

void SongSearchIndex::appendTextOf(const SetlistItem &item, SearchTexts &texts)
{
    // The map from song to row is made at the first call after an update that needs it. If the
    // song list is gone by then, the map stays empty and the text is made from the item itself.
    if (m_rowOf.isEmpty() && m_texts.size() > 0) {
        if (const SetlistPtr songs = m_songs.lock()) {
            m_rowOf.reserve(songs->items.size());
            for (qsizetype row = 0; row < songs->items.size(); ++row)
                m_rowOf.insert(songs->items.at(row).get(), row);
        }
    }
    const auto found = m_rowOf.constFind(&item);
    if (found != m_rowOf.cend()) {
        // The indexed row is preferred because it also has the names of the books, which the path
        // below leaves out.
        texts.appendRow(m_texts, *found);
        return;
    }
    QByteArray title;
    appendFoldedForSearch(title, item.title());
    texts.append(title, item.artistId(), item.keyId());
}

} // namespace quillory
