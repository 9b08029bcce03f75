#pragma once

#include <QString>

// Writes a song folder for measurements: songCount song files of about 2.5 KB and 55 to 58 lines
// each (title, artist, tempo, energy, duration, colour and one or two books at the top, in every
// fourth song title and composer as meta lines, in most a key, in some a capo and a time
// signature; chord and lyric lines below) and setlistCount setlists in its "Setlists" folder. The content depends only on the
// counts. With a spread, the songs are written into spread × spread folders two levels down
// ("Artist 3/Album 7"), song by song in turn, and the setlists still name them by their own
// names. The folder is made when missing. Gives the folder, or "" when it could not be written.
QString generateLibrary(const QString &folder, int songCount, int setlistCount, int spread = 0);

// A library of 10,000 songs and 50 setlists, written once per process into a temporary folder
// that lives until the process ends, so every benchmark iteration reads the same files.
QString sharedBenchLibrary();

// A library of songCount songs and 50 setlists kept on disk between runs (in the system's temporary
// folder, under a name that holds the count and the spread), so large libraries are written only
// once. It lies on the same file system as other temporary files, so dropping the page cache makes
// it cold. With a spread, the songs lie in spread × spread folders two levels down, as many bands
// keep them (see generateLibrary); the setlists stay where they are.
QString persistentBenchLibrary(int songCount, int spread = 0);

// The floor of a load: listing the folder and its "Setlists" folder and reading every file
// whole, nothing else, through Qt's file classes. Gives the number of bytes read.
qint64 readFolderWhole(const QString &folder);

// The same with the least work the system allows: opendir/readdir, then open, read into one
// reused buffer and close for every file, on one thread, subfolders included (a flat library's
// only subfolder is "Setlists"). Gives the number of bytes read.
qint64 readFolderRaw(const QString &folder);

// The raw floor's reading spread over `threads` threads, with no work on the bytes: one thread lists
// every folder first, then all of them take runs of files in turn, each opening a file relative
// to its open folder. What the system alone allows a loader on that many threads. Gives the number
// of bytes read.
qint64 readFolderRawOnThreads(const QString &folder, int threads);

// Writes back dirty pages and drops the page cache, so the next read comes from the disk.
// Needs root; gives false when the cache could not be dropped.
bool dropPageCache();
