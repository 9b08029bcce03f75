/*
 * Reads a song file, moves its chords to the key it is played in, and draws the result as rows of
 * chords and lyrics that scroll under a title, artist and key. Each song goes from file to parsed
 * chart, to transposed chart, to the canvas, which breaks it into rows for its own width and keeps
 * them for painting. The area under the header holds either the chart or a line of text, and the
 * two show functions switch between them. The path of the song last shown is remembered, so that
 * showing it again keeps the scroll position.
 */
#include "pages/home_page/chart_pane.h"

#include "core/library.h"
#include "platform/chart_painter.h"
#include "platform/theme.h"

#include <QFile>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

// Paints the laid-out chart; laid out again whenever its width changes.
class ChartCanvas : public QWidget
{
public:
    explicit ChartCanvas(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("chartCanvas"));
    }

    void setChart(const Chart &chart)
    {
        m_chart = chart;
        relayout();
    }
    double typeSize() const { return m_style.size; }

    // The type grows with the room: one size of the lyrics for about forty of its characters.
    void relayout()
    {
        // At least 1, so that a canvas without a width yet still gives the layout a number above
        // zero.
        const double width = std::max(this->width(), 1);
        // A width of 680 asks for size 20; below 442 it stays at 13 and above 1020 at 30. The
        // style has to be set before the layout, because margin() is derived from it.
        m_style = ChartStyle::scaled(std::clamp(width / 34.0, 13.0, 30.0));
        m_rows = layoutChart(m_chart, m_style, width - 2 * margin(), this);
        // The scroll area resizes the canvas to its viewport but not below this height, which is
        // what makes a long chart scroll.
        setMinimumHeight(int(rowsHeight(m_rows) + 2 * margin()));
        update();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A new layout sets the minimum height and so can resize the canvas again; reacting to the
        // width alone keeps that from starting another layout.
        if (width() != m_laidOutWidth) {
            m_laidOutWidth = width();
            relayout();
        }
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Only the rows in view are drawn: a long chart is mostly scrolled away.
        const QRect dirty = event->rect();
        double top = margin();
        for (const ChartRow &row : std::as_const(m_rows)) {
            // Rows are stacked downwards, so once one starts below the dirty area the rest do too.
            if (top > dirty.bottom())
                break;
            if (top + row.height >= dirty.top())
                paintChartRow(painter, row, m_style, margin(), top, width() - 2 * margin());
            top += row.height;
        }
    }

private:
    // Layout, minimum height and painting all take the margin from here; if they differed, rows
    // would be cut off or misplaced.
    double margin() const { return std::max(8.0, m_style.size * 0.8); }

    Chart m_chart;
    ChartStyle m_style = ChartStyle::scaled(14);
    QList<ChartRow> m_rows;
    // No real width is -1, so the first resize always lays the chart out.
    int m_laidOutWidth = -1;
};

ChartPane::ChartPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chartPane"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground);
    theme::follow(this, [this] {
        setStyleSheet(theme::listBackgroundSheet(objectName()));
    });

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("chartTitle"));
    m_title->setFont(theme::titleFont(20, QFont::Medium));
    m_title->setWordWrap(true);
    m_artist = new QLabel(this);
    m_artist->setObjectName(QStringLiteral("chartArtist"));
    theme::follow(m_artist, [this] {
        m_artist->setStyleSheet(theme::textColorSheet(theme::colors().mutedText));
    });
    m_key = new QLabel(this);
    m_key->setObjectName(QStringLiteral("chartKey"));
    m_key->setFont(theme::bodyFont(15, QFont::Bold));
    theme::follow(m_key, [this] {
        m_key->setStyleSheet(theme::textColorSheet(theme::scheme().primary));
    });
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("chartMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    theme::follow(m_message, [this] {
        m_message->setStyleSheet(theme::textColorSheet(theme::colors().hintText));
    });

    m_canvas = new ChartCanvas(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chartScroll"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(16, 12, 16, 4);
    header->setSpacing(2);
    header->addWidget(m_title);
    header->addWidget(m_artist);
    header->addWidget(m_key);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    // The message and the scroll area have the same stretch, and as one of them is hidden, the
    // other gets all the room under the header.
    layout->addWidget(m_message, 1);
    layout->addWidget(m_scroll, 1);
    showMessage(QString());
}

void ChartPane::showSong(const QString &filePath, const SetlistItem &song,
                         const QString &tonightKey)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("The song's file cannot be read."));
        // Set after showMessage, which clears the title.
        m_title->setText(song.title());
        return;
    }
    const Chart read = readChart(file.readAll());
    const PlayedKey played = playedKey(read.key, read.capo, tonightKey);
    // Compared before the path is overwritten below. After a message the stored path is empty, so
    // even the same song then starts at its top.
    const bool samePlace = filePath == m_filePath;
    m_filePath = filePath;
    // The file's own title and artist win; those of the setlist fill in where the file has none.
    showChart(transposeChart(read, played.semitones, played.spelling),
              read.title.isEmpty() ? song.title() : read.title,
              read.artist.isEmpty() ? song.artist() : read.artist, playedKeyText(played, tonightKey));
    // Another song starts at its top; the same one again stays where it was read.
    if (!samePlace)
        m_scroll->verticalScrollBar()->setValue(0);
}

void ChartPane::showChart(const Chart &chart, const QString &title, const QString &artist,
                          const QString &keyLine)
{
    m_chart = chart;
    m_title->setText(title);
    m_artist->setText(artist);
    m_artist->setVisible(!artist.isEmpty());
    m_key->setText(keyLine);
    m_key->setVisible(!keyLine.isEmpty());
    m_message->hide();
    m_scroll->show();
    m_canvas->setChart(chart);
}

void ChartPane::showMessage(const QString &text)
{
    m_filePath.clear();
    m_chart = {};
    m_title->clear();
    m_artist->hide();
    // Cleared as well as hidden, since keyLine() reads the label's text whether it is visible or
    // not.
    m_key->clear();
    m_key->hide();
    m_message->setText(text);
    m_message->show();
    m_scroll->hide();
}

QString ChartPane::keyLine() const
{
    return m_key->text();
}

double ChartPane::typeSize() const
{
    return m_canvas->typeSize();
}

} // namespace quillory
