/*
 * Shows a running set in large type and steps through it from the keyboard. The view holds its own
 * StageRun by value, and refresh() rebuilds the changing texts from that run and from the clock
 * m_now, once a second and after each step. Stepping on hands the record that the run returns to
 * log(), which appends it to the played log. Escape and closing the window both end in leave(),
 * which does its work only once. fitFonts() derives the font sizes from the height of the view and
 * runs again when that or the title changes.
 */
#include "pages/home_page/stage_view.h"

#include "core/text_rules.h"
#include "platform/theme.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quillory {

namespace {

const theme::StageColors &kColors = theme::stageColors();

// HexRgb gives "#rrggbb", a form style sheets accept; any alpha is dropped.
QString colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

// "Key A · 120 BPM" for a song, from what it has.
QString songFacts(const SetlistItem &song)
{
    QStringList parts;
    // Tonight's key wins over the song's own key; with neither, the key is left out.
    const QString key = song.tonightKey().isEmpty() ? song.key() : song.tonightKey();
    if (!key.isEmpty())
        parts.append(QStringLiteral("Key ") + key);
    if (song.capo() > 0)
        parts.append(QStringLiteral("capo ") + QString::number(song.capo()));
    if (song.tempo() > 0)
        parts.append(QString::number(song.tempo()) + QStringLiteral(" BPM"));
    if (song.duration() > 0)
        parts.append(int2Duration(song.duration()));
    // Joining puts the dot only between parts that exist: key A, capo 2, tempo 120 and no duration
    // give "Key A · capo 2 · 120 BPM". A song with none of them gives an empty string.
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace

StageView::StageView(const StageRun &run, const QString &playedLog, QWidget *parent)
    : QWidget(parent),
      m_run(run),
      m_playedLog(playedLog),
      m_now([] {
          return QDateTime::currentSecsSinceEpoch();
      })
{
    setObjectName(QStringLiteral("stageView"));
    setWindowTitle(QStringLiteral("Stage view"));
    // A QWidget subclass paints a style sheet background only with this attribute. The sheet below
    // finds the view by its object name, so the two must stay the same.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#stageView { background: %1; } QLabel { color: %2; }")
                      .arg(colorName(kColors.background), colorName(kColors.text)));
    setFocusPolicy(Qt::StrongFocus);

    m_offset = label("stageOffset", Qt::AlignLeft | Qt::AlignVCenter);
    m_clock = label("stageClock", Qt::AlignRight | Qt::AlignVCenter);
    m_cue = label("stageCue", Qt::AlignLeft | Qt::AlignVCenter);
    m_title = label("stageTitle", Qt::AlignLeft | Qt::AlignVCenter);
    m_facts = label("stageFacts", Qt::AlignLeft | Qt::AlignVCenter);
    m_position = label("stagePosition", Qt::AlignLeft | Qt::AlignVCenter);
    m_next = label("stageNext", Qt::AlignLeft | Qt::AlignVCenter);
    m_drop = label("stageDrop", Qt::AlignLeft | Qt::AlignVCenter);
    m_hint = label("stageHint", Qt::AlignLeft | Qt::AlignVCenter);
    m_cue->setWordWrap(true);
    m_next->setWordWrap(true);
    m_drop->setWordWrap(true);
    // A label's own sheet overrides the QLabel colour set on the view. The offset is not coloured
    // here because refresh() picks its colour.
    const auto colored = [](QLabel *l, const QColor &color) {
        l->setStyleSheet(QStringLiteral("color: %1;").arg(colorName(color)));
    };
    colored(m_cue, kColors.cue);
    colored(m_facts, kColors.dim);
    colored(m_position, kColors.dim);
    colored(m_drop, kColors.behind);
    colored(m_hint, kColors.dim);
    m_hint->setText(QStringLiteral(
        "Space, \u2192 or Page Down: next song \u00B7 \u2190 or Page Up: back \u00B7 Esc: leave"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_offset, 1);
    top->addWidget(m_clock);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addWidget(m_cue);
    layout->addWidget(m_title);
    layout->addWidget(m_facts);
    layout->addWidget(m_position);
    layout->addStretch(1);
    layout->addWidget(m_next);
    layout->addWidget(m_drop);
    layout->addWidget(m_hint);

    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &StageView::refresh);
    m_tick.start();
    fitFonts();
    refresh();
}

StageView::~StageView() = default;

// The view is the parent and so deletes the label. Plain text keeps a title with "<" or "&" from
// being read as markup.
QLabel *StageView::label(const char *name, Qt::Alignment align)
{
    auto *l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(align);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void StageView::setClockForTests(std::function<qint64()> now)
{
    m_now = std::move(now);
    refresh();
}

int StageView::titlePixelHeight() const
{
    return QFontMetrics(m_title->font()).height();
}

void StageView::fitFonts()
{
    // The sizes follow the screen's height: on a 1080 line screen the title is 150 pixels high.
    const int h = std::max(height(), 300);
    // The floor of 10 pixels matters in low windows: at a height of 300 the hint would get 300 * 2
    // / 100 = 6.
    const auto sized = [](QLabel *l, int pixels, QFont::Weight weight) {
        l->setFont(theme::titleFont(std::max(pixels, 10), weight));
    };
    sized(m_title, h * 14 / 100, QFont::Bold);
    sized(m_facts, h * 6 / 100, QFont::Normal);
    sized(m_cue, h * 5 / 100, QFont::Bold);
    sized(m_offset, h * 6 / 100, QFont::Bold);
    sized(m_clock, h * 6 / 100, QFont::Bold);
    sized(m_position, h * 3 / 100, QFont::Normal);
    sized(m_next, h * 5 / 100, QFont::Normal);
    sized(m_drop, h * 4 / 100, QFont::Bold);
    sized(m_hint, h * 2 / 100, QFont::Normal);
    // A long title gets smaller until it fits the width, down to half its size.
    QFont font = m_title->font();
    // 80 is the left and right margin of the layout, 40 each; change them together. The title was
    // set back to full size above, so a shorter title grows again.
    const int room = width() - 80;
    while (font.pixelSize() > h * 7 / 100
           && QFontMetrics(font).horizontalAdvance(m_title->text()) > room)
        font.setPixelSize(font.pixelSize() * 9 / 10);
    m_title->setFont(font);
}

void StageView::refresh()
{
    const QString titleBefore = m_title->text();
    // The clock is read once, so the time, the offset and the advice all belong to the same
    // second.
    const qint64 now = m_now();
    m_clock->setText(QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("HH:mm")));

    const std::optional<qint64> offset = m_run.offset(now);
    m_offset->setText(offset ? offsetText(*offset) : QStringLiteral("Not started"));
    // The colour follows the wording of offsetText(), so a text ending in "behind" must keep that
    // ending to be coloured as late.
    const bool late = offset && offsetText(*offset).endsWith(QStringLiteral("behind"));
    const QString offsetStyle = QStringLiteral("color: %1;")
                                    .arg(colorName(!offset    ? kColors.dim
                                                       : late ? kColors.behind
                                                              : kColors.ahead));
    // Setting a style sheet makes Qt style the label again, so the tick skips it while the colour
    // stays the same.
    if (m_offset->styleSheet() != offsetStyle)
        m_offset->setStyleSheet(offsetStyle);

    const ListViewItem *current = m_run.current();
    const qsizetype songs = m_run.songRows().size();
    // Before the start the cues of what comes next are shown, so they can be acted on in time.
    QStringList cues = m_run.started() ? m_run.cues() : m_run.nextCues();
    m_cue->setText(cues.isEmpty() ? QString() : QStringLiteral("Cue: ") + cues.join(u'\n'));
    m_cue->setVisible(!cues.isEmpty());
    // Without a current song the set is either over or not yet started. The position counts from
    // 0, hence the 1 added for display.
    if (current) {
        m_title->setText(current->item->title());
        m_facts->setText(songFacts(*current->item));
        m_position->setText(QStringLiteral("Song %1 of %2").arg(m_run.position() + 1).arg(songs));
    } else if (m_run.over()) {
        m_title->setText(QStringLiteral("End of the set"));
        m_facts->setText(QString());
        m_position->setText(QStringLiteral("%1 songs played").arg(songs));
    } else {
        m_title->setText(songs > 0 ? QStringLiteral("Ready") : QStringLiteral("No songs"));
        m_facts->setText(songs > 0 ? QStringLiteral("Space starts the first song") : QString());
        m_position->setText(QString());
    }

    const ListViewItem *next = m_run.next();
    QString nextText;
    if (next) {
        nextText = QStringLiteral("Next: ") + next->item->title();
        if (const QString facts = songFacts(*next->item); !facts.isEmpty())
            nextText += QStringLiteral("  (") + facts + u')';
    }
    m_next->setText(nextText);

    QStringList titles;
    // The advice names rows of the whole list, not song numbers, so they index rows().
    for (qsizetype row : m_run.advice(now).drop)
        titles.append(m_run.rows()[row].item->title());
    QString dropText = titles.isEmpty()
        ? QString()
        : QStringLiteral("Drop to finish on time: ") + titles.join(QStringLiteral(", "));
    // A log error shares this label on a line of its own, so it shows even when no song has to be
    // dropped.
    if (!m_logError.isEmpty())
        dropText += (dropText.isEmpty() ? QString() : QStringLiteral("\n")) + m_logError;
    m_drop->setText(dropText);
    m_drop->setVisible(!dropText.isEmpty());
    // The sizes change with the title only; the clock ticking leaves them.
    if (m_title->text() != titleBefore)
        fitFonts();
}

// Without a record or a log path nothing is written and an earlier error stays; the next
// successful write clears it.
void StageView::log(const std::optional<PlayedSong> &record)
{
    if (!record || m_playedLog.isEmpty())
        return;
    const QString error = appendPlayed(m_playedLog, *record);
    m_logError = error.isEmpty() ? QString()
                                 : QStringLiteral("The played log could not be written: ") + error;
}

void StageView::moveOn()
{
    // Logging comes before refresh() so that a failed write shows at once.
    log(m_run.moveOn(m_now()));
    refresh();
}

void StageView::moveBack()
{
    m_run.moveBack();
    refresh();
}

void StageView::leave()
{
    if (m_leaving)
        return;
    // Set before close(), whose closeEvent() calls leave() again; that second call returns at the
    // top, so the song is logged and left() emitted once.
    m_leaving = true;
    m_tick.stop();
    log(m_run.recordOfCurrent(m_now()));
    Q_EMIT left();
    close();
}

void StageView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        // A held key or pedal repeats its press; only the first one moves, and the repeats are
        // swallowed.
        if (!event->isAutoRepeat())
            moveOn();
        return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        if (!event->isAutoRepeat())
            moveBack();
        return;
    case Qt::Key_Escape:
        leave();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void StageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFonts();
}

void StageView::closeEvent(QCloseEvent *event)
{
    // Closing the window by other means than Escape still logs the playing song and emits left().
    leave();
    QWidget::closeEvent(event);
}

} // namespace quillory
