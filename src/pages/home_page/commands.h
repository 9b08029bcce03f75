#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace quillory {

// Everything the home screen can be told to do from its menus, buttons and keys. Each command is
// one action: the menu bar, the buttons, the row menus and the keys all trigger the same one.
enum class Command {
    New,
    Open,
    Import,
    Save,
    SaveAs,
    Print,
    Export,
    MarkPlayed,
    Settings,
    Quit,
    Undo,
    Redo,
    AddSong,
    AddDivider,
    AddInstruction,
    Delete,
    SelectAll,
    Find,
    MoveUp,
    MoveDown,
    Chart,
    EnergyCurve,
    Colors,
    DarkTheme,
    LastPlayedColumn,
    PlaysColumn,
    StageView,
    Refresh,
    KeyboardHelp,
    About,
};

enum class CommandMenu { File, Edit, View, Help };

struct CommandInfo
{
    Command command;
    CommandMenu menu;
    const char *text;         // the menu entry, with its mnemonic
    const char *name;         // the action's object name
    QList<QKeySequence> keys; // the first is the one the menus show
    bool separatorBefore = false;
    bool checkable = false;
};

// Every command in menu order.
const QList<CommandInfo> &commandTable();
const CommandInfo &commandInfo(Command command);
QString menuTitle(CommandMenu menu);
// The text of a menu entry without its mnemonic and the dots of a dialog: "Save as".
QString plainCommandText(const CommandInfo &info);
// The keys of the home screen as a Markdown table, from the same table the menus are made of.
QString keyboardMarkdown();

} // namespace quillory
