#pragma once

#include "core/library.h"
#include "core/settings.h"
#include "platform/non_song_dialog.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <optional>

class QWidget;

namespace quillory {

// One entry of a pop-up menu: an icon by its Material name, the text shown, and the value handed
// back when it is chosen. An entry with no text is a separator; a heading names the entries
// below it and is never chosen.
struct MenuEntry
{
    QString icon;
    QString text;
    QVariant value;
    bool heading = false;
};

// The answer to "Save changes to <name>?".
enum class SaveChanges { Save, Discard, Cancel };

// What the divider and instruction dialog was opened with.
struct NonSongRequest
{
    QString dialogTitle;
    QString title;
    QString details;
};

// Everything that asks the user goes through here: menus, the name dialog, the OK/Cancel
// question, the divider and instruction dialog, the source dialog and the folder picker.
// Tests queue the next answers instead of a person; a question with no queued answer is shown.
class Prompts
{
public:
    static Prompts &instance();

    // The value of the chosen entry, or nothing when the menu was closed without a choice.
    std::optional<QVariant> chooseFromMenu(const QList<MenuEntry> &entries, const QPoint &globalPos,
                                           QWidget *parent);
    // "Save Setlist As": the typed name, or nothing when cancelled.
    std::optional<QString> askName(const QString &initialName, QWidget *parent);
    // True only for "OK".
    bool askOkCancel(const QString &title, const QString &question, QWidget *parent);
    std::optional<NonSongContent> editNonSong(const QString &dialogTitle, const QString &title,
                                              const QString &details, QWidget *parent);
    // The divider's dialog, which also asks for its break and its section's target.
    std::optional<NonSongContent> editDivider(const QString &dialogTitle,
                                              const NonSongContent &divider, QWidget *parent);
    // The save dialog: the chosen file's full path, or nothing when cancelled. It opens at
    // suggestedPath and offers files of the filter ("CSV (*.csv)").
    std::optional<QString> pickSaveFile(const QString &caption, const QString &suggestedPath,
                                        const QString &filter, QWidget *parent);
    std::optional<SourceEntry> editSource(const QString &dialogTitle, const QString &name,
                                          const QString &path, QWidget *parent,
                                          bool includeSubfolders = false);
    // "Save changes to <name>?" before the setlist's unsaved changes would be thrown away;
    // closing the question cancels.
    SaveChanges askSaveChanges(const QString &setlistName, QWidget *parent);
    // "Restore the unsaved setlist <name> from <time>?": true for "Restore", false for "Discard".
    bool askRestore(const QString &question, QWidget *parent);
    // The chosen folder's full path, or nothing when cancelled. The picker opens in startFolder.
    std::optional<QString> pickFolder(QWidget *parent, const QString &startFolder);
    // No browser opened the printed page: says where it is; true for "Open folder".
    bool askOpenPageFolder(const QString &pagePath, QWidget *parent);
    // The open dialog: the chosen file's full path, or nothing when cancelled.
    std::optional<QString> pickOpenFile(const QString &caption, const QString &startFolder,
                                        const QString &filter, QWidget *parent);
    // "Import Setlist": a set list pasted or read from a file, matched to the library and
    // reviewed; the entries it gives, or nothing when cancelled.
    std::optional<QList<SetlistItemPtr>> importSetlist(const Source &library, QWidget *parent);

    // For tests: the next menu is not shown; the entry whose value equals this is taken as
    // chosen (an invalid QVariant or a value no entry has: closed without a choice).
    void setNextMenuChoice(const QVariant &value) { m_menuChoices.push_back(value); }
    // The texts the last menu showed, a separator as "".
    QStringList lastMenuTexts() const { return m_lastMenuTexts; }
    // For tests: the next name dialog gives this answer. The text it would have opened with is
    // kept for lastNameRequest() (nothing until it is asked again).
    void setNextName(std::optional<QString> answer);
    std::optional<QString> lastNameRequest() const { return m_lastNameRequest; }
    // For tests: the next question gives this answer; the question shown is kept.
    void setNextOkCancel(bool answer);
    std::optional<QString> lastOkCancelRequest() const { return m_lastOkCancelRequest; }
    // For tests: the next save question gives this answer; the question shown is kept (nothing
    // until it is asked again).
    void setNextSaveChanges(SaveChanges answer);
    std::optional<QString> lastSaveChangesRequest() const { return m_lastSaveChangesRequest; }
    // For tests: the next restore question gives this answer; the question shown is kept.
    void setNextRestore(bool answer);
    std::optional<QString> lastRestoreRequest() const { return m_lastRestoreRequest; }
    // For tests: the next divider or instruction dialog gives this answer; every opening of the
    // dialog is kept in nonSongRequests().
    void setNextNonSong(std::optional<NonSongContent> answer)
    {
        m_nonSongs.push_back(std::move(answer));
    }
    QList<NonSongRequest> nonSongRequests() const { return m_nonSongRequests; }
    void setNextSource(std::optional<SourceEntry> answer)
    {
        m_sources.push_back(std::move(answer));
    }
    void setNextFolder(std::optional<QString> answer) { m_folders.push_back(std::move(answer)); }
    // For tests: the next save dialog gives this answer; the path it would have opened at is kept.
    void setNextSaveFile(std::optional<QString> answer)
    {
        m_saveFiles.push_back(std::move(answer));
    }
    QString lastSaveFileSuggestion() const { return m_lastSaveFileSuggestion; }
    // For tests: the next "Page not opened" message gives this answer; the text shown is kept.
    void setNextOpenPageFolder(bool answer);
    std::optional<QString> lastOpenPageFolderRequest() const { return m_lastOpenPageFolderRequest; }
    void setNextOpenFile(std::optional<QString> answer)
    {
        m_openFiles.push_back(std::move(answer));
    }
    // For tests: the next import is not shown; this text is matched and taken as reviewed, each
    // doubtful line with its best song. Nothing: the import is cancelled.
    void setNextImport(std::optional<QString> text) { m_imports.push_back(std::move(text)); }
    // The folder the last folder picker was asked to start in.
    QString lastStartFolder() const { return m_lastStartFolder; }
    // For tests: forgets every queued answer and every kept request.
    void clearForTests();

private:
    std::deque<QVariant> m_menuChoices;
    std::deque<std::optional<QString>> m_names;
    std::deque<bool> m_okCancels;
    std::deque<SaveChanges> m_saveChanges;
    std::deque<bool> m_restores;
    std::deque<bool> m_openPageFolders;
    std::deque<std::optional<NonSongContent>> m_nonSongs;
    std::deque<std::optional<SourceEntry>> m_sources;
    std::deque<std::optional<QString>> m_folders;
    std::deque<std::optional<QString>> m_saveFiles;
    std::deque<std::optional<QString>> m_openFiles;
    std::deque<std::optional<QString>> m_imports;
    QString m_lastSaveFileSuggestion;
    QStringList m_lastMenuTexts;
    std::optional<QString> m_lastNameRequest;
    std::optional<QString> m_lastOkCancelRequest;
    std::optional<QString> m_lastSaveChangesRequest;
    std::optional<QString> m_lastRestoreRequest;
    std::optional<QString> m_lastOpenPageFolderRequest;
    QList<NonSongRequest> m_nonSongRequests;
    QString m_lastStartFolder;
};

} // namespace quillory
