#include "platform/alert_bar.h"

#include "platform/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kRadius = 10;
constexpr int kSideMargin = 16;
constexpr int kFootMargin = 24;
constexpr int kMaxWidth = 640;
constexpr int kIconSize = 24;

} // namespace

QColor AlertBar::warningColor()
{
    return QColor(0xF4, 0x43, 0x36);
}

AlertBar *AlertBar::showAlert(QWidget *host, const QString &text, const QColor &color,
                              int durationMs, const QString &iconName)
{
    QWidget *window = host->window();
    for (AlertBar *old : window->findChildren<AlertBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    auto *bar = new AlertBar(window, text, color, durationMs, iconName);
    bar->place();
    bar->show();
    bar->raise();
    return bar;
}

AlertBar::AlertBar(QWidget *window, const QString &text, const QColor &color, int durationMs,
                   const QString &iconName)
    : QWidget(window)
    , m_text(text)
    , m_color(color)
    , m_duration(durationMs)
{
    setObjectName(QStringLiteral("alertBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    if (!iconName.isEmpty()) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("alertIcon"));
        icon->setPixmap(materialIcon(iconName, Qt::white).pixmap(kIconSize, kIconSize));
        icon->setFixedSize(kIconSize, kIconSize);
        layout->addWidget(icon);
    }
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("alertText"));
    m_label->setWordWrap(true);
    // A style sheet of its own, so that the program's style sheet cannot recolour the text.
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = m_label->font();
    font.setFamily(robotoFamily());
    font.setPixelSize(14);
    m_label->setFont(font);
    layout->addWidget(m_label, 1);

    window->installEventFilter(this);

    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] {
        hide();
        deleteLater();
    });
    timer->start(durationMs);
}

void AlertBar::place()
{
    const QWidget *window = parentWidget();
    const int width = qBound(120, window->width() - 2 * kSideMargin, kMaxWidth);
    const int height = std::max({48, layout()->heightForWidth(width), sizeHint().height()});
    setGeometry((window->width() - width) / 2, window->height() - kFootMargin - height, width,
                height);
}

bool AlertBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void AlertBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow under the bar, then the bar itself.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), kRadius, kRadius);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), kRadius, kRadius);
}
