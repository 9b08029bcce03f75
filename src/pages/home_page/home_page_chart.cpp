// The chart of the selected song, beside the list the user moves in.
#include "pages/home_page/home_page.h"

#include "core/global_data.h"
#include "core/tonight_key.h"
#include "pages/home_page/chart_pane.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QToolButton>

namespace quillory {

void MyHomePage::toggleChart()
{
    m_chartOpen = !m_chartOpen;
    m_chartButton->setChecked(m_chartOpen);
    command(Command::Chart)->setChecked(m_chartOpen);
    if (m_chartOpen) {
        updateChart();
    } else {
        if (m_chartPane)
            m_chartPane->hide();
        m_sourcePanel->show();
        m_setlistPanel->show();
    }
    setFocus();
}

void MyHomePage::updateChart()
{
    // The pane stands over the list the keys do not work in, so the list moved in stays in view.
    QWidget *covered = m_keysInSetlist ? static_cast<QWidget *>(m_sourcePanel) : m_setlistPanel;
    QWidget *kept = m_keysInSetlist ? static_cast<QWidget *>(m_setlistPanel) : m_sourcePanel;
    // Made when first opened: most starts never show a chart, and the window's first paint
    // need not wait for it.
    if (!m_chartPane) {
        m_chartPane = new ChartPane(this);
        m_chartPane->hide();
    }
    if (m_chartPane->isHidden() || m_body->indexOf(m_chartPane) != m_body->indexOf(covered) - 1) {
        m_body->removeWidget(m_chartPane);
        m_body->insertWidget(m_body->indexOf(covered), m_chartPane, 1);
    }
    covered->hide();
    kept->show();
    m_chartPane->show();

    const QList<ListViewItem> &rows = m_keysInSetlist ? m_hpm.setlistItems() : m_hpm.sourceItems();
    const auto selected = std::find_if(rows.cbegin(), rows.cend(), [](const ListViewItem &row) {
        return row.selected && row.item->isSong();
    });
    if (selected == rows.cend()) {
        m_chartPane->showMessage(QStringLiteral("Select a song to see its chart."));
        return;
    }
    const SetlistItem &song = *selected->item;
    m_chartPane->showSong(QDir(m_gdm.currentSourcePath).filePath(song.fileName()), song,
                          song.tonightKey());
}

void MyHomePage::chooseTonightKey(int index, const QPoint &globalPos)
{
    if (index < 0 || index >= m_hpm.setlistItems().size())
        return;
    const SetlistItem &song = *m_hpm.setlistItems()[index].item;
    if (!song.isSong())
        return;
    const QString written = song.key().isEmpty() ? QStringLiteral("As written")
                                               : QStringLiteral("As written (%1)").arg(song.key());
    QList<MenuEntry> entries{{QStringLiteral("undo"), written, QString()}, {}};
    for (const QString &key : tonightKeyChoices(song)) {
        const bool current = key == song.tonightKey();
        entries.append({current ? QStringLiteral("check") : QString(), key, key});
    }
    const std::optional<QVariant> choice = showPopupMenu(entries, globalPos);
    if (choice)
        m_hpm.setTonightKey(index, choice->toString());
}

} // namespace quillory
