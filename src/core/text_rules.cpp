#include "core/text_rules.h"

#include <QStringDecoder>
#include <QtNumeric>

#include <algorithm>
#include <limits>

namespace quillory {

bool isWideSpaceChar(char16_t c)
{
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028
        || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceChar(text[begin].unicode()))
        ++begin;
    while (end > begin && isSpaceChar(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

QString trimmed(QStringView text)
{
    return trimmedView(text).toString();
}

QString decodeUtf8(const QByteArray &bytes)
{
    // fromUtf8 drops a leading byte-order mark and turns every malformed byte, a truncated
    // sequence at the end included, into U+FFFD.
    return QString::fromUtf8(bytes);
}

FileEncoding fileEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return FileEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return FileEncoding::Utf16BE;
    // A file that says it is UTF-8 is read so, a stray byte in it as U+FFFD.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return FileEncoding::Utf8;
    return bytes.isValidUtf8() ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // 0x80 to 0x9F; the rest of the bytes are their own code points.
    static constexpr char16_t kHigh[32]
        = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
           0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        out[i] = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : char16_t(c);
    }
    return text;
}

QString decodeFileText(QByteArrayView bytes)
{
    switch (fileEncoding(bytes)) {
    case FileEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case FileEncoding::Windows1252:
        return decodeWindows1252(bytes);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE:
        break;
    }
    // QStringDecoder drops the byte-order mark; an odd last byte becomes U+FFFD.
    QStringDecoder decoder(fileEncoding(bytes) == FileEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                        : QStringDecoder::Utf16BE);
    QString text = decoder.decode(bytes);
    // A half of a surrogate pair on its own is no character: it becomes U+FFFD, as a broken
    // sequence of UTF-8 does, so that no later step meets text that is not well-formed.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&lines](QStringView line) {
        lines.append(line.toString());
    });
    return lines;
}

bool isLineTerminator(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

qint64 toInt(QStringView text)
{
    QStringView s = trimmedView(text);
    bool negative = false;
    if (!s.isEmpty() && (s[0] == u'+' || s[0] == u'-')) {
        negative = s[0] == u'-';
        s = s.sliced(1);
    }
    int base = 10;
    if (s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        base = 16;
        s = s.sliced(2);
    }
    if (s.isEmpty())
        return 0;

    // The magnitude may reach 2^63 for the most negative number.
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return 0;
        if (value > (limit - digit) / base)
            return 0;
        value = value * base + digit;
    }
    if (!negative)
        return qint64(value);
    return value == quint64(std::numeric_limits<qint64>::max()) + 1
        ? std::numeric_limits<qint64>::min()
        : -qint64(value);
}

namespace {

// a * factor + b, or false when it does not fit in 64 bits.
bool mulAdd(qint64 a, qint64 factor, qint64 b, qint64 *result)
{
    qint64 product;
    return !qMulOverflow(a, factor, &product) && !qAddOverflow(product, b, result);
}

} // namespace

qint64 toDuration(QStringView text)
{
    const qsizetype first = text.indexOf(u':');
    if (first < 0)
        return toInt(text);
    const qsizetype second = text.indexOf(u':', first + 1);
    const bool hms = second >= 0 && text.indexOf(u':', second + 1) < 0;

    qint64 result = 0;
    if (hms) {
        qint64 minutes = 0;
        if (!mulAdd(toInt(text.first(first)), 60, toInt(text.sliced(first + 1, second - first - 1)),
                    &minutes)
            || !mulAdd(minutes, 60, toInt(text.sliced(second + 1)), &result)) {
            return 0;
        }
        return result;
    }
    // One colon is m:s; with three or more the seconds text is no number and counts as 0.
    if (!mulAdd(toInt(text.first(first)), 60, toInt(text.sliced(first + 1)), &result))
        return 0;
    return result;
}

qint64 addClamped(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!qAddOverflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

QString int2Duration(qint64 seconds, bool forceHours)
{
    // Below zero is no length at all, never a text with minus parts.
    seconds = std::max<qint64>(seconds, 0);
    const qint64 h = seconds / 3600;
    const qint64 r = seconds - 3600 * h;
    const qint64 m = r / 60;
    const qint64 s = r - 60 * m;
    const QChar zero(u'0');
    if (h != 0 || forceHours)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, zero).arg(s, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, zero);
}

QStringView fileExtension(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return fileName.sliced(dot);
}

QString withoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? fileName : fileName.first(dot);
}

bool naturalLess(QStringView a, QStringView b)
{
    const auto isDigit = [](QChar c) {
        return c >= u'0' && c <= u'9';
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // The value of a run: without its leading zeros, the longer one is the larger.
            qsizetype startA = i;
            qsizetype startB = j;
            while (startA + 1 < endA && a[startA] == u'0')
                ++startA;
            while (startB + 1 < endB && b[startB] == u'0')
                ++startB;
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB;
            const int order
                = a.sliced(startA, endA - startA).compare(b.sliced(startB, endB - startB));
            if (order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // A name that ends where the other goes on comes first; names that differ only in leading
    // zeros keep a plain sort's order.
    const bool aDone = i == a.size();
    const bool bDone = j == b.size();
    if (aDone != bDone)
        return aDone;
    return a < b;
}

QString setlistDisplayName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("New Setlist") : name;
}

} // namespace quillory
