// What the home screen does for finding songs, dragging them into the setlist, undoing changes
// and keeping an unsaved setlist safe.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "core/setlist_recovery.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "platform/prompts.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>

namespace quillory {

void MyHomePage::connectEditing()
{
    connect(m_sourcePanel, &SourcePanel::searchChanged, this, &MyHomePage::onSearchChanged);
    connect(m_sourcePanel, &SourcePanel::hideUsedChanged, this, &MyHomePage::onHideUsedChanged);
    connect(m_sourcePanel, &SourcePanel::searchLeft, this, [this] {
        setFocus();
    });
    m_sourcePanel->list()->setDropTarget(m_setlistPanel->list());
    connect(m_sourcePanel->list(), &RowListView::rowsDroppedOnTarget, this,
            &MyHomePage::onSongsDropped);
    m_recovery = std::make_unique<RecoveryWriter>(defaultRecoveryPath());
    m_hpm.keepInRecovery(m_recovery.get());
    // The process may end without taking the window apart (endProcess): what the recovery file
    // still waits for is written when the event loop ends.
    connect(qApp, &QCoreApplication::aboutToQuit, m_recovery.get(), &RecoveryWriter::flush);
}

void MyHomePage::onSearchChanged(const QString &text)
{
    m_hpm.setSourceFilterText(text);
    // The anchor is a row of the list as it was shown.
    m_sourceAnchor = -1;
    // Not a full build: the search field keeps the keyboard while the user types.
    m_sourcePanel->model()->reset();
    m_sourcePanel->updateCount();
}

void MyHomePage::onHideUsedChanged(bool hide)
{
    m_hpm.setHideUsed(hide);
    m_sourceAnchor = -1;
    build(SourceRows);
}

void MyHomePage::onSongsDropped(int gap)
{
    if (gap < 0 || gap > m_hpm.setlistItems().size() || !mayAddSelectedAgain())
        return;
    m_hpm.insertSelectedAt(gap);
}

void MyHomePage::undo()
{
    m_hpm.undo();
}

void MyHomePage::redo()
{
    m_hpm.redo();
}

bool MyHomePage::mayDropSetlistChanges()
{
    if (!m_hpm.hasUnsavedWork())
        return true;
    const SaveChanges answer
        = Prompts::instance().askSaveChanges(m_hpm.document().displayName(), this);
    setFocus();
    switch (answer) {
    case SaveChanges::Discard:
        return true;
    case SaveChanges::Save:
        // An unnamed setlist asks for its name; a save that was cancelled or failed keeps it.
        onSaveButtonClick();
        return !m_hpm.modified();
    case SaveChanges::Cancel:
        break;
    }
    return false;
}

void MyHomePage::offerRecovery()
{
    const std::optional<RecoveredSetlist> kept = readRecoveryFile(m_recovery->path());
    // A setlist of another source would find the wrong songs; it waits for its source.
    if (!kept || kept->sourcePath != m_gdm.currentSourcePath || m_gdm.currentSourcePath.isEmpty())
        return;
    const bool restore = Prompts::instance().askRestore(kept->question(), this);
    setFocus();
    if (!restore) {
        m_recovery->removeNow();
        return;
    }
    m_hpm.restoreRecovered(*kept);
}

} // namespace quillory
