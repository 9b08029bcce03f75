/*
 * Draws the energy curve of a setlist and names the song under the mouse pointer. Painting goes
 * through a cached image: a repaint only copies it, and drawCurve runs again when the curve was
 * replaced or the picture key differs. Drawing and hovering both place points with pointPosition,
 * so a tooltip answers for the dot that is seen. The curve may consist of several runs, which are
 * drawn unconnected.
 */
#include "pages/home_page/energy_curve_view.h"

#include "platform/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace quillory {

namespace {

constexpr double kHoverRadius = 8.0;

} // namespace

EnergyCurveView::EnergyCurveView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EnergyCurveView::setCurve(EnergyCurve curve)
{
    m_curve = std::move(curve);
    // The picture key knows nothing of the curve, so a null picture is what forces the redraw.
    m_picture = QImage();
    update();
}

QSize EnergyCurveView::sizeHint() const
{
    return {300, 96};
}

// Computed from the current size at each call. At the size hint of 300 by 96 the last two measures
// are 288 and 70.
EnergyCurveFrame EnergyCurveView::frame() const
{
    // Room at the top for the section names.
    return {6, 20, width() - 12.0, height() - 26.0, m_curve.songCount, m_curve.maxEnergy};
}

QPointF EnergyCurveView::pointPosition(const EnergyCurve::Point &point) const
{
    const EnergyCurveFrame f = frame();
    return {f.x(double(point.position)), f.y(point.energy)};
}

std::optional<EnergyCurve::Point> EnergyCurveView::pointAt(const QPointF &pos) const
{
    std::optional<EnergyCurve::Point> nearest;
    double best = kHoverRadius;
    for (const QList<EnergyCurve::Point> &run : m_curve.runs) {
        for (const EnergyCurve::Point &p : run) {
            const QPointF d = pointPosition(p) - pos;
            const double distance = std::hypot(d.x(), d.y());
            // A point exactly 8 away still counts, and of two equally near points the later one
            // wins.
            if (distance <= best) {
                best = distance;
                nearest = p;
            }
        }
    }
    return nearest;
}

QString EnergyCurveView::hoverText(const QPointF &pos) const
{
    const std::optional<EnergyCurve::Point> p = pointAt(pos);
    return p ? QStringLiteral("%1 (%2)").arg(p->title).arg(p->energy) : QString();
}

EnergyCurveView::PictureKey EnergyCurveView::pictureKey() const
{
    return {size(), devicePixelRatioF(), int(theme::shade()), theme::scheme().primary.rgba()};
}

void EnergyCurveView::paintEvent(QPaintEvent *)
{
    const PictureKey key = pictureKey();
    if (m_picture.isNull() || key != m_pictureKey) {
        // The format of the window's own backing store, so the picture is copied as drawn.
        m_picture = QImage((QSizeF(key.size) * key.pixelRatio).toSize(),
                           QImage::Format_ARGB32_Premultiplied);
        // The image has device pixels, 450 by 144 for a 300 by 96 view at ratio 1.5; with the
        // ratio set, drawCurve can keep to the widget's coordinates.
        m_picture.setDevicePixelRatio(key.pixelRatio);
        // A new QImage holds uninitialized pixels.
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        drawCurve(picture);
        m_pictureKey = key;
    }
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void EnergyCurveView::drawCurve(QPainter &painter) const
{
    const theme::Scheme &colors = theme::scheme();
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::Colors &ink = theme::colors();
    painter.fillRect(rect(), ink.rowBackground);
    painter.setPen(ink.curveGrid);
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, hence the
    // smaller rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const EnergyCurveFrame f = frame();
    painter.setFont(theme::bodyFont(11));
    if (m_curve.isEmpty()) {
        painter.setPen(ink.curveLabel);
        painter.drawText(rect(), Qt::AlignCenter, tr("No song in the setlist has an energy"));
    }
    for (const EnergyCurve::Section &section : m_curve.sections) {
        const double x = f.sectionX(section.position);
        painter.setPen(QPen(ink.curveLine, 1, Qt::DashLine));
        painter.drawLine(QPointF(x, 4), QPointF(x, height() - 4));
        painter.setPen(ink.curveLabel);
        painter.drawText(QRectF(x + 3, 2, 160, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(section.title, Qt::ElideRight, 150));
    }
    for (const QList<EnergyCurve::Point> &run : m_curve.runs) {
        // One path per run leaves the gap between runs open; a run of a single point shows as a
        // dot only.
        QPainterPath path;
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (i == 0)
                path.moveTo(pointPosition(run[i]));
            else
                path.lineTo(pointPosition(run[i]));
        }
        painter.setPen(QPen(colors.primary, 2));
        // The previous run's dots left a solid brush, which would fill the area under this line.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        for (const EnergyCurve::Point &p : run)
            painter.drawEllipse(pointPosition(p), 3.0, 3.0);
    }
}

void EnergyCurveView::mouseMoveEvent(QMouseEvent *event)
{
    const QString text = hoverText(event->position());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
    QWidget::mouseMoveEvent(event);
}

void EnergyCurveView::leaveEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the text is taken down here.
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

} // namespace quillory
