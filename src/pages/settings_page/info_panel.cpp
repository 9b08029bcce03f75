/*
 * Shows a centred column with the program's picture, name, version and links, and turns clicks
 * into URLs for a launcher given from outside. Two stored addresses decide both which buttons are
 * visible and where the help link leads: to a page below the web site or, without one, to a
 * bundled page that is first written to disk. The links share launch(), which checks the launcher
 * and the URL before it opens anything. The launcher is a plain pointer that is not deleted here,
 * so it must stay alive while the panel can be clicked.
 */
#include "pages/settings_page/info_panel.h"

#include "core/url_launcher.h"
#include "pages/settings_page/settings_widgets.h"
#include "platform/icons.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

namespace quillory {

namespace {

constexpr int kPictureHeight = 200;

// Begins with a slash, so openHelp() strips the slashes at the end of the site before joining the
// two.
const char *const kHelpPath = "/help/tools-2/support-tools/quillory/";

QPushButton *linkButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    theme::follow(button, [button] {
        button->setStyleSheet(theme::linkButtonSheet());
    });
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
    // mkpath() also succeeds when the folder is already there. An empty path, or a failure in any
    // step of this block, leads on to the temporary file below.
    if (!dataDir.isEmpty() && QDir().mkpath(dataDir)) {
        // QSaveFile writes beside the target and replaces it only on commit(), so an earlier copy
        // stays whole if writing fails. As the page is written anew on each call, the copy always
        // matches the running program.
        QSaveFile file(QDir(dataDir).filePath(QStringLiteral("help.html")));
        if (file.open(QIODevice::WriteOnly) && file.write(page) == page.size() && file.commit())
            return file.fileName();
    }
    // No per-user data folder: a new file of our own in the temporary folder.
    QTemporaryFile temporary(QDir::temp().filePath(QStringLiteral("quillory-help-XXXXXX.html")));
    // The browser reads the file after this function has returned, so the object's destructor must
    // not delete it.
    temporary.setAutoRemove(false);
    // Writes are buffered; flush() brings a full disk to light here, before the path is handed
    // out.
    if (temporary.open() && temporary.write(page) == page.size() && temporary.flush())
        return temporary.fileName();
    return {};
}

} // namespace

// QStringLiteral takes only string literals, so the build has to define both macros as quoted
// strings.
InfoPanel::InfoPanel(QWidget *parent)
    : QWidget(parent),
      m_website(QStringLiteral(QUILLORY_WEBSITE)),
      m_donationUrl(QStringLiteral(QUILLORY_DONATION_URL))
{
    setObjectName(QStringLiteral("infoPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    // This stretch and the equal one at the end share the spare height, which keeps the column in
    // the middle.
    layout->addStretch(1);

    auto centred = [&](QWidget *widget) {
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    };

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("programPicture"));
    QPixmap pixmap(QStringLiteral(":/assets/pictures/quillory_256.png"));
    if (!pixmap.isNull()) {
        // The picture is scaled in device pixels and then marked with the ratio, so it stays sharp
        // at the same size on screen. At a ratio of 1.5 it becomes 300 pixels high and still takes
        // up 200 in the layout.
        const qreal ratio = devicePixelRatioF();
        pixmap = pixmap.scaledToHeight(qRound(kPictureHeight * ratio), Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
        picture->setPixmap(pixmap);
    }
    // Set even when the picture could not be loaded, so the rows below keep their place.
    picture->setFixedHeight(kPictureHeight);
    centred(picture);

    auto *name = new QLabel(QStringLiteral("Quillory"), this);
    name->setObjectName(QStringLiteral("programName"));
    name->setFont(theme::titleFont(36, QFont::Bold));
    centred(name);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    centred(m_versionLabel);

    centred(new QLabel(QStringLiteral("A companion program to Cuevara"), this));

    m_websiteLink = linkButton(QStringLiteral("websiteLink"), this);
    connect(m_websiteLink, &QPushButton::clicked, this, &InfoPanel::openWebsite);
    centred(m_websiteLink);

    layout->addSpacing(16);
    centred(new QLabel(QStringLiteral("Instructions and Help:"), this));
    QPushButton *helpLink = linkButton(QStringLiteral("helpLink"), this);
    helpLink->setText(QStringLiteral("Quillory Help Page"));
    connect(helpLink, &QPushButton::clicked, this, &InfoPanel::openHelp);
    centred(helpLink);

    layout->addSpacing(16);
    m_coffeeButton = new QPushButton(QStringLiteral("Buy me a coffee"), this);
    theme::follow(m_coffeeButton, [this] {
        m_coffeeButton->setIcon(materialIcon(QStringLiteral("coffee"), theme::colors().icon));
    });
    m_coffeeButton->setObjectName(QStringLiteral("coffeeButton"));
    m_coffeeButton->setIconSize(QSize(settings_widgets::kIconSize, settings_widgets::kIconSize));
    m_coffeeButton->setCursor(Qt::PointingHandCursor);
    connect(m_coffeeButton, &QPushButton::clicked, this, &InfoPanel::openDonation);
    centred(m_coffeeButton);

    layout->addStretch(1);
    // Has to come after both buttons exist, since it sets their text and visibility.
    updateLinks();
}

void InfoPanel::setUrlLauncher(UrlLauncher *launcher)
{
    m_launcher = launcher;
}

void InfoPanel::setLinks(const QString &website, const QString &donationUrl)
{
    m_website = website;
    m_donationUrl = donationUrl;
    updateLinks();
}

void InfoPanel::setVersionText(const QString &version)
{
    m_versionLabel->setText(version);
}

// Runs after every change of the two addresses. The coffee button needs both of them: a donation
// address alone does not bring it up.
void InfoPanel::updateLinks()
{
    const bool hasWebsite = !m_website.isEmpty();
    m_websiteLink->setText(literalMnemonicText(m_website));
    m_websiteLink->setVisible(hasWebsite);
    m_coffeeButton->setVisible(hasWebsite && !m_donationUrl.isEmpty());
}

void InfoPanel::openWebsite()
{
    launch(QUrl::fromUserInput(m_website));
}

void InfoPanel::openHelp()
{
    // An empty result means that neither place could be written or the bundled page could not be
    // read; then nothing is opened.
    if (m_website.isEmpty()) {
        const QString file = writeShippedHelpPage();
        if (file.isEmpty()) {
            qWarning("Could not write the help page");
            return;
        }
        launch(QUrl::fromLocalFile(file));
        return;
    }
    QString site = m_website;
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    launch(QUrl::fromUserInput(site + QLatin1String(kHelpPath)));
}

void InfoPanel::openDonation()
{
    launch(QUrl::fromUserInput(m_donationUrl));
}

void InfoPanel::launch(const QUrl &url)
{
    // The null check comes first, so canLaunch() is never called without a launcher. A refused URL
    // only leaves a warning in the log; the user sees no message.
    if (!m_launcher || !m_launcher->canLaunch(url)) {
        qWarning("Could not launch %s", qPrintable(url.toString()));
        return;
    }
    m_launcher->launch(url);
}

} // namespace quillory
