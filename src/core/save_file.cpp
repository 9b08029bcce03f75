#include "core/save_file.h"

#include <QSaveFile>

#include <atomic>

namespace quillory {

namespace {

std::atomic<SaveFault> g_saveFault{SaveFault::None};

} // namespace

void setSaveFaultForTests(SaveFault fault)
{
    g_saveFault.store(fault);
}

bool writeAll(QIODevice &device, const QByteArray &data)
{
    return device.write(data) == data.size();
}

QString saveFileAtomically(const QString &path, const FileWriter &writer)
{
    const SaveFault fault = g_saveFault.load();
    if (fault == SaveFault::Open)
        return QStringLiteral("Permission denied");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!writer(file)) {
        // A full disk or a failing drive: the old file stays as it was.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() || file.error() == QFileDevice::NoError
            ? QStringLiteral("Not all of the file could be written.")
            : reason;
    }
    if (fault == SaveFault::Commit) {
        // The new text is complete but never takes the old file's place.
        file.cancelWriting();
        return QStringLiteral("The new file could not replace the old one.");
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace quillory
