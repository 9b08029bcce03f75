#pragma once

#include <QLabel>

namespace quillory {

// A line of text that reports a click on it, as the hints under the lists do.
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The grey, italic, centred hint under a list.
ClickableLabel *hintLine(const QString &text, QWidget *parent);

} // namespace quillory
