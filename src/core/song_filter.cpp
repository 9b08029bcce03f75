#include "core/song_filter.h"

#include <QChar>

namespace quillory {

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

QString searchTextOf(const SetlistItem &song, const QStringList &bookNames)
{
    QString text = foldForSearch(song.title);
    text += u'\n';
    text += foldForSearch(song.artist);
    for (const QString &book : bookNames) {
        text += u'\n';
        text += foldForSearch(book);
    }
    return text;
}

void SongFilter::setText(const QString &text)
{
    m_text = text;
    m_words.clear();
    const QString folded = foldForSearch(text);
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool blank = i == folded.size() || folded[i].isSpace();
        if (!blank && start < 0) {
            start = i;
        } else if (blank && start >= 0) {
            m_words.append(folded.mid(start, i - start));
            start = -1;
        }
    }
}

bool SongFilter::matchesText(QStringView searchText) const
{
    for (const QString &word : m_words) {
        if (!searchText.contains(word))
            return false;
    }
    return true;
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
    if (!library || m_library.lock() == library)
        return;
    m_texts.clear();
    m_library = library;

    QHash<const SetlistItem *, QStringList> books;
    for (const SetlistPtr &book : std::as_const(library->books)) {
        for (const SetlistItemPtr &item : std::as_const(book->items))
            books[item.get()].append(book->name);
    }
    const QList<SetlistItemPtr> &songs = library->allSongs->items;
    m_texts.reserve(songs.size());
    for (const SetlistItemPtr &song : songs)
        m_texts.insert(song.get(), searchTextOf(*song, books.value(song.get())));
}

QString SongSearchIndex::textOf(const SetlistItem &item) const
{
    const auto found = m_texts.constFind(&item);
    if (found != m_texts.cend())
        return *found;
    return searchTextOf(item, {});
}

} // namespace quillory
