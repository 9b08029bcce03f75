#include "pages/home_page/home_page.h"

#include "core/folder_survey.h"
#include "core/folder_watch.h"
#include "core/global_data.h"
#include "core/musical_key.h"
#include "core/release_in_background.h"
#include "core/service_locator.h"
#include "core/when_finished.h"
#include "pages/home_page/column_fitting.h"
#include "pages/home_page/drawer.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/row_list_view.h"
#include "pages/home_page/setlist_panel.h"
#include "pages/home_page/source_panel.h"
#include "platform/alert_bar.h"
#include "platform/icons.h"
#include "platform/keyboard_reach.h"
#include "platform/qt_window_manager.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace quillory {

MyHomePage::MyHomePage(QtWindowManager *windowManager, QWidget *parent)
    : QWidget(parent),
      m_hpm(getService<HomePageManager>()),
      m_gdm(getService<GlobalDataManager>()),
      m_windowManager(windowManager)
{
    setObjectName(QStringLiteral("homePage"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_folderWatch = new FolderWatch(this);
    connect(m_folderWatch, &FolderWatch::changed, this, &MyHomePage::followFolder);
    m_sourcePanel = new SourcePanel(m_hpm, m_gdm, this);
    m_setlistPanel = new SetlistPanel(m_hpm, m_gdm, this);
    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("panelDivider"));
    divider->setFixedWidth(1);
    theme::follow(divider, [divider] {
        divider->setStyleSheet(theme::backgroundSheet(theme::colors().divider));
    });

    auto *body = new QHBoxLayout;
    m_body = body;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_sourcePanel, 1);
    body->addWidget(divider);
    body->addWidget(m_setlistPanel, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    layout->addLayout(body, 1);

    // After a save or a print the user looks at the setlist, its totals and its hint; the foot
    // of the source list can be spared for a few seconds.
    AlertBar::setAlertArea(this, m_sourcePanel->list());
    connectPanels();
    connectEditing();
    setUpCommands();
    showPlayColumns();
    setUpKeyboard();
    connect(this, &MyHomePage::menuRequested, this, &MyHomePage::openDrawer);
    connect(&m_gdm, &GlobalDataManager::loadingChanged, m_sourcePanel, &SourcePanel::setLoading);
    m_sourcePanel->setLoading(m_gdm.isLoading());

    if (m_windowManager) {
        connect(m_windowManager, &QtWindowManager::closeRequested, this,
                &MyHomePage::onWindowClose);
        m_windowManager->setPreventClose(true);
    }
    build(SourceRows | SetlistRows);
}

MyHomePage::~MyHomePage()
{
    m_hpm.keepInRecovery(nullptr);
    if (m_windowManager)
        m_windowManager->setPreventClose(false);
}

QWidget *MyHomePage::buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);

    m_menuButton = new QToolButton(bar);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    theme::follow(m_menuButton, [this] {
        m_menuButton->setIcon(
            materialIcon(QStringLiteral("menu"), theme::scheme().onSurfaceVariant));
    });
    m_menuButton->setIconSize(QSize(24, 24));
    m_menuButton->setFixedSize(40, 40);
    makeKeyboardReachable(m_menuButton, 23);
    m_menuButton->setToolTip(QStringLiteral("Menu"));
    connect(m_menuButton, &QToolButton::clicked, this, &MyHomePage::menuRequested);

    // A long setlist name is cut to the room between the menu button and the balancing space,
    // so it neither widens the window nor runs under the button.
    m_titleLabel = new ElidedLabel(bar);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(theme::titleFont(22));
    m_titleLabel->setAlignment(Qt::AlignCenter);

    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    auto *menuSlot = new QHBoxLayout;
    menuSlot->setContentsMargins(4, 0, 4, 0);
    menuSlot->addWidget(m_menuButton);
    layout->addLayout(menuSlot);
    layout->addWidget(m_titleLabel, 1);
    // As wide as the menu button, so that the title stands in the middle of the window.
    m_chartButton = new QToolButton(bar);
    m_chartButton->setObjectName(QStringLiteral("chartButton"));
    m_chartButton->setCheckable(true);
    theme::follow(m_chartButton, [this] {
        m_chartButton->setIcon(
            materialIcon(QStringLiteral("queue_music"), theme::scheme().onSurfaceVariant));
    });
    m_chartButton->setIconSize(QSize(24, 24));
    m_chartButton->setFixedSize(40, 40);
    m_chartButton->setAccessibleName(QStringLiteral("Chart"));
    // Space is the chart's key; Tab goes through the commands of the lists only.
    m_chartButton->setFocusPolicy(Qt::NoFocus);
    auto *chartSlot = new QHBoxLayout;
    chartSlot->setContentsMargins(4, 0, 4, 0);
    chartSlot->addWidget(m_chartButton);
    layout->addLayout(chartSlot);
    return bar;
}

void MyHomePage::connectPanels()
{
    RowListView *sourceList = m_sourcePanel->list();
    // A press in a list takes the keyboard to the screen, also from a field being typed in.
    connect(sourceList, &RowListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   const QPoint &pos) {
                setFocus(Qt::MouseFocusReason);
                if (button == Qt::RightButton)
                    onSourceRightClick(row, modifiers, pos);
                else
                    onSourceClick(row, modifiers);
            });
    connect(sourceList, &RowListView::rowDoubleClicked, this, [this] {
        addSelectedToList();
    });
    connect(m_sourcePanel->header(), &RowHeader::columnClicked, this, [this](int column) {
        // Title, Artist and Key go down on a second click; Tempo and Energy turn on every one.
        switch (column) {
        case SourcePanel::TitleColumn:
            return onColumnClicked(Sort::title);
        case SourcePanel::ArtistColumn:
            return onColumnClicked(Sort::artist);
        case SourcePanel::TempoColumn:
            return onColumnClicked(Sort::tempo);
        case SourcePanel::EnergyColumn:
            return onColumnClicked(Sort::energy);
        case SourcePanel::KeyColumn:
            return onColumnClicked(Sort::key);
        default:
            return;
        }
    });
    connect(m_sourcePanel, &SourcePanel::selectorClicked, this, &MyHomePage::openSourceSelector);
    connect(m_sourcePanel, &SourcePanel::chooseFolderClicked, this, &MyHomePage::chooseSongFolder);
    connect(m_sourcePanel, &SourcePanel::includeSubfoldersClicked, this,
            &MyHomePage::includeSubfolders);
    connect(m_sourcePanel, &SourcePanel::hintClicked, this, [this] {
        m_hpm.sourceUnselectAll();
        m_sourceAnchor = -1;
        build();
    });

    RowListView *setlist = m_setlistPanel->list();
    connect(setlist, &RowListView::rowPressed, this,
            [this](int row, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                   const QPoint &pos) {
                setFocus(Qt::MouseFocusReason);
                if (button == Qt::RightButton)
                    onSetlistRightClick(row, modifiers, pos);
                else
                    onSetlistClick(row, modifiers);
            });
    connect(setlist, &RowListView::rowDoubleClicked, this, &MyHomePage::onSetlistDoubleClick);
    connect(setlist, &RowListView::rowMoved, this, &MyHomePage::onDragAndDrop);
    connect(m_setlistPanel, &SetlistPanel::hintClicked, this, [this] {
        m_hpm.songUnselectAll();
        m_setlistAnchor = -1;
        build();
    });
    connect(&m_hpm.document(), &SetlistDocument::changed, this, &MyHomePage::setlistRowsChanged);
}

void MyHomePage::build(Changes changes)
{
    // The name is what gets cut; the changed mark after it stays in view.
    const QString title = m_hpm.getSetlistTitle();
    const QString &name = m_hpm.setlistName();
    if (!name.isEmpty() && title.startsWith(name))
        m_titleLabel->setText(name, title.mid(name.size()));
    else
        m_titleLabel->setText(title);
    m_sourcePanel->updateSelector();
    // While used songs are hidden, a change of the setlist changes the source rows too.
    if ((changes & SetlistRows) && m_hpm.hideUsed()) {
        changes |= SourceRows;
        m_sourceAnchor = -1;
    }
    if (changes & SourceRows) {
        m_sourcePanel->model()->reset();
        showSortIndicator();
    } else
        m_sourcePanel->model()->marksChanged();
    m_sourcePanel->updateCount();
    if (changes & SetlistRows)
        m_setlistPanel->model()->reset();
    else
        m_setlistPanel->model()->marksChanged();
    m_setlistPanel->updateTotals();
    if (m_chartOpen)
        updateChart();
    takeKeyboard();
}

void MyHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
    if (!m_postInitScheduled) {
        m_postInitScheduled = true;
        // The first frame shows the empty screen; the library is read after it.
        QTimer::singleShot(0, this, &MyHomePage::doPostInit);
    }
}

void MyHomePage::doPostInit()
{
    loadSourceThen(m_gdm.settings.currentSource, [this] {
        offerRecovery();
    });
}

QFuture<void> MyHomePage::loadActiveSource()
{
    return loadSourceThen(m_gdm.settings.currentSource, {});
}

namespace {

// What the source list needs after a load: the rows of all songs as the search and "Hide used
// songs" show them, their titles and artists, the texts that could be the widest of each column,
// and the texts of the Key column. Needs no font, so a large library's share is done on a worker
// thread and the window goes on handling events meanwhile.
struct PreparedRows
{
    SourceList::PreparedSongs songs;
    QStringList titles, artists;
    ColumnCandidates titleCandidates, artistCandidates;
    bool keys = false;
    QStringList keyTexts;
};

PreparedRows prepareRows(const QList<SetlistItemPtr> &songs,
                         const std::shared_ptr<const CharAdvances> &advances,
                         const std::shared_ptr<const SearchTexts> &searchTexts,
                         SourceList::PreparedSongs list)
{
    PreparedRows prepared;
    prepared.songs = std::move(list);
    SourceList::prepareAllSongs(prepared.songs, songs, searchTexts);
    Setlist library;
    library.items = songs;
    prepared.keys = anySongHasKey(library);
    if (prepared.keys)
        prepared.keyTexts = keyColumnTexts(library);
    prepared.titles.reserve(songs.size());
    prepared.artists.reserve(songs.size());
    for (const SetlistItemPtr &song : songs) {
        prepared.titles.append(song->title());
        prepared.artists.append(song->artist());
    }
    prepared.titleCandidates = columnCandidates(prepared.titles, *advances);
    prepared.artistCandidates = columnCandidates(prepared.artists, *advances);
    return prepared;
}

// Below this many songs the rows are made right away: it takes less than a frame.
constexpr qsizetype kPrepareOnWorker = 2000;

} // namespace

QFuture<void> MyHomePage::loadSourceThen(const QString &name, std::function<void()> andThen)
{
    // The folder is watched before it is read, so that a file changed while the read goes on,
    // after the reader has passed it, brings another read.
    watchFolderOf(name);
    const quint64 generation = ++m_loadGeneration;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> finished = done->future();
    auto show = [this, generation, andThen = std::move(andThen)](PreparedRows prepared) {
        // A newer load took over meanwhile.
        if (generation != m_loadGeneration)
            return;
        m_hpm.sourceList().played().load(m_gdm.currentSourcePath);
        m_setlistPanel->model()->songFilesChanged();
        m_hpm.showPreparedSongs(std::move(prepared.songs));
        m_sourceAnchor = -1;
        const bool keys = prepared.keys;
        const qreal keyWidth = keys ? keyColumnWidth(prepared.keyTexts) : kKeyWidth;
        m_sourcePanel->setKeyColumn(keys, keyWidth);
        m_setlistPanel->setKeyColumn(keys, keyWidth);
        const QFontMetricsF metrics(cellFont());
        m_sourceTitleWidth = measureCandidates(prepared.titles, prepared.titleCandidates, metrics);
        m_sourceArtistWidth
            = measureCandidates(prepared.artists, prepared.artistCandidates, metrics);
        m_sourcePanel->setMeasuredWidths(m_sourceTitleWidth, m_sourceArtistWidth);
        // The lists of a large library's titles and artists are freed on a worker too.
        releaseInBackground(std::move(prepared));
        if (andThen)
            andThen();
        watchActiveFolder();
        updateFolderNote();
        build(SourceRows);
        announceSkippedFiles();
        Q_EMIT sourceLoaded();
    };
    whenFinished(
        m_gdm.loadSource(name), this,
        [this, generation, done, show = std::move(show)](const QFuture<void> &) mutable {
            auto finish = qScopeGuard([&done] {
                done->finish();
            });
            // The library drops a superseded load's result but still ends its future. Its follow-up
            // must not act either: it would list the library of the newer load under the older
            // one's steps, such as emptying a setlist that the newer load keeps.
            if (generation != m_loadGeneration)
                return;
            // Font metrics are taken here, on the UI thread; the worker only adds them up.
            const auto advances = std::make_shared<const CharAdvances>(QFontMetricsF(cellFont()));
            const QList<SetlistItemPtr> songs = m_gdm.getAllSongs()->items;
            const std::shared_ptr<const SearchTexts> searchTexts
                = m_gdm.dataLayer.source->searchTexts;
            if (songs.size() < kPrepareOnWorker) {
                show(prepareRows(songs, advances, searchTexts, m_hpm.sourcePreparation()));
                return;
            }
            finish.dismiss();
            whenFinished(
                QtConcurrent::run(prepareRows, songs, advances, searchTexts,
                                  m_hpm.sourcePreparation()),
                this, [done, show = std::move(show)](const QFuture<PreparedRows> &result) mutable {
                    const auto finishShown = qScopeGuard([&done] {
                        done->finish();
                    });
                    // Taken out of the future rather than copied: a copy still shared with the future
                    // would make marking the used songs copy every row.
                    QFuture<PreparedRows> taken = result;
                    show(taken.takeResult());
                });
        });
    return finished;
}

void MyHomePage::calcSourceWidths()
{
    const QFontMetricsF metrics(cellFont());
    m_sourceTitleWidth = measureColumn(m_hpm.getSourceTitles(), metrics);
    m_sourceArtistWidth = measureColumn(m_hpm.getSourceArtists(), metrics);
    m_sourcePanel->setMeasuredWidths(m_sourceTitleWidth, m_sourceArtistWidth);
}

void MyHomePage::calcSetlistWidths()
{
    const QFontMetricsF metrics(cellFont());
    // An instruction's text runs on over the empty cells of its row, so it needs no room of the
    // Title column.
    QStringList titles;
    for (const ListViewItem &row : std::as_const(m_hpm.setlistItems())) {
        if (!row.item->isInstruction)
            titles.append(row.item->title());
    }
    m_setlistTitleWidth = measureColumn(titles, metrics);
    m_setlistArtistWidth = measureColumn(m_hpm.getSetlistArtists(), metrics);
    m_setlistPanel->setMeasuredWidths(m_setlistTitleWidth, m_setlistArtistWidth);
}

void MyHomePage::onWindowClose()
{
    if (!m_windowManager || !mayDropSetlistChanges())
        return;
    // The settings are written on a worker, so the window goes at once; the program waits for
    // the write when it quits (GlobalDataManager), and the store replaces its file whole, so
    // the settings are either the old ones or the new ones, never a mix.
    m_gdm.storeScreenToSettings();
    m_gdm.settings.saveInBackground();
    // A clean close: nothing is left to recover. Removed while the settings are written.
    m_recovery->removeNow();
    m_windowManager->setPreventClose(false);
    m_windowManager->close();
}

void MyHomePage::showSortIndicator()
{
    const std::optional<SortIndicator> sorted = sortIndicator(m_hpm.sortOrder());
    int column = -1;
    if (sorted) {
        switch (sorted->column) {
        case Sort::title:
            column = SourcePanel::TitleColumn;
            break;
        case Sort::artist:
            column = SourcePanel::ArtistColumn;
            break;
        case Sort::tempo:
            column = SourcePanel::TempoColumn;
            break;
        case Sort::energy:
            column = SourcePanel::EnergyColumn;
            break;
        default:
            column = SourcePanel::KeyColumn;
            break;
        }
    }
    m_sourcePanel->header()->setSortIndicator(column, sorted && sorted->descending);
}

} // namespace quillory
