// The setlist's files: Clear, Load, Save and Save as, their dialogs and keyboard shortcuts.
#include "pages/home_page/home_page.h"

#include "pages/home_page/save_dialogs.h"
#include "pages/home_page/setlist_panel.h"
#include "platform/alert_bar.h"
#include "core/global_data.h"

#include <QShortcut>
#include <QToolButton>

namespace quillory {

void MyHomePage::setUpShortcuts()
{
    const struct
    {
        QKeySequence keys;
        const char *button;
        const char *label;
        void (MyHomePage::*flow)();
    } shortcuts[] = {
        {QKeySequence(QKeySequence::Save), "saveButton", "Save", &MyHomePage::onSaveButtonClick},
        // Not every platform has a standard key for Save As; Windows has none.
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "saveAsButton", "Save as",
         &MyHomePage::onSaveAsButtonClick},
        {QKeySequence(QKeySequence::Open), "loadButton", "Load", &MyHomePage::onLoadButtonClick},
        {QKeySequence(QKeySequence::Print), "printButton", "Print", &MyHomePage::onPrintButtonClick},
    };
    for (const auto &entry : shortcuts) {
        // Only while the home screen has the keyboard: not over the settings screen or the drawer.
        auto *shortcut = new QShortcut(entry.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, entry.flow);
        auto *button = m_setlistPanel->findChild<QToolButton *>(QString::fromLatin1(entry.button));
        button->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(entry.label),
                                                         entry.keys.toString(QKeySequence::NativeText)));
    }
}

void MyHomePage::onClearButtonClick()
{
    m_hpm.clearSetlist();
    m_hpm.checkUsed();
    calcSetlistWidths();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

void MyHomePage::onLoadButtonClick()
{
    const QStringList names = m_hpm.getSetlistNames();
    if (names.isEmpty())
        return;
    QList<PopupItem> items;
    for (const QString &name : names)
        items.append({QStringLiteral("list"), name, name});
    const QToolButton *button = m_setlistPanel->loadButton();
    const std::optional<QString> chosen =
        showPopupMenu(items, button->mapToGlobal(QPoint(0, button->height())));
    if (chosen)
        loadSetlist(*chosen);
}

void MyHomePage::loadSetlist(const QString &name)
{
    m_hpm.loadSetlist(name);
    calcSetlistWidths();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

void MyHomePage::onSaveButtonClick()
{
    if (m_hpm.setlistName.isEmpty()) {
        onSaveAsButtonClick();
        return;
    }
    reportSave(m_hpm.saveSetlist());
    build();
}

void MyHomePage::onSaveAsButtonClick()
{
    const std::optional<QString> name = getFileName(m_hpm.setlistName);
    if (!name)
        return;
    if (m_hpm.setlistExists(*name) && !getOKCancel())
        return;
    reportSave(m_hpm.saveSetlist(*name));
    build();
}

void MyHomePage::reportSave(const WriteResult &result)
{
    // The writer refused the name, the file could not be written, or there is no folder (or no
    // name) to save under: the setlist is still unsaved, and the user has to know before the gig.
    if (result.ok())
        return;
    const QString reason = result.error.isEmpty() ? QStringLiteral("The file could not be written.")
                                                  : result.error;
    AlertBar::showAlert(this, QStringLiteral("Setlist not saved: ") + reason);
}

std::optional<QString> MyHomePage::getFileName(const QString &initialName)
{
    m_lastFileNameRequest = initialName;
    std::optional<QString> answer;
    if (m_hasNextFileName) {
        m_hasNextFileName = false;
        answer = std::exchange(m_nextFileName, std::nullopt);
    } else {
        answer = FileNameDialog::ask(initialName, this);
    }
    setFocus();
    return answer;
}

bool MyHomePage::getOKCancel()
{
    const QString title = QStringLiteral("Overwrite file");
    const QString question = QStringLiteral("File exists and will be overwritten. Are you sure?");
    m_lastOkCancelRequest = question;
    bool answer = false;
    if (m_nextOkCancel)
        answer = *std::exchange(m_nextOkCancel, std::nullopt);
    else
        answer = OkCancelDialog::ask(title, question, this);
    setFocus();
    return answer;
}

void MyHomePage::setNextFileName(std::optional<QString> answer)
{
    m_hasNextFileName = true;
    m_nextFileName = std::move(answer);
    m_lastFileNameRequest.reset();
}

void MyHomePage::setNextOkCancel(bool answer)
{
    m_nextOkCancel = answer;
    m_lastOkCancelRequest.reset();
}

} // namespace quillory
