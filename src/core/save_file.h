#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace quillory {

// Writes the whole content of a file into the device it is given; false when the device took
// less than all of it.
using FileWriter = std::function<bool(QIODevice &device)>;

// Replaces the file at path by what writer writes, atomically: the old file stays whole until the
// new one is complete and in its place. Gives "" on success, else the reason.
QString saveFileAtomically(const QString &path, const FileWriter &writer);

// Writes all of data; false when the device took less.
bool writeAll(QIODevice &device, const QByteArray &data);

// For tests only: makes every save fail at one step of the file system that no device can stand
// for, the way it fails for any user, root included: at opening (a folder the user may not write
// into, a file locked by another program) or at the commit that puts the new file in place of the
// old one. None restores normal saving.
enum class SaveFault { None, Open, Commit };
void setSaveFaultForTests(SaveFault fault);

} // namespace quillory
