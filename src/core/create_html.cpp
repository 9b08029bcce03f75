/*
 * Turns a finished setlist into one HTML string: head and styles, title, a table with one row for
 * each entry, then the optional energy curve and a paragraph of totals. createHTML appends these
 * pieces in page order, taking its counts, durations and times from the rows' facts and the
 * setlist's figures instead of adding them up. Titles, artists and keys pass through escapeHtml on
 * the way in. The start time and the key setting decide the optional columns, for the heading row
 * and the song cells alike, so a change to the columns has to be made in both.
 */
#include "core/create_html.h"

#include "core/energy_curve.h"
#include "core/musical_key.h"
#include "core/setlist_row.h"
#include "core/text_rules.h"

namespace quillory {

namespace {

// Stops inside the open title element: the escaped title has to follow at once, and
// kHeadAfterTitle begins by closing it.
const char kHeadBeforeTitle[]
    = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<html>\n"
      "<head><title>Setlist - ";

// The class names here are tied by spelling alone to those written by colorMap, rowClass and the
// row literals in createHTML. A name changed on one side only gives no error; the rows just lose
// their colours.
const char kHeadAfterTitle[] = "</title>\n"
                               "<meta charset=\"utf-8\">\n"
                               "<style type=\"text/css\">\n"
                               "  body {\n"
                               "    color: #000000;\n"
                               "    font-size:10pt;\n"
                               "    background-color:#FFFFFF;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  p {\n"
                               "    font-size:10pt;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  h1 {\n"
                               "    font-size:14pt;\n"
                               "    font-family:Arial, Helvetica, sans-serif;\n"
                               "    }\n"
                               "  table {\n"
                               "    font-size:10pt;\n"
                               "    border:1px solid #999999;    border-collapse:collapse;\n"
                               "    padding:5px;\n"
                               "    }\n"
                               "  td {\n"
                               "    padding:5px;\n"
                               "    border:1px solid #999999;\n"
                               "    }\n"
                               "  .divi td {\n"
                               "    background-color:#555555;\n"
                               "    color:#FFFFFF;\n"
                               "    }\n"
                               "  .whtback td {\n"
                               "    background-color:#FFFFFF;\n"
                               "    }\n"
                               "  .redback td {\n"
                               "    background-color:#FFE0E0;\n"
                               "    }\n"
                               "  .grnback td {\n"
                               "    background-color:#E0FFE0;\n"
                               "    }\n"
                               "  .bluback td {\n"
                               "    background-color:#E0E0FF;\n"
                               "    }\n"
                               "  .yelback td {\n"
                               "    background-color:#FFFFc8;\n"
                               "    }\n"
                               "  .cynback td {\n"
                               "    background-color:#C8FFFF;\n"
                               "    }\n"
                               "  .purback td {\n"
                               "    background-color:#FFC8FF;\n"
                               "    }\n"
                               "  .inst td {\n"
                               "    color: #777777;\n"
                               "    }\n"
                               "  .unkn td {\n"
                               "    color: #FF0000;\n"
                               "    }\n"
                               "  td.cent {\n"
                               "    text-align:center;\n"
                               "    }\n"
                               "</style>\n"
                               "</head>\n"
                               "<body>\n";

QString rowClass(const SetlistItem &song, bool showColors)
{
    if (!showColors || song.color().isEmpty())
        return QStringLiteral("whtback");
    // The map's keys are lower case, so the code is lowered before the lookup: "R" and "r" both
    // give redback.
    return colorMap().value(song.color().toLower(), QStringLiteral("FFFFFF"));
}

// The over/under text, in a warning colour when over; lightColor for the dark divider rows.
QString pageTargetHtml(qint64 target, qint64 actual, bool lightColor)
{
    return targetHtml(target, actual,
                      lightColor ? QStringLiteral("#FFAB91") : QStringLiteral("#C62828"));
}

// What a divider's songs cell says beside the count: its break and how its section meets its target.
QString sectionPlanHtml(const ListViewItem &row)
{
    // Each part brings its own leading "; " because the text is appended straight after the count.
    // A divider with neither break nor target adds nothing, and its cell reads just "5 songs".
    QString text;
    if (row.item->breakLength() > 0)
        text += QStringLiteral("; break ") + int2Duration(row.item->breakLength());
    if (row.item->target() > 0)
        text += QStringLiteral("; ")
            + pageTargetHtml(row.item->target(), row.facts().sectionDuration, true);
    return text;
}

// The names of the columns over the first row, in the order of the cells below them. A name
// never wraps: the column is made wide enough for it.
QString headingRow(bool timeColumn, bool showKeys)
{
    // The name goes in unescaped, so it must be fixed text without markup characters, as it is in
    // the calls below.
    const auto cell = [](const char *name, bool centred) {
        return QStringLiteral("<td%1 style=\"white-space:nowrap;border:1px solid #999999;\"><b>")
                   .arg(centred ? QStringLiteral(" class=\"cent\"") : QString())
            + QLatin1String(name) + QStringLiteral("</b></td>\n");
    };
    // Browsers can repeat a thead at the top of each printed page, which keeps the columns named
    // when a long table breaks across sheets.
    QString row = QStringLiteral("<thead><tr>\n");
    if (timeColumn)
        row += cell("Time", true);
    // Six columns are always there; Time in front and Key at the end make it eight at most.
    row += cell("#", true) + cell("Title", false) + cell("Artist", false) + cell("Duration", true)
        + cell("Tempo", true) + cell("Energy", true);
    if (showKeys)
        row += cell("Key", true);
    return row + QStringLiteral("</tr></thead>\n");
}

} // namespace

// Built once, on the first call, and kept until the program ends, so callers may hold the
// reference. The values are class names from the page's style sheet, not colours.
const QHash<QString, QString> &colorMap()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("y"), QStringLiteral("yelback")},
        {QStringLiteral("r"), QStringLiteral("redback")},
        {QStringLiteral("g"), QStringLiteral("grnback")},
        {QStringLiteral("b"), QStringLiteral("bluback")},
        {QStringLiteral("c"), QStringLiteral("cynback")},
        {QStringLiteral("p"), QStringLiteral("purback")},
    };
    return map;
}

// Works in one pass over the input, so the "&" of an entity it has just written is never escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". Text must come through here exactly once, as a second
// call would turn "&amp;" into "&amp;amp;".
QString escapeHtml(const QString &text)
{
    QString out;
    // Room for the text as it stands; the string grows by itself when entities make it longer.
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'/':
            out += QLatin1String("&#47;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString createHTML(const SetlistOutput &setlist, const PageOptions &options)
{
    const QList<ListViewItem> &rows = setlist.rows;
    const SetPlan &plan = setlist.plan;
    const bool showColors = setlist.look.showColors;
    const bool showKeys = setlist.look.showKeys;
    // Gives nothing at all when keys are off, so the row literals can append it without a test.
    // Divider rows call it with empty text to get a blank cell that keeps the column filled.
    const auto keyCell = [showKeys](const QString &text) {
        return showKeys
            ? QStringLiteral("\n<td class=\"cent\">") + escapeHtml(text) + QStringLiteral("</td>")
            : QString();
    };
    // The clock time stands in a first column, only when the setlist has a start time.
    const bool timeColumn = plan.startTime.has_value();
    // Rows without a clock time of their own put this in front; without it their cells would stand
    // one column too far left.
    const QString emptyTimeCell = timeColumn ? QStringLiteral("<td></td>\n") : QString();
    // Escaped once and used twice, in the head's title and in the heading.
    const QString safeTitle = escapeHtml(setlist.title);
    QString page = QLatin1String(kHeadBeforeTitle) + safeTitle + QLatin1String(kHeadAfterTitle);
    page += QStringLiteral("<h1>") + safeTitle + QStringLiteral("</h1>\n");
    if (options.forPaper)
        page += QStringLiteral("<table width=\"100%\">\n") + headingRow(timeColumn, showKeys);
    else
        page += QStringLiteral("<table>\n");

    for (const ListViewItem &row : rows) {
        // Read without a null test, so each row must point to an item that stays alive during the
        // call.
        const SetlistItem &item = *row.item;
        // The divider flag is tested first and so wins if both flags are set; an item with neither
        // flag is drawn as a song.
        if (item.isDivider) {
            // The section's figures borrow the song columns: the count and plan stand under
            // Artist, the total under Duration, Tempo stays blank, and the energy stands under
            // Energy with two decimals, so 6.5 shows as "6.50". A section energy of 0 or less
            // leaves that cell blank.
            page += QStringLiteral("<tr class=divi>\n") + emptyTimeCell
                + QStringLiteral("<td></td>\n<td>") + escapeHtml(item.title())
                + QStringLiteral("</td>\n<td>") + QString::number(row.facts().sectionSongCount)
                + QStringLiteral(" songs") + sectionPlanHtml(row)
                + QStringLiteral("</td>\n<td class=\"cent\">")
                + int2Duration(row.facts().sectionDuration)
                + QStringLiteral("</td>\n<td></td>\n<td class=\"cent\">")
                + (row.facts().sectionEnergy > 0
                       ? QString::number(row.facts().sectionEnergy, 'f', 2)
                       : QString())
                + QStringLiteral("</td>") + keyCell(QString()) + QStringLiteral("\n</tr>");
        } else if (item.isInstruction) {
            page += QStringLiteral("<tr class=inst>\n") + emptyTimeCell
                + QStringLiteral("<td></td>\n<td>") + escapeHtml(item.title())
                + QStringLiteral("</td>\n<td></td><td></td><td></td>\n</tr>");
        } else {
            // The class is written without quotes, so rowClass must return a single word with no
            // spaces.
            page += QStringLiteral("<tr class=") + rowClass(item, showColors)
                + QStringLiteral(">\n");
            if (timeColumn) {
                // A song without a clock time still gets its cell, only empty, so the rest of the
                // row stays in line.
                page += QStringLiteral("<td class=\"cent\">")
                    + (row.facts().clockTime ? clockText(*row.facts().clockTime) : QString())
                    + QStringLiteral("</td>\n");
            }
            // A song without a number, tempo or energy keeps a blank cell for it, while the
            // duration is written whatever its value. The key is passed as plain text because
            // keyCell does the escaping.
            page += QStringLiteral("<td class=\"cent\">")
                + (row.facts().number ? QString::number(*row.facts().number) : QString())
                + QStringLiteral("</td>\n<td>") + escapeHtml(item.title())
                + QStringLiteral("</td>\n<td>") + escapeHtml(item.artist())
                + QStringLiteral("</td>\n<td class=\"cent\">") + int2Duration(item.duration())
                + QStringLiteral("</td>\n<td class=\"cent\">") + positiveOrEmpty(item.tempo())
                + QStringLiteral("</td>\n<td class=\"cent\">") + positiveOrEmpty(item.energy())
                + QStringLiteral("</td>") + keyCell(keyText(item)) + QStringLiteral("\n</tr>");
        }
    }

    page += QStringLiteral("</table>\n");
    if (options.energyCurve) {
        // An empty curve adds no image, even when the option asks for one.
        const EnergyCurve curve = energyCurve(rows);
        if (!curve.isEmpty())
            page += energyCurveSvg(curve, 640, 140);
    }
    const SetlistFigures &figures = setlist.figures;
    const qint64 runningTime = figures.runningTime;
    // The space at the end is written whether or not the net time follows in brackets, so the line
    // can end in a space.
    page += QStringLiteral("<p>") + QString::number(figures.songCount)
        + QStringLiteral(" songs; running time: ") + int2Duration(runningTime, true)
        + QLatin1Char(' ');
    if (setlist.timeBetween != 0)
        page += QLatin1Char('(') + int2Duration(figures.netTime, true) + QLatin1Char(')');
    // The parts are collected first and joined afterwards, so "; " stands only between parts that
    // are present, and the line break appears only when there is at least one.
    QStringList planParts;
    if (figures.endTime) {
        // The start time is read here without a test of its own, so figures.endTime may be set
        // only when the plan has a start time.
        planParts.append(clockText(*plan.startTime) + QStringLiteral(" to ")
                         + clockText(*figures.endTime));
    }
    if (figures.breaks > 0)
        planParts.append(QStringLiteral("breaks ") + int2Duration(figures.breaks, true));
    // The target is held against the running time, not the net time shown in brackets. The darker
    // warning colour is used because this paragraph stands on the white page.
    if (plan.target > 0)
        planParts.append(pageTargetHtml(plan.target, runningTime, false));
    if (!planParts.isEmpty())
        page += QStringLiteral("<br>\n") + planParts.join(QStringLiteral("; "));
    return page;
}

// 120 gives "120", while 0 and -1 give an empty string. QString::number puts in no group
// separators, so 1200 stays "1200".
QString positiveOrEmpty(qint64 value)
{
    return value > 0 ? QString::number(value) : QString();
}

} // namespace quillory
