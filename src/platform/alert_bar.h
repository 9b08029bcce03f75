#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

// A message on a coloured bar that floats near the foot of a window and goes away by itself:
// "Can't delete active source!", or that a setlist could not be saved. It lies over the
// window's content and follows the window's size. A window shows one alert at a time: a new one
// replaces the one before.
class AlertBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDuration = 3000; // ms

    // The red of warnings.
    static QColor warningColor();

    // Shows the alert over the window that holds host and returns it. It deletes itself after
    // durationMs. iconName is a Material icon name; empty shows no icon.
    static AlertBar *showAlert(QWidget *host, const QString &text,
                               const QColor &color = warningColor(),
                               int durationMs = kDefaultDuration,
                               const QString &iconName = QStringLiteral("warning"));

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    int duration() const { return m_duration; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AlertBar(QWidget *window, const QString &text, const QColor &color, int durationMs,
             const QString &iconName);
    void place();

    QString m_text;
    QColor m_color;
    int m_duration = kDefaultDuration;
    QLabel *m_label = nullptr;
};
