/*
 * Finds composer, lyricist and tuning in the text of a song, line by line, and keeps the results
 * by file name. readSongCredits parses, and creditsOfFile hands it a decoded file for both
 * readSongCreditsOf and the cache. A batch can be read apart from the cache and then handed over
 * whole with take().
 */
#include "core/song_credits.h"

#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QFile>

namespace quillory {

namespace {

// "{tuning: Drop D}" and "{meta: tuning Drop D}", any case; the reader of directives knows no
// tuning, so it is matched here.
bool matchTuning(QStringView line, QString *tuning)
{
    using namespace Qt::Literals::StringLiterals;
    if (!line.startsWith(u'{') || !line.endsWith(u'}'))
        return false;
    // One character cannot be both braces, so the line has at least two here and size - 2 is never
    // negative.
    QStringView inner = trimmedView(line.sliced(1, line.size() - 2));
    if (inner.startsWith("tuning:"_L1, Qt::CaseInsensitive))
        inner = inner.sliced(7);
    else if (inner.startsWith("meta:"_L1, Qt::CaseInsensitive)
             && trimmedView(inner.sliced(5)).startsWith("tuning "_L1, Qt::CaseInsensitive))
        inner = trimmedView(inner.sliced(5)).sliced(7);
    else
        return false;
    inner = trimmedView(inner);
    if (inner.isEmpty())
        return false;
    *tuning = inner.toString();
    return true;
}

SongCredits creditsOfFile(const QString &folder, const QString &fileName)
{
    QFile file(QDir(folder).filePath(fileName));
    // With an empty folder the path would be relative to the working directory, so nothing is
    // opened.
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return readSongCredits(decodeFileText(file.readAll()));
}

} // namespace

SongCredits readSongCredits(QStringView text)
{
    SongCredits credits;
    for (const QString &raw : splitLines(text.toString())) {
        const QStringView line = trimmedView(raw);
        QStringView value;
        switch (matchDirective(line, &value)) {
        case Directive::Composer:
            // The first composer with a value wins; an empty directive leaves the place open for a
            // later one.
            if (credits.composer.isEmpty())
                credits.composer = trimmed(value);
            continue;
        case Directive::Lyricist:
            if (credits.lyricist.isEmpty())
                credits.lyricist = trimmed(value);
            continue;
        default:
            break;
        }
        QString tuning;
        if (credits.tuning.isEmpty() && matchTuning(line, &tuning))
            credits.tuning = tuning;
    }
    return credits;
}

QHash<QString, SongCredits> readSongCreditsOf(const QString &folder, const QStringList &fileNames)
{
    QHash<QString, SongCredits> read;
    read.reserve(fileNames.size());
    for (const QString &fileName : fileNames) {
        if (!read.contains(fileName))
            read.insert(fileName, creditsOfFile(folder, fileName));
    }
    return read;
}

void SongCreditsCache::setFolder(const QString &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    // The keys are bare file names, so old entries would answer for files of the same name in the
    // new folder.
    m_read.clear();
}

void SongCreditsCache::take(const QString &folder, QHash<QString, SongCredits> read)
{
    m_folder = folder;
    m_read = std::move(read);
}

// A file that cannot be read is remembered too, with empty credits. The reference points into the
// hash: a later call that inserts, or clear(), can invalidate it.
const SongCredits &SongCreditsCache::of(const QString &fileName)
{
    auto it = m_read.find(fileName);
    if (it == m_read.end())
        it = m_read.insert(fileName, creditsOfFile(m_folder, fileName));
    return *it;
}

} // namespace quillory
