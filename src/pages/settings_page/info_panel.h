#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QUrl;

namespace quillory {

class UrlLauncher;

// The information panel of the settings screen: the program's picture, name and version, and the
// links to the maker's web site, the help page and the donation page.
class InfoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit InfoPanel(QWidget *parent = nullptr);

    // Opens the links. Without one, links open nothing.
    void setUrlLauncher(UrlLauncher *launcher);
    // The maker's web site and donation page. They are the build's QUILLORY_WEBSITE and
    // QUILLORY_DONATION_URL unless set here. Without a web site the help link opens the help
    // page that ships with the program, and the web site link and the coffee button are hidden.
    void setLinks(const QString &website, const QString &donationUrl);
    void setVersionText(const QString &version);

private:
    void updateLinks();
    void openWebsite();
    void openHelp();
    void openDonation();
    void launch(const QUrl &url);

    UrlLauncher *m_launcher = nullptr;
    QString m_website;
    QString m_donationUrl;
    QLabel *m_versionLabel = nullptr;
    QPushButton *m_websiteLink = nullptr;
    QPushButton *m_coffeeButton = nullptr;
};

} // namespace quillory
