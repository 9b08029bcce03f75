#include "pages/home_page/column_fitting.h"

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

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
namespace {

constexpr char16_t kSimpleEnd = 0x0250;  // Basic Latin to Latin Extended-B
constexpr char16_t kPunctStart = 0x2010; // dashes, quotes, bullet, ellipsis, primes
constexpr char16_t kPunctEnd = 0x2050;
constexpr int kLayoutBudget = 256;

int slot(char16_t c)
{
    // The soft hyphen shows only where a line breaks, and a column's texts never break.
    if (c >= 0x20 && c < kSimpleEnd && (c < 0x7F || c >= 0xA0) && c != 0xAD)
        return c;
    if (c >= kPunctStart && c < kPunctEnd)
        return kSimpleEnd + (c - kPunctStart);
    return -1;
}

// No text is laid out wider than its estimate by this margin.
qreal margin(qreal estimate)
{
    return 4 + 0.02 * estimate;
}

// Estimates every text that has only estimated characters; the others go to `others`.
template<typename Advance>
void estimateTexts(const QStringList &texts, Advance advance,
                   QList<std::pair<qreal, qsizetype>> &estimates, QList<qsizetype> &others)
{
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
            estimate += advance(at, ch);
        }
        if (simple)
            estimates.append({estimate, i});
        else
            others.append(i);
    }
}

// Lays out the others and then the likely texts, widest estimate first, until no text left can
// be wider. Gives -1 when the likely ones ran out before that, and every estimate is needed.
qreal widestOf(const QStringList &texts, const ColumnCandidates &candidates,
               const QFontMetricsF &metrics)
{
    qreal widest = 75; // a column is at least 100 wide
    for (const qsizetype index : candidates.others)
        widest = std::max(widest, metrics.horizontalAdvance(texts[index]));
    int laidOut = 0;
    for (const auto &[estimate, index] : candidates.likely) {
        if (estimate + margin(estimate) < widest)
            return widest;
        if (laidOut++ == kLayoutBudget)
            return std::max(widest, estimate);
        widest = std::max(widest, metrics.horizontalAdvance(texts[index]));
    }
    if (candidates.nextEstimate >= 0 && candidates.nextEstimate + margin(candidates.nextEstimate) >= widest)
        return -1;
    return widest;
}

} // namespace

CharAdvances::CharAdvances(const QFontMetricsF &metrics)
{
    m_advances.resize(kSimpleEnd + (kPunctEnd - kPunctStart));
    for (char16_t c = 0; c < kPunctEnd; ++c) {
        const int at = slot(c);
        if (at >= 0)
            m_advances[at] = metrics.horizontalAdvance(QChar(c));
    }
}

ColumnCandidates columnCandidates(const QStringList &texts, const CharAdvances &advances)
{
    ColumnCandidates candidates;
    QList<std::pair<qreal, qsizetype>> estimates;
    estimateTexts(
        texts, [&advances](int at, QChar) { return advances.at(at); }, estimates,
        candidates.others);
    qreal widestEstimate = 0;
    for (const auto &[estimate, index] : std::as_const(estimates))
        widestEstimate = std::max(widestEstimate, estimate);
    // Kerning may lay a text out narrower than its estimate, a little: texts this far below the
    // widest estimate are left out, and when they would matter after all the whole list is
    // measured again (widestOf gives -1).
    const qreal floor = widestEstimate * 0.9 - 8;
    for (const auto &entry : std::as_const(estimates)) {
        if (entry.first + margin(entry.first) >= floor)
            candidates.likely.append(entry);
        else
            candidates.nextEstimate = std::max(candidates.nextEstimate, entry.first);
    }
    std::sort(candidates.likely.begin(), candidates.likely.end(), std::greater<>());
    return candidates;
}

qreal measureCandidates(const QStringList &texts, const ColumnCandidates &candidates,
                        const QFontMetricsF &metrics)
{
    const qreal widest = widestOf(texts, candidates, metrics);
    return widest < 0 ? measureColumn(texts, metrics) : widest + 25;
}

qreal measureColumn(const QStringList &texts, const QFontMetricsF &metrics)
{
    std::array<qreal, kSimpleEnd + (kPunctEnd - kPunctStart)> advances;
    advances.fill(-1);
    ColumnCandidates candidates;
    estimateTexts(
        texts,
        [&](int at, QChar ch) {
            if (advances[at] < 0)
                advances[at] = metrics.horizontalAdvance(ch);
            return advances[at];
        },
        candidates.likely, candidates.others);
    std::sort(candidates.likely.begin(), candidates.likely.end(), std::greater<>());
    return widestOf(texts, candidates, metrics) + 25;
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

QList<qreal> fitLine(const QList<ColumnSpec> &columns, qreal lineWidth, LineKind kind)
{
    QList<qreal> widths;
    widths.reserve(columns.size());
    qreal fixed = 0;
    qreal fixedMin = 0;
    QList<qsizetype> fitted;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnSpec &column = columns[i];
        if (column.hidden && !column.fitted) {
            widths.append(0);
            continue;
        }
        widths.append(column.hidden ? 0 : column.width);
        if (column.fitted) {
            fitted.append(i);
            continue;
        }
        fixed += column.width;
        fixedMin += column.minWidth < 0 ? column.width : std::min(column.minWidth, column.width);
    }
    if (fitted.size() != 2)
        return widths;
    qreal &title = widths[fitted[0]];
    qreal &artist = widths[fitted[1]];
    const qreal measuredTitle = title;
    const qreal measuredArtist = artist;
    const qreal share = std::min(measuredTitle, kTitleShare * lineWidth);
    // A row decides how far the columns give way, and the header follows it, so that its cells
    // stand over the rows' cells; it only has 2 less for Title and Artist, as when it is wide.
    const auto titleInRow = [&](qreal fixedColumns) {
        return fitColumns(lineWidth, fixedColumns, LineKind::Row, measuredTitle, measuredArtist)
            .first;
    };
    qreal fixedNow = fixed;
    if (titleInRow(fixed) < share && measuredTitle > 0) {
        // How wide the fixed columns may be for Title to get its share: each gives the same part
        // of what it can give.
        const qreal rowRoom = lineWidth - 2;
        fixedNow = std::max(rowRoom - share * (measuredTitle + measuredArtist) / measuredTitle,
                            fixedMin);
        const qreal given = fixed > fixedMin ? (fixed - fixedNow) / (fixed - fixedMin) : 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const ColumnSpec &column = columns[i];
            if (!column.fitted && !column.hidden && column.minWidth >= 0
                && column.minWidth < column.width)
                widths[i] = column.width - (column.width - column.minWidth) * given;
        }
    }
    if (titleInRow(fixedNow) >= share - 1e-6) {
        std::tie(title, artist)
            = fitColumns(lineWidth, fixedNow, kind, measuredTitle, measuredArtist);
        return widths;
    }
    // The other columns are at their narrowest: Artist takes what Title leaves, unless that is
    // too little to show anything; then Title takes it too.
    const qreal room
        = std::max<qreal>(lineWidth - fixedNow - (kind == LineKind::Header ? 4 : 2), 0);
    const qreal rowRoom = std::max<qreal>(lineWidth - fixedNow - 2, 0);
    const bool artistShown
        = measuredArtist > 0 && rowRoom - std::min(share, rowRoom) >= kNarrowestArtist;
    title = artistShown ? std::min(share, room) : room;
    artist = room - title;
    return widths;
}

} // namespace quillory
