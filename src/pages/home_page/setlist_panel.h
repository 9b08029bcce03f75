#pragma once

#include "core/home_page_logic.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace quillory {

class ClickableLabel;
class EnergyCurveView;
class GigBar;
class GlobalDataManager;
class RowHeader;
class RowListView;
class SetlistModel;

// The right half of the home screen: the five buttons, the setlist and its totals.
class SetlistPanel : public QWidget
{
    Q_OBJECT
public:
    SetlistPanel(HomePageManager &hpm, GlobalDataManager &gdm, QWidget *parent = nullptr);
    ~SetlistPanel() override;

    RowListView *list() const { return m_list; }
    RowHeader *header() const { return m_header; }
    SetlistModel *model() const { return m_model; }
    QToolButton *clearButton() const { return m_clearButton; }
    QToolButton *loadButton() const { return m_loadButton; }
    QToolButton *importButton() const { return m_importButton; }
    QToolButton *saveButton() const { return m_saveButton; }
    QToolButton *saveAsButton() const { return m_saveAsButton; }
    QToolButton *printButton() const { return m_printButton; }
    QToolButton *exportButton() const { return m_exportButton; }
    EnergyCurveView *energyCurve() const { return m_curve; }

    QToolButton *curveToggle() const { return m_curveToggle; }
    GigBar *gigBar() const { return m_gigBar; }
    QToolButton *undoButton() const { return m_undoButton; }
    QToolButton *redoButton() const { return m_redoButton; }

    // What Tab stops at, in the order it does.
    QList<QWidget *> keyboardOrder() const;
    void setMeasuredWidths(qreal title, qreal artist);
    // The Key column shows only while some song of the library has a key.
    void setKeyColumn(bool shown, qreal width);
    // The totals line and whether there is something to undo or redo.
    void updateTotals();

    // "12 songs; running time: 51:00(45:00)"; the bracket only with a time between songs.
    static QString totalsText(qint64 songCount, qint64 runningTime, qint64 netTime,
                              qint64 timeBetween);
    // What the totals line adds for the night's plan: the clock times of start and end, and the
    // setlist's target in a warning colour when over. "" without a start time or target.
    static QString planTotalsHtml(const SetPlan &plan, qint64 runningTime);

Q_SIGNALS:
    void clearClicked();
    void loadClicked();
    void importClicked();
    void saveClicked();
    void saveAsClicked();
    void printClicked();
    void exportClicked();
    void hintClicked();
    // The start time or the target was changed in the header: the setlist changed.
    void planEdited();
    void undoClicked();
    void redoClicked();

private:
    QToolButton *makeButton(const QString &objectName, const QString &label, const QString &icon,
                            int labelSize);
    QLayout *makePlanBar();
    void takeStartTime();
    void takeTarget();
    // Tells why a typed start time or target was not taken.
    void refuseTyped(const QString &why);
    void syncPlan();

    HomePageManager &m_hpm;
    GlobalDataManager &m_gdm;
    QToolButton *m_clearButton = nullptr;
    QToolButton *m_loadButton = nullptr;
    QToolButton *m_importButton = nullptr;
    QToolButton *m_saveButton = nullptr;
    QToolButton *m_saveAsButton = nullptr;
    QToolButton *m_printButton = nullptr;
    RowHeader *m_header;
    RowListView *m_list;
    SetlistModel *m_model;
    ClickableLabel *m_hint;
    QLabel *m_totals;
    QToolButton *m_exportButton = nullptr;
    QLineEdit *m_startField = nullptr;
    QLineEdit *m_targetField = nullptr;
    QToolButton *m_curveToggle = nullptr;
    EnergyCurveView *m_curve = nullptr;
    quint64 m_curveOf = ~quint64(0); // the document revision the curve shows
    GigBar *m_gigBar = nullptr;
    QToolButton *m_undoButton = nullptr;
    QToolButton *m_redoButton = nullptr;
};

} // namespace quillory
