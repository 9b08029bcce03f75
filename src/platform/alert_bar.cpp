/*
 * Shows a short message as a child widget laid over the foot of an area in a window. showAlert()
 * finds the area, dismisses the bars already in that window, then creates, places and shows the
 * new one. From then on the bar looks after itself: an event filter on the area places it again on
 * a resize, and the timer, a left click or an action button leads to dismiss(). Since dismiss()
 * deletes the bar later, a caller must not keep the returned pointer for long without a guard.
 */
#include "platform/alert_bar.h"

#include "platform/icons.h"
#include "platform/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kRadius = 10;
constexpr int kSideMargin = 16;
constexpr int kFootMargin = 24;
constexpr int kMaxWidth = 640;
constexpr int kIconSize = 24;
const char *const kAreaProperty = "alertArea";

} // namespace

QColor AlertBar::warningColor()
{
    return theme::colors().warning;
}

void AlertBar::setAlertArea(QWidget *screen, QWidget *area)
{
    // The property holds a QPointer, so an area that is deleted before its screen reads as null in
    // showAlert() instead of dangling.
    screen->setProperty(kAreaProperty, QVariant::fromValue(QPointer<QWidget>(area)));
}

AlertBar *AlertBar::showAlert(QWidget *host, const QString &text, const QColor &color,
                              int durationMs, const QString &iconName)
{
    QWidget *area = host->window();
    for (QWidget *widget = host; widget; widget = widget->parentWidget()) {
        const QPointer<QWidget> named = widget->property(kAreaProperty).value<QPointer<QWidget>>();
        // A deleted or hidden area is passed over, and the search goes on with the widgets further
        // up.
        if (named && named->isVisible()) {
            area = named;
            break;
        }
        // The parentWidget() of a dialog is the window that opened it; stopping at the dialog
        // keeps its alert inside it.
        if (widget->isWindow())
            break;
    }
    // Bars over other areas of the same window go too. One that was dismissed but not yet deleted
    // may turn up again, which is harmless, as hide() and deleteLater() can be repeated.
    for (AlertBar *old : area->window()->findChildren<AlertBar *>())
        old->dismiss();
    auto *bar = new AlertBar(area, text, color, durationMs, iconName);
    bar->place();
    bar->show();
    bar->raise();
    return bar;
}

AlertBar::AlertBar(QWidget *area, const QString &text, const QColor &color, int durationMs,
                   const QString &iconName)
    : QWidget(area),
      m_text(text),
      m_color(color),
      m_duration(durationMs)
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
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("alertText"));
    // The text may hold a name the user typed; it reads as typed.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    m_label->setWordWrap(true);
    // A style sheet of its own, so that the program's style sheet cannot recolour the text.
    m_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font = m_label->font();
    font.setFamily(robotoFamily());
    font.setPixelSize(14);
    m_label->setFont(font);
    layout->addWidget(m_label, 1);

    // A click anywhere on the bar puts it away.
    setCursor(Qt::PointingHandCursor);
    // The bar is a child of the area, so it moves along with it, but a change of size has to be
    // watched. Qt drops the filter when the bar is destroyed.
    area->installEventFilter(this);

    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &AlertBar::dismiss);
    timer->start(durationMs);
}

void AlertBar::dismiss()
{
    hide();
    deleteLater();
}

QPushButton *AlertBar::addAction(const QString &text, std::function<void()> action)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("alertAction"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(m_label->font());
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent; "
                                         "border: 1px solid white; border-radius: 4px; "
                                         "padding: 4px 10px; font-weight: bold; }"));
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // The bar is hidden before the action runs, so it is out of the way if the action opens a
        // dialog or shows another alert. The lambda stays alive meanwhile, because the deletion is
        // deferred. The action must not be empty: calling an empty std::function throws.
        dismiss();
        action();
    });
    layout()->addWidget(button);
    // The button leaves less width for the text, which may now wrap onto more lines and need a
    // taller bar.
    place();
    return button;
}

// Examples for the width: an area of 400 gives 368 with 16 free on each side, one of 1000 gives
// 640 in the middle, and one of 100 gives 100, since the minimum of 120 yields to the area's own
// width.
void AlertBar::place()
{
    const QWidget *area = parentWidget();
    // As wide as the part allows, up to kMaxWidth; a narrow part gets a taller bar.
    const int width = std::min(std::max(120, area->width() - 2 * kSideMargin),
                               std::min(kMaxWidth, area->width()));
    const int height = std::max({48, layout()->heightForWidth(width), sizeHint().height()});
    // The foot margin shrinks before the bar leaves the area: with a height of 60 and a bar of 48
    // the margin is 12 and the bar starts at 0.
    const int foot = std::min(kFootMargin, std::max(0, area->height() - height));
    setGeometry((area->width() - width) / 2, area->height() - foot - height, width, height);
}

void AlertBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dismiss();
}

bool AlertBar::eventFilter(QObject *watched, QEvent *event)
{
    // The area already has its new size when this event arrives, so place() reads the right
    // values. The event is passed on for the area to handle.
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
    painter.setBrush(theme::colors().shadow);
    // The shadow reaches the bottom edge while the bar ends 2 pixels above it, so only a thin
    // strip of shadow shows.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, 0), kRadius, kRadius);
    painter.setBrush(m_color);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -2), kRadius, kRadius);
}

} // namespace quillory
