/*
 * Turns a setlist's rows into the pages of a stage copy, set in the largest type that fits, and
 * picks the paper size for a locale. Rows first become sections of songs and cues, with no sizes
 * attached. The layout then estimates a type size from height and width bounds, and steps down
 * from there until the measured result fits. Text widths come from the caller's function, so
 * nothing here depends on a font. Columns are measured before cues are wrapped, because the
 * wrapping width depends on the number column.
 */
#include "core/stage_page.h"

#include "core/musical_key.h"
#include "core/setlist_output.h"
#include "core/setlist_row.h"

#include <algorithm>
#include <cmath>

namespace quillory {

PaperSize paperSizeFor(const QLocale &locale)
{
    // A UK locale reports its own imperial system, not the US one, so it falls through to the list
    // and gets A4.
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return PaperSize::Letter;
    static const QList<QLocale::Territory> letter
        = {QLocale::Canada,    QLocale::Mexico,    QLocale::Philippines,       QLocale::Chile,
           QLocale::Colombia,  QLocale::Venezuela, QLocale::PuertoRico,        QLocale::Guatemala,
           QLocale::CostaRica, QLocale::Panama,    QLocale::DominicanRepublic, QLocale::ElSalvador,
           QLocale::Nicaragua, QLocale::Honduras};
    return letter.contains(locale.territory()) ? PaperSize::Letter : PaperSize::A4;
}

QList<StageSection> stageSections(const QString &title, const QList<ListViewItem> &rows)
{
    // The titled section exists before the first row is read, so sections.last() is valid even
    // when no divider comes first.
    QList<StageSection> sections{{title.simplified(), {}}};
    for (const ListViewItem &row : rows) {
        const SetlistItem &item = *row.item;
        if (item.isDivider) {
            sections.append({item.title().simplified(), {}});
            // A section's notes open it as a cue.
            if (const QString notes = notesLine(item); !notes.isEmpty())
                sections.last().lines.append(StageLine{.isCue = true, .text = notes});
            continue;
        }
        StageLine line;
        line.isCue = item.isInstruction;
        line.text = item.title().simplified();
        // Only an instruction's notes are printed, after its title and a colon; a song's notes
        // stay off the stage copy.
        if (const QString notes = item.isInstruction ? notesLine(item) : QString();
            !notes.isEmpty())
            line.text += QStringLiteral(": ") + notes;
        if (item.isSong()) {
            line.number = row.facts().number ? QString::number(*row.facts().number) : QString();
            line.key = keyText(item);
        }
        sections.last().lines.append(line);
    }
    // "Welcome everybody" above the first divider belongs on the first page, not on a page of its own.
    const auto isSong = [](const StageLine &line) {
        return !line.isCue;
    };
    // An empty leading section passes this test too, and is dropped without adding anything. With
    // no divider at all, a setlist of cues alone keeps its title as heading.
    if (sections.size() > 1
        && std::none_of(sections[0].lines.cbegin(), sections[0].lines.cend(), isSong)) {
        // The leading cues go ahead of the section's own lines, notes cue included, which keeps
        // the running order.
        sections[1].lines = sections[0].lines + sections[1].lines;
        sections.removeFirst();
    }
    // Runs after the merge, so a first divider without entries survives if it has just taken over
    // the leading cues.
    sections.removeIf([](const StageSection &section) {
        return section.lines.isEmpty();
    });
    // heightBound divides by the tallest section's height, so the result must hold at least one
    // section.
    if (sections.isEmpty())
        sections.append({title.simplified(), {}});
    return sections;
}

namespace {

// Slack in points for the rounding of summed widths and heights, so that a line exactly as wide as
// the area still fits.
constexpr double kEpsilon = 1e-6;
// Widths are measured once at this size to estimate the type; the estimate is then checked at
// the size itself.
constexpr double kReferencePoints = 10.0;

// A section's height in song lines, each cue on one line.
double sectionLines(const StageSection &section)
{
    double lines = stage::kHeadingLines;
    for (const StageLine &line : section.lines)
        lines += line.isCue ? stage::kCueScale : 1.0;
    return lines;
}

// The type size at which the tallest section just fills the height. Twenty songs and the heading
// make 22 lines, or 35.2 times the type size with spacing, so a height of 704 gives 20 points.
// Wrapped cues only add height, so the real size can be smaller.
double heightBound(const QList<StageSection> &sections, double height)
{
    double tallest = 0;
    for (const StageSection &section : sections)
        tallest = std::max(tallest, sectionLines(section));
    return height / (tallest * stage::kLineHeight);
}

// The widths of the number and key columns at a type size.
void measureColumns(StageLayout &layout, const QList<StageSection> &sections,
                    const StageTextWidth &width)
{
    // The widths start again from zero because the layout is measured anew at each smaller size;
    // the old maxima would keep the columns too wide.
    layout.numberWidth = 0;
    layout.keyWidth = 0;
    for (const StageSection &section : sections) {
        for (const StageLine &line : section.lines) {
            if (line.isCue)
                continue;
            layout.numberWidth = std::max(layout.numberWidth,
                                          width(StageFace::Number, line.number, layout.points));
            if (!line.key.isEmpty())
                layout.keyWidth
                    = std::max(layout.keyWidth, width(StageFace::Key, line.key, layout.points));
        }
    }
}

// The width a song's line takes: number column, title and key column.
double songWidth(const StageLayout &layout, const StageLine &line, const StageTextWidth &width)
{
    // The key column counts for every song once any song has a key, even for a song without one,
    // so that the keys line up.
    double used = layout.titleColumn() + width(StageFace::Title, line.text, layout.points);
    if (layout.keyWidth > 0)
        used += layout.points * stage::kGap + layout.keyWidth;
    return used;
}

// A cue's text broken at spaces into lines no wider than maxWidth; a word wider than that stands
// on a line of its own.
QStringList wrapped(const QString &text, double points, double maxWidth,
                    const StageTextWidth &width)
{
    QStringList lines;
    QString current;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = current.isEmpty() ? word : current + u' ' + word;
        if (current.isEmpty() || width(StageFace::Cue, longer, points) <= maxWidth + kEpsilon) {
            current = longer;
        } else {
            lines.append(current);
            current = word;
        }
    }
    // An empty text still gives one empty line, so each cue keeps at least one printed line.
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}

// The sections as printed at the layout's type size, one page each, cues broken into lines.
QList<StagePage> printedSections(const StageLayout &layout, const QList<StageSection> &sections,
                                 double areaWidth, const StageTextWidth &width)
{
    // Cues start at the title column but may run to the right edge, across the key column.
    const double cueWidth = areaWidth - layout.titleColumn();
    QList<StagePage> printed;
    for (const StageSection &section : sections) {
        StagePage page{section.heading, {}};
        for (const StageLine &line : section.lines) {
            if (!line.isCue) {
                page.lines.append(line);
                continue;
            }
            for (const QString &part : wrapped(line.text, layout.cuePoints(), cueWidth, width))
                page.lines.append(StageLine{true, QString(), part, QString()});
        }
        printed.append(page);
    }
    return printed;
}

double pageHeight(const StageLayout &layout, const StagePage &page)
{
    double height = layout.headingHeight();
    for (const StageLine &line : page.lines)
        height += layout.lineHeight(line);
    return height;
}

// Tests headings, song lines and page heights. Cue widths are left out because wrapping has
// already dealt with them; their extra lines count in the height.
bool fits(const StageLayout &layout, const QList<StagePage> &printed, QSizeF area,
          const StageTextWidth &width)
{
    for (const StagePage &page : printed) {
        if (width(StageFace::Heading, page.heading, layout.headingPoints())
            > area.width() + kEpsilon)
            return false;
        if (pageHeight(layout, page) > area.height() + kEpsilon)
            return false;
        for (const StageLine &line : page.lines) {
            if (!line.isCue && songWidth(layout, line, width) > area.width() + kEpsilon)
                return false;
        }
    }
    return true;
}

// The largest type at which every song line and heading fits the width, from widths measured at
// the reference size (advances grow in proportion to the type).
double widthBound(const QList<StageSection> &sections, double areaWidth,
                  const StageTextWidth &width)
{
    StageLayout reference;
    reference.points = kReferencePoints;
    measureColumns(reference, sections, width);
    double widest = 0;
    for (const StageSection &section : sections) {
        widest = std::max(widest,
                          width(StageFace::Heading, section.heading, reference.headingPoints()));
        for (const StageLine &line : section.lines) {
            if (!line.isCue)
                widest = std::max(widest, songWidth(reference, line, width));
        }
    }
    // If the widest line takes 250 points at the reference size of 10, an area 500 wide allows 20
    // points. With nothing measurable, width sets no limit.
    return widest > 0 ? areaWidth * kReferencePoints / widest : stage::kMaxPoints;
}

} // namespace

StageLayout layOutStage(const QList<StageSection> &sections, QSizeF area,
                        const StageTextWidth &width)
{
    const double estimate = std::min({stage::kMaxPoints, heightBound(sections, area.height()),
                                      widthBound(sections, area.width(), width)});
    StageLayout layout;
    // Rounds down to half points: 23.7 becomes 23.5. Anything below the minimum is raised to it.
    layout.points = std::max(stage::kMinPoints, std::floor(estimate * 2.0) / 2.0);
    QList<StagePage> printed;
    // Half points are exact in a double, so the steps land on the minimum itself and the loop ends
    // there, whether or not everything fits.
    for (;; layout.points -= 0.5) {
        measureColumns(layout, sections, width);
        printed = printedSections(layout, sections, area.width(), width);
        if (layout.points <= stage::kMinPoints || fits(layout, printed, area, width))
            break;
    }

    // Only at the smallest type can a section be taller than a page.
    for (const StagePage &section : printed) {
        StagePage page{section.heading, {}};
        double used = layout.headingHeight();
        for (const StageLine &line : section.lines) {
            const double height = layout.lineHeight(line);
            // A page takes at least one line, however tall, so a heading is not left alone on a
            // page before its first line.
            if (used + height > area.height() + kEpsilon && !page.lines.isEmpty()) {
                layout.pages.append(page);
                // Built from the section's own heading, so a third page does not repeat the
                // suffix.
                page = StagePage{section.heading + QStringLiteral(" (continued)"), {}};
                used = layout.headingHeight();
            }
            page.lines.append(line);
            used += height;
        }
        // Also reached by a section without lines, which gives a page with just its heading.
        layout.pages.append(page);
    }
    return layout;
}

double stageFontPoints(const QList<ListViewItem> &rows, double pageHeightPoints)
{
    // The title can be blank because a heading counts as two lines whatever its text. Widths and
    // cue wrapping are ignored and the size is not rounded, so it can differ from the size
    // layOutStage settles on.
    return std::clamp(heightBound(stageSections(QString(), rows), pageHeightPoints),
                      stage::kMinPoints, stage::kMaxPoints);
}

} // namespace quillory
