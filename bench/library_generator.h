#pragma once

#include <QString>

// Writes a song folder for measurements: songCount song files of about 2.5 KB and 55 to 58 lines
// each (title, artist, tempo, energy, duration, colour and one or two books at the top, in every
// fourth song title and composer as meta lines, in most a key, in some a capo and a time
// signature; chord and lyric lines below) and setlistCount setlists in its "Setlists" folder. The content depends only on the
// counts. The folder is made when missing. Gives the folder, or "" when it could not be written.
QString generateLibrary(const QString &folder, int songCount, int setlistCount);

// A library of 10,000 songs and 50 setlists, written once per process into a temporary folder
// that lives until the process ends, so every benchmark iteration reads the same files.
QString sharedBenchLibrary();

// The floor of a load: listing the folder and its "Setlists" folder and reading every file
// whole, nothing else. Gives the number of bytes read.
qint64 readFolderWhole(const QString &folder);
