#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillory {

// White space beyond ASCII that song and setlist files may hold, U+FEFF included.
bool isWideSpaceChar(char16_t c);
// White space that song and setlist files may hold around their text; the ASCII characters that
// nearly every line holds are told here, where a reader of many lines can inline them.
inline bool isSpaceChar(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return c >= 0x85 && isWideSpaceChar(c);
}
// The text without that white space at either end.
QStringView trimmedView(QStringView text);
QString trimmed(QStringView text);
// Line feed, carriage return and the two Unicode separators: what "." of a pattern never
// matches, so no value of a directive or a setlist marker crosses them.
bool isLineTerminator(char16_t c);

// UTF-8, a leading byte-order mark dropped, malformed bytes as U+FFFD.
QString decodeUtf8(const QByteArray &bytes);

// How the bytes of a song or setlist file are read: UTF-16 after its byte-order mark; UTF-8 after
// its byte-order mark (dropped, malformed bytes as U+FFFD) or when every byte is well-formed
// UTF-8; else Windows-1252: older files are Latin-1 or that code page, which reads Latin-1 text
// the same.
enum class FileEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };
FileEncoding fileEncoding(QByteArrayView bytes);
// The text of a file, decoded as fileEncoding tells.
QString decodeFileText(QByteArrayView bytes);
// Windows-1252 bytes as text; the five bytes that code page leaves out stand for U+0081, U+008D,
// U+008F, U+0090 and U+009D, as in Latin-1.
QString decodeWindows1252(QByteArrayView bytes);
// The lines of a text, split at LF, CR LF and lone CR, not trimmed; a terminator at the very end
// adds no empty line.
QStringList splitLines(QStringView text);

// Calls f for every line of text, split as splitLines splits it, without making a list.
template<typename F>
void forEachLine(QStringView text, F &&f)
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\n' && c != u'\r')
            continue;
        f(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        f(text.sliced(start));
}

// Integer by the number rule: optional sign, decimal or 0x hex, 0 for anything else or overflow.
qint64 toInt(QStringView text);
// Seconds by the duration rule: m:s, h:m:s, or plain seconds; 0 when it does not fit in 64 bits.
qint64 toDuration(QStringView text);
// Durations and energies come from song files and may be any 64-bit value; totals stop at the
// limits instead of overflowing.
qint64 addClamped(qint64 a, qint64 b);
// The length of a song or setlist as the screen and the printed page show it: 225 gives 3:45,
// 3725 gives 1:02:05; forceHours writes 0:03:00 for 180. Below zero is written as 0:00.
QString int2Duration(qint64 seconds, bool forceHours = false);

// The file name without its last extension ("Song A.cho" gives "Song A").
QString withoutExtension(const QString &fileName);
// Names in the order people count: "Book 2" before "Book 10". Runs of digits compare by their
// value, everything else by UTF-16 code unit as a plain sort does; names that differ only in
// leading zeros keep a plain sort's order.
bool naturalLess(QStringView a, QStringView b);
// A setlist's name where one is shown: "New Setlist" for a setlist without one.
QString setlistDisplayName(const QString &name);
// The extension from the last dot on, "" when there is none (a lone leading dot is no extension).
QStringView fileExtension(QStringView fileName);

} // namespace quillory
