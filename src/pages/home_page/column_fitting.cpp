#include "pages/home_page/column_fitting.h"

#include <algorithm>
#include <array>
#include <functional>

namespace quillory {

qreal measureColumnOneByOne(const QStringList &texts, const QFontMetricsF &metrics)
{
    qreal width = 100;
    for (const QString &text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + 25);
    return width;
}

// Laying out one line costs about 10 µs, so a list of 100,000 songs would take seconds. Only the
// widest text counts, though. Texts in the Latin scripts are first estimated from the advances of
// their characters, which kerning and ligatures change by less than a pixel, and only those that
// could be the widest are laid out, at most kLayoutBudget of them: where more texts tie for the
// widest, the estimate of the next one stands in for them, well within the 25 the column adds.
// Texts with other characters are always laid out.
qreal measureColumn(const QStringList &texts, const QFontMetricsF &metrics)
{
    constexpr char16_t kSimpleEnd = 0x0250;  // Basic Latin to Latin Extended-B
    constexpr char16_t kPunctStart = 0x2010; // dashes, quotes, bullet, ellipsis, primes
    constexpr char16_t kPunctEnd = 0x2050;
    constexpr int kLayoutBudget = 256;
    std::array<qreal, kSimpleEnd + (kPunctEnd - kPunctStart)> advances;
    advances.fill(-1);
    auto slot = [&](char16_t c) -> int {
        // The soft hyphen shows only where a line breaks, and a column's texts never break.
        if (c >= 0x20 && c < kSimpleEnd && (c < 0x7F || c >= 0xA0) && c != 0xAD)
            return c;
        if (c >= kPunctStart && c < kPunctEnd)
            return kSimpleEnd + (c - kPunctStart);
        return -1;
    };

    qreal widest = 75; // a column is at least 100 wide
    QList<std::pair<qreal, qsizetype>> estimates;
    estimates.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        qreal estimate = 0;
        bool simple = true;
        for (const QChar ch : texts[i]) {
            const int at = slot(ch.unicode());
            if (at < 0) {
                simple = false;
                break;
            }
            if (advances[at] < 0)
                advances[at] = metrics.horizontalAdvance(ch);
            estimate += advances[at];
        }
        if (simple)
            estimates.append({estimate, i});
        else
            widest = std::max(widest, metrics.horizontalAdvance(texts[i]));
    }
    std::sort(estimates.begin(), estimates.end(), std::greater<>());
    int laidOut = 0;
    for (const auto &[estimate, index] : std::as_const(estimates)) {
        // No text is laid out wider than its estimate by this margin.
        if (estimate + 4 + 0.02 * estimate < widest)
            break;
        if (laidOut++ == kLayoutBudget) {
            widest = std::max(widest, estimate);
            break;
        }
        widest = std::max(widest, metrics.horizontalAdvance(texts[index]));
    }
    return widest + 25;
}

std::pair<qreal, qreal> fitColumns(qreal width, qreal fixedColumns, LineKind kind,
                                   qreal titleWidth, qreal artistWidth)
{
    const qreal room = width - fixedColumns - (kind == LineKind::Header ? 4 : 2);
    const qreal sum = titleWidth + artistWidth;
    if (room == sum || sum <= 0)
        return {titleWidth, artistWidth};
    const qreal factor = std::max<qreal>(room, 0) / sum;
    return {titleWidth * factor, artistWidth * factor};
}

} // namespace quillory
