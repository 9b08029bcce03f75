#pragma once

#include "core/stage_run.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace quillory {

// The screen for the laptop on the stage floor: the song now in large type (title, tonight's
// key, tempo), the next one below it, the clock, how far ahead of or behind the plan the band
// is, the cues of the instructions, and the flex songs to drop when the night runs late. Dark,
// in high contrast, readable from two metres.
//
// Space, Right or Page Down (what a foot pedal sends) moves on: the song before is played and
// goes into the played log with the time it started. Left or Page Up goes back; Escape leaves,
// and a song that was playing goes into the log as played until then.
class StageView : public QWidget
{
    Q_OBJECT
public:
    StageView(const StageRun &run, const QString &playedLog, QWidget *parent = nullptr);
    ~StageView() override;

    const StageRun &run() const { return m_run; }
    // The clock the view reads, seconds since the epoch; for tests, which cannot wait for the
    // night to pass.
    void setClockForTests(std::function<qint64()> now);
    // Draws the texts again for the clock as it is now.
    void refresh();
    // The pixel height of the song's title as the screen shows it now.
    int titlePixelHeight() const;

Q_SIGNALS:
    // The view was left; it closes itself.
    void left();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void moveOn();
    void moveBack();
    void leave();
    void log(const std::optional<PlayedSong> &record);
    void fitFonts();
    QLabel *label(const char *name, Qt::Alignment align);

    StageRun m_run;
    QString m_playedLog;
    std::function<qint64()> m_now;
    QTimer m_tick;
    bool m_leaving = false;
    QString m_logError;
    QLabel *m_offset = nullptr;
    QLabel *m_clock = nullptr;
    QLabel *m_cue = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_facts = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_next = nullptr;
    QLabel *m_drop = nullptr;
    QLabel *m_hint = nullptr;
};

} // namespace quillory
