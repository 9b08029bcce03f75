#pragma once

#include "core/library.h"

#include <QString>

namespace quillory {

// Result of writing a file the user depends on: written, no source folder to write into, a name
// that cannot be a file name, or a write that failed, with the reason in error.
struct WriteResult
{
    enum class Code { Ok, NoFolder, InvalidName, WriteFailed };
    using enum Code;
    Code code = Ok;
    QString error;
    bool ok() const { return code == Ok; }
};

// Why a setlist name cannot be a file name in the Setlists folder, or "" when it can.
QString invalidSetlistNameReason(const QString &name);

// The file in the Setlists folder that saving the setlist writes: the first file it was read
// from, else its name with ".txt".
QString setlistFileName(const Setlist &setlist);

// Writes the setlist into the active source's Setlists folder (the folder overload is the same
// without the global lookup; an empty folder gives NoFolder, after the name has been checked).
// Further files the setlist was read from are moved aside, so the next load gives it back as saved.
WriteResult saveSetlist(const Setlist &setlist);
WriteResult saveSetlist(const QString &sourceFolder, const Setlist &setlist);
// Writes the printed page "output.html" into the active source's Setlists folder.
WriteResult saveHTMLFile(const QString &page);
WriteResult saveHTMLFile(const QString &sourceFolder, const QString &page);

} // namespace quillory
