// What the home screen does with presses, double clicks, menus, drops and its buttons.
#include "pages/home_page/home_page.h"

#include "pages/home_page/row_list_view.h"
#include "pages/home_page/source_panel.h"
#include "platform/alert_bar.h"
#include "platform/icons.h"
#include "platform/user_text.h"
#include "core/global_data.h"

#include <QMenu>
#include <QPushButton>

namespace quillory {

namespace {

struct Modifiers
{
    bool ctrl, shift, alt, meta;
    explicit Modifiers(Qt::KeyboardModifiers m)
        : ctrl(m & Qt::ControlModifier), shift(m & Qt::ShiftModifier),
          alt(m & Qt::AltModifier), meta(m & Qt::MetaModifier)
    {
    }
};

} // namespace

void MyHomePage::onSourceClick(int index, Qt::KeyboardModifiers modifiers)
{
    pressRule(true, index, modifiers);
}

void MyHomePage::onSetlistClick(int index, Qt::KeyboardModifiers modifiers)
{
    pressRule(false, index, modifiers);
}

// A press selects at once, by the modifiers held at that moment. A press in one list always
// clears the other one, except when it does nothing at all.
void MyHomePage::pressRule(bool sourceList, int index, Qt::KeyboardModifiers modifiers)
{
    QList<ListViewItem> &rows = sourceList ? m_hpm.sourceItems : m_hpm.setlistItems;
    if (index < 0 || index >= rows.size())
        return;
    int &anchor = sourceList ? m_sourceAnchor : m_setlistAnchor;
    int &otherAnchor = sourceList ? m_setlistAnchor : m_sourceAnchor;
    auto select = [&](int i) { sourceList ? m_hpm.sourceSelect(i) : m_hpm.songSelect(i); };
    auto unselect = [&](int i) { sourceList ? m_hpm.sourceUnselect(i) : m_hpm.songUnselect(i); };
    auto selectBetween = [&](int a, int b) {
        sourceList ? m_hpm.sourceSelectBetween(a, b) : m_hpm.songSelectBetween(a, b);
    };
    auto clearList = [&] { sourceList ? m_hpm.sourceUnselectAll() : m_hpm.songUnselectAll(); };
    auto clearOther = [&] {
        sourceList ? m_hpm.songUnselectAll() : m_hpm.sourceUnselectAll();
        otherAnchor = -1;
    };
    auto selectAlone = [&] {
        clearList();
        clearOther();
        select(index);
        anchor = index;
    };

    const Modifiers held(modifiers);
    const bool selected = rows[index].selected;
    if (held.alt || held.meta || (held.ctrl && held.shift))
        return;
    if (held.ctrl) {
        clearOther();
        if (selected) {
            unselect(index);
            anchor = -1;
        } else {
            select(index);
            anchor = index;
        }
    } else if (held.shift) {
        if (anchor < 0) {
            if (selected)
                return;
            selectAlone();
        } else {
            clearList();
            clearOther();
            selectBetween(anchor, index);
        }
    } else if (selected) {
        clearOther();
    } else {
        selectAlone();
    }
    build();
}

void MyHomePage::addSelectedToList()
{
    m_hpm.addSelectedToList();
    calcSetlistWidths();
    build(SetlistRows);
}

void MyHomePage::removeSelected()
{
    m_hpm.removeSelectedFromList();
    calcSetlistWidths();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

void MyHomePage::onSetlistDoubleClick(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= m_hpm.setlistItems.size())
        return;
    if (modifiers & Qt::AltModifier) {
        m_hpm.songUnselectAll();
        m_hpm.songSelect(index);
        m_hpm.removeSelectedFromList();
        calcSetlistWidths();
        m_setlistAnchor = -1;
        build(SetlistRows);
        return;
    }
    if (!m_hpm.setlistItems[index].item->isSong())
        editNonSong(index);
}

void MyHomePage::onSourceRightClick(int index, Qt::KeyboardModifiers modifiers,
                                    const QPoint &globalPos)
{
    pressRule(true, index, modifiers);
    const QList<PopupItem> items{{QStringLiteral("playlist_add"), QStringLiteral("Add to list"), {}}};
    if (showPopupMenu(items, globalPos))
        addSelectedToList();
}

void MyHomePage::onSetlistRightClick(int index, Qt::KeyboardModifiers modifiers,
                                     const QPoint &globalPos)
{
    pressRule(false, index, modifiers);
    if (index < 0 || index >= m_hpm.setlistItems.size())
        return;
    QList<PopupItem> items{{QStringLiteral("delete"), QStringLiteral("Delete"), {}}, {}};
    if (!m_hpm.setlistItems[index].item->isSong())
        items.append({QStringLiteral("edit"), QStringLiteral("Edit..."), {}});
    items.append({QStringLiteral("horizontal_rule"), QStringLiteral("Add Divider..."), {}});
    items.append({QStringLiteral("speaker_notes"), QStringLiteral("Add Instruction..."), {}});

    const std::optional<QString> choice = showPopupMenu(items, globalPos);
    if (!choice)
        return;
    if (*choice == u"Delete")
        removeSelected();
    else if (*choice == u"Edit...")
        editNonSong(index);
    else if (*choice == u"Add Divider...")
        addNonSong(index, true);
    else if (*choice == u"Add Instruction...")
        addNonSong(index, false);
}

std::optional<QString> MyHomePage::showPopupMenu(const QList<PopupItem> &items,
                                                 const QPoint &globalPos)
{
    m_lastMenuTexts.clear();
    for (const PopupItem &item : items)
        m_lastMenuTexts.append(item.text);
    if (m_nextMenuChoice) {
        const QString text = *std::exchange(m_nextMenuChoice, std::nullopt);
        for (const PopupItem &item : items) {
            if (!text.isEmpty() && item.text == text)
                return item.value.isNull() ? item.text : item.value;
        }
        return std::nullopt;
    }

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("popupMenu"));
    for (const PopupItem &item : items) {
        if (item.text.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        // Names of setlists and books are shown as typed, "&" included.
        QAction *action = menu.addAction(materialIcon(item.icon), literalMnemonicText(item.text));
        action->setData(item.value.isNull() ? item.text : item.value);
    }
    QAction *chosen = menu.exec(globalPos);
    setFocus();
    if (!chosen)
        return std::nullopt;
    return chosen->data().toString();
}

void MyHomePage::onDragAndDrop(int oldIndex, int newPosition)
{
    if (oldIndex < 0 || oldIndex >= m_hpm.setlistItems.size() || newPosition < 0
        || newPosition > m_hpm.setlistItems.size()) {
        return;
    }
    m_hpm.moveItem(oldIndex, newPosition);
    build(SetlistRows);
}

void MyHomePage::onColumnClicked(Sort sort)
{
    m_hpm.sourceUnselectAll();
    m_sourceAnchor = -1;
    m_hpm.sourceSort(sort);
    build(SourceRows);
}

QList<PopupItem> MyHomePage::buildSourceSelector() const
{
    QList<PopupItem> items;
    for (const SelectorItem &entry : m_hpm.getSelectorList()) {
        if (entry.name.isEmpty())
            items.append({SourcePanel::kindIcon(0), QStringLiteral("All Songs"), QStringLiteral("")});
        else if (entry.isBook)
            items.append({SourcePanel::kindIcon(1), entry.name, QStringLiteral("Book\\") + entry.name});
        else
            items.append({SourcePanel::kindIcon(2), entry.name, entry.name});
    }
    return items;
}

void MyHomePage::openSourceSelector()
{
    const QPushButton *selector = m_sourcePanel->selector();
    const std::optional<QString> value =
        showPopupMenu(buildSourceSelector(), selector->mapToGlobal(QPoint(0, selector->height())));
    if (value)
        onListSelected(*value);
}

void MyHomePage::onListSelected(const QString &value)
{
    m_hpm.loadSource(value);
    m_sourceAnchor = -1;
    calcSourceWidths();
    build(SourceRows);
}

std::optional<NonSongContent> MyHomePage::getNonSongContent(const QString &dialogTitle,
                                                            const QString &title,
                                                            const QString &details)
{
    std::optional<NonSongContent> answer = m_nonSongAnswer
                                               ? m_nonSongAnswer(dialogTitle, title, details)
                                               : NonSongDialog::ask(dialogTitle, title, details, this);
    setFocus();
    return answer;
}

void MyHomePage::addNonSong(int index, bool isDivider)
{
    const auto answer = getNonSongContent(
        isDivider ? QStringLiteral("Add Divider") : QStringLiteral("Add Instruction"), {}, {});
    if (!answer || index > m_hpm.setlistItems.size())
        return;
    m_hpm.addNonSong(index, answer->title, answer->details, isDivider);
    m_hpm.songUnselectAll();
    calcSetlistWidths();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

void MyHomePage::editNonSong(int index)
{
    if (index < 0 || index >= m_hpm.setlistItems.size())
        return;
    const SetlistItemPtr item = m_hpm.setlistItems[index].item;
    const QString kind = item->isDivider ? QStringLiteral("Divider") : QStringLiteral("Instruction");
    const auto answer = getNonSongContent(QStringLiteral("Edit ") + kind, item->title, item->details);
    // The dialog runs its own event loop; the row is changed only if it is still the same one.
    const bool sameRow = index < m_hpm.setlistItems.size() && m_hpm.setlistItems[index].item == item;
    if (answer && sameRow) {
        m_hpm.updateEntry(index, answer->title, answer->details);
        calcSetlistWidths();
    }
    m_hpm.songUnselectAll();
    m_setlistAnchor = -1;
    build(SetlistRows);
}

void MyHomePage::onPrintButtonClick()
{
    const WriteResult written = m_hpm.createHTML();
    m_hpm.openHTMLFile();
    // Without a source folder there is nothing to print; a page that could not be written is
    // not opened, and the user is told why.
    if (!written.ok() && written.code != WriteResult::NoFolder)
        AlertBar::showAlert(this, QStringLiteral("The page could not be written: ") + written.error);
}

} // namespace quillory
