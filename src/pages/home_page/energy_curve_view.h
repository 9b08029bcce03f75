#pragma once

#include "core/energy_curve.h"

#include <QWidget>

#include <optional>

namespace quillory {

// The small line chart of the setlist's energy under the setlist. Hovering a point names its song.
class EnergyCurveView : public QWidget
{
    Q_OBJECT
public:
    explicit EnergyCurveView(QWidget *parent = nullptr);

    void setCurve(EnergyCurve curve);
    const EnergyCurve &curve() const { return m_curve; }

    // The point drawn nearest to pos, when pos is close enough to name it.
    std::optional<EnergyCurve::Point> pointAt(const QPointF &pos) const;
    QPointF pointPosition(const EnergyCurve::Point &point) const;
    // What hovering at pos tells: "Title (energy)", or "" away from every point.
    QString hoverText(const QPointF &pos) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    EnergyCurveFrame frame() const;

    EnergyCurve m_curve;
};

} // namespace quillory
