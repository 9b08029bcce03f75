/*
 * Takes the setlist on stage and records what was played. The stage view gets a run made from the
 * document's rows and plan, along with the path of the played log, and once it is left the log is
 * loaded again from disk. Marking the setlist as played goes without the view and appends a record
 * for each song until a write fails. Both ways end in the same refresh, because the lists show
 * values worked out from the log.
 */
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "core/setlist_document.h"
#include "core/stage_run.h"
#include "core/timeline.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "pages/home_page/stage_view.h"
#include "platform/alert_bar.h"
#include "platform/theme.h"

#include <QDateTime>
#include <QScreen>

namespace quillory {

void MyHomePage::openStageView()
{
    // One stage view at a time: while one is open, a second call brings it to the front and leaves
    // its run alone.
    if (m_stageView) {
        m_stageView->raise();
        m_stageView->activateWindow();
        return;
    }
    const SetlistDocument &document = m_hpm.document();
    PlayedHistory &played = m_hpm.sourceList().played();
    const StageRun run(document.rows(), document.plan(), m_gdm.settings.timeBetween,
                       document.name());
    m_stageView = new StageView(run, played.path());
    m_stageView->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_stageView, &StageView::left, this, [this] {
        // What the view wrote went to the file; the sums are read from it again.
        m_hpm.sourceList().played().load(m_gdm.currentSourcePath);
        // Has to follow the load, since the refresh reads the sums that the load has just brought
        // up to date.
        playedLogChanged();
    });
    // On the screen the window is on, all of it, also where no window manager makes it so.
    if (const QScreen *screen = this->screen())
        m_stageView->setGeometry(screen->geometry());
    m_stageView->showFullScreen();
    m_stageView->activateWindow();
    m_stageView->setFocus();
}

StageView *MyHomePage::stageView() const
{
    return m_stageView;
}

void MyHomePage::markPlayed()
{
    const SetlistDocument &document = m_hpm.document();
    const SetPlan &plan = document.plan();
    // Start times count in seconds from midnight, so the current time is brought down from
    // milliseconds.
    const QList<ListViewItem> &rows = document.rows();
    // Each song at its clock time; without a start time, one after another from now.
    const qint64 start
        = plan.startTime ? *plan.startTime : QTime::currentTime().msecsSinceStartOfDay() / 1000;
    const Timeline timeline = computeTimeline(rows, m_gdm.settings.timeBetween, start);
    QString error;
    int written = 0;
    // The first failed write ends the loop. Records appended before it stay in the log.
    for (qsizetype i = 0; i < rows.size() && error.isEmpty(); ++i) {
        const SetlistItem &song = *rows[i].item;
        if (!song.isSong())
            continue;
        // A gig that runs past midnight keeps the plan's date while the clock wraps: a start at
        // 23:50 is 85800, a song 20 minutes later is at 87000, and the remainder 600 stands for
        // 00:10. A row without a clock time takes the start time.
        const PlayedSong record{plan.date.isValid() ? plan.date : QDate::currentDate(),
                                plan.venue,
                                document.name(),
                                song.fileName(),
                                timeline.clockTimes[i].value_or(start) % kSecondsPerDay,
                                song.duration()};
        error = m_hpm.sourceList().played().append(record);
        if (error.isEmpty())
            ++written;
    }
    playedLogChanged();
    if (!error.isEmpty())
        AlertBar::showAlert(this, QStringLiteral("The played log could not be written: ") + error);
    else
        AlertBar::showAlert(this, QStringLiteral("%1 songs marked as played").arg(written),
                            theme::colors().notice, 4000, QStringLiteral("info"));
}

void MyHomePage::showPlayColumns()
{
    m_sourcePanel->setPlayColumns(m_gdm.settings.showLastPlayed, m_gdm.settings.showPlays);
}

// The setlist model keeps marks that are partly worked out from the played songs, so it is told
// first. The source list is then filtered again, and only after that are the rows of both lists
// built.
void MyHomePage::playedLogChanged()
{
    m_setlistPanel->model()->playedLogChanged();
    m_hpm.sourceList().refilter();
    build(SourceRows | SetlistRows);
}

} // namespace quillory
