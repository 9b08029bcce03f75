#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;
class QVBoxLayout;

class QComboBox;

namespace quillory {

class Settings;
class SwitchWidget;

// The "Display" group of the settings screen: the time around songs on a slider and the three
// switches (colours on startup, numbering per divider, the energy curve on the printed page).
// Each change is made in the settings at once.
class DisplayOptions : public QWidget
{
    Q_OBJECT
public:
    explicit DisplayOptions(Settings &settings, QWidget *parent = nullptr);

    // Shows the settings' values as they are now, without writing them back.
    void rebuild();

private:
    // A row with an icon, its text and a switch for one yes/no setting.
    SwitchWidget *addSwitchRow(QVBoxLayout *layout, const QString &icon, const QString &text,
                               const QString &name, bool Settings::*option);
    // A row with an icon, its text and a list of choices for one setting.
    QComboBox *addChoiceRow(QVBoxLayout *layout, const QString &icon, const QString &text,
                            const QString &name, const QStringList &choices,
                            QString Settings::*option);
    void onTimeBetweenChanged(int value);
    void showValueAtHandle(int value);

    Settings &m_settings;
    QSlider *m_timeSlider = nullptr;
    QSpinBox *m_tempoJump = nullptr;
    QLabel *m_timeValue = nullptr;
    SwitchWidget *m_colorsSwitch = nullptr;
    SwitchWidget *m_resetSwitch = nullptr;
    SwitchWidget *m_curveSwitch = nullptr;
    QComboBox *m_darkTheme = nullptr;
    QComboBox *m_duplicateSongs = nullptr;
};

} // namespace quillory
