/*
 * Keeps the home screen's commands as rows of one constant table and answers questions about it:
 * the row of a command, the title of a menu, a menu text as plain words, and the keyboard help.
 * Lookup and help both read the same rows, so a changed key or text shows up in both. Nothing here
 * creates an action or reacts to a key.
 */
#include "pages/home_page/commands.h"

#include <QStringList>

namespace quillory {

namespace {

// Makes a sequence of one stroke. Alternatives need one call each, as for Redo, because several
// strokes in one sequence would have to be pressed one after the other.
QKeySequence keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

} // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid.
// The order of the rows is also the order of the keyboard help.
const QList<CommandInfo> &commandTable()
{
    using M = CommandMenu;
    // Fields are filled by position: a lone true at the end sets separatorBefore, false and true
    // set only checkable, as for Chart, and two trues set both, as for LastPlayedColumn. An empty
    // key list, as for About, keeps the command out of the keyboard help.
    static const QList<CommandInfo> table{
        {Command::New, M::File, "&New", "actionNew", {keys(Qt::CTRL | Qt::Key_N)}},
        {Command::Open, M::File, "&Open…", "actionOpen", {QKeySequence(QKeySequence::Open)}},
        {Command::Import,
         M::File,
         "&Import…",
         "actionImport",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}},
        {Command::Save, M::File, "&Save", "actionSave", {QKeySequence(QKeySequence::Save)}, true},
        // Not every platform has a standard key for Save As; Windows has none.
        {Command::SaveAs,
         M::File,
         "Save &as…",
         "actionSaveAs",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
        {Command::Print,
         M::File,
         "&Print",
         "actionPrint",
         {QKeySequence(QKeySequence::Print)},
         true},
        {Command::Export, M::File, "&Export…", "actionExport", {keys(Qt::CTRL | Qt::Key_E)}},
        {Command::MarkPlayed, M::File, "&Mark as played", "actionMarkPlayed", {}},
        {Command::Settings,
         M::File,
         "Se&ttings",
         "actionSettings",
         {keys(Qt::CTRL | Qt::Key_Comma)},
         true},
        {Command::Quit, M::File, "&Quit", "actionQuit", {keys(Qt::CTRL | Qt::Key_Q)}, true},

        {Command::Undo, M::Edit, "&Undo", "actionUndo", {keys(Qt::CTRL | Qt::Key_Z)}},
        {Command::Redo,
         M::Edit,
         "&Redo",
         "actionRedo",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), keys(Qt::CTRL | Qt::Key_Y)}},
        {Command::AddSong,
         M::Edit,
         "Add &song",
         "actionAddSong",
         {keys(Qt::CTRL | Qt::Key_Return)},
         true},
        {Command::AddDivider,
         M::Edit,
         "Add &divider…",
         "actionAddDivider",
         {keys(Qt::CTRL | Qt::Key_D)}},
        {Command::AddInstruction,
         M::Edit,
         "Add &instruction…",
         "actionAddInstruction",
         {keys(Qt::CTRL | Qt::Key_I)}},
        {Command::Delete, M::Edit, "De&lete", "actionDelete", {keys(Qt::Key_Delete)}},
        {Command::MoveUp, M::Edit, "Move u&p", "actionMoveUp", {keys(Qt::ALT | Qt::Key_Up)}, true},
        {Command::MoveDown,
         M::Edit,
         "Move do&wn",
         "actionMoveDown",
         {keys(Qt::ALT | Qt::Key_Down)}},
        {Command::SelectAll,
         M::Edit,
         "Select &all",
         "actionSelectAll",
         {keys(Qt::CTRL | Qt::Key_A)},
         true},
        {Command::Find, M::Edit, "&Find", "actionFind", {keys(Qt::CTRL | Qt::Key_F)}},

        {Command::Chart,
         M::View,
         "C&hart",
         "actionChart",
         {keys(Qt::CTRL | Qt::Key_K)},
         false,
         true},
        {Command::EnergyCurve,
         M::View,
         "&Energy curve",
         "actionEnergyCurve",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
         false,
         true},
        {Command::Colors,
         M::View,
         "Song &colours",
         "actionColors",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
         false,
         true},
        {Command::DarkTheme,
         M::View,
         "&Dark theme",
         "actionDarkTheme",
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
         false,
         true},
        {Command::LastPlayedColumn,
         M::View,
         "&Last played column",
         "actionLastPlayedColumn",
         {},
         true,
         true},
        {Command::PlaysColumn, M::View, "Pla&ys column", "actionPlaysColumn", {}, false, true},
        {Command::StageView, M::View, "&Stage view", "actionStageView", {keys(Qt::Key_F11)}, true},
        {Command::Refresh, M::View, "&Refresh songs", "actionRefresh", {keys(Qt::Key_F5)}, true},

        {Command::KeyboardHelp,
         M::Help,
         "&Keyboard shortcuts",
         "actionKeyboardHelp",
         {keys(Qt::Key_F1)}},
        {Command::About, M::Help, "&About Quillory", "actionAbout", {}},
    };
    return table;
}

const CommandInfo &commandInfo(Command command)
{
    for (const CommandInfo &info : commandTable()) {
        if (info.command == command)
            return info;
    }
    // Getting here is undefined behaviour, not an error a caller can handle, so a new Command must
    // get its row in the same change.
    Q_UNREACHABLE();
}

// The title keeps its mnemonic. Help is returned after the switch, so every path gives a value,
// and without a default label compilers can warn about a menu that has no case.
QString menuTitle(CommandMenu menu)
{
    switch (menu) {
    case CommandMenu::File:
        return QStringLiteral("&File");
    case CommandMenu::Edit:
        return QStringLiteral("&Edit");
    case CommandMenu::View:
        return QStringLiteral("&View");
    case CommandMenu::Help:
        break;
    }
    return QStringLiteral("&Help");
}

QString plainCommandText(const CommandInfo &info)
{
    // The ellipsis takes three bytes in UTF-8 and becomes one character only by decoding, so that
    // chop(1) below removes it whole.
    QString text = QString::fromUtf8(info.text);
    text.remove(u'&');
    if (text.endsWith(u'…'))
        text.chop(1);
    return text;
}

// Commands without keys get no row. The rows at the end are written out by hand, so they must be
// changed together with the key handling of the lists.
QString keyboardMarkdown()
{
    QString text = QStringLiteral("| Command | Menu | Keys |\n|---|---|---|\n");
    for (const CommandInfo &info : commandTable()) {
        if (info.keys.isEmpty())
            continue;
        QStringList shown;
        // Alternatives share one cell: Redo shows "Ctrl+Shift+Z or Ctrl+Y". Portable text spells
        // keys alike on every platform.
        for (const QKeySequence &sequence : info.keys)
            shown.append(sequence.toString(QKeySequence::PortableText));
        // One arg call fills all three places at once, so a percent sign in a value is never taken
        // for a place marker.
        text += QStringLiteral("| %1 | %2 | %3 |\n")
                    .arg(plainCommandText(info), menuTitle(info.menu).remove(u'&'),
                         shown.join(QStringLiteral(" or ")));
    }
    // The keys of the lists themselves, which no menu holds.
    text += QStringLiteral("| Add the selected songs | (in a list) | Return |\n"
                           "| Select the row above or below, or more with Shift | (in a list) | "
                           "Up, Down |\n"
                           "| Unselect everything | (in a list) | Escape |\n"
                           "| Open or close the chart of the selected song | (in a list) | "
                           "Space |\n"
                           "| The row's menu | (in a list) | Menu or Shift+F10 |\n");
    return text;
}

} // namespace quillory
