/*
 * Narrows a menu's entries to those containing the typed text. Key presses change the filter
 * string, and each change runs one pass over the actions that shows or hides them and picks the
 * entry Return will choose. Until the filter line is added, keys go straight to the ordinary menu.
 */
#include "platform/filter_menu.h"

#include "platform/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QWidgetAction>

namespace quillory {

namespace {

// The headings of groups are labels that cannot be chosen.
bool isHeading(const QAction *action)
{
    // The filter line is a disabled widget action too and would pass this test, so callers rule it
    // out first.
    return qobject_cast<const QWidgetAction *>(action) && !action->isEnabled();
}

// An entry's text as the menu shows it: "&&" is a "&", a lone "&" marks the mnemonic.
QString shownText(const QString &text)
{
    // "Rock && Roll" becomes "Rock & Roll" and "&Gig" becomes "Gig"; a "&" at the very end has
    // nothing to mark and is kept.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

} // namespace

FilterMenu::FilterMenu(QWidget *parent)
    : QMenu(parent)
{
}

void FilterMenu::enableFilter()
{
    // A second call changes nothing, so the menu has one filter line at most.
    if (m_line)
        return;
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("menuFilter"));
    m_line->setTextFormat(Qt::PlainText);
    m_line->setContentsMargins(12, 6, 12, 6);
    theme::follow(m_line, [this] {
        m_line->setStyleSheet(theme::textColorSheet(theme::colors().hintText));
    });
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(m_line);
    action->setEnabled(false);
    addAction(action);
    m_lineAction = action;
    m_lineSeparator = addSeparator();
    applyFilter();
}

QList<QAction *> FilterMenu::shownEntries() const
{
    QList<QAction *> shown;
    for (QAction *action : actions()) {
        if (action != m_lineAction && action->isVisible() && !action->isSeparator()
            && !isHeading(action)) {
            shown.append(action);
        }
    }
    return shown;
}

void FilterMenu::keyPressEvent(QKeyEvent *event)
{
    if (m_line) {
        const QString text = event->text();
        // Shift is not excluded, so capitals can be typed. Backspace and Escape may carry text as
        // well, but it is not printable, so they reach their own tests below.
        const bool typed = !text.isEmpty() && text.at(0).isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            m_filter += text;
            applyFilter();
            return;
        }
        if (event->key() == Qt::Key_Backspace && !m_filter.isEmpty()) {
            m_filter.chop(1);
            applyFilter();
            return;
        }
        if (event->key() == Qt::Key_Escape && !m_filter.isEmpty()) {
            m_filter.clear();
            applyFilter();
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void FilterMenu::applyFilter()
{
    m_line->setText(m_filter.isEmpty() ? QStringLiteral("Type to find a name")
                                       : QStringLiteral("Find: ") + m_filter);
    // A heading or a separator stays while an entry of its group does.
    const QList<QAction *> all = actions();
    QAction *first = nullptr;
    QAction *groupStart = nullptr;
    bool groupHasEntries = false;
    // A group's heading can be decided only after its entries have been seen, so this runs when
    // the next group starts and once more after the loop for the last one. With no filter, even a
    // heading without entries is shown.
    const auto closeGroup = [&] {
        if (groupStart)
            groupStart->setVisible(groupHasEntries || m_filter.isEmpty());
    };
    for (QAction *action : all) {
        // Skipped so that the line and its separator stay visible when nothing matches.
        if (action == m_lineAction || action == m_lineSeparator)
            continue;
        if (action->isSeparator() || isHeading(action)) {
            closeGroup();
            groupStart = action;
            groupHasEntries = false;
            continue;
        }
        // Every text contains the empty string, so clearing the filter brings all entries back.
        const bool match = shownText(action->text()).contains(m_filter, Qt::CaseInsensitive);
        action->setVisible(match);
        groupHasEntries |= match;
        if (match && !first)
            first = action;
    }
    closeGroup();
    // Return chooses the first name left.
    if (first && !m_filter.isEmpty())
        setActiveAction(first);
    adjustSize();
}

} // namespace quillory
