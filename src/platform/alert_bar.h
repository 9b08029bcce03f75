#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QPushButton;
class QTimer;

namespace quillory {

// A message on a coloured bar that floats over the foot of one part of a window and goes away by
// itself, or at a click: "Can't delete active source!", or that a setlist could not be saved.
// The screen that shows it chooses the part, one whose lowest rows the user can spare for a
// moment, never what the user looks at after the action that failed. The bar follows the size
// of that part. A window shows one alert at a time: a new one replaces the one before.
class AlertBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDuration = 3000; // ms

    // The red of warnings.
    static QColor warningColor();

    // A screen names the part of it that its alerts lie over. Without one, or while that part is
    // hidden, they lie over the foot of the window.
    static void setAlertArea(QWidget *screen, QWidget *area);

    // Shows the alert over the alert area of the screen that holds host and returns it. It
    // deletes itself after durationMs or when it is clicked. iconName is a Material icon name;
    // empty shows no icon.
    static AlertBar *showAlert(QWidget *host, const QString &text,
                               const QColor &color = warningColor(),
                               int durationMs = kDefaultDuration,
                               const QString &iconName = QStringLiteral("warning"));

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    int duration() const { return m_duration; }

    // Hides the alert at once and deletes it later.
    void dismiss();
    // A button at the end of the bar ("Show in folder"); pressing it runs the action and puts
    // the bar away.
    QPushButton *addAction(const QString &text, std::function<void()> action);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AlertBar(QWidget *area, const QString &text, const QColor &color, int durationMs,
             const QString &iconName);
    void place();

    QString m_text;
    QColor m_color;
    int m_duration = kDefaultDuration;
    QLabel *m_label = nullptr;
};

} // namespace quillory
