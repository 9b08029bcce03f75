#pragma once

#include "core/home_page_logic.h"
#include "core/setlist_export.h"
#include "pages/home_page/commands.h"
#include "platform/prompts.h"

#include <QFlags>
#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolButton;

namespace quillory {

class ChartPane;
class Drawer;
class ElidedLabel;
class FolderWatch;
class GlobalDataManager;
class RecoveryWriter;
class QtWindowManager;
class SetlistPanel;
class SettingsPage;
class SourcePanel;
class StageView;
class UrlLauncher;
struct WriteResult;

// The home screen: the setlist's title, the source list on the left and the setlist on the
// right. It holds no song data; it draws the view model and hands every action to it.
class MyHomePage : public QWidget
{
    Q_OBJECT
public:
    // What changed since the screen was last drawn.
    enum Change { MarksOnly = 0, SourceRows = 1, SetlistRows = 2 };
    Q_DECLARE_FLAGS(Changes, Change)
    // The entries of the lists' right-click menus.
    enum class RowAction {
        AddToList,
        Delete,
        Edit,
        AddDivider, // above the row
        AddInstruction,
        AddDividerBelow,
        AddInstructionBelow,
        TonightKey,
        Flex,
    };
    Q_ENUM(RowAction)

    explicit MyHomePage(QtWindowManager *windowManager, QWidget *parent = nullptr);
    ~MyHomePage() override;

    // Draws the screen again from the view model and takes the keyboard back, unless a text
    // field has it: a redraw never takes the keyboard from a field being typed in.
    void build(Changes changes = MarksOnly);

    // Where the settings screen is pushed over this one, and what it opens links and picks
    // folders with. Without a page stack the settings screen cannot be opened.
    void setPages(QStackedWidget *pages);
    void setUrlLauncher(UrlLauncher *launcher) { m_urlLauncher = launcher; }

    // Reads the active source on a worker thread; the source list shows all its songs when it is
    // done. A newer load (of any kind below) makes an older one's end do nothing.
    QFuture<void> loadActiveSource();
    // The drawer's loads: the active source read again with the setlist kept, or another source
    // made active with the setlist emptied.
    QFuture<void> refreshSource();
    QFuture<void> switchSource(const QString &name);

    void calcSourceWidths();
    void calcSetlistWidths();
    qreal sourceTitleWidth() const { return m_sourceTitleWidth; }
    qreal sourceArtistWidth() const { return m_sourceArtistWidth; }
    qreal setlistTitleWidth() const { return m_setlistTitleWidth; }
    qreal setlistArtistWidth() const { return m_setlistArtistWidth; }
    int sourceAnchor() const { return m_sourceAnchor; }
    int setlistAnchor() const { return m_setlistAnchor; }

    SourcePanel *sourcePanel() const { return m_sourcePanel; }
    SetlistPanel *setlistPanel() const { return m_setlistPanel; }

    // Selection, keys and the lists' actions.
    void onSourceClick(int index, Qt::KeyboardModifiers modifiers);
    void onSetlistClick(int index, Qt::KeyboardModifiers modifiers);
    void onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers);
    void onSourceRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);
    void onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);
    void onKeyPressed(QKeyEvent *event);
    void onDragAndDrop(int oldIndex, int newPosition);
    void onColumnClicked(Sort sort);
    void showSortIndicator();
    // View > Columns: which columns of the lists show, as the settings keep it.
    void addColumnsMenu(QMenu *view);
    void showChosenColumns();
    void onListSelected(const QString &value);
    void addSelectedToList();
    // With the setting "Ask", asks whether selected songs that the setlist holds go in again.
    bool mayAddSelectedAgain();
    void removeSelected();
    void addNonSong(int index, bool isDivider);
    void editNonSong(int index);
    // The search field, "Hide used songs", songs dropped from the source list at a gap of the
    // setlist, and the setlist's undo and redo (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y).
    void onSearchChanged(const QString &text);
    void onHideUsedChanged(bool hide);
    void onSongsDropped(int gap);
    void undo();
    void redo();
    // Before unsaved changes of the setlist would go (Clear, Load, a switch of source, closing
    // the window): asks "Save changes to <name>?". True when the changes may go: discarded, or
    // saved; false when the user cancels or the save did not succeed.
    bool mayDropSetlistChanges();
    // At start, a setlist that a crash or a kill left unsaved is offered back.
    void offerRecovery();

    // The command's action: its menu entry, its keys and its buttons.
    QAction *command(Command which) const;
    // The File, Edit, View and Help menus of the window, made of the commands' actions.
    void fillMenuBar(QMenuBar *bar);

    // The buttons above the setlist, also reached through their commands.
    void onClearButtonClick();
    void onLoadButtonClick();
    void onSaveButtonClick();
    void onSaveAsButtonClick();
    void onPrintButtonClick();
    // "Export…": a PDF for the stage or the band, a CSV or plain text, saved where the user says.
    void onExportButtonClick();
    void loadSetlist(const QString &name);
    // "Import…": a set list from a file or pasted text, matched to the library and reviewed,
    // becomes the working setlist, without a name until it is saved.
    void onImportButtonClick();

    // The drawer, built anew each time it opens; nullptr while it is closed.
    void openDrawer();
    void closeDrawer();
    Drawer *drawer() const;
    // Pushes the settings screen; when the user goes back, the settings are saved and the
    // active source is read again with the setlist kept.
    void openSettings();
    SettingsPage *settingsPage() const;

    // The first-run button: asks for the song folder of the active source, stores it and reads it.
    void chooseSongFolder();
    // The empty list's offer when the songs sit in subfolders: the active source reads its
    // subfolders from now on; the settings are saved and the source read again.
    void includeSubfolders();

    // A close request of the window: the window's place and the settings are kept, then it closes.
    void onWindowClose();

    // The chart of the selected song, opened and closed by Space or the "Chart" button. It
    // stands over the list the keys do not work in and follows the selection while it is open.
    void toggleChart();
    bool isChartOpen() const { return m_chartOpen; }
    // "Key for this gig…" of a song row of the setlist: a menu of the keys to play it in.
    void chooseTonightKey(int index, const QPoint &globalPos);
    ChartPane *chartPane() const { return m_chartPane; }
    // The stage view of the working setlist, full screen; songs moved on from go into the
    // played log beside the setlists.
    void openStageView();
    StageView *stageView() const;
    // Every song of the setlist goes into the played log as played at the gig (its date, or
    // today), each at its clock time.
    void markPlayed();
    // The watch over the active source's folder; after each load it watches the loaded folder.
    FolderWatch &folderWatch() { return *m_folderWatch; }

Q_SIGNALS:
    // The menu button was pressed: the drawer opens.
    void menuRequested();
    // A load of the active source has ended and the source list shows it.
    void sourceLoaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QWidget *buildTitleBar();
    void doPostInit();
    void connectPanels();
    // One action per command, with its keys; the panel's buttons trigger them.
    void setUpCommands();
    void runCommand(Command which);
    // Where Add divider and Add instruction put the entry: below the last selected row of the
    // setlist, or at its end.
    int gapWhereTheUserIs() const;
    void selectAll(); // every row of the list the keys work in
    void showKeyboardHelp();
    void showAbout();
    void connectEditing();
    // The keyboard beyond Return, Escape and Delete: the order of Tab, the arrow keys, the
    // search field's Down and Return, and the key that opens a row's menu.
    void setUpKeyboard();
    // After a change the screen's keys work again, unless a field, a button or the drawer that is
    // in view has the keyboard: a redraw never takes it away from them.
    void takeKeyboard();
    // Up or Down in the list that the keys work in: the row above or below is selected alone,
    // or with Shift the rows from the anchor to it, as a press on it would.
    void moveSelection(int step, Qt::KeyboardModifiers modifiers);
    void enterSourceList();
    void addFirstMatch();
    void openRowMenu();
    // The list that the arrow keys move in shows a ring while the screen has the keyboard.
    void updateListRing();
    // Reads the named source; when it is done and no newer load has started, the source list
    // shows all its songs, then andThen runs and the screen is rebuilt.
    QFuture<void> loadSourceThen(const QString &name, std::function<void()> andThen);
    void updateFolderNote();
    bool activeSourceIncludesSubfolders() const;
    void watchActiveFolder();
    // Watches the folder of the named source, as the load of it will read it.
    void watchFolderOf(const QString &sourceName);
    // Files of the folder changed: the source is read again, keeping the list shown, the
    // selected songs, the list's scroll position and the working setlist.
    void followFolder();
    // After such a read: the working setlist's file changed on disk since it was loaded or saved.
    void followSetlistFile(const QString &name, const QByteArray &before);
    void announceSkippedFiles();
    void reportSave(const WriteResult &result);
    // "Exported to <path>" with "Show in folder", after an output was written.
    void announceWrittenFile(const QString &lead, const QString &path);
    // The save dialog of an export and, for a place a source would read, the question; the
    // path to write, or nothing.
    std::optional<QString> pickExportPath(const QString &fileName, ExportFormat format);
    // Writes an export whole and says where, or why not.
    void writeExport(const QString &path, const QByteArray &bytes);
    // "Performing-rights report…": a gig of the played log, or a period, as a CSV.
    void exportRightsReport();
    Drawer *buildDrawer();
    // The suffix follows the text and stays whole when a long text is cut.
    void _createDItem(Drawer *drawer, const QString &text, const QIcon &icon,
                      std::function<void()> action, const QString &suffix = QString());
    void _createDDivider(Drawer *drawer, const QString &text);
    void pressRule(bool sourceList, int index, Qt::KeyboardModifiers modifiers);
    void unselectAll();
    void openSourceSelector();
    // Shows the menu at a point on the screen; the chosen entry's value, or nothing.
    std::optional<QVariant> showPopupMenu(const QList<MenuEntry> &entries, const QPoint &globalPos);
    QList<MenuEntry> buildSourceSelector() const;
    // After every change of the setlist, whoever made it: measure its columns again, forget its
    // anchor, redraw the rows, the title, the totals and the used marks.
    void setlistRowsChanged();
    // The same for the source list.
    void sourceRowsChanged();
    // Shows the chart of the song selected in the list the keys work in, over the other list.
    void updateChart();
    // The Last played and Plays columns of the source list, as the settings have them.
    void showPlayColumns();
    // The played log was read again or added to: the columns, the search and the marks follow.
    void playedLogChanged();

    HomePageManager &m_hpm;
    GlobalDataManager &m_gdm;
    QPointer<QtWindowManager> m_windowManager;
    qreal m_sourceTitleWidth = 100;
    qreal m_sourceArtistWidth = 100;
    qreal m_setlistTitleWidth = 100;
    qreal m_setlistArtistWidth = 100;
    int m_sourceAnchor = -1;
    int m_setlistAnchor = -1;
    bool m_keysInSetlist = false; // the arrow keys move in the list pressed last

    ElidedLabel *m_titleLabel = nullptr;
    QToolButton *m_menuButton = nullptr;
    SourcePanel *m_sourcePanel = nullptr;
    SetlistPanel *m_setlistPanel = nullptr;
    QHBoxLayout *m_body = nullptr;
    ChartPane *m_chartPane = nullptr;
    QToolButton *m_chartButton = nullptr;
    bool m_chartOpen = false;

    QPointer<QStackedWidget> m_pages;
    UrlLauncher *m_urlLauncher = nullptr;
    QPointer<Drawer> m_drawer;
    QHash<int, QAction *> m_commands; // by Command
    QPointer<SettingsPage> m_settingsPage;
    QPointer<StageView> m_stageView;
    std::unique_ptr<RecoveryWriter> m_recovery;
    FolderWatch *m_folderWatch = nullptr;

    bool m_postInitScheduled = false;
    quint64 m_loadGeneration = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MyHomePage::Changes)

} // namespace quillory
