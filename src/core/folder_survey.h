#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace quillory {

// What a song folder holds instead of songs, told when reading it gave none.
struct FolderSurvey
{
    int songFiles = 0;
    // The other files by extension (lower case, with its dot; "" for none), most first.
    QList<std::pair<QString, int>> otherFiles;
    // Whether a subfolder (not Setlists, not a hidden one) holds a song file.
    bool songsInSubfolders = false;
};

// Looks at the folder's own files and, for songs, into its subfolders; hidden files and folders
// are not counted, and a link back to a folder already seen is not followed.
FolderSurvey surveyFolder(const QString &path);

// The line over an empty song list, or "" when the folder holds nothing worth telling (no files
// at all, or song files that could not be read).
QString emptyFolderNote(const FolderSurvey &survey);

} // namespace quillory
