// "Export…" > "Performing-rights report…": what was played at a gig, or in a period, from the
// played log, as a CSV for a performing-rights society.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "core/rights_report.h"
#include "core/song_credits.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"
#include "platform/theme.h"

#include <QToolButton>

namespace quillory {

namespace {

// The periods a report can cover besides one gig: the quarter before this one (as societies
// often ask), this year and the year before.
struct Period
{
    QString label;
    QDate from;
    QDate to;
};

// For 10 February 2024 the quarter index is 0, so this quarter starts on 1 January 2024 and the
// last one runs from 1 October to 31 December 2023. The end dates are the last day of a period,
// not the day after it; this year ends today. The order here is the order in the menu, and the
// chosen position is used to find the period again.
QList<Period> periodsAround(const QDate &today)
{
    // Whole-number division groups the months by three: May gives (5 - 1) / 3 = 1, and 1 * 3 + 1 =
    // 4 makes April the quarter's first month.
    const int quarter = (today.month() - 1) / 3;
    const QDate thisQuarter(today.year(), quarter * 3 + 1, 1);
    const QDate lastQuarter = thisQuarter.addMonths(-3);
    const QDate thisYear(today.year(), 1, 1);
    return {
        {QStringLiteral("Last quarter (%1 to %2)")
             .arg(lastQuarter.toString(Qt::ISODate), thisQuarter.addDays(-1).toString(Qt::ISODate)),
         lastQuarter, thisQuarter.addDays(-1)},
        {QStringLiteral("This year (%1)").arg(today.year()), thisYear, today},
        {QStringLiteral("Last year (%1)").arg(today.year() - 1), thisYear.addYears(-1),
         thisYear.addDays(-1)},
    };
}

// An empty venue or setlist name is left out together with its separator. The text serves both as
// the menu label and as the name from which the export's file name is made.
QString gigLabel(const PlayedGig &gig)
{
    QStringList parts{gig.date.toString(Qt::ISODate)};
    if (!gig.venue.isEmpty())
        parts.append(gig.venue);
    if (!gig.setlist.isEmpty())
        parts.append(gig.setlist);
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Both the most gigs the menu lists and the border between the two kinds of menu values: values
// below it are positions in the gigs, the others are periods shifted up by it.
constexpr qsizetype kGigsOffered = 8;

} // namespace

// Leaving the menu or the path prompt without a choice ends the export before anything is written.
void MyHomePage::exportRightsReport()
{
    const QList<PlayedSong> &log = m_hpm.sourceList().played().songs();
    if (log.isEmpty()) {
        AlertBar::showAlert(this,
                            QStringLiteral("Nothing was played yet: the played log is empty."),
                            theme::colors().notice, 6000, QStringLiteral("info"));
        return;
    }
    const QList<PlayedGig> gigs = gigsOf(log);
    const QList<Period> periods = periodsAround(QDate::currentDate());
    QList<MenuEntry> entries;
    for (qsizetype i = 0; i < std::min(gigs.size(), kGigsOffered); ++i)
        entries.append({QStringLiteral("event"), gigLabel(gigs[i]), QVariant::fromValue(int(i))});
    entries.append(MenuEntry{});
    // The shift is the fixed limit, not the number of gigs listed, so with three gigs the periods
    // still start at 8 and no value can mean both.
    for (qsizetype i = 0; i < periods.size(); ++i)
        entries.append({QStringLiteral("date_range"), periods[i].label,
                        QVariant::fromValue(int(kGigsOffered + i))});
    const QToolButton *button = m_setlistPanel->exportButton();
    const std::optional<QVariant> chosen
        = showPopupMenu(entries, button->mapToGlobal(QPoint(0, button->height())));
    if (!chosen)
        return;
    const int choice = chosen->toInt();
    QList<PlayedSong> plays;
    QString name;
    if (choice < kGigsOffered) {
        plays = playsAt(log, gigs[choice]);
        name = gigLabel(gigs[choice]);
    } else {
        // Choice 9 gives 9 - 8 = 1, which is this year. The lists must keep the order they had
        // when the menu was filled.
        const Period &period = periods[choice - kGigsOffered];
        plays = playsBetween(log, period.from, period.to);
        name = period.from.toString(Qt::ISODate) + QStringLiteral(" to ")
            + period.to.toString(Qt::ISODate);
    }

    const std::optional<QString> path = pickExportPath(
        exportFileName(name, ExportFormat::RightsReport), ExportFormat::RightsReport);
    if (!path)
        return;
    SongCreditsCache credits;
    credits.setFolder(m_gdm.currentSourcePath);
    // The log's records are matched to the library by file name. A song that was played but is no
    // longer in the library gets an empty title from the lookup below.
    QHash<QString, QString> titles;
    for (const SetlistItemPtr &song : m_gdm.getAllSongs()->items)
        titles.insert(song->fileName(), song->title());
    writeExport(*path, rightsReportCsv(plays, [&](const QString &fileName) {
        const SongCredits &writers = credits.of(fileName);
        return ReportedSong{titles.value(fileName), writers.composer, writers.lyricist};
    }));
}

} // namespace quillory
