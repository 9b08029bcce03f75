#include "platform/switch_widget.h"

#include <QPainter>
#include <QVariantAnimation>

namespace quillory {

namespace {

// Material 3 switch measures: a 52 x 32 track, a 16 dot when off and a 24 dot when on, and a
// 40 wide halo around the thumb on hover and focus. The margin leaves room for the halo.
constexpr qreal kTrackWidth = 52;
constexpr qreal kTrackHeight = 32;
constexpr qreal kMargin = 4;
constexpr qreal kThumbOff = 16;
constexpr qreal kThumbOn = 24;
constexpr qreal kHalo = 40;

const QColor kOffTrack(0xE0, 0xE2, 0xEC);
const QColor kOutline(0x74, 0x77, 0x7F);

} // namespace

SwitchWidget::SwitchWidget(QWidget *parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide->setDuration(120);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, &SwitchWidget::startSlide);
}

QSize SwitchWidget::sizeHint() const
{
    return QSize(int(kTrackWidth + 2 * kMargin), int(kTrackHeight + 2 * kMargin));
}

QSize SwitchWidget::minimumSizeHint() const
{
    return sizeHint();
}

void SwitchWidget::startSlide(bool checked)
{
    const qreal target = checked ? 1.0 : 0.0;
    m_slide->stop();
    // A hidden switch jumps, so that it shows the right state the moment it appears.
    if (!isVisible()) {
        m_position = target;
        update();
        return;
    }
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(target);
    m_slide->start();
}

QRectF SwitchWidget::trackRect() const
{
    const QSizeF track(kTrackWidth, kTrackHeight);
    return QRectF(QPointF((width() - track.width()) / 2, (height() - track.height()) / 2), track);
}

bool SwitchWidget::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void SwitchWidget::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SwitchWidget::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SwitchWidget::paintEvent(QPaintEvent *)
{
    // Keep the drawing in step with the state even if a toggle happened while hidden.
    if (m_slide->state() != QAbstractAnimation::Running)
        m_position = isChecked() ? 1.0 : 0.0;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.38);

    const QColor primary = palette().color(QPalette::Highlight);
    const QColor onThumb = palette().color(QPalette::HighlightedText);
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2;

    // The track fades from outlined grey to the primary colour as the thumb slides over.
    auto mix = [](const QColor &a, const QColor &b, qreal t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    };
    painter.setBrush(mix(kOffTrack, primary, m_position));
    if (m_position < 1.0) {
        QColor border = kOutline;
        border.setAlphaF(1.0 - m_position);
        painter.setPen(QPen(border, 2));
        painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(track, radius, radius);
    }

    const qreal thumbSize = kThumbOff + (kThumbOn - kThumbOff) * m_position;
    const qreal travel = track.width() - track.height();
    const QPointF centre(track.left() + radius + travel * m_position, track.center().y());

    if (m_hovered || hasFocus()) {
        QColor halo = m_position > 0.5 ? primary : kOutline;
        halo.setAlphaF(hasFocus() ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, kHalo / 2, kHalo / 2);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(mix(kOutline, onThumb, m_position));
    painter.drawEllipse(centre, thumbSize / 2, thumbSize / 2);
}

} // namespace quillory
