// Reads an arbitrary stored sources list, as the settings store does at start.
#include "services/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each line of the input is one stored string of the list.
    QStringList stored;
    for (const QByteArray &line : bytes.split('\n'))
        stored.append(QString::fromUtf8(line));
    const QList<SourceEntry> sources = Settings::_readSourcesList(QVariant(stored));
    for (const SourceEntry &entry : sources) {
        if (entry.name.isEmpty())
            std::abort();
    }
    // What was read is stored and read back unchanged.
    Settings settings;
    settings.sources = sources;
    if (Settings::_readSourcesList(QVariant(settings._createSourcesList())) != sources)
        std::abort();
    return 0;
}
