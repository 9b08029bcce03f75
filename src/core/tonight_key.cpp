/*
 * Sets tonight's key on a copy of a song, writes and reads that key as a setlist detail line, and
 * lists the keys to choose from.
 */
#include "core/tonight_key.h"

#include "core/text_rules.h"
#include "core/transpose.h"

namespace quillory {

SetlistItemPtr withTonightKey(const SetlistItemPtr &song, const QString &key)
{
    auto copy = SetlistItemPtr::make(*song);
    copy->setTonightKey(trimmed(key));
    return copy;
}

QString tonightKeyDetail(const QString &key)
{
    return QStringLiteral("{key: ") + key + u'}';
}

std::optional<QString> readTonightKeyDetail(QStringView detail)
{
    using namespace Qt::Literals::StringLiterals;
    const QStringView line = trimmedView(detail);
    if (!line.startsWith("{key:"_L1) || !line.endsWith(u'}'))
        return std::nullopt;
    // Drops the five characters of the prefix and the closing brace: "{key: A}" has 8, so 2 are
    // left, " A", trimmed to "A". The shortest line to get here, "{key:}", leaves none and counts
    // as no key.
    const QStringView key = trimmedView(line.sliced(5, line.size() - 6));
    if (key.isEmpty())
        return std::nullopt;
    return key.toString();
}

QStringList tonightKeyChoices(const SetlistItem &song)
{
    const QString mode = isMinorKey(song.key()) ? QStringLiteral("m") : QString();
    QStringList keys;
    for (int semitones = 0; semitones < 12; ++semitones)
        keys.append(transposeKey(QString(QStringLiteral("C") + mode), semitones));
    return keys;
}

} // namespace quillory
