#include "core/song_filter.h"

#include "core/in_parallel.h"

#include <QChar>

#include <algorithm>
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

QString foldForSearch(QStringView text)
{
    // Song titles are mostly plain ASCII, where lower case is all there is to do.
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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

namespace {

const QString &bookName(const QString &name)
{
    return name;
}

const QString &bookName(TextId name)
{
    return text_pool::textOf(name);
}

// The texts a song is found by, in the order its search text holds them.
template<typename Books, typename Take>
void forEachSearchPart(const SetlistItem &song, const Books &books, Take &&take)
{
    take(song.title());
    take(song.artist());
    if (!song.key().isEmpty())
        take(song.key());
    for (const auto &book : books)
        take(bookName(book));
}

// The folded text in UTF-8; an ASCII text, as most are, without a folded copy.
void appendFolded(QByteArray &block, QStringView text)
{
    const qsizetype at = block.size();
    block.resize(at + text.size());
    char *out = block.data() + at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            block.truncate(at);
            block += foldForSearch(text).toUtf8();
            return;
        }
        out[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
}

} // namespace

QString searchTextOf(const SetlistItem &song, const QStringList &bookNames)
{
    QString text;
    forEachSearchPart(song, bookNames, [&text, first = true](const QString &part) mutable {
        if (!std::exchange(first, false))
            text += u'\n';
        text += foldForSearch(part);
    });
    return text;
}

void appendSearchText(QByteArray &block, const SetlistItem &song, const std::vector<TextId> &books)
{
    forEachSearchPart(song, books, [&block, first = true](const QString &part) mutable {
        if (!std::exchange(first, false))
            block += '\n';
        appendFolded(block, part);
    });
}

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
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool blank = i == folded.size() || folded[i].isSpace();
        if (!blank && start < 0) {
            start = i;
        } else if (blank && start >= 0) {
            const QString word = folded.mid(start, i - start);
            if (const std::optional<int> weeks = readNotPlayedWord(word))
                notPlayedWeeks = weeks;
            else
                m_words.append(word);
            start = -1;
        }
    }
    m_wordsUtf8.clear();
    for (const QString &word : std::as_const(m_words))
        m_wordsUtf8.append(word.toUtf8());
}

bool SongFilter::matchesText(QByteArrayView searchText) const
{
    for (const QByteArray &word : m_wordsUtf8) {
        if (!findBytes(searchText.data(), searchText.size(), word))
            return false;
    }
    return true;
}

void SearchTexts::clear()
{
    m_block.clear();
    m_ends.clear();
}

void SearchTexts::append(QByteArrayView text)
{
    m_block.append(text);
    if (m_block.size() >= qsizetype(std::numeric_limits<quint32>::max()))
        qFatal("The search texts of the list outgrow their index");
    m_ends.append(quint32(m_block.size()));
    m_block.append('\0');
}

void SearchTexts::setSizes(const std::vector<qsizetype> &sizes)
{
    m_ends.clear();
    m_ends.reserve(qsizetype(sizes.size()));
    qsizetype end = 0;
    for (const qsizetype size : sizes) {
        end += size;
        if (end >= qsizetype(std::numeric_limits<quint32>::max()))
            qFatal("The search texts of the list outgrow their index");
        m_ends.append(quint32(end));
        ++end; // the zero byte after the text
    }
    m_block = QByteArray(end, '\0');
}

void SearchTexts::put(qsizetype row, QByteArrayView text)
{
    const qsizetype start = row == 0 ? 0 : qsizetype(m_ends[row - 1]) + 1;
    Q_ASSERT(start + text.size() == qsizetype(m_ends[row]));
    std::memcpy(m_block.data() + start, text.data(), size_t(text.size()));
}

void SearchTexts::squeeze()
{
    m_block.squeeze();
    m_ends.squeeze();
}

QByteArrayView SearchTexts::textAt(qsizetype row) const
{
    const qsizetype start = row == 0 ? 0 : qsizetype(m_ends[row - 1]) + 1;
    return QByteArrayView(m_block.constData() + start, qsizetype(m_ends[row]) - start);
}

void SearchTexts::matchRows(const SongFilter &filter, size_t firstRow, size_t endRow,
                            char *matches) const
{
    // found[row] counts the words found so far in the row, each sweep looking for the next word.
    std::vector<quint8> found(endRow - firstRow, 0);
    const QList<QByteArray> &words = filter.m_wordsUtf8;
    const char *block = m_block.constData();
    const quint32 *ends = m_ends.constData();
    const qsizetype blockStart = firstRow == 0 ? 0 : qsizetype(ends[firstRow - 1]) + 1;
    const qsizetype blockEnd = endRow == 0 ? 0 : qsizetype(ends[endRow - 1]) + 1;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const quint8 before = quint8(w);
        qsizetype from = blockStart;
        size_t row = firstRow;
        while (from < blockEnd) {
            const char *hit = findBytes(block + from, blockEnd - from, words[w]);
            if (!hit)
                break;
            // Hits come in order, so the row of each is found by stepping on from the last.
            const qsizetype at = qsizetype(hit - block);
            while (qsizetype(ends[row]) < at)
                ++row;
            quint8 &count = found[row - firstRow];
            if (count == before)
                count = quint8(before + 1);
            from = qsizetype(ends[row]) + 1;
        }
    }
    const quint8 all = quint8(words.size());
    for (size_t row = firstRow; row < endRow; ++row)
        matches[row] = found[row - firstRow] == all;
}

std::vector<char> SearchTexts::matchAll(const SongFilter &filter) const
{
    const size_t rows = size_t(m_ends.size());
    std::vector<char> matches(rows);
    if (filter.m_wordsUtf8.size() >= 255) {
        for (size_t row = 0; row < rows; ++row)
            matches[row] = filter.matchesText(textAt(qsizetype(row)));
        return matches;
    }
    // A large list is swept in parts at once, one a core: a keystroke has to stay within a
    // frame, in a library of a million songs too.
    inRuns(rows, partsFor(rows, kRowsPerThread, loadThreads()),
           [&](size_t, size_t first, size_t end) {
               matchRows(filter, first, end, matches.data());
           });
    return matches;
}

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
    if (!library || m_songs.lock() == library->allSongs)
        return;
    m_texts.clear();
    m_rowOf.clear();
    m_songs = library->allSongs;
    const QList<SetlistItemPtr> &songs = library->allSongs->items;
    if (library->searchTexts && library->searchTexts->size() == songs.size()) {
        m_texts = *library->searchTexts;
        return;
    }

    // The books that hold each song, as one list of (song, book) sorted by song, rather than a
    // list per song: a large library would leave that many small blocks behind. Sorting keeps
    // a song's books in the order of the books.
    using Membership = std::pair<const SetlistItem *, qsizetype>;
    const auto bySong = [](const Membership &a, const Membership &b) {
        return std::less<const SetlistItem *>()(a.first, b.first);
    };
    std::vector<Membership> memberships;
    for (qsizetype book = 0; book < library->books.size(); ++book) {
        for (const SetlistItemPtr &item : std::as_const(library->books[book]->items))
            memberships.emplace_back(item.get(), book);
    }
    std::stable_sort(memberships.begin(), memberships.end(), bySong);

    m_texts.reserve(songs.size());
    QStringList bookNames;
    for (const SetlistItemPtr &song : songs) {
        bookNames.clear();
        const auto [first, last] = std::equal_range(memberships.cbegin(), memberships.cend(),
                                                    Membership(song.get(), 0), bySong);
        for (auto it = first; it != last; ++it)
            bookNames.append(library->books[it->second]->name);
        m_texts.append(searchTextOf(*song, bookNames).toUtf8());
    }
    m_texts.squeeze();
}

void SongSearchIndex::appendTextOf(const SetlistItem &item, SearchTexts &texts)
{
    if (m_rowOf.isEmpty() && m_texts.size() > 0) {
        if (const SetlistPtr songs = m_songs.lock()) {
            m_rowOf.reserve(songs->items.size());
            for (qsizetype row = 0; row < songs->items.size(); ++row)
                m_rowOf.insert(songs->items.at(row).get(), row);
        }
    }
    const auto found = m_rowOf.constFind(&item);
    if (found != m_rowOf.cend())
        texts.append(m_texts.textAt(*found));
    else
        texts.append(searchTextOf(item, {}).toUtf8());
}

} // namespace quillory
