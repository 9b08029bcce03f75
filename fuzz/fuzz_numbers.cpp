// The number and duration rules on arbitrary text, against their slow forms, and exact on every
// 64-bit number written in the ways a song file may write it.
#include "reference.h"
#include "core/text_rules.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace quillory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (toInt(text) != reference::toInt(text))
        std::abort();
    if (toDuration(text) != reference::toDuration(text))
        std::abort();

    if (size >= 2 * sizeof(qint64)) {
        qint64 value;
        qint64 other;
        std::memcpy(&value, data, sizeof value);
        std::memcpy(&other, data + sizeof value, sizeof other);
        const QString decimal = QString::number(value);
        if (toInt(decimal) != value || toDuration(decimal) != value)
            std::abort();
        if (toInt(QStringLiteral(" \uFEFF") + decimal + QChar(0x3000)) != value)
            std::abort();
        // Hexadecimal is written as a sign and a magnitude; the magnitude of the most negative
        // number is one more than the largest positive one.
        const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
        const QString hex = (value < 0 ? QStringLiteral("-0X") : QStringLiteral("+0x"))
            + QString::number(magnitude, 16);
        if (toInt(hex) != value)
            std::abort();
        // One more digit multiplies by 16, and is 0 once that no longer fits.
        const __int128 shifted = __int128(magnitude) * 16;
        const qint64 expectedShifted =
            shifted <= std::numeric_limits<qint64>::max() ? qint64(shifted) : 0;
        if (toInt(QStringLiteral("0x") + QString::number(magnitude, 16) + u'0') != expectedShifted)
            std::abort();

        // minutes:seconds is exact while the minutes in seconds and the sum fit, and 0 after.
        const __int128 product = __int128(value) * 60;
        const __int128 exact = product + other;
        const auto fits = [](__int128 v) {
            return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
        };
        const qint64 duration = toDuration(decimal + u':' + QString::number(other));
        if (duration != (fits(product) && fits(exact) ? qint64(exact) : 0))
            std::abort();
    }
    return 0;
}
