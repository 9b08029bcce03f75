#include "core/musical_key.h"

#include <QSet>

#include "core/text_rules.h"

namespace quillory {

int keyRank(QStringView key)
{
    key = trimmedView(key);
    if (key.isEmpty())
        return -1;
    // Semitones above C of the natural notes A to G.
    constexpr int natural[] = {9, 11, 0, 2, 4, 5, 7};
    const char16_t letter = key[0].toUpper().unicode();
    if (letter < u'A' || letter > u'G')
        return -1;
    int pitch = natural[letter - u'A'];
    qsizetype i = 1;
    for (; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c == u'#' || c == u'\u266F')
            ++pitch;
        else if (c == u'b' || c == u'\u266D')
            --pitch;
        else
            break;
    }
    // "m", "min", "minor" and "-" make a minor key; "maj" and "major" do not.
    const QStringView rest = key.sliced(i);
    const bool minor = rest.startsWith(u'-')
        || (rest.startsWith(u'm') && !rest.startsWith(u"maj", Qt::CaseInsensitive));
    if (minor)
        pitch += 3; // its relative major
    pitch = ((pitch % 12) + 12) % 12;
    return pitch * 2 + (minor ? 1 : 0);
}

bool keyLess(const SetlistItem &a, const SetlistItem &b)
{
    // Known keys first, then other texts, then no key at all.
    const auto group = [](const SetlistItem &s, int rank) {
        return rank >= 0 ? 0 : (s.key().isEmpty() ? 2 : 1);
    };
    const int rankA = keyRank(a.key());
    const int rankB = keyRank(b.key());
    const int groupA = group(a, rankA);
    const int groupB = group(b, rankB);
    if (groupA != groupB)
        return groupA < groupB;
    if (groupA == 0 && rankA != rankB)
        return rankA < rankB;
    if (groupA == 1 && a.key() != b.key())
        return a.key() < b.key();
    if (a.capo() != b.capo())
        return a.capo() < b.capo();
    return a.title() < b.title();
}

QString keyText(const SetlistItem &song)
{
    // Tonight's key is what the band plays; the mark tells it from the key the file gives.
    if (!song.tonightKey().isEmpty())
        return song.tonightKey() + u'*';
    if (song.capo() <= 0)
        return song.key();
    const QString capo = QStringLiteral("(capo %1)").arg(song.capo());
    return song.key().isEmpty() ? capo : song.key() + u' ' + capo;
}

bool anySongHasKey(const Setlist &songs)
{
    for (const SetlistItemPtr &item : songs.items) {
        if (item->isSong() && !item->key().isEmpty())
            return true;
    }
    return false;
}

QStringList keyColumnTexts(const Setlist &songs)
{
    // A library has few distinct keys, so the text is made once for each.
    QSet<std::pair<QString, qint64>> seen;
    QStringList texts;
    for (const SetlistItemPtr &item : songs.items) {
        if (!item->isSong() || (item->key().isEmpty() && item->capo() <= 0))
            continue;
        const std::pair<QString, qint64> key{item->key(), item->capo()};
        if (seen.contains(key))
            continue;
        seen.insert(key);
        texts.append(keyText(*item));
    }
    return texts;
}

} // namespace quillory
