#include "pages/settings_page/settings_page.h"

#include "platform/alert_bar.h"
#include "platform/icons.h"
#include "platform/prompts.h"
#include "platform/switch_widget.h"
#include "platform/theme.h"
#include "platform/user_text.h"
#include "core/global_data.h"
#include "core/service_locator.h"
#include "core/url_launcher.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSlider>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QTemporaryFile>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace quillory {

namespace {

constexpr int kLeftWidth = 380;
constexpr int kSourcesHeight = 200;
constexpr int kPictureHeight = 200;
constexpr int kMaxTimeBetween = 120;
constexpr int kTimeStep = 10;
constexpr int kIconSize = 24;

const char *const kHelpPath = "/help/tools-2/support-tools/quillory/";

QFont roboto(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(robotoFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel *iconLabel(const QPixmap &pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(kIconSize, kIconSize);
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(roboto(18, QFont::Medium));
    return label;
}

// The box of a source row: filled for the active source, drawn in outline for the others.
QPixmap boxPixmap(bool filled)
{
    const QString box = QStringLiteral("inventory_2");
    const QIcon icon = filled ? materialIcon(box, theme::colors::icon) : materialIconOutline(box, theme::colors::icon);
    return icon.pixmap(kIconSize, kIconSize);
}

QPushButton *linkButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(theme::linkButtonSheet());
    return button;
}

// The help page that ships with the program, copied to a file so that the browser can open it.
// Gives the file's path, or "" when no copy could be written.
QString writeShippedHelpPage()
{
    QFile resource(QStringLiteral(":/assets/help/help.html"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray page = resource.readAll();

    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!dataDir.isEmpty() && QDir().mkpath(dataDir)) {
        QSaveFile file(QDir(dataDir).filePath(QStringLiteral("help.html")));
        if (file.open(QIODevice::WriteOnly) && file.write(page) == page.size() && file.commit())
            return file.fileName();
    }
    // No per-user data folder: a new file of our own in the temporary folder.
    QTemporaryFile temporary(QDir::temp().filePath(QStringLiteral("quillory-help-XXXXXX.html")));
    temporary.setAutoRemove(false);
    if (temporary.open() && temporary.write(page) == page.size() && temporary.flush())
        return temporary.fileName();
    return {};
}

} // namespace

SettingsPage::SettingsPage(QWidget *parent)
    : SettingsPage(getService<GlobalDataManager>(), parent)
{
}

SettingsPage::SettingsPage(GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent)
    , m_gdm(gdm)
    , m_website(QStringLiteral(QUILLORY_WEBSITE))
    , m_donationUrl(QStringLiteral(QUILLORY_DONATION_URL))
{
    setObjectName(QStringLiteral("settingsPage"));
    loadBundledFonts();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildTitleBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_buildLeftSide());
    body->addWidget(_buildRightSide(), 1);
    layout->addLayout(body, 1);

    rebuild();
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::setUrlLauncher(UrlLauncher *launcher)
{
    m_launcher = launcher;
}

void SettingsPage::setLinks(const QString &website, const QString &donationUrl)
{
    m_website = website;
    m_donationUrl = donationUrl;
    _updateLinks();
}

void SettingsPage::setAlertDuration(int milliseconds)
{
    m_alertDuration = milliseconds;
}

void SettingsPage::showEvent(QShowEvent *event)
{
    rebuild();
    QWidget::showEvent(event);
}

QWidget *SettingsPage::_buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("settingsTitleBar"));
    bar->setFixedHeight(56);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 16, 0);
    layout->setSpacing(8);

    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(materialIcon(QStringLiteral("arrow_back")));
    back->setIconSize(QSize(kIconSize, kIconSize));
    back->setFixedSize(48, 48);
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, &SettingsPage::closed);
    layout->addWidget(back);

    auto *title = new QLabel(QStringLiteral("Settings"), bar);
    title->setObjectName(QStringLiteral("settingsTitle"));
    title->setFont(roboto(22));
    layout->addWidget(title, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return bar;
}

QWidget *SettingsPage::_buildLeftSide()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsLeftSide"));
    scroll->setFixedWidth(kLeftWidth);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *column = new QWidget(scroll);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(8);

    layout->addWidget(heading(QStringLiteral("Display"), column));

    // Time around songs: 0 to 120 seconds in steps of ten.
    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(12);
    timeRow->addWidget(iconLabel(materialIcon(QStringLiteral("schedule"), theme::colors::icon)
                                     .pixmap(kIconSize, kIconSize),
                                 column));
    timeRow->addWidget(new QLabel(QStringLiteral("Time around songs"), column));
    m_timeSlider = new QSlider(Qt::Horizontal, column);
    m_timeSlider->setObjectName(QStringLiteral("timeBetweenSlider"));
    m_timeSlider->setRange(0, kMaxTimeBetween);
    m_timeSlider->setSingleStep(kTimeStep);
    m_timeSlider->setPageStep(kTimeStep);
    m_timeSlider->setTickInterval(kTimeStep);
    m_timeSlider->setTickPosition(QSlider::TicksBelow);
    m_timeSlider->setAccessibleName(QStringLiteral("Time around songs"));
    connect(m_timeSlider, &QSlider::valueChanged, this, &SettingsPage::_onTimeBetweenChanged);
    timeRow->addWidget(m_timeSlider, 1);
    m_timeValue = new QLabel(column);
    m_timeValue->setObjectName(QStringLiteral("timeBetweenValue"));
    m_timeValue->setMinimumWidth(28);
    m_timeValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeRow->addWidget(m_timeValue);
    layout->addLayout(timeRow);

    auto addSwitchRow = [&](const QString &icon, const QString &text, const QString &name) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(iconLabel(materialIcon(icon, theme::colors::icon).pixmap(kIconSize, kIconSize),
                                 column));
        row->addWidget(new QLabel(text, column), 1);
        auto *toggle = new SwitchWidget(column);
        toggle->setObjectName(name);
        toggle->setAccessibleName(text);
        row->addWidget(toggle);
        layout->addLayout(row);
        return toggle;
    };
    m_colorsSwitch = addSwitchRow(QStringLiteral("palette"), QStringLiteral("Show colors on startup"),
                                  QStringLiteral("startWithColorsSwitch"));
    connect(m_colorsSwitch, &SwitchWidget::toggled, this,
            [this](bool on) { m_gdm.settings.startWithColors = on; });
    m_resetSwitch = addSwitchRow(QStringLiteral("format_list_numbered"),
                                 QStringLiteral("Reset numbering on dividers"),
                                 QStringLiteral("resetNumbersSwitch"));
    connect(m_resetSwitch, &SwitchWidget::toggled, this,
            [this](bool on) { m_gdm.settings.resetNumbersPerSection = on; });
    m_curveSwitch = addSwitchRow(QStringLiteral("show_chart"), QStringLiteral("Print the energy curve"),
                                 QStringLiteral("printEnergyCurveSwitch"));
    connect(m_curveSwitch, &SwitchWidget::toggled, this,
            [this](bool on) { m_gdm.settings.printEnergyCurve = on; });

    auto *rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setStyleSheet(theme::textColorSheet(theme::colors::divider));
    layout->addSpacing(4);
    layout->addWidget(rule);
    layout->addSpacing(4);

    auto *sourcesHeading = new QHBoxLayout;
    sourcesHeading->addWidget(heading(QStringLiteral("Sources"), column));
    sourcesHeading->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("Add new..."), column);
    add->setObjectName(QStringLiteral("addSourceButton"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setStyleSheet(theme::addButtonSheet());
    connect(add, &QPushButton::clicked, this, &SettingsPage::_createSource);
    sourcesHeading->addWidget(add);
    layout->addLayout(sourcesHeading);

    auto *box = new QScrollArea(column);
    box->setObjectName(QStringLiteral("sourcesBox"));
    box->setFixedHeight(kSourcesHeight);
    box->setFrameShape(QFrame::NoFrame);
    box->setStyleSheet(theme::framedBoxSheet(box->objectName()));
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sourcesList = new QWidget(box);
    m_sourcesList->setObjectName(QStringLiteral("sourcesList"));
    m_sourcesLayout = new QVBoxLayout(m_sourcesList);
    m_sourcesLayout->setContentsMargins(0, 0, 0, 0);
    m_sourcesLayout->setSpacing(0);
    m_sourcesLayout->addStretch(1);
    box->setWidget(m_sourcesList);
    layout->addWidget(box);

    layout->addStretch(1);
    scroll->setWidget(column);
    return scroll;
}

QWidget *SettingsPage::_buildRightSide()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("infoPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    layout->addStretch(1);

    auto centred = [&](QWidget *widget) { layout->addWidget(widget, 0, Qt::AlignHCenter); };

    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("programPicture"));
    QPixmap pixmap(QStringLiteral(":/assets/pictures/quillory_256.png"));
    if (!pixmap.isNull()) {
        const qreal ratio = devicePixelRatioF();
        pixmap = pixmap.scaledToHeight(qRound(kPictureHeight * ratio), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        picture->setPixmap(pixmap);
    }
    picture->setFixedHeight(kPictureHeight);
    centred(picture);

    auto *name = new QLabel(QStringLiteral("Quillory"), panel);
    name->setObjectName(QStringLiteral("programName"));
    name->setFont(roboto(36, QFont::Bold));
    centred(name);

    m_versionLabel = new QLabel(panel);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    centred(m_versionLabel);

    auto *companion = new QLabel(QStringLiteral("A companion program to Cuevara"), panel);
    centred(companion);

    m_websiteLink = linkButton(QStringLiteral("websiteLink"), panel);
    connect(m_websiteLink, &QPushButton::clicked, this, &SettingsPage::_openWebsite);
    centred(m_websiteLink);

    layout->addSpacing(16);
    centred(new QLabel(QStringLiteral("Instructions and Help:"), panel));
    m_helpLink = linkButton(QStringLiteral("helpLink"), panel);
    m_helpLink->setText(QStringLiteral("Quillory Help Page"));
    connect(m_helpLink, &QPushButton::clicked, this, &SettingsPage::_openHelp);
    centred(m_helpLink);

    layout->addSpacing(16);
    m_coffeeButton = new QPushButton(materialIcon(QStringLiteral("coffee"), theme::colors::icon),
                                     QStringLiteral("Buy me a coffee"), panel);
    m_coffeeButton->setObjectName(QStringLiteral("coffeeButton"));
    m_coffeeButton->setIconSize(QSize(kIconSize, kIconSize));
    m_coffeeButton->setCursor(Qt::PointingHandCursor);
    connect(m_coffeeButton, &QPushButton::clicked, this, &SettingsPage::_openDonation);
    centred(m_coffeeButton);

    layout->addStretch(1);
    _updateLinks();
    return panel;
}

void SettingsPage::_updateLinks()
{
    if (!m_websiteLink)
        return;
    const bool hasWebsite = !m_website.isEmpty();
    m_websiteLink->setText(literalMnemonicText(m_website));
    m_websiteLink->setVisible(hasWebsite);
    m_coffeeButton->setVisible(hasWebsite && !m_donationUrl.isEmpty());
}

void SettingsPage::rebuild()
{
    const Settings &settings = m_gdm.settings;
    {
        const QSignalBlocker blockSlider(m_timeSlider);
        m_timeSlider->setValue(int(std::clamp<qint64>(settings.timeBetween, 0, kMaxTimeBetween)));
    }
    m_timeValue->setText(QString::number(settings.timeBetween));
    {
        const QSignalBlocker blockColors(m_colorsSwitch);
        const QSignalBlocker blockReset(m_resetSwitch);
        m_colorsSwitch->setChecked(settings.startWithColors);
        m_resetSwitch->setChecked(settings.resetNumbersPerSection);
        m_colorsSwitch->update();
        m_resetSwitch->update();
    }
    {
        const QSignalBlocker blockCurve(m_curveSwitch);
        m_curveSwitch->setChecked(settings.printEnergyCurve);
        m_curveSwitch->update();
    }
    m_versionLabel->setText(m_gdm.versionText);
    _buildSourceRows();
}

void SettingsPage::_buildSourceRows()
{
    // The old rows go at once from the list (a button of one of them may be the sender that
    // brought us here, so they are deleted later).
    for (QWidget *row : m_sourcesList->findChildren<QWidget *>(QStringLiteral("sourceRow"),
                                                               Qt::FindDirectChildrenOnly)) {
        m_sourcesLayout->removeWidget(row);
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    const QList<SourceEntry> &sources = m_gdm.getSources();
    const QString active = m_gdm.settings.currentSource;
    int position = 0;
    for (const SourceEntry &source : sources)
        m_sourcesLayout->insertWidget(position++, _buildSourceRow(source, source.name == active));
}

QWidget *SettingsPage::_buildSourceRow(const SourceEntry &source, bool active)
{
    auto *row = new QWidget(m_sourcesList);
    row->setObjectName(QStringLiteral("sourceRow"));
    row->setProperty("sourceName", source.name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 4, 6);
    layout->setSpacing(12);

    QLabel *icon = iconLabel(boxPixmap(active), row);
    icon->setObjectName(QStringLiteral("sourceIcon"));
    icon->setProperty("filled", active);
    layout->addWidget(icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // A long name is cut, never the mark of the active source.
    auto *title = new ElidedLabel(row);
    title->setText(source.name, active ? QStringLiteral(" (active)") : QString());
    title->setObjectName(QStringLiteral("sourceTitle"));
    title->setFont(roboto(15));
    texts->addWidget(title);
    auto *subtitle = new ElidedLabel(
        source.path.isEmpty() ? QStringLiteral("<path not set>") : source.path, row);
    subtitle->setObjectName(QStringLiteral("sourceSubtitle"));
    // Paths of sources often share their start; the last folder tells them apart.
    subtitle->setPathMode(true);
    QPalette subtle = subtitle->palette();
    subtle.setColor(QPalette::WindowText, theme::colors::statusText);
    subtitle->setPalette(subtle);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);

    auto *edit = new QToolButton(row);
    edit->setObjectName(QStringLiteral("editSourceButton"));
    edit->setIcon(materialIcon(QStringLiteral("edit"), theme::colors::icon));
    edit->setIconSize(QSize(kIconSize, kIconSize));
    edit->setAutoRaise(true);
    edit->setToolTip(QStringLiteral("Edit"));
    connect(edit, &QToolButton::clicked, this,
            [this, source] { _editSource(source.name, source.path, source.includeSubfolders); });
    layout->addWidget(edit);

    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("deleteSourceButton"));
    remove->setIcon(materialIcon(QStringLiteral("delete"), theme::colors::icon));
    remove->setIconSize(QSize(kIconSize, kIconSize));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Delete"));
    // Off for the active source and for the one that a running load is about to make active;
    // it follows the load as it ends.
    remove->setEnabled(m_gdm.canDeleteSource(source.name));
    connect(&m_gdm, &GlobalDataManager::loadingChanged, remove,
            [gdm = &m_gdm, remove, name = source.name] {
                remove->setEnabled(gdm->canDeleteSource(name));
            });
    connect(remove, &QToolButton::clicked, this, [this, name = source.name] { _deleteSource(name); });
    layout->addWidget(remove);
    return row;
}

void SettingsPage::_onTimeBetweenChanged(int value)
{
    // Dragging can stop anywhere; the value always lands on a multiple of ten.
    const int snapped = qBound(0, qRound(value / double(kTimeStep)) * kTimeStep, kMaxTimeBetween);
    if (snapped != value) {
        m_timeSlider->setValue(snapped);
        return;
    }
    m_gdm.settings.timeBetween = value;
    m_timeValue->setText(QString::number(value));
    if (m_timeSlider->isSliderDown()) {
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
        QToolTip::showText(m_timeSlider->mapToGlobal(handle.topLeft()), QString::number(value),
                           m_timeSlider);
    }
}

void SettingsPage::_createSource()
{
    const std::optional<SourceEntry> answer =
        _getSourceInfo(QStringLiteral("Create new Source"), QString(), QString());
    if (!answer || answer->name.isEmpty())
        return;
    if (m_gdm.sourceExists(answer->name))
        m_gdm.updateSource(answer->name, *answer);
    else
        m_gdm.settings.sources.append(*answer);
    rebuild();
}

void SettingsPage::_editSource(const QString &name, const QString &path, bool includeSubfolders)
{
    const std::optional<SourceEntry> answer =
        _getSourceInfo(QStringLiteral("Edit Source properties"), name, path, includeSubfolders);
    if (!answer || answer->name.isEmpty())
        return;
    m_gdm.updateSource(name, *answer);
    // The active source stays active under its new name.
    if (name == m_gdm.settings.currentSource)
        m_gdm.settings.currentSource = answer->name;
    rebuild();
}

void SettingsPage::_deleteSource(const QString &name)
{
    if (!m_gdm.canDeleteSource(name)) {
        _showSnackAlert();
        return;
    }
    m_gdm.deleteSource(name);
    rebuild();
}

std::optional<SourceEntry> SettingsPage::_getSourceInfo(const QString &title, const QString &name,
                                                        const QString &path,
                                                        bool includeSubfolders)
{
    return Prompts::instance().editSource(title, name, path, this, includeSubfolders);
}

void SettingsPage::_showSnackAlert()
{
    AlertBar::showAlert(this, QStringLiteral("Can't delete active source!"),
                        AlertBar::warningColor(), m_alertDuration);
}

void SettingsPage::_openWebsite()
{
    _launch(QUrl::fromUserInput(m_website));
}

void SettingsPage::_openHelp()
{
    if (m_website.isEmpty()) {
        const QString file = writeShippedHelpPage();
        if (file.isEmpty()) {
            qWarning("Could not write the help page");
            return;
        }
        _launch(QUrl::fromLocalFile(file));
        return;
    }
    QString site = m_website;
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    _launch(QUrl::fromUserInput(site + QLatin1String(kHelpPath)));
}

void SettingsPage::_openDonation()
{
    _launch(QUrl::fromUserInput(m_donationUrl));
}

void SettingsPage::_launch(const QUrl &url)
{
    if (!m_launcher || !m_launcher->canLaunch(url)) {
        qWarning("Could not launch %s", qPrintable(url.toString()));
        return;
    }
    m_launcher->launch(url);
}

} // namespace quillory
