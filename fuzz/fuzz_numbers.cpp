// The number and duration rules on arbitrary text: no overflow, and exact on numbers that fit.
#include "services/data_layer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    toInt(text);
    toDuration(text);

    if (size >= sizeof(qint64)) {
        qint64 value;
        std::memcpy(&value, data, sizeof value);
        if (toInt(QString::number(value)) != value)
            std::abort();
        if (value >= 0 && toInt(QStringLiteral("0x") + QString::number(value, 16)) != value)
            std::abort();
        if (toDuration(QString::number(value)) != value)
            std::abort();
        // m:s within range is exact; anything that would not fit gives 0.
        const qint64 minutes = value / 120;
        const qint64 expected = minutes * 60 + 59;
        if (toDuration(QString::number(minutes) + QStringLiteral(":59")) != expected)
            std::abort();
    }
    return 0;
}
