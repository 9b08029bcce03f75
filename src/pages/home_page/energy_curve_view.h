#pragma once

#include "core/energy_curve.h"

#include <QImage>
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
    // What the cached picture was drawn for: a picture of another size, pixel ratio or shade is
    // drawn again.
    struct PictureKey
    {
        QSize size;
        qreal pixelRatio = 0;
        int shade = -1;
        QRgb primary = 0;
        bool operator==(const PictureKey &) const = default;
    };

    EnergyCurveFrame frame() const;
    PictureKey pictureKey() const;
    void drawCurve(QPainter &painter) const;

    EnergyCurve m_curve;
    // The whole view as last drawn: the window repaints the view far more often than its curve
    // changes, and a long setlist's curve takes many milliseconds to draw.
    QImage m_picture;
    PictureKey m_pictureKey;
};

} // namespace quillory
