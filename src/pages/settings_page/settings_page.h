#pragma once

#include "core/settings.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace quillory {

class DisplayOptions;
class GlobalDataManager;
class InfoPanel;
class SourcesSection;
class UrlLauncher;

// The settings screen: the three display and numbering options, the list of sources, and the
// panel with the program's name, version and links. It edits the one Settings of the
// GlobalDataManager in place, at once, and stores nothing itself: the home screen saves the
// settings and reads the active source again when this screen emits closed().
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr); // takes the GlobalDataManager of the registry
    explicit SettingsPage(GlobalDataManager &gdm, QWidget *parent = nullptr);
    ~SettingsPage() override;

    // Opens the links of the information panel. Without one, links open nothing.
    void setUrlLauncher(UrlLauncher *launcher);
    // The maker's web site and donation page. They are the build's QUILLORY_WEBSITE and
    // QUILLORY_DONATION_URL unless set here. Without a web site the help link opens the help
    // page that ships with the program, and the web site link and the coffee button are hidden.
    void setLinks(const QString &website, const QString &donationUrl);

    // For tests only: how long the alert stays, in milliseconds (3 seconds otherwise).
    void setAlertDuration(int milliseconds);

    // Shows the settings as they are now. The screen does this itself after each change and
    // whenever it is shown.
    void rebuild();

    // "Add new...": asks for a new source and adds it, or gives an existing one its new path.
    void _createSource();
    // The pencil of a source row.
    void _editSource(const QString &name, const QString &path, bool includeSubfolders = false);
    // The bin of a source row. The active source is never deleted.
    void _deleteSource(const QString &name);
    // The source dialog: the pair as typed, or nothing when cancelled.
    std::optional<SourceEntry> _getSourceInfo(const QString &title, const QString &name,
                                              const QString &path, bool includeSubfolders = false);
    void _showSnackAlert();

Q_SIGNALS:
    // The back arrow was pressed.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_buildTitleBar();
    QWidget *_buildLeftSide();
    QWidget *_buildRightSide();

    GlobalDataManager &m_gdm;
    DisplayOptions *m_options = nullptr;
    SourcesSection *m_sources = nullptr;
    InfoPanel *m_info = nullptr;
};

} // namespace quillory
