#pragma once

#include <QList>
#include <QLocale>
#include <QSizeF>
#include <QString>

#include <functional>

namespace quillory {

struct ListViewItem;

// Paper for the band's printouts: Letter where it is the usual paper, A4 everywhere else.
enum class PaperSize { A4, Letter };
PaperSize paperSizeFor(const QLocale &locale);

// One line of the stage copy, in running order: a song with its number and key, or a cue (an
// instruction: something to say or do on stage), which has neither.
struct StageLine
{
    bool isCue = false;
    QString number;
    QString text;
    QString key;
};

// A section as it goes on paper: its heading and its lines.
struct StageSection
{
    QString heading;
    QList<StageLine> lines;
};

// The sections of the stage copy. Songs above the first divider form a section headed by the
// setlist's title; cues there without a song lead into the first section instead. A divider
// without entries makes no section. A setlist without entries gives one empty section.
QList<StageSection> stageSections(const QString &title, const QList<ListViewItem> &rows);

// The proportions of the stage copy, in the songs' type size.
namespace stage {
inline constexpr double kMinPoints = 18.0;
inline constexpr double kMaxPoints = 40.0;
inline constexpr double kLineHeight = 1.6;   // a song's line, spacing included
inline constexpr double kHeadingLines = 2.0; // the heading takes two song lines
inline constexpr double kHeadingScale = 1.2; // heading type
inline constexpr double kCueScale = 0.75;    // cue type
inline constexpr double kGap = 0.5;          // between number, title and key
} // namespace stage

// The faces of the stage copy; the PDF writer maps them onto fonts.
enum class StageFace { Heading, Number, Title, Key, Cue };

// The advance of a text set in a face at a type size, in points.
using StageTextWidth = std::function<double(StageFace face, const QString &text, double points)>;

// One printed page: a section, or the part of one that did not fit the page before.
struct StagePage
{
    QString heading;
    QList<StageLine> lines; // a cue too long for one line gives one line per printed line
};

// The stage copy laid out on pages of a given area (in points). Every section starts a new
// page. The type is the largest, in half points between kMinPoints and kMaxPoints, at which every
// heading and every song (number, title and key) fits the width on one line and every section
// fits one page; cues wrap in the title column. At the smallest type a longer section goes on
// to the next page under its heading with " (continued)".
struct StageLayout
{
    double points = 0;      // songs
    double numberWidth = 0; // the widest number, in points
    double keyWidth = 0;    // the widest key, 0 when no song has one
    QList<StagePage> pages;

    double headingPoints() const { return points * stage::kHeadingScale; }
    double cuePoints() const { return points * stage::kCueScale; }
    double headingHeight() const { return points * stage::kLineHeight * stage::kHeadingLines; }
    double lineHeight(const StageLine &line) const
    {
        return (line.isCue ? cuePoints() : points) * stage::kLineHeight;
    }
    double titleColumn() const { return numberWidth + points * stage::kGap; }
};
StageLayout layOutStage(const QList<StageSection> &sections, QSizeF area,
                        const StageTextWidth &width);

// The largest type (between kMinPoints and kMaxPoints) at which the longest section, its cues
// on one line each, still fits one page of the given height in points under its heading.
double stageFontPoints(const QList<ListViewItem> &rows, double pageHeightPoints);

} // namespace quillory
