#pragma once

#include "core/home_page_logic.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillory {

class ClickableLabel;
class ElidedLabel;
class FolderNote;
class GlobalDataManager;
class RowHeader;
class RowListView;
class SourceListModel;

// The left half of the home screen: the list selector, the header, the songs and the hint.
class SourcePanel : public QWidget
{
    Q_OBJECT
public:
    SourcePanel(HomePageManager &hpm, GlobalDataManager &gdm, QWidget *parent = nullptr);

    RowListView *list() const { return m_list; }
    RowHeader *header() const { return m_header; }
    SourceListModel *model() const { return m_model; }
    QPushButton *selector() const { return m_selector; }
    QLineEdit *searchField() const { return m_search; }
    QCheckBox *hideUsedSwitch() const { return m_hideUsed; }
    // The search field takes the keyboard (Ctrl+F).
    void focusSearch();
    // What Tab stops at, in the order it does.
    QList<QWidget *> keyboardOrder() const;
    // "12 of 10,000 songs" under the list while the search or "Hide used songs" leaves rows out.
    void updateCount();

    // The selector's face follows what the list shows.
    void updateSelector();
    void setMeasuredWidths(qreal title, qreal artist);
    // The Key column shows only while some song of the library has a key.
    void setKeyColumn(bool shown, qreal width);
    // The Last played and Plays columns of the played log, after Key.
    void setPlayColumns(bool lastPlayed, bool plays);
    // While a source is read the list stays usable; a line beside the selector says so. (Files
    // that a load could not read are told once, by the window's notice, not on this line.)
    void setLoading(bool loading);
    // The line over the empty list when the active source has no folder to read; "" hides it.
    // offerSubfolders adds the button that has the songs of the subfolders read.
    void setFolderNote(const QString &text, bool offerSubfolders = false);
    FolderNote *folderNote() const { return m_folderNote; }

    // The icon of a list kind: 0 all songs, 1 a book, 2 a setlist.
    static QString kindIcon(SourceListKind kind);

    // The header's columns, in the order of the cells.
    enum Column { TitleColumn, ArtistColumn, DurationColumn, TempoColumn, EnergyColumn, KeyColumn };

Q_SIGNALS:
    void selectorClicked();
    void hintClicked();
    void chooseFolderClicked();
    void includeSubfoldersClicked();
    void searchChanged(const QString &text);
    void hideUsedChanged(bool hide);
    // Escape in the search field: the text is gone and the list has the keyboard again.
    void searchLeft();
    // Down in the search field: the keyboard goes on to the list.
    void searchDown();
    // Return or Enter in the search field.
    void searchSubmitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HomePageManager &m_hpm;
    QPushButton *m_selector;
    QLabel *m_selectorIcon;
    ElidedLabel *m_selectorText;
    QLabel *m_status;
    RowHeader *m_header;
    RowListView *m_list;
    SourceListModel *m_model;
    bool m_keyColumn = false;
    bool m_lastPlayed = false;
    bool m_plays = false;
    ClickableLabel *m_hint;
    FolderNote *m_folderNote;
    QLineEdit *m_search;
    QCheckBox *m_hideUsed;
    QLabel *m_count;
    std::optional<SourceListKind> m_shownKind; // the kind whose icon the selector shows
};

} // namespace quillory
