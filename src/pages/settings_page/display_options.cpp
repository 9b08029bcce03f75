/*
 * Builds rows of controls, each tied to one field of a shared Settings object, and keeps the two
 * in step. A user's change goes from the control's signal through a lambda or
 * onTimeBetweenChanged() into the settings at once. rebuild() goes the other way and blocks the
 * controls' signals meanwhile, so that nothing is written back. The constructor loads no values,
 * so rebuild() has to run before the controls show what is stored. The Settings object is held by
 * reference and must outlive the widget.
 */
#include "pages/settings_page/display_options.h"

#include "core/settings.h"
#include "pages/settings_page/settings_widgets.h"
#include "platform/icons.h"
#include "platform/switch_widget.h"
#include "platform/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

using settings_widgets::kIconSize;

namespace {

// In seconds. Keep it a multiple of kTimeStep: with 125, the slider's end would round to 130, be
// cut back to 125 and be stored as it is, off the grid of tens.
constexpr int kMaxTimeBetween = 120;
constexpr int kTimeStep = 10;

// The callback holds its own copies of the label pointer and the icon name, so it can still run
// after this function has returned and draw the icon in the icon colour of that moment.
QLabel *rowIcon(const QString &name, QWidget *parent)
{
    QLabel *label = settings_widgets::iconLabel(materialIcon(name, theme::colors().icon), parent);
    theme::follow(label, [label, name] {
        label->setPixmap(materialIcon(name, theme::colors().icon).pixmap(kIconSize, kIconSize));
    });
    return label;
}

} // namespace

// The slider and the number field get their ranges before their signals are connected, so building
// the page never writes a control's default over a stored setting.
DisplayOptions::DisplayOptions(Settings &settings, QWidget *parent)
    : QWidget(parent),
      m_settings(settings)
{
    setObjectName(QStringLiteral("displayOptions"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(settings_widgets::heading(QStringLiteral("Display"), this));

    // Time around songs: 0 to 120 seconds in steps of ten.
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(12);
    timeRow->addWidget(rowIcon(QStringLiteral("schedule"), this));
    timeRow->addWidget(new QLabel(QStringLiteral("Time around songs"), this));
    m_timeSlider = new QSlider(Qt::Horizontal, this);
    m_timeSlider->setObjectName(QStringLiteral("timeBetweenSlider"));
    m_timeSlider->setRange(0, kMaxTimeBetween);
    m_timeSlider->setSingleStep(kTimeStep);
    m_timeSlider->setPageStep(kTimeStep);
    m_timeSlider->setTickInterval(kTimeStep);
    m_timeSlider->setTickPosition(QSlider::TicksBelow);
    m_timeSlider->setAccessibleName(QStringLiteral("Time around songs"));
    connect(m_timeSlider, &QSlider::valueChanged, this, &DisplayOptions::onTimeBetweenChanged);
    timeRow->addWidget(m_timeSlider, 1);
    m_timeValue = new QLabel(this);
    m_timeValue->setObjectName(QStringLiteral("timeBetweenValue"));
    m_timeValue->setMinimumWidth(28);
    m_timeValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeRow->addWidget(m_timeValue);
    layout->addLayout(timeRow);

    m_colorsSwitch
        = addSwitchRow(layout, QStringLiteral("palette"), QStringLiteral("Show colors on startup"),
                       QStringLiteral("startWithColorsSwitch"), &Settings::startWithColors);
    m_resetSwitch
        = addSwitchRow(layout, QStringLiteral("format_list_numbered"),
                       QStringLiteral("Reset numbering on dividers"),
                       QStringLiteral("resetNumbersSwitch"), &Settings::resetNumbersPerSection);
    m_curveSwitch = addSwitchRow(
        layout, QStringLiteral("show_chart"), QStringLiteral("Print the energy curve"),
        QStringLiteral("printEnergyCurveSwitch"), &Settings::printEnergyCurve);

    // Dark for dark stages; "Automatic" follows the system's colours.
    m_darkTheme
        = addChoiceRow(layout, QStringLiteral("dark_mode"), QStringLiteral("Dark theme"),
                       QStringLiteral("darkThemeChoice"), darkThemeChoices(), &Settings::darkTheme);
    // Qt runs slots in the order they were connected, so addChoiceRow()'s lambda has already
    // stored the choice when this one changes the shade of the whole application. rebuild() blocks
    // the signal, so showing a stored choice does not set the shade.
    connect(m_darkTheme, &QComboBox::currentTextChanged, this, [](const QString &choice) {
        theme::setShade(*qApp, theme::shadeFor(choice));
    });
    m_duplicateSongs = addChoiceRow(
        layout, QStringLiteral("content_copy"), QStringLiteral("A song added again"),
        QStringLiteral("duplicateSongsChoice"), duplicateSongChoices(), &Settings::duplicateSongs);
    // The setlist marks a jump of tempo between neighbouring songs above this many BPM.
    auto *jumpRow = new QHBoxLayout;
    jumpRow->setSpacing(12);
    jumpRow->addWidget(rowIcon(QStringLiteral("speed"), this));
    jumpRow->addWidget(new QLabel(QStringLiteral("Mark tempo jumps above (BPM)"), this), 1);
    m_tempoJump = new QSpinBox(this);
    m_tempoJump->setObjectName(QStringLiteral("tempoJumpField"));
    m_tempoJump->setRange(0, 300);
    m_tempoJump->setSingleStep(5);
    // A spin box shows this text in place of its minimum, so 0 reads "off" while the setting still
    // holds the number 0.
    m_tempoJump->setSpecialValueText(QStringLiteral("off"));
    m_tempoJump->setAccessibleName(QStringLiteral("Mark tempo jumps above (BPM)"));
    connect(m_tempoJump, &QSpinBox::valueChanged, this, [this](int value) {
        m_settings.tempoJump = value;
    });
    jumpRow->addWidget(m_tempoJump);
    layout->addLayout(jumpRow);
}

// The pointer to member lets one function serve different text settings. The chosen text itself is
// stored, not its index, so the words in the list are also the stored values: rewording a choice
// means that settings saved with the old word no longer match an item.
QComboBox *DisplayOptions::addChoiceRow(QVBoxLayout *layout, const QString &icon,
                                        const QString &text, const QString &name,
                                        const QStringList &choices, QString Settings::*option)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(rowIcon(icon, this));
    row->addWidget(new QLabel(text, this), 1);
    auto *box = new QComboBox(this);
    box->setObjectName(name);
    box->setAccessibleName(text);
    // The items go in before the signal is connected below. Filling an empty combo box selects its
    // first item and emits currentTextChanged, which would otherwise overwrite the stored setting
    // with the first choice.
    box->addItems(choices);
    row->addWidget(box);
    layout->addLayout(row);
    connect(box, &QComboBox::currentTextChanged, this, [this, option](const QString &choice) {
        m_settings.*option = choice;
    });
    return box;
}

// Works as addChoiceRow() does, for yes/no settings: the lambda keeps the pointer to member and
// writes through it on each toggle. The caller keeps the returned switch so that rebuild() can set
// it.
SwitchWidget *DisplayOptions::addSwitchRow(QVBoxLayout *layout, const QString &icon,
                                           const QString &text, const QString &name,
                                           bool Settings::*option)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(rowIcon(icon, this));
    row->addWidget(new QLabel(text, this), 1);
    auto *toggle = new SwitchWidget(this);
    toggle->setObjectName(name);
    toggle->setAccessibleName(text);
    row->addWidget(toggle);
    layout->addLayout(row);
    connect(toggle, &SwitchWidget::toggled, this, [this, option](bool on) {
        m_settings.*option = on;
    });
    return toggle;
}

void DisplayOptions::rebuild()
{
    {
        // Without the blocker a stored 45 would reach onTimeBetweenChanged(), be rounded to 50 and
        // be written back just by opening the page.
        const QSignalBlocker blockSlider(m_timeSlider);
        // The clamp works in 64 bits and comes before the cast, so a number too large for int ends
        // at 120 instead of being cut to some other value.
        m_timeSlider->setValue(int(std::clamp<qint64>(m_settings.timeBetween, 0, kMaxTimeBetween)));
    }
    // The blocked slider cannot pass its value on to the label, so the label is set here from the
    // setting itself.
    m_timeValue->setText(QString::number(m_settings.timeBetween));
    {
        const QSignalBlocker blockJump(m_tempoJump);
        m_tempoJump->setValue(int(std::clamp<qint64>(m_settings.tempoJump, 0, 300)));
    }
    const std::pair<SwitchWidget *, bool> switches[] = {
        {m_colorsSwitch, m_settings.startWithColors},
        {m_resetSwitch, m_settings.resetNumbersPerSection},
        {m_curveSwitch, m_settings.printEnergyCurve},
    };
    for (const auto &[box, value] : {std::pair{m_darkTheme, m_settings.darkTheme},
                                     std::pair{m_duplicateSongs, m_settings.duplicateSongs}}) {
        const QSignalBlocker block(box);
        // A box that cannot be edited ignores a text that is not among its items and keeps the
        // choice it had.
        box->setCurrentText(value);
    }
    for (const auto &[toggle, on] : switches) {
        const QSignalBlocker block(toggle);
        toggle->setChecked(on);
        // This asks for a repaint directly, without relying on the toggled signal, which is
        // blocked here.
        toggle->update();
    }
}

void DisplayOptions::onTimeBetweenChanged(int value)
{
    // Dragging can stop anywhere; the value always lands on a multiple of ten.
    const int snapped = qBound(0, qRound(value / double(kTimeStep)) * kTimeStep, kMaxTimeBetween);
    // setValue() emits valueChanged again and so calls this method a second time, now with a
    // multiple of ten. At 47, qRound(4.7) * 10 gives 50; the inner call stores 50 and the outer
    // one must return, or it would put 47 back over it. At 50 the two values agree, which ends the
    // recursion.
    if (snapped != value) {
        m_timeSlider->setValue(snapped);
        return;
    }
    m_settings.timeBetween = value;
    m_timeValue->setText(QString::number(value));
    // Only a drag shows the tip; changes by keyboard or by a click on the groove go to the label
    // alone.
    if (m_timeSlider->isSliderDown())
        showValueAtHandle(value);
}

// While the handle is dragged, its value in seconds stands beside it.
void DisplayOptions::showValueAtHandle(int value)
{
    // QSlider's own initStyleOption() is protected, so the fields that the style needs to place
    // the handle are filled in by hand. They must match the real slider, or the tip would stand
    // away from the handle.
    QStyleOptionSlider option;
    option.initFrom(m_timeSlider);
    option.orientation = m_timeSlider->orientation();
    option.minimum = m_timeSlider->minimum();
    option.maximum = m_timeSlider->maximum();
    option.sliderPosition = value;
    option.sliderValue = value;
    option.tickPosition = m_timeSlider->tickPosition();
    const QRect handle = m_timeSlider->style()->subControlRect(
        QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_timeSlider);
    // The style gives the handle's rectangle in the slider's coordinates, while QToolTip expects a
    // position on the screen.
    QToolTip::showText(m_timeSlider->mapToGlobal(handle.topLeft()), QString::number(value),
                       m_timeSlider);
}

} // namespace quillory
