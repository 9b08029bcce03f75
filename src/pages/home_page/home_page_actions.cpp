// What the home screen does with presses, double clicks, menus, drops and its buttons.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "core/press_rule.h"
#include "core/transpose.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "platform/alert_bar.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace quillory {

// Both click handlers end in pressRule; the flag says which list was pressed. Index and modifiers
// go through unchecked, because pressRule does the range check for both lists.
void MyHomePage::onSourceClick(int index, Qt::KeyboardModifiers modifiers)
{
    pressRule(true, index, modifiers);
}

void MyHomePage::onSetlistClick(int index, Qt::KeyboardModifiers modifiers)
{
    pressRule(false, index, modifiers);
}

// Works for both lists at once: sourceList picks the rows, the anchors and the m_hpm calls.
// pressRow decides what the press means and this method carries it out, so a change to the
// selection rules belongs in pressRow. The right-click handlers call it too, before they open
// their menus.
void MyHomePage::pressRule(bool sourceList, int index, Qt::KeyboardModifiers modifiers)
{
    const QList<ListViewItem> &rows = sourceList ? m_hpm.sourceItems() : m_hpm.setlistItems();
    // An index outside the list leaves the selection and both anchors untouched. Callers get no
    // sign of this, which is why onSetlistRightClick checks the index again.
    if (index < 0 || index >= rows.size())
        return;
    // These are references to the members, so the assignments at the end of the method store the
    // new anchors. For a press in the setlist, anchor is m_setlistAnchor and otherAnchor is
    // m_sourceAnchor.
    int &anchor = sourceList ? m_sourceAnchor : m_setlistAnchor;
    int &otherAnchor = sourceList ? m_setlistAnchor : m_sourceAnchor;
    const PressKeys keys{bool(modifiers & Qt::ControlModifier), bool(modifiers & Qt::ShiftModifier),
                         bool(modifiers & Qt::AltModifier), bool(modifiers & Qt::MetaModifier)};
    // The row's selected state is read here, before anything is cleared below; asked later, a
    // selected row could already look unselected.
    const PressOutcome outcome = pressRow(index, rows[index].selected, keys, anchor, otherAnchor);
    // A press that does not act changes nothing: the selection, the anchors and the list the arrow
    // keys work in stay as they were.
    if (!outcome.acts)
        return;
    // Clearing comes before the switch. The other way round, it would wipe out the row or range
    // that this same press selects.
    if (outcome.clearList)
        sourceList ? m_hpm.sourceUnselectAll() : m_hpm.songUnselectAll();
    if (outcome.clearOther)
        sourceList ? m_hpm.songUnselectAll() : m_hpm.sourceUnselectAll();
    switch (outcome.rows) {
    case PressOutcome::Rows::Keep:
        break;
    case PressOutcome::Rows::Select:
        sourceList ? m_hpm.sourceSelect(index) : m_hpm.songSelect(index);
        break;
    case PressOutcome::Rows::Unselect:
        sourceList ? m_hpm.sourceUnselect(index) : m_hpm.songUnselect(index);
        break;
    // The range runs from the row pressRow names to the pressed one. With rangeFrom 2 and index 5,
    // the call is made with 2 and 5.
    case PressOutcome::Rows::SelectRange:
        sourceList ? m_hpm.sourceSelectBetween(outcome.rangeFrom, index)
                   : m_hpm.songSelectBetween(outcome.rangeFrom, index);
        break;
    }
    anchor = outcome.anchor;
    otherAnchor = outcome.otherAnchor;
    // The arrow keys go on from this row.
    m_keysInSetlist = !sourceList;
    // The panels are built from the new selection first; then the pressed row becomes the current
    // index of its list.
    build();
    RowListView *list = sourceList ? m_sourcePanel->list() : m_setlistPanel->list();
    list->setCurrentIndex(list->model()->index(index, 0));
    updateListRing();
}

void MyHomePage::addSelectedToList()
{
    if (mayAddSelectedAgain())
        m_hpm.addSelectedToList();
}

// Tells whether the selected source songs may go into the setlist, asking the user when some are
// in it already. The add command and onSongsDropped both call it before they change the setlist,
// so a refusal leaves nothing to take back.
bool MyHomePage::mayAddSelectedAgain()
{
    // With a setting other than "Ask", songs are added without a question here.
    if (m_gdm.settings.duplicateSongs != u"Ask")
        return true;
    QStringList again;
    // A row counts when it is both selected and marked as used; with none of those there is
    // nothing to ask about.
    for (const ListViewItem &row : m_hpm.sourceItems()) {
        if (row.selected && row.used)
            again.append(row.item->title());
    }
    if (again.isEmpty())
        return true;
    // One repeated song is named by its title; several are counted. Three give "3 of these songs
    // are already in the setlist. Add again?".
    const QString names = again.size() == 1
        ? QStringLiteral("\u201C%1\u201D is").arg(again.first())
        : QStringLiteral("%1 of these songs are").arg(again.size());
    return Prompts::instance().askOkCancel(
        QStringLiteral("Already in the setlist"),
        QStringLiteral("%1 already in the setlist. Add again?").arg(names), this);
}

void MyHomePage::removeSelected()
{
    m_hpm.removeSelectedFromList();
}

// Refreshes the view after the setlist's rows have changed. The anchor is a row number, so after a
// change it could point at a different row; -1 drops it. Column widths are worked out before
// build.
void MyHomePage::setlistRowsChanged()
{
    calcSetlistWidths();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

// The counterpart for the source list; onListSelected calls it once another list has been loaded.
void MyHomePage::sourceRowsChanged()
{
    m_sourceAnchor = -1;
    calcSourceWidths();
    build(SourceRows);
}

// A plain double click opens the editor for a divider or an instruction and does nothing on a
// song. With Alt held, it removes the row instead, whatever its kind.
void MyHomePage::onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= m_hpm.setlistItems().size())
        return;
    if (modifiers & Qt::AltModifier) {
        // Removal works on the selection, so the selection is first cut down to this one row.
        // Without that, other selected rows would be removed with it.
        m_hpm.songUnselectAll();
        m_hpm.songSelect(index);
        m_hpm.removeSelectedFromList();
        return;
    }
    if (!m_hpm.setlistItems()[index].item->isSong())
        editNonSong(index);
}

// The press is applied before the menu opens, so "Add to list" works on the selection the press
// leaves behind. The menu has a single entry, so a choice can mean only that and its value is not
// looked at.
void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint &globalPos)
{
    pressRule(true, index, modifiers);
    const QList<MenuEntry> entries{{QStringLiteral("playlist_add"), QStringLiteral("Add to list"),
                                    QVariant::fromValue(RowAction::AddToList)}};
    if (showPopupMenu(entries, globalPos))
        addSelectedToList();
}

// Applies the press, builds a menu that fits the row's kind, and carries out the choice. Delete
// works on the selection that pressRule left; the other actions work on the row at index.
void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint &globalPos)
{
    pressRule(false, index, modifiers);
    if (index < 0 || index >= m_hpm.setlistItems().size())
        return;
    QList<MenuEntry> entries{{QStringLiteral("delete"), QStringLiteral("Delete"),
                              QVariant::fromValue(RowAction::Delete)},
                             {}};
    const SetlistItem &item = *m_hpm.setlistItems()[index].item;
    // Edit is for dividers and instructions. A song gets the key entry in that place, provided
    // keyPitch can make something of its key.
    if (!item.isSong())
        entries.append({QStringLiteral("edit"), QStringLiteral("Edit..."),
                        QVariant::fromValue(RowAction::Edit)});
    // Tonight's key moves the chart from the key its file names; without one there is nothing
    // to move from.
    else if (keyPitch(item.key()))
        entries.append({QStringLiteral("music_note"), QStringLiteral("Key for this gig\u2026"),
                        QVariant::fromValue(RowAction::TonightKey)});
    // The label names what a click will do, not the present state: a song that is flex now shows
    // "Not flex". The action below flips the same flag.
    if (item.isSong())
        entries.append(
            {QStringLiteral("low_priority"),
             item.isFlex() ? QStringLiteral("Not flex") : QStringLiteral("Flex (may be dropped)"),
             QVariant::fromValue(RowAction::Flex)});
    entries.append({QStringLiteral("horizontal_rule"), QStringLiteral("Add Divider..."),
                    QVariant::fromValue(RowAction::AddDivider)});
    entries.append({QStringLiteral("horizontal_rule"), QStringLiteral("Add Divider Below..."),
                    QVariant::fromValue(RowAction::AddDividerBelow)});
    entries.append({QStringLiteral("speaker_notes"), QStringLiteral("Add Instruction..."),
                    QVariant::fromValue(RowAction::AddInstruction)});
    entries.append({QStringLiteral("speaker_notes"), QStringLiteral("Add Instruction Below..."),
                    QVariant::fromValue(RowAction::AddInstructionBelow)});

    const std::optional<QVariant> choice = showPopupMenu(entries, globalPos);
    if (!choice)
        return;
    // The entries carry their RowAction as the value, so the dispatch does not depend on labels or
    // on their order in the menu.
    switch (choice->value<RowAction>()) {
    case RowAction::Delete:
        return removeSelected();
    case RowAction::Edit:
        return editNonSong(index);
    case RowAction::AddDivider:
        return addNonSong(index, true);
    case RowAction::AddInstruction:
        return addNonSong(index, false);
    // "Below" is the same insertion one position further on. For row 2, the plain entry inserts at
    // 2 and pushes that row to 3, while this one inserts at 3. On the last of five rows, index + 1
    // is 5, which addNonSong accepts as the end of the list.
    case RowAction::AddDividerBelow:
        return addNonSong(index + 1, true);
    case RowAction::AddInstructionBelow:
        return addNonSong(index + 1, false);
    case RowAction::TonightKey:
        return chooseTonightKey(index, globalPos);
    case RowAction::Flex:
        m_hpm.document().setFlex(index, !item.isFlex());
        return;
    // This action belongs to the source list's menu; the setlist menu does not offer it.
    case RowAction::AddToList:
        return;
    }
}

// Menus of this page go through here so that takeKeyboard runs afterwards, whether or not
// something was chosen. An empty result means no choice was made.
std::optional<QVariant> MyHomePage::showPopupMenu(const QList<MenuEntry> &entries,
                                                  const QPoint &globalPos)
{
    std::optional<QVariant> chosen = Prompts::instance().chooseFromMenu(entries, globalPos, this);
    takeKeyboard();
    return chosen;
}

// Moves a setlist row, or a selected block, to a gap between rows. oldIndex is a row and
// newPosition a gap, so their limits differ: with five rows, oldIndex runs from 0 to 4 and
// newPosition from 0 to 5, where 5 is after the last row.
void MyHomePage::onDragAndDrop(int oldIndex, int newPosition)
{
    if (oldIndex < 0 || oldIndex >= m_hpm.setlistItems().size() || newPosition < 0
        || newPosition > m_hpm.setlistItems().size()) {
        return;
    }
    // The dragged row keeps its selection and the anchor stays where it was. A row dragged out
    // of a selection of several takes the whole selection along, in its order.
    const int anchor = m_setlistAnchor;
    const QList<ListViewItem> &rows = m_hpm.setlistItems();
    // With rows 1 and 3 selected, dragging row 3 moves both, while dragging row 2 moves that row
    // alone. A single selected row also takes the moveItem way.
    const bool block = rows[oldIndex].selected
        && std::count_if(rows.begin(), rows.end(),
                         [](const ListViewItem &row) {
                             return row.selected;
                         })
            > 1;
    if (block)
        m_hpm.document().moveSelectedTo(newPosition);
    else
        m_hpm.moveItem(oldIndex, newPosition);
    // setlistRowsChanged sets the anchor to -1, so the value saved before the move is put back
    // last.
    m_setlistAnchor = anchor;
}

// Sorting gives the rows new positions, so the selection and the anchor are dropped before the
// list is sorted and built again.
void MyHomePage::onColumnClicked(Sort sort)
{
    m_hpm.sourceUnselectAll();
    m_sourceAnchor = -1;
    m_hpm.sourceSort(sort);
    build(SourceRows);
}

// Builds the entries for openSourceSelector. The value stored with an entry is the string that
// onListSelected passes to loadSource, so its form must stay what loadSource expects.
QList<MenuEntry> MyHomePage::buildSourceSelector() const
{
    // All songs, then the books and the setlists, each under a heading, in natural order.
    QList<MenuEntry> items;
    bool booksHeaded = false;
    bool setlistsHeaded = false;
    for (const SelectorItem &entry : m_hpm.getSelectorList()) {
        if (entry.name.isEmpty()) {
            items.append({SourcePanel::kindIcon(SourceListKind::AllSongs),
                          QStringLiteral("All Songs"), QStringLiteral("")});
        } else if (entry.isBook) {
            // std::exchange returns the old flag and sets it, so the heading is added before the
            // first book and not again. The entries are not sorted here: books must arrive
            // together from getSelectorList to stand under their heading.
            if (!std::exchange(booksHeaded, true))
                items.append({QString(), QStringLiteral("Books"), QVariant(), true});
            // The prefix tells a book from a setlist of the same name: a book "Hymns" has the
            // value "Book\Hymns", a setlist "Hymns" just "Hymns".
            items.append({SourcePanel::kindIcon(SourceListKind::Book), entry.name,
                          QStringLiteral("Book\\") + entry.name});
        } else {
            if (!std::exchange(setlistsHeaded, true))
                items.append({QString(), QStringLiteral("Setlists"), QVariant(), true});
            items.append({SourcePanel::kindIcon(SourceListKind::Setlist), entry.name, entry.name});
        }
    }
    return items;
}

void MyHomePage::openSourceSelector()
{
    const QPushButton *selector = m_sourcePanel->selector();
    // The point (0, height) is the button's lower left corner, so the menu opens right beneath it.
    const std::optional<QVariant> value = showPopupMenu(
        buildSourceSelector(), selector->mapToGlobal(QPoint(0, selector->height())));
    if (value)
        onListSelected(value->toString());
}

void MyHomePage::onListSelected(const QString &value)
{
    m_hpm.loadSource(value);
    sourceRowsChanged();
}

// Asks for the content of a divider or an instruction and inserts it at index. An index equal to
// the number of rows appends.
void MyHomePage::addNonSong(int index, bool isDivider)
{
    const auto answer = isDivider
        ? Prompts::instance().editDivider(QStringLiteral("Add Divider"), {}, this)
        : Prompts::instance().editNonSong(QStringLiteral("Add Instruction"), {}, {}, this);
    setFocus();
    // The size is checked after the dialog, against the list as it is by then. A cancelled dialog
    // leaves the setlist and its selection alone.
    if (!answer || index > m_hpm.setlistItems().size())
        return;
    // The entry comes with its plan: one step to undo.
    m_hpm.songUnselectAll();
    m_hpm.document().insertEntry(
        index, isDivider,
        EntryContent{answer->title, answer->details, answer->breakLength, answer->target});
    m_setlistAnchor = -1;
    build(SetlistRows);
}

// Edits the divider or instruction at index. The selection is cleared and the rows are built again
// even when the dialog is cancelled.
void MyHomePage::editNonSong(int index)
{
    if (index < 0 || index >= m_hpm.setlistItems().size())
        return;
    // Keeps the item's pointer, not just the row number, so that the row can be compared with it
    // once the dialog closes.
    const SetlistItemPtr item = m_hpm.setlistItems()[index].item;
    const QString kind
        = item->isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction");
    // A divider's dialog starts with title, details, break length and target; an instruction's
    // gets title and details.
    const auto answer = item->isDivider
        ? Prompts::instance().editDivider(
            QStringLiteral("Edit ") + kind,
            NonSongContent{item->title(), item->details(), item->breakLength(), item->target()}, this)
        : Prompts::instance().editNonSong(QStringLiteral("Edit ") + kind, item->title(),
                                          item->details(), this);
    setFocus();
    // The dialog runs its own event loop; the row is changed only if it is still the same one.
    const bool sameRow
        = index < m_hpm.setlistItems().size() && m_hpm.setlistItems()[index].item == item;
    if (answer && sameRow) {
        // The texts and the plan together: one step to undo.
        m_hpm.document().editEntry(
            index,
            EntryContent{answer->title, answer->details, answer->breakLength, answer->target});
    }
    m_hpm.songUnselectAll();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

// Writes the page first and then tries to open it, keeping the write result for the messages at
// the end. A failed opening is dealt with first and returns, so the user does not also get the
// "Printed to" notice.
void MyHomePage::onPrintButtonClick()
{
    const WriteResult written = m_hpm.createHTML();
    if (m_hpm.openHTMLFile() == HomePageManager::PageOpening::Failed) {
        // The page is there but no browser shows it: the user can still open it by hand.
        const QString page = QDir::toNativeSeparators(m_hpm.printedPage());
        const bool openFolder = Prompts::instance().askOpenPageFolder(page, this);
        setFocus();
        // A second message appears only if the user asked for the folder and that failed as well;
        // declining ends it quietly.
        if (openFolder && !m_hpm.openPrintedPageFolder())
            AlertBar::showAlert(this,
                                QStringLiteral("The folder could not be opened either: ")
                                    + QDir::toNativeSeparators(QFileInfo(page).absolutePath()));
        return;
    }
    // Without a source folder there is nothing to print; a page that could not be written is
    // not opened, and the user is told why.
    if (!written.ok() && written.code != WriteResult::NoFolder)
        AlertBar::showAlert(this,
                            QStringLiteral("The page could not be written: ") + written.error);
    else if (written.ok())
        announceWrittenFile(QStringLiteral("Printed to "), m_hpm.printedPage());
}

} // namespace quillory
