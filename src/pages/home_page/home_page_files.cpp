// The setlist's files: Clear, Load, Save and Save as, and their dialogs.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"

#include <QToolButton>

namespace quillory {

void MyHomePage::onClearButtonClick()
{
    if (!mayDropSetlistChanges())
        return;
    m_hpm.clearSetlist();
}

void MyHomePage::onLoadButtonClick()
{
    const QStringList names = m_hpm.getSetlistNames();
    if (names.isEmpty())
        return;
    QList<MenuEntry> entries;
    for (const QString &name : names)
        entries.append({QStringLiteral("list"), name, name});
    const QToolButton *button = m_setlistPanel->loadButton();
    const std::optional<QVariant> chosen
        = showPopupMenu(entries, button->mapToGlobal(QPoint(0, button->height())));
    if (chosen && mayDropSetlistChanges())
        loadSetlist(chosen->toString());
}

void MyHomePage::onImportButtonClick()
{
    if (!mayDropSetlistChanges())
        return;
    const std::optional<QList<SetlistItemPtr>> entries
        = Prompts::instance().importSetlist(*m_gdm.dataLayer.source, this);
    if (entries)
        m_hpm.restoreSetlist(*entries, QString(), true);
}

void MyHomePage::loadSetlist(const QString &name)
{
    m_hpm.loadSetlist(name);
}

void MyHomePage::onSaveButtonClick()
{
    if (m_hpm.setlistName().isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    reportSave(m_hpm.saveSetlist());
    build();
}

void MyHomePage::onSaveAsButtonClick()
{
    Prompts &prompts = Prompts::instance();
    const std::optional<QString> name = prompts.askName(m_hpm.setlistName(), this);
    setFocus();
    if (!name)
        return;
    if (m_hpm.setlistExists(*name)) {
        const bool overwrite = prompts.askOkCancel(
            QStringLiteral("Overwrite file"),
            QStringLiteral("File exists and will be overwritten. Are you sure?"), this);
        setFocus();
        if (!overwrite)
            return;
    }
    reportSave(m_hpm.saveSetlist(*name));
    build();
}

void MyHomePage::reportSave(const WriteResult &result)
{
    // The writer refused the name, the file could not be written, or there is no folder (or no
    // name) to save under: the setlist is still unsaved, and the user has to know before the gig.
    if (result.ok())
        return;
    const QString reason
        = result.error.isEmpty() ? QStringLiteral("The file could not be written.") : result.error;
    AlertBar::showAlert(this, QStringLiteral("Setlist not saved: ") + reason);
}

} // namespace quillory
