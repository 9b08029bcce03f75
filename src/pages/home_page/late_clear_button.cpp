/*
 * Installs a one-time event filter that waits for the field's first paint event.
 */
#include "pages/home_page/late_clear_button.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace quillory {

namespace {

class ClearButtonAfterPaint : public QObject
{
public:
    explicit ClearButtonAfterPaint(QLineEdit *field) : QObject(field), m_field(field) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::Paint) {
            m_field->removeEventFilter(this);
            // The filter sees the event before the field does, so the button waits for the event
            // loop to come round again.
            QTimer::singleShot(0, m_field, [field = m_field] { field->setClearButtonEnabled(true); });
            deleteLater();
        }
        // Passed on, so the field still paints.
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

void enableClearButtonAfterFirstPaint(QLineEdit *field)
{
    field->installEventFilter(new ClearButtonAfterPaint(field));
}

} // namespace quillory
