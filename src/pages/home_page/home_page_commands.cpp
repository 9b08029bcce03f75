// The home screen's commands: one action each, shown in the menu bar with its keys, and triggered
// alike by the buttons, the drawer, the row menus and the keyboard.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "pages/home_page/commands.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "platform/theme.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillory {

namespace {

// "Save (Ctrl+S)": a button's tooltip names it and its command's first key as the platform
// writes it.
QString tooltipOf(const QAbstractButton *button, Command which)
{
    const CommandInfo &info = commandInfo(which);
    // A button that shows only an icon has no text, so the command's own text names it.
    const QString text = button->text().isEmpty() ? plainCommandText(info) : button->text();
    if (info.keys.isEmpty())
        return text;
    return QStringLiteral("%1 (%2)").arg(text,
                                         info.keys.first().toString(QKeySequence::NativeText));
}

} // namespace

// Makes an action for each row of commandTable, sets the starting states, then ties the panel's
// buttons to the actions. The panels and the chart button must exist by now, and command() finds
// nothing until the first loop has run.
void MyHomePage::setUpCommands()
{
    for (const CommandInfo &info : commandTable()) {
        auto *action = new QAction(QString::fromUtf8(info.text), this);
        action->setObjectName(QString::fromLatin1(info.name));
        action->setShortcuts(info.keys);
        // The keys work while the home screen has the keyboard: not over the settings screen or
        // the drawer, and a text field keeps its own editing keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setCheckable(info.checkable);
        // A key held down moves rows on; it never deletes, adds or saves twice.
        action->setAutoRepeat(info.command == Command::MoveUp || info.command == Command::MoveDown);
        // A shortcut limited to a widget and its children works only once the action has been
        // added to that widget.
        addAction(action);
        m_commands.insert(int(info.command), action);
        // The command is captured by value because info lasts only for one turn of the loop.
        connect(action, &QAction::triggered, this, [this, command = info.command] {
            runCommand(command);
        });
    }
    // setChecked emits toggled but not triggered, so setting the starting states does not run the
    // commands.
    command(Command::EnergyCurve)->setChecked(m_gdm.settings.showEnergyCurve);
    command(Command::Colors)->setChecked(m_gdm.showColors);
    showChosenColumns();
    // The entry shows the shade in use, also when the settings chose it.
    theme::follow(command(Command::DarkTheme), [this] {
        command(Command::DarkTheme)->setChecked(theme::shade() == theme::Shade::Dark);
    });
    command(Command::LastPlayedColumn)->setChecked(m_gdm.settings.showLastPlayed);
    command(Command::PlaysColumn)->setChecked(m_gdm.settings.showPlays);

    // The panel's buttons say they were pressed; the command does the rest.
    const struct
    {
        QToolButton *button;
        void (SetlistPanel::*pressed)();
        Command command;
    } buttons[] = {
        {m_setlistPanel->clearButton(), &SetlistPanel::clearClicked, Command::New},
        {m_setlistPanel->loadButton(), &SetlistPanel::loadClicked, Command::Open},
        {m_setlistPanel->importButton(), &SetlistPanel::importClicked, Command::Import},
        {m_setlistPanel->saveButton(), &SetlistPanel::saveClicked, Command::Save},
        {m_setlistPanel->saveAsButton(), &SetlistPanel::saveAsClicked, Command::SaveAs},
        {m_setlistPanel->printButton(), &SetlistPanel::printClicked, Command::Print},
        {m_setlistPanel->exportButton(), &SetlistPanel::exportClicked, Command::Export},
        {m_setlistPanel->undoButton(), &SetlistPanel::undoClicked, Command::Undo},
        {m_setlistPanel->redoButton(), &SetlistPanel::redoClicked, Command::Redo},
    };
    for (const auto &entry : buttons) {
        QAction *action = command(entry.command);
        // The button triggers the action instead of calling a handler, so a click takes the same
        // path through runCommand as the menu and the keys.
        connect(m_setlistPanel, entry.pressed, action, &QAction::trigger);
        entry.button->setToolTip(tooltipOf(entry.button, entry.command));
    }
    // The curve's toggle and its View entry show the same state.
    QToolButton *curve = m_setlistPanel->curveToggle();
    curve->setToolTip(tooltipOf(curve, Command::EnergyCurve));
    // The state goes both ways: runCommand sets the toggle and the toggle sets the action. It ends
    // there, because setChecked with an unchanged state emits nothing.
    connect(curve, &QToolButton::toggled, command(Command::EnergyCurve), &QAction::setChecked);
    // clicked and not toggled: toggleChart calls setChecked on this button, and toggled would then
    // trigger the command a second time.
    connect(m_chartButton, &QToolButton::clicked, command(Command::Chart), &QAction::trigger);
    m_chartButton->setToolTip(tooltipOf(m_chartButton, Command::Chart));
    m_sourcePanel->searchField()->setToolTip(
        QStringLiteral("Title, artist or book (%1)")
            .arg(command(Command::Find)->shortcut().toString(QKeySequence::NativeText)));
}

// Gives null for a command without an action. Callers use the result unchecked, so each command
// they name needs a row in commandTable.
QAction *MyHomePage::command(Command which) const
{
    return m_commands.value(int(which));
}

// Needs the actions from setUpCommands. A new menu starts whenever info.menu differs from the row
// before, so the table must keep a menu's commands together; a menu that came back later would be
// added twice.
void MyHomePage::fillMenuBar(QMenuBar *bar)
{
    QMenu *menu = nullptr;
    std::optional<CommandMenu> current;
    for (const CommandInfo &info : commandTable()) {
        // current starts empty and so differs from any menu, which makes the first row create one
        // before menu is used. A separator is never placed at the top of a menu.
        if (info.menu != current) {
            current = info.menu;
            menu = bar->addMenu(menuTitle(info.menu));
        } else if (info.separatorBefore) {
            menu->addSeparator();
        }
        // The played columns are chosen in the Columns menu, with the others.
        if (info.command == Command::LastPlayedColumn || info.command == Command::PlaysColumn)
            continue;
        menu->addAction(command(info.command));
        if (info.command == Command::DarkTheme)
            addColumnsMenu(menu);
    }
}

void MyHomePage::addColumnsMenu(QMenu *view)
{
    QMenu *columns = view->addMenu(QStringLiteral("C&olumns"));
    columns->setObjectName(QStringLiteral("columnsMenu"));
    for (const QString &header : hideableColumns()) {
        QAction *column = columns->addAction(header);
        column->setObjectName(QStringLiteral("actionColumn") + header);
        column->setCheckable(true);
        // Set before the connection is made, so filling the menu does not save the settings.
        column->setChecked(!m_gdm.settings.hiddenColumns.contains(header));
        connect(column, &QAction::toggled, this, [this, header](bool shown) {
            QStringList &hidden = m_gdm.settings.hiddenColumns;
            // Removed first in both cases, so a header is never in the list twice.
            hidden.removeAll(header);
            if (!shown)
                hidden.append(header);
            m_gdm.settings.saveInBackground();
            showChosenColumns();
        });
    }
    // Columns that the played log fills, hidden until chosen.
    columns->addSeparator();
    columns->addAction(command(Command::LastPlayedColumn));
    columns->addAction(command(Command::PlaysColumn));
}

// Hands the hidden headers to both lists, so source and setlist show the same columns, then
// repaints rows and headers.
void MyHomePage::showChosenColumns()
{
    for (RowListView *list : {m_sourcePanel->list(), m_setlistPanel->list()}) {
        list->columnLayout().hiddenHeaders = m_gdm.settings.hiddenColumns;
        Q_EMIT list->rowLineWidthChanged();
        list->viewport()->update();
    }
    m_sourcePanel->header()->update();
    m_setlistPanel->header()->update();
}

// The one place where a triggered action becomes work. A checkable action has already flipped when
// it arrives here, so those cases read isChecked() as the state wanted.
void MyHomePage::runCommand(Command which)
{
    switch (which) {
    case Command::New:
        return onClearButtonClick();
    case Command::Open:
        return onLoadButtonClick();
    case Command::Import:
        return onImportButtonClick();
    case Command::Save:
        return onSaveButtonClick();
    case Command::SaveAs:
        return onSaveAsButtonClick();
    case Command::Print:
        return onPrintButtonClick();
    case Command::Export:
        return onExportButtonClick();
    case Command::Settings:
        return openSettings();
    case Command::Quit:
        // Closing the window goes through its close event, which can still refuse, unlike ending
        // the application directly.
        window()->close();
        return;
    case Command::Undo:
        return undo();
    case Command::Redo:
        return redo();
    case Command::AddSong:
        return addSelectedToList();
    case Command::AddDivider:
    case Command::AddInstruction:
        // The gap is worked out before the dialog opens, from the selection at that moment.
        return addNonSong(gapWhereTheUserIs(), which == Command::AddDivider);
    case Command::Delete:
        return removeSelected();
    case Command::MoveUp:
    case Command::MoveDown:
        m_hpm.document().moveSelected(which == Command::MoveUp ? -1 : 1);
        return;
    case Command::SelectAll:
        return selectAll();
    case Command::Find:
        return m_sourcePanel->focusSearch();
    case Command::Chart:
        // The action has flipped already, so it normally differs from the pane and toggleChart
        // brings the pane along. When both agree there is nothing to do.
        if (command(which)->isChecked() != isChartOpen())
            toggleChart();
        return;
    case Command::EnergyCurve:
        m_setlistPanel->curveToggle()->setChecked(command(which)->isChecked());
        return;
    case Command::Colors:
        m_gdm.showColors = command(which)->isChecked();
        build();
        return;
    case Command::DarkTheme:
        // The choice is stored as a plain "On" or "Off", and the shade is then taken from the
        // stored value.
        m_gdm.settings.darkTheme
            = command(which)->isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
        m_gdm.settings.saveInBackground();
        theme::setShade(*qApp, theme::shadeFor(m_gdm.settings.darkTheme));
        return;
    case Command::LastPlayedColumn:
    case Command::PlaysColumn:
        // Both flags are read from their actions whichever of the two was triggered, so one branch
        // serves both.
        m_gdm.settings.showLastPlayed = command(Command::LastPlayedColumn)->isChecked();
        m_gdm.settings.showPlays = command(Command::PlaysColumn)->isChecked();
        return showPlayColumns();
    case Command::StageView:
        return openStageView();
    case Command::MarkPlayed:
        return markPlayed();
    case Command::Refresh:
        refreshSource();
        return;
    case Command::KeyboardHelp:
        return showKeyboardHelp();
    case Command::About:
        return showAbout();
    }
}

int MyHomePage::gapWhereTheUserIs() const
{
    // Below the last selected row of the setlist; at the end when none is selected.
    const QList<ListViewItem> &rows = m_hpm.setlistItems();
    // Counting down finds the last selected row first. With rows 1 and 3 of five selected the
    // result is 4; with none it is 5. An empty setlist starts at -1, skips the loop and gives 0.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows[i].selected)
            return int(i + 1);
    }
    return int(rows.size());
}

void MyHomePage::selectAll()
{
    if (m_keysInSetlist) {
        // An empty list is left out because its last index would be -1.
        if (!m_hpm.setlistItems().isEmpty())
            m_hpm.songSelectBetween(0, int(m_hpm.setlistItems().size()) - 1);
    } else if (!m_hpm.sourceItems().isEmpty()) {
        m_hpm.sourceSelectBetween(0, int(m_hpm.sourceItems().size()) - 1);
    }
    build();
}

// Lists the commands that have keys, in table order and with the first key only; further keys of a
// command are not shown.
void MyHomePage::showKeyboardHelp()
{
    QString rows;
    for (const CommandInfo &info : commandTable()) {
        if (info.keys.isEmpty())
            continue;
        // Both texts are escaped because the label reads them as HTML, where a key such as < would
        // be taken for a tag. Passing both to one arg call keeps a % in the first from being
        // filled by the second.
        rows += QStringLiteral("<tr><td>%1</td><td style=\"padding-left:24px\"><b>%2</b></td></tr>")
                    .arg(plainCommandText(info).toHtmlEscaped(),
                         info.keys.first().toString(QKeySequence::NativeText).toHtmlEscaped());
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("keyboardHelp"));
    dialog->setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    // open() returns at once and nothing here keeps the pointer, so the dialog deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *text = new QLabel(QStringLiteral("<table>%1</table>").arg(rows), dialog);
    text->setTextFormat(Qt::RichText);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    dialog->open();
}

void MyHomePage::showAbout()
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About Quillory"),
                                QStringLiteral("Quillory %1\nSetlists from folders of ChordPro "
                                               "song files.")
                                    .arg(QCoreApplication::applicationVersion()),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("aboutBox"));
    // As with the keyboard help, the box outlives this method and frees itself on closing.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace quillory
