/*
 * Counts what lies directly in a folder and words a note for the user when none of it is a song
 * file. surveyFolder sorts the other files by kind, and searches the subfolders only when the
 * folder itself has no songs. emptyFolderNote relies on that sorting, since it names the first
 * kinds in the list and sums up the rest.
 */
#include "core/folder_survey.h"

#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace quillory {

namespace {

// Enough to find the songs of any real library; a folder tree larger than this (a whole disk
// chosen by mistake) is not searched to its end.
constexpr int kMaxFoldersSearched = 5000;

// The listings here don't ask for hidden entries, which on Unix already leaves out dot names; on
// Windows a leading dot hides nothing, so the name is tested.
bool isHiddenName(const QString &name)
{
    return name.startsWith(u'.');
}

QString countedFiles(int count, const QString &extension)
{
    if (extension.isEmpty())
        return count == 1 ? QStringLiteral("1 other file") : QStringLiteral("%1 other files").arg(count);
    return count == 1 ? QStringLiteral("1 %1 file").arg(extension)
                      : QStringLiteral("%1 %2 files").arg(count).arg(extension);
}

// Gives "a", "a and b" or "a, b and c"; an empty list gives an empty string.
QString joinedList(const QStringList &parts)
{
    if (parts.size() < 2)
        return parts.join(QString());
    return parts.first(parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
           + parts.last();
}

// Searches breadth first and stops at the first song file. False can also mean that the folder
// limit was reached before one was found.
bool subfoldersHoldSongs(const QString &top)
{
    // Resolved paths tell folders apart, so a link back up is not queued again and the search
    // ends. The top is entered at the start, so it is visited once.
    QSet<QString> seen{QFileInfo(top).canonicalFilePath()};
    QList<QString> pending{top};
    int searched = 0;
    while (!pending.isEmpty() && searched++ < kMaxFoldersSearched) {
        const QString folder = pending.takeFirst();
        QDirIterator it(folder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString name = info.fileName();
            if (isHiddenName(name))
                continue;
            if (info.isDir()) {
                // Only the Setlists folder directly under the top is passed over; one deeper down
                // is searched like any other.
                if (folder == top && name == u"Setlists")
                    continue;
                const QString canonical = info.canonicalFilePath();
                if (!canonical.isEmpty() && !seen.contains(canonical)) {
                    seen.insert(canonical);
                    pending.append(info.filePath());
                }
            } else if (folder != top && isSongFileName(name)) {
                // Songs directly in the top don't count, as the question is about its subfolders.
                return true;
            }
        }
    }
    return false;
}

} // namespace

FolderSurvey surveyFolder(const QString &path)
{
    FolderSurvey survey;
    QHash<QString, int> counts;
    QDirIterator it(path, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (isHiddenName(name))
            continue;
        // Lower-casing the key makes extensions that differ only in case count as one kind.
        if (isSongFileName(name))
            ++survey.songFiles;
        else
            ++counts[fileExtension(name).toString().toLower()];
    }
    for (auto i = counts.cbegin(); i != counts.cend(); ++i)
        survey.otherFiles.append({i.key(), i.value()});
    // Most first; files without an extension last, as "other files".
    std::sort(survey.otherFiles.begin(), survey.otherFiles.end(), [](const auto &a, const auto &b) {
        if (a.first.isEmpty() != b.first.isEmpty())
            return b.first.isEmpty();
        if (a.second != b.second)
            return a.second > b.second;
        // QHash yields its keys in no fixed order, so equal counts are ordered by name to keep the
        // note the same from run to run.
        return a.first < b.first;
    });
    if (survey.songFiles == 0)
        survey.songsInSubfolders = subfoldersHoldSongs(path);
    return survey;
}

QString emptyFolderNote(const FolderSurvey &survey)
{
    // A folder with songs needs no note, and one with neither files nor songs below has nothing to
    // report; both give an empty string.
    if (survey.songFiles > 0 || (survey.otherFiles.isEmpty() && !survey.songsInSubfolders))
        return QString();
    QString note = QStringLiteral("No song files here: Quillory reads ")
                   + joinedList(songFileExtensions()) + QStringLiteral(" files");
    if (!survey.otherFiles.isEmpty()) {
        // The three largest kinds name the folder well enough; the rest are summed up.
        QStringList parts;
        int rest = 0;
        for (qsizetype i = 0; i < survey.otherFiles.size(); ++i) {
            const auto &[extension, count] = survey.otherFiles[i];
            // With pdf 5, jpg 4, mp3 2, png 1 and 3 files without an extension, the first three
            // are named and rest becomes 1 + 3 = 4. Files without an extension go to rest even
            // when they are among the first three.
            if (i < 3 && !extension.isEmpty())
                parts.append(countedFiles(count, extension));
            else
                rest += count;
        }
        if (rest > 0)
            parts.append(countedFiles(rest, QString()));
        note += QStringLiteral(" \u2014 this folder has ") + joinedList(parts) + u'.';
    } else {
        note += u'.';
    }
    if (survey.songsInSubfolders)
        note += QStringLiteral(" Its subfolders hold song files, which are not read.");
    return note;
}

} // namespace quillory
