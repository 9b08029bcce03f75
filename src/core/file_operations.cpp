#include "core/file_operations.h"

#include "core/global_data.h"
#include "core/save_file.h"
#include "core/service_locator.h"
#include "core/setlist_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillory {

namespace {

bool isReservedDeviceName(const QString &name)
{
    // Windows opens these as devices whatever extension follows, so "NUL.txt" would swallow
    // the setlist and still report success.
    QString base = name.section(u'.', 0, 0);
    while (base.endsWith(u' '))
        base.chop(1);
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                        QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(base, Qt::CaseInsensitive))
        return true;
    if (base.size() == 4 && base[3] >= u'1' && base[3] <= u'9') {
        const QStringView stem = QStringView(base).first(3);
        return stem.compare(QLatin1StringView("COM"), Qt::CaseInsensitive) == 0
            || stem.compare(QLatin1StringView("LPT"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace

QString invalidSetlistNameReason(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("The setlist has no name.");
    if (name == u"." || name == u"..")
        return QStringLiteral("\"%1\" cannot be a setlist name.").arg(name);
    for (QChar c : name) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("A setlist name cannot contain / or \\.");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("A setlist name cannot contain control characters.");
        if (QStringView(u"<>:\"|?*").contains(c))
            return QStringLiteral("A setlist name cannot contain any of < > : \" | ? *.");
    }
    if (isReservedDeviceName(name))
        return QStringLiteral("\"%1\" is a name that Windows keeps for a device.").arg(name);
    return {};
}

namespace {

// The Setlists folder of a source, made when missing (only that last level).
WriteResult setlistFolder(const QString &sourceFolder, QString *folder)
{
    if (sourceFolder.isEmpty())
        return {WriteResult::NoFolder, QStringLiteral("No song folder is active.")};
    *folder = QDir(sourceFolder).filePath(QStringLiteral("Setlists"));
    if (QFileInfo(*folder).isDir())
        return {};
    if (!QFileInfo(sourceFolder).isDir())
        return {WriteResult::WriteFailed,
                QStringLiteral("The song folder %1 does not exist.").arg(sourceFolder)};
    if (!QDir(sourceFolder).mkdir(QStringLiteral("Setlists")))
        return {WriteResult::WriteFailed,
                QStringLiteral("The folder %1 could not be created.").arg(*folder)};
    return {};
}

WriteResult writeInto(const QString &folder, const QString &fileName, const FileWriter &writer)
{
    const QString error = saveFileAtomically(QDir(folder).filePath(fileName), writer);
    if (!error.isEmpty())
        return {WriteResult::WriteFailed, error};
    return {};
}

QString activeSourceFolder()
{
    return getService<GlobalDataManager>().currentSourcePath;
}

} // namespace

QString setlistFileName(const Setlist &setlist)
{
    return setlist.files.isEmpty() ? setlist.name + QStringLiteral(".txt") : setlist.files.first();
}

namespace {

// A file that was read into the setlist beside the one now written would be read into it again
// at the next load. It keeps its text under a name that is not read as a setlist.
QString moveAside(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const auto taken = [&dir](const QString &name) {
        const QFileInfo info(dir.filePath(name));
        return info.exists() || info.isSymLink();
    };
    if (!taken(fileName))
        return {};
    QString aside = fileName + QStringLiteral(".bak");
    for (int n = 2; taken(aside); ++n)
        aside = fileName + QStringLiteral(".bak%1").arg(n);
    if (!QFile::rename(dir.filePath(fileName), dir.filePath(aside)))
        return QStringLiteral("The older file %1 could not be moved aside.")
            .arg(dir.filePath(fileName));
    return {};
}

} // namespace

WriteResult saveSetlist(const QString &sourceFolder, const Setlist &setlist)
{
    // Checked first, and before anything is created: the name becomes a file name in the
    // Setlists folder, and one that can never be written must not be taken as the setlist's name.
    const QString reason = invalidSetlistNameReason(setlist.name);
    if (!reason.isEmpty())
        return {WriteResult::InvalidName, reason};
    if (sourceFolder.isEmpty())
        return {WriteResult::NoFolder, QStringLiteral("No song folder is active.")};
    QString folder;
    const WriteResult made = setlistFolder(sourceFolder, &folder);
    if (!made.ok())
        return made;
    // The file the setlist was read from is replaced, whatever the case of its ".txt".
    const QString target = setlistFileName(setlist);
    const WriteResult written = writeInto(folder, target, [&setlist](QIODevice &device) {
        return writeSetlist(device, setlist);
    });
    if (!written.ok())
        return written;
    for (const QString &other : setlist.files) {
        if (other == target)
            continue;
        const QString error = moveAside(folder, other);
        if (!error.isEmpty())
            return {WriteResult::WriteFailed, error};
    }
    return {};
}

WriteResult saveSetlist(const Setlist &setlist)
{
    return saveSetlist(activeSourceFolder(), setlist);
}

WriteResult saveHTMLFile(const QString &sourceFolder, const QString &page)
{
    QString folder;
    const WriteResult made = setlistFolder(sourceFolder, &folder);
    if (!made.ok())
        return made;
    const QByteArray bytes = page.toUtf8();
    return writeInto(folder, QStringLiteral("output.html"),
                     [&bytes](QIODevice &device) { return writeAll(device, bytes); });
}

WriteResult saveHTMLFile(const QString &page)
{
    return saveHTMLFile(activeSourceFolder(), page);
}

} // namespace quillory
