#pragma once

#include <QList>
#include <QString>

namespace quillory {

struct ListViewItem;

// The energy of a setlist's songs in their order, as a line chart draws it.
struct EnergyCurve
{
    struct Point
    {
        qsizetype position = 0; // the song's place among the setlist's songs, from 0
        qsizetype row = 0;      // its row in the setlist
        qint64 energy = 0;
        QString title;
        bool operator==(const Point &) const = default;
    };
    struct Section
    {
        qsizetype position = 0; // songs above the divider: it stands between position - 1 and position
        QString title;
        bool operator==(const Section &) const = default;
    };

    qsizetype songCount = 0;
    qint64 maxEnergy = 0;
    // Songs with an energy above 0, in runs: a song without one breaks the line, leaving a gap.
    QList<QList<Point>> runs;
    QList<Section> sections;

    bool isEmpty() const { return runs.isEmpty(); }
};

EnergyCurve energyCurve(const QList<ListViewItem> &rows);

// Where the curve's points fall in a plot area: songs in the middle of equal slots across the
// width, so a section line falls between two songs; energy 0 at the bottom, the highest at the top.
struct EnergyCurveFrame
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    qsizetype songCount = 0;
    qint64 maxEnergy = 0;

    double x(double position) const;
    double y(qint64 energy) const;
    // The x of a section line: halfway between the song before it and the song after it.
    double sectionX(qsizetype position) const { return x(double(position) - 0.5); }
};

// The curve as an inline SVG image for the printed page, width by height pixels; each point
// names its song when hovered in the browser.
QString energyCurveSvg(const EnergyCurve &curve, int width, int height);

} // namespace quillory
