#pragma once

#include "core/chart.h"
#include "core/transpose.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace quillory {

class ChartCanvas;
struct SetlistItem;

// The chart of the selected song beside the list: its title, the key it is played in, and its
// lines with the chords over the lyrics, in type that grows with the pane.
class ChartPane : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPane(QWidget *parent = nullptr);

    // Reads the song's file and shows its chart, moved to tonight's key when there is one.
    void showSong(const QString &filePath, const SetlistItem &song, const QString &tonightKey);
    // Shows a line of text instead of a chart.
    void showMessage(const QString &text);

    // The chart as shown, chords moved, and what the key line says.
    const Chart &shownChart() const { return m_chart; }
    QString keyLine() const;
    // The size of the lyrics' type, in pixels; it follows the pane's width.
    double typeSize() const;

private:
    void showChart(const Chart &chart, const QString &title, const QString &artist,
                   const QString &keyLine);

    QLabel *m_title = nullptr;
    QLabel *m_artist = nullptr;
    QLabel *m_key = nullptr;
    QLabel *m_message = nullptr;
    QScrollArea *m_scroll = nullptr;
    ChartCanvas *m_canvas = nullptr;
    Chart m_chart;
    QString m_filePath;
};

} // namespace quillory
