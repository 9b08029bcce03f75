#pragma once

#include "core/setlist_marks.h"
#include "core/song_credits.h"
#include "pages/home_page/row_style.h"

#include <QAbstractListModel>

namespace quillory {

class GlobalDataManager;
class HomePageManager;

// One list of the home screen, drawn from the view model's rows. The model holds no rows of its
// own: it is reset when the rows change and told to repaint when only their marks change.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        CellsRole = Qt::UserRole + 1, // QStringList, one text per column
        RowColorsRole,                // background and text of the row, as two QColors
        TextsRunOnRole,               // bool: a long text may run on over the empty cells beside it
        NotesRole,                    // QString: a divider's or an instruction's notes in one line
    };

    RowListModel(HomePageManager &hpm, GlobalDataManager &gdm, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The rows were rebuilt, reordered, added or removed.
    void reset();
    // Only the selected and used marks or the colours changed.
    void marksChanged();

protected:
    virtual const QList<ListViewItem> &rows() const = 0;
    virtual QStringList cells(const ListViewItem &row) const = 0;
    virtual RowColors colors(const ListViewItem &row, bool showColors) const = 0;
    // A divider's and an instruction's texts have no columns of their own to keep to.
    virtual bool textsRunOn(const ListViewItem &) const { return false; }
    virtual QString toolTip(const ListViewItem &) const { return {}; }
    virtual QString notes(const ListViewItem &) const { return {}; }

    HomePageManager &m_hpm;
    GlobalDataManager &m_gdm;

private:
    int m_rowCount = 0; // the count the view was last told, so a view never reads past the rows
};

class SourceListModel : public RowListModel
{
    Q_OBJECT
public:
    using RowListModel::RowListModel;

    // The columns after Energy that the rows fill: Key (when the library has keys), then Last
    // played and Plays from the played log, when shown.
    void setExtraColumns(bool key, bool lastPlayed, bool plays);

protected:
    const QList<ListViewItem> &rows() const override;
    QStringList cells(const ListViewItem &row) const override;
    RowColors colors(const ListViewItem &row, bool showColors) const override;

private:
    bool m_key = false;
    bool m_lastPlayed = false;
    bool m_plays = false;
};

class SetlistModel : public RowListModel
{
    Q_OBJECT
public:
    using RowListModel::RowListModel;

    // Whether the rows carry a key cell (the library has keys), so a Time cell lands after it.
    void setKeyColumn(bool shown) { m_keyColumn = shown; }
    // The song files were read again: the marks are worked out anew, with the tunings of the
    // setlist's songs read again on a worker. Until those are in, the marks keep the tunings
    // read before; then the rows show the marks again.
    void songFilesChanged();
    // The played log was read again: the marks are worked out anew.
    void playedLogChanged() { m_marksOf = ~quint64(0); }

protected:
    const QList<ListViewItem> &rows() const override;
    QStringList cells(const ListViewItem &row) const override;
    RowColors colors(const ListViewItem &row, bool showColors) const override;
    bool textsRunOn(const ListViewItem &row) const override;
    QString toolTip(const ListViewItem &row) const override;
    QString notes(const ListViewItem &row) const override;
    // How often the row's song stands in the setlist; songs there more than once are marked.
    qsizetype timesInSetlist(const ListViewItem &row) const;

private:
    RowMarks marksOf(const ListViewItem &row) const;

    bool m_keyColumn = false;
    mutable QList<RowMarks> m_marks; // of every row, as of the document's revision m_marksOf
    mutable quint64 m_marksOf = ~quint64(0);
    mutable SongCreditsCache m_credits; // the songs' tunings, each file read once per load
    quint64 m_creditsReading = 0;       // counts the readings on a worker: only the last counts
};

} // namespace quillory
