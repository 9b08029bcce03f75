#pragma once

#include "core/data_layer.h"

#include <QIODevice>
#include <QString>

namespace quillory {

// Result of writing a file the user depends on. code is 0 when written, -1 when there is no
// source folder, and one of the positive codes below on failure, with the reason in error.
struct WriteResult
{
    enum Code { Ok = 0, NoFolder = -1, InvalidName = 1, WriteFailed = 2 };
    int code = Ok;
    QString error;
    bool ok() const { return code == Ok; }
};

// Replaces a file atomically: the old file stays whole until the new one is complete.
// Gives "" on success, else the reason.
QString writeFileAtomically(const QString &path, const QByteArray &data);

// For tests only: makes every writeFileAtomically fail at one step, the way the file system can
// fail it for any user, root included: at opening (a folder the user may not write into, a file
// locked by another program), at writing (a full disk) or at the commit that puts the new file in
// place of the old one. None restores normal writing.
enum class WriteFault { None, Open, Write, Commit };
void setWriteFaultForTests(WriteFault fault);

// Why a setlist name cannot be a file name in the Setlists folder, or "" when it can.
QString invalidSetlistNameReason(const QString &name);

// The setlist file's text, byte for byte.
QByteArray setlistFileContent(const Setlist &setlist);
bool writeSetlist(QIODevice &device, const Setlist &setlist);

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
