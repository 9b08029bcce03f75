#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace quillory {

// An on/off switch in the Material look: a rounded track with a sliding thumb. It is a checkable
// button, so a click or the space bar toggles it and toggled(bool) reports the new state.
class SwitchWidget : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void startSlide(bool checked);
    QRectF trackRect() const;

    // 0 with the thumb at the off end, 1 at the on end; animated between the two.
    qreal m_position = 0;
    bool m_hovered = false;
    QVariantAnimation *m_slide = nullptr;
};

} // namespace quillory
