#pragma once

#include <QMenu>

class QLabel;

namespace quillory {

// A menu of names that narrows down as the user types: a line at its top shows what was typed,
// and only the entries that contain it (in any case), with the headings of their groups, stay.
// Backspace takes the last letter back; Escape clears what was typed, then closes the menu.
class FilterMenu : public QMenu
{
    Q_OBJECT
public:
    explicit FilterMenu(QWidget *parent = nullptr);

    // Adds the line at the top; call before adding the entries. Without it, typing does what it
    // does in any menu.
    void enableFilter();
    QString filterText() const { return m_filter; }
    // The entries that the filter leaves, headings and separators not counted.
    QList<QAction *> shownEntries() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFilter();

    QLabel *m_line = nullptr;
    QAction *m_lineAction = nullptr;
    QAction *m_lineSeparator = nullptr;
    QString m_filter;
};

} // namespace quillory
