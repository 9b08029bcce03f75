/*
 * Puts one question to the user per call and hands the answer back as a plain value. The methods
 * follow one path: note what is asked, where a record of it is kept, then take the next queued
 * answer if there is one, and only otherwise build and run the real menu or dialog. Each kind of
 * question has its own first-in, first-out queue, except that the divider and instruction dialogs
 * share one. This state lives in the single object from instance(), so an unused answer waits for
 * a later caller until clearForTests() drops it.
 */
#include "platform/prompts.h"

#include "platform/theme.h"

#include "platform/choice_dialog.h"
#include "platform/filter_menu.h"
#include "platform/icons.h"
#include "platform/import_dialog.h"
#include "platform/save_dialogs.h"
#include "platform/source_dialog.h"
#include "platform/user_text.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWidgetAction>

namespace quillory {

namespace {

// The height of a menu entry, as the style sheet sets it.
constexpr int kMenuEntryHeight = 35;

// Removes and returns the oldest queued answer; nothing means the queue was empty and the real
// dialog must run. For queues whose elements are themselves optional, the two levels differ: a
// queued std::nullopt comes back as a filled outer optional around an empty inner one, which
// callers pass on as "cancelled".
template<typename T>
std::optional<T> takeFront(std::deque<T> &queue)
{
    if (queue.empty())
        return std::nullopt;
    // The value is moved out before pop_front(), which destroys the element that the reference
    // names.
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

} // namespace

// Created on the first call and shared by later ones, so queued answers and kept requests are
// common to the whole program.
Prompts &Prompts::instance()
{
    static Prompts prompts;
    return prompts;
}

std::optional<QVariant> Prompts::chooseFromMenu(const QList<MenuEntry> &entries,
                                                const QPoint &globalPos, QWidget *parent)
{
    // The texts are recorded before the queue is looked at, so lastMenuTexts() is right for shown
    // and unshown menus alike.
    m_lastMenuTexts.clear();
    for (const MenuEntry &entry : entries)
        m_lastMenuTexts.append(entry.text);
    // A queued choice is used up even when it matches no entry; the menu then counts as closed.
    if (const std::optional<QVariant> next = takeFront(m_menuChoices)) {
        for (const MenuEntry &entry : entries) {
            // The first selectable entry with an equal value wins. Separators and headings are
            // passed over even if their value would match, just as a user could not pick them.
            if (next->isValid() && !entry.text.isEmpty() && !entry.heading && entry.value == *next)
                return entry.value;
        }
        return std::nullopt;
    }

    FilterMenu menu(parent);
    menu.setObjectName(QStringLiteral("popupMenu"));
    // A menu taller than the screen narrows down as the user types.
    qsizetype names = 0;
    // Only entries that can be chosen count towards the height; separators and headings are left
    // out.
    for (const MenuEntry &entry : entries)
        names += !entry.text.isEmpty() && !entry.heading;
    // The screen under the menu's position decides. A point outside every screen gives null, hence
    // the primary screen, and with no screen at all the filter stays off.
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // On a screen with 1080 usable pixels, 30 entries need 1050 and get no filter, while 31 need
    // 1085 and do.
    if (screen && names * kMenuEntryHeight > screen->availableGeometry().height())
        menu.enableFilter();
    for (const MenuEntry &entry : entries) {
        if (entry.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        if (entry.heading) {
            auto *heading = new QLabel(entry.text, &menu);
            heading->setObjectName(QStringLiteral("menuHeading"));
            // Plain text keeps a name that contains markup from being rendered as rich text.
            heading->setTextFormat(Qt::PlainText);
            heading->setContentsMargins(12, 8, 12, 2);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            auto *action = new QWidgetAction(&menu);
            // The action takes ownership of the label. The label shows the raw text because a
            // QLabel without a buddy leaves "&" alone, while the action's own text needs the "&"
            // made literal.
            action->setDefaultWidget(heading);
            action->setText(literalMnemonicText(entry.text));
            // Disabled, so a heading cannot be returned as the chosen action.
            action->setEnabled(false);
            menu.addAction(action);
            continue;
        }
        // Names of setlists and books are shown as typed, "&" included.
        QAction *action = menu.addAction(materialIcon(entry.icon), literalMnemonicText(entry.text));
        // The value travels with the action and is read back from it once the menu closes.
        action->setData(entry.value);
    }
    // exec() blocks until the menu closes and gives null when nothing was chosen.
    QAction *chosen = menu.exec(globalPos);
    if (!chosen)
        return std::nullopt;
    return chosen->data();
}

std::optional<QString> Prompts::askName(const QString &initialName, QWidget *parent)
{
    m_lastNameRequest = initialName;
    // One dereference strips the queue's level and leaves the answer itself, which may be an empty
    // optional for a cancelled dialog.
    if (const auto next = takeFront(m_names))
        return *next;
    return FileNameDialog::ask(initialName, parent);
}

bool Prompts::askOkCancel(const QString &title, const QString &question, QWidget *parent)
{
    m_lastOkCancelRequest = question;
    if (const auto next = takeFront(m_okCancels))
        return *next;
    return OkCancelDialog::ask(title, question, parent);
}

SaveChanges Prompts::askSaveChanges(const QString &setlistName, QWidget *parent)
{
    const QString question = QStringLiteral("Save changes to %1?").arg(setlistName);
    m_lastSaveChangesRequest = question;
    if (const auto next = takeFront(m_saveChanges))
        return *next;
    const int chosen = ChoiceDialog::ask(
        QStringLiteral("Unsaved changes"), question,
        {{QStringLiteral("cancelChoice"), QStringLiteral("Cancel"),
          theme::colors().clearButton.name()},
         {QStringLiteral("discardChoice"), QStringLiteral("Discard"),
          theme::colors().saveButton.name()},
         {QStringLiteral("saveChoice"), QStringLiteral("Save"), theme::colors().loadButton.name()}},
        parent);
    // The numbers are positions in the list above: 0 Cancel, 1 Discard, 2 Save. Reordering the
    // buttons means changing this mapping too. Whatever is neither 1 nor 2 becomes Cancel, so
    // unsaved changes are discarded only on an explicit choice.
    return chosen == 2 ? SaveChanges::Save
        : chosen == 1  ? SaveChanges::Discard
                       : SaveChanges::Cancel;
}

bool Prompts::askRestore(const QString &question, QWidget *parent)
{
    m_lastRestoreRequest = question;
    if (const auto next = takeFront(m_restores))
        return *next;
    // True only for position 1, "Restore"; every other result counts as false.
    return ChoiceDialog::ask(QStringLiteral("Unsaved setlist"), question,
                             {{QStringLiteral("discardChoice"), QStringLiteral("Discard"),
                               theme::colors().saveButton.name()},
                              {QStringLiteral("restoreChoice"), QStringLiteral("Restore"),
                               theme::colors().loadButton.name()}},
                             parent)
        == 1;
}

std::optional<NonSongContent> Prompts::editNonSong(const QString &dialogTitle, const QString &title,
                                                   const QString &details, QWidget *parent)
{
    // Requests are appended rather than overwritten, so several openings can be checked in order.
    m_nonSongRequests.append({dialogTitle, title, details});
    if (const auto next = takeFront(m_nonSongs))
        return *next;
    return NonSongDialog::ask(dialogTitle, title, details, parent);
}

std::optional<NonSongContent> Prompts::editDivider(const QString &dialogTitle,
                                                   const NonSongContent &divider, QWidget *parent)
{
    m_nonSongRequests.append({dialogTitle, divider.title, divider.details});
    // The same queue serves editNonSong(), so answers must be queued in the order in which the two
    // dialogs will open.
    if (const auto next = takeFront(m_nonSongs))
        return *next;
    return NonSongDialog::askDivider(dialogTitle, divider, parent);
}

std::optional<QString> Prompts::pickSaveFile(const QString &caption, const QString &suggestedPath,
                                             const QString &filter, QWidget *parent)
{
    m_lastSaveFileSuggestion = suggestedPath;
    if (const auto next = takeFront(m_saveFiles))
        return *next;
    const QString path = QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
    // Qt reports a cancelled file dialog as an empty path, which becomes "no answer" here.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<SourceEntry> Prompts::editSource(const QString &dialogTitle, const QString &name,
                                               const QString &path, QWidget *parent,
                                               bool includeSubfolders)
{
    // No record of the request is kept for this dialog.
    if (const auto next = takeFront(m_sources))
        return *next;
    SourceDialog dialog(dialogTitle, name, path, parent, includeSubfolders);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The fields are read while the dialog still exists; entry() also makes the path absolute.
    return dialog.entry();
}

std::optional<QString> Prompts::pickFolder(QWidget *parent, const QString &startFolder)
{
    m_lastStartFolder = startFolder;
    // A queued folder is returned exactly as it was queued; only a picked one has its separators
    // converted.
    if (const auto next = takeFront(m_folders))
        return *next;
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), startFolder);
    if (chosen.isEmpty())
        return std::nullopt;
    // Paths are shown and stored the way the user's system writes them (backslashes on Windows).
    return QDir::toNativeSeparators(chosen);
}

bool Prompts::askOpenPageFolder(const QString &pagePath, QWidget *parent)
{
    const QString text
        = QStringLiteral("No browser opened the page. It is saved as:\n%1").arg(pagePath);
    m_lastOpenPageFolderRequest = text;
    if (const auto next = takeFront(m_openPageFolders))
        return *next;
    return ChoiceDialog::ask(QStringLiteral("Page not opened"), text,
                             {{QStringLiteral("closeChoice"), QStringLiteral("Close"),
                               theme::colors().clearButton.name()},
                              {QStringLiteral("openFolderChoice"), QStringLiteral("Open folder"),
                               theme::colors().printButton.name()}},
                             parent)
        == 1;
}

void Prompts::setNextOpenPageFolder(bool answer)
{
    m_openPageFolders.push_back(answer);
    // Clearing the old request lets a test tell a question asked after this call from an earlier
    // one. The other setters that reset a request do the same.
    m_lastOpenPageFolderRequest.reset();
}

void Prompts::setNextName(std::optional<QString> answer)
{
    m_names.push_back(std::move(answer));
    m_lastNameRequest.reset();
}

void Prompts::setNextOkCancel(bool answer)
{
    m_okCancels.push_back(answer);
    m_lastOkCancelRequest.reset();
}

void Prompts::setNextSaveChanges(SaveChanges answer)
{
    m_saveChanges.push_back(answer);
    m_lastSaveChangesRequest.reset();
}

void Prompts::setNextRestore(bool answer)
{
    m_restores.push_back(answer);
    m_lastRestoreRequest.reset();
}

std::optional<QString> Prompts::pickOpenFile(const QString &caption, const QString &startFolder,
                                             const QString &filter, QWidget *parent)
{
    if (const auto next = takeFront(m_openFiles))
        return *next;
    const QString path = QFileDialog::getOpenFileName(parent, caption, startFolder, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QList<SetlistItemPtr>> Prompts::importSetlist(const Source &library, QWidget *parent)
{
    if (const auto next = takeFront(m_imports)) {
        // A queued std::nullopt stands for a cancelled import. Any text, even an empty one, goes
        // on to the matcher.
        if (!*next)
            return std::nullopt;
        // The first dereference opens the queue's optional, the second the text inside. Both this
        // path and the dialog's end in importedEntries(), so they build entries the same way.
        return importedEntries(SetlistImporter(library).match(**next));
    }
    ImportDialog dialog(library, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return importedEntries(dialog.reviewed());
}

// Assigns a fresh object over the shared one, so references obtained from instance() stay valid.
void Prompts::clearForTests()
{
    *this = Prompts();
}

} // namespace quillory
