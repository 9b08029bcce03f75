#pragma once

#include "pages/home_page/home_page_logic.h"

#include <QWidget>

class ClickableLabel;
class GlobalDataManager;
class QLabel;
class QPushButton;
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
    // While a source is read the list stays usable; a line beside the selector says so.
    void setLoading(bool loading);
    // Files of the last load that could not be read; none hides the note.
    void setSkippedFiles(const QStringList &files);

    // The icon of a list kind: 0 all songs, 1 a book, 2 a setlist.
    static QString kindIcon(int kind);

    // The header's columns, in the order of the cells.
    enum Column { TitleColumn, ArtistColumn, DurationColumn, TempoColumn, EnergyColumn };

Q_SIGNALS:
    void selectorClicked();
    void hintClicked();

private:
    void updateStatus();

    HomePageManager &m_hpm;
    QPushButton *m_selector;
    QLabel *m_selectorIcon;
    QLabel *m_selectorText;
    QLabel *m_status;
    RowHeader *m_header;
    RowListView *m_list;
    SourceListModel *m_model;
    ClickableLabel *m_hint;
    int m_shownKind = -1; // the kind whose icon the selector shows
    bool m_loading = false;
    QStringList m_skippedFiles;
};
