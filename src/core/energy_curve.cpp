/*
 * Turns a setlist's rows into a line chart of song energies and writes that chart as SVG text.
 * energyCurve walks the rows once and gathers points, runs and section marks by song position.
 * energyCurveSvg maps them to pixels through an EnergyCurveFrame that takes the curve's own
 * songCount and maxEnergy, so the curve must be complete before it is drawn.
 */
#include "core/energy_curve.h"

#include "core/create_html.h"
#include "core/text_rules.h"
#include "core/setlist_row.h"

namespace quillory {

EnergyCurve energyCurve(const QList<ListViewItem> &rows)
{
    EnergyCurve curve;
    QList<EnergyCurve::Point> run;
    // Rows with energy 3, a divider, energy 0 and energy 5 give points at positions 0 and 2 in two
    // runs, a section at 1 and a songCount of 3.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SetlistItem &item = *rows[i].item;
        // A divider takes no position and leaves the run open, so the line goes on across it.
        if (item.isDivider) {
            curve.sections.append({curve.songCount, item.title()});
            continue;
        }
        if (item.isInstruction)
            continue;
        if (item.energy() > 0) {
            run.append({curve.songCount, i, item.energy(), item.title()});
            curve.maxEnergy = std::max(curve.maxEnergy, item.energy());
        } else if (!run.isEmpty()) {
            curve.runs.append(run);
            run.clear();
        }
        // Songs without an energy are counted too, which keeps their slot free in the chart.
        ++curve.songCount;
    }
    // A run that reaches the last row has had no song to close it.
    if (!run.isEmpty())
        curve.runs.append(run);
    return curve;
}

double EnergyCurveFrame::x(double position) const
{
    // With a width of 400 and 4 songs, position 0 falls 50 right of left. The lower bound of 1
    // avoids dividing by zero when there are no songs.
    return left + width * (position + 0.5) / double(std::max<qsizetype>(songCount, 1));
}

double EnergyCurveFrame::y(qint64 energy) const
{
    // SVG's y grows downwards, so the scaled energy is taken off the bottom edge: with height 100
    // and maxEnergy 5, energy 1 lies at top + 80.
    return top + height - height * double(energy) / double(std::max<qint64>(maxEnergy, 1));
}

namespace {

QString number(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

QString energyCurveSvg(const EnergyCurve &curve, int width, int height)
{
    // The 26 is the 18 above the plot, where the section titles stand, plus 8 below it.
    const EnergyCurveFrame frame{8, 18, width - 16.0, height - 26.0, curve.songCount, curve.maxEnergy};
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\""
                                 " viewBox=\"0 0 %1 %2\" font-family=\"Arial, Helvetica, sans-serif\""
                                 " font-size=\"10\">\n")
                      .arg(width)
                      .arg(height);
    svg += QStringLiteral("<rect x=\"0.5\" y=\"0.5\" width=\"%1\" height=\"%2\" fill=\"#FFFFFF\""
                          " stroke=\"#999999\"/>\n")
               .arg(width - 1)
               .arg(height - 1);
    for (const EnergyCurve::Section &section : curve.sections) {
        const QString x = number(frame.sectionX(section.position));
        svg += QStringLiteral("<line x1=\"%1\" y1=\"4\" x2=\"%1\" y2=\"%2\" stroke=\"#555555\""
                              " stroke-dasharray=\"3,3\"/>\n")
                   .arg(x, number(height - 4.0));
        svg += QStringLiteral("<text x=\"%1\" y=\"13\" fill=\"#555555\">%2</text>\n")
                   .arg(number(frame.sectionX(section.position) + 3), escapeHtml(section.title));
    }
    for (const QList<EnergyCurve::Point> &run : curve.runs) {
        // A lone point has nothing to join and shows only as its circle.
        if (run.size() > 1) {
            QStringList points;
            for (const EnergyCurve::Point &p : run)
                points.append(number(frame.x(double(p.position))) + u',' + number(frame.y(p.energy)));
            svg += QStringLiteral("<polyline fill=\"none\" stroke=\"#2196F3\" stroke-width=\"2\""
                                  " points=\"%1\"/>\n")
                       .arg(points.join(u' '));
        }
        // Drawn after the line so that the circles lie on top of it.
        for (const EnergyCurve::Point &p : run) {
            svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"#2196F3\"><title>%3 (%4)"
                                  "</title></circle>\n")
                       .arg(number(frame.x(double(p.position))), number(frame.y(p.energy)),
                            escapeHtml(p.title))
                       .arg(p.energy);
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

} // namespace quillory
