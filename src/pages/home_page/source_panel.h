#pragma once

#include "core/home_page_logic.h"

#include <QWidget>

class QLabel;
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

    // The selector's face follows what the list shows.
    void updateSelector();
    void setMeasuredWidths(qreal title, qreal artist);
    // The Key column shows only while some song of the library has a key.
    void setKeyColumnShown(bool shown);
    // While a source is read the list stays usable; a line beside the selector says so. (Files
    // that a load could not read are told once, by the window's notice, not on this line.)
    void setLoading(bool loading);
    // The line over the empty list when the active source has no folder to read; "" hides it.
    void setFolderNote(const QString &text);
    FolderNote *folderNote() const { return m_folderNote; }

    // The icon of a list kind: 0 all songs, 1 a book, 2 a setlist.
    static QString kindIcon(int kind);

    // The header's columns, in the order of the cells.
    enum Column { TitleColumn, ArtistColumn, DurationColumn, TempoColumn, EnergyColumn, KeyColumn };

Q_SIGNALS:
    void selectorClicked();
    void hintClicked();
    void chooseFolderClicked();

private:

    HomePageManager &m_hpm;
    QPushButton *m_selector;
    QLabel *m_selectorIcon;
    ElidedLabel *m_selectorText;
    QLabel *m_status;
    RowHeader *m_header;
    RowListView *m_list;
    SourceListModel *m_model;
    ClickableLabel *m_hint;
    FolderNote *m_folderNote;
    int m_shownKind = -1; // the kind whose icon the selector shows
};

} // namespace quillory
