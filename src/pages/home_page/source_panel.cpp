/*
 * Builds the pane that shows a list of songs under a selector button, a search field, a filter
 * checkbox and a column header, and keeps their faces in step with the page logic. What the user
 * does leaves as signals; no loading or filtering happens here. Results come back through the
 * update and set methods, which read m_hpm or take values and then refresh the widgets concerned.
 * Three flags remember which optional columns are on, because the model is told about all three at
 * once while the Key column and the play columns are switched by separate calls.
 */
#include "pages/home_page/source_panel.h"

#include "pages/home_page/clickable_label.h"
#include "pages/home_page/folder_note.h"
#include "pages/home_page/late_clear_button.h"
#include "pages/home_page/list_models.h"
#include "pages/home_page/row_list_view.h"
#include "platform/icons.h"
#include "platform/keyboard_reach.h"
#include "platform/theme.h"
#include "platform/user_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

// The order of creation matters: the folder note is a child of the list's viewport and the header
// is built on the list, so m_list has to exist before both. gdm is handed on to the model and not
// kept. updateSelector() fills the selector's labels, so it can run only after they are made.
SourcePanel::SourcePanel(HomePageManager &hpm, GlobalDataManager &gdm, QWidget *parent)
    : QWidget(parent),
      m_hpm(hpm)
{
    setObjectName(QStringLiteral("sourcePanel"));

    m_selector = new QPushButton(this);
    m_selector->setObjectName(QStringLiteral("sourceSelector"));
    makeKeyboardReachable(m_selector, 11);
    m_selector->setFlat(true);
    m_selector->setMinimumHeight(40);
    m_selectorIcon = new QLabel(m_selector);
    m_selectorText = new ElidedLabel(m_selector);
    m_selectorText->setObjectName(QStringLiteral("sourceSelectorText"));
    m_selectorText->setFont(theme::titleFont(16));
    theme::follow(m_selectorText, [this] {
        m_selectorText->setStyleSheet(theme::textColorSheet(theme::scheme().onSurface));
    });
    // The button's own text stays empty. A layout inside the button places an icon label and an
    // eliding text label as its face, and the stretch gives the text the remaining width.
    auto *face = new QHBoxLayout(m_selector);
    face->setContentsMargins(8, 0, 8, 0);
    face->setSpacing(10);
    face->addWidget(m_selectorIcon);
    face->addWidget(m_selectorText, 1);
    // The labels cover much of the button, so they let the mouse through and a press on the text
    // counts as a press on the button. The cast gives both list entries one type, without which
    // the braced list would not compile.
    for (QLabel *label : {m_selectorIcon, static_cast<QLabel *>(m_selectorText)})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_selector, &QPushButton::clicked, this, &SourcePanel::selectorClicked);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("sourceStatus"));
    m_status->setFont(theme::bodyFont(13));
    theme::follow(m_status, [this] {
        m_status->setStyleSheet(theme::textColorSheet(theme::colors().statusText));
    });
    m_status->setText(QStringLiteral("Loading songs…"));
    m_status->hide();

    m_list = new RowListView(this);
    m_list->setObjectName(QStringLiteral("sourceList"));
    ColumnLayout &columns = m_list->columnLayout();
    columns.columns = {
        {QStringLiteral("Title"), 100, Qt::AlignLeft, true, false},
        {QStringLiteral("Artist"), 100, Qt::AlignLeft, true, false},
    };
    // Title and Artist stay in front of the number columns, as the Column enum in the header
    // counts the cells from them.
    columns.columns.append(numberColumns());
    m_model = new SourceListModel(hpm, gdm, this);
    m_list->setModel(m_model);

    // As a child of the viewport the note lies over the area of the rows instead of taking a place
    // in the layout.
    m_folderNote = new FolderNote(m_list->viewport());
    connect(m_folderNote, &FolderNote::chooseClicked, this, &SourcePanel::chooseFolderClicked);
    connect(m_folderNote, &FolderNote::includeSubfoldersClicked, this,
            &SourcePanel::includeSubfoldersClicked);

    m_search = new TypingField(this);
    m_search->setObjectName(QStringLiteral("sourceSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search songs"));
    enableClearButtonAfterFirstPaint(m_search);
    m_search->setFont(theme::bodyFont(14));
    m_search->setToolTip(QStringLiteral("Title, artist or book (Ctrl+F)"));
    // Lets eventFilter() see the field's key presses before the field itself handles them.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &SourcePanel::searchChanged);

    m_hideUsed = new QCheckBox(QStringLiteral("Hide used songs"), this);
    m_hideUsed->setObjectName(QStringLiteral("hideUsedSongs"));
    m_hideUsed->setFont(theme::bodyFont(13));
    makeKeyboardReachable(m_hideUsed);
    connect(m_hideUsed, &QCheckBox::toggled, this, &SourcePanel::hideUsedChanged);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("sourceCount"));
    m_count->setFont(theme::bodyFont(13));
    theme::follow(m_count, [this] {
        m_count->setStyleSheet(theme::textColorSheet(theme::colors().statusText));
    });
    m_count->setAlignment(Qt::AlignCenter);
    m_count->hide();

    m_header = new RowHeader(m_list, this);
    m_header->setObjectName(QStringLiteral("sourceHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setKeyboardReachable();

    m_hint = hintLine(QStringLiteral("--- add songs with right-click, RETURN or doubleclick ---"),
                      this);
    m_hint->setObjectName(QStringLiteral("sourceHint"));
    connect(m_hint, &ClickableLabel::clicked, this, &SourcePanel::hintClicked);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(m_selector, 1);
    top->addWidget(m_status);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    auto *search = new QHBoxLayout;
    search->setSpacing(12);
    search->addWidget(m_search, 1);
    search->addWidget(m_hideUsed);

    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(search);
    layout->addSpacing(8);
    layout->addWidget(m_header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_count);
    layout->addSpacing(5);
    layout->addWidget(m_hint);

    updateSelector();
}

// The switch has no default, so a compiler can warn when a new kind is not handled. AllSongs
// leaves the switch and shares the final return with any value outside the enum.
QString SourcePanel::kindIcon(SourceListKind kind)
{
    switch (kind) {
    case SourceListKind::Book:
        return QStringLiteral("menu_book");
    case SourceListKind::Setlist:
        return QStringLiteral("list");
    case SourceListKind::AllSongs:
        break;
    }
    return QStringLiteral("inventory_2");
}

void SourcePanel::updateSelector()
{
    // m_shownKind is empty at first, and an empty optional differs from every kind, so the first
    // call sets the icon. Later calls render a new pixmap only when the kind has changed, while
    // the name below is set each time.
    if (m_shownKind != m_hpm.sourceListKind()) {
        m_shownKind = m_hpm.sourceListKind();
        m_selectorIcon->setPixmap(materialIcon(kindIcon(*m_shownKind)).pixmap(24, 24));
    }
    m_selectorText->setText(m_hpm.sourceListName().isEmpty() ? QStringLiteral("All Songs")
                                                             : m_hpm.sourceListName());
}

void SourcePanel::setKeyColumn(bool shown, qreal width)
{
    m_keyColumn = shown;
    // The model is told before the early return, so it has the current flags even when the column
    // layout reports no change and the repaint is skipped.
    m_model->setExtraColumns(m_keyColumn, m_lastPlayed, m_plays);
    if (!m_list->columnLayout().setKeyColumn(shown, width))
        return;
    m_header->update();
    m_list->viewport()->update();
}

void SourcePanel::setPlayColumns(bool lastPlayed, bool plays)
{
    m_lastPlayed = lastPlayed;
    m_plays = plays;
    m_model->setExtraColumns(m_keyColumn, m_lastPlayed, m_plays);
    // They stand last, after Key.
    QList<ColumnSpec> &columns = m_list->columnLayout().columns;
    // Both columns are taken out before the wanted ones are appended, which keeps repeated calls
    // from doubling them and fixes their order. After (true, false) and then (true, true) the list
    // ends in one Last played and one Plays. They are found by header text, so the strings here
    // must match those appended below.
    columns.removeIf([](const ColumnSpec &c) {
        return c.header == QStringLiteral("Last played") || c.header == QStringLiteral("Plays");
    });
    if (lastPlayed)
        columns.append({QStringLiteral("Last played"), 88, Qt::AlignHCenter, false, false, 80,
                        QStringLiteral("Last")});
    if (plays)
        columns.append({QStringLiteral("Plays"), 48, Qt::AlignHCenter, false, false, 36});
    m_model->marksChanged();
    m_header->update();
    m_list->viewport()->update();
}

void SourcePanel::focusSearch()
{
    // Selecting the old text means that the next typed character replaces the previous search.
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

QList<QWidget *> SourcePanel::keyboardOrder() const
{
    // findChildren() does not look at visibility, so the note's buttons are in the result even
    // while the note is hidden.
    QList<QWidget *> order{m_selector, m_search, m_hideUsed, m_header};
    // The folder note's buttons, while the list is empty.
    for (QPushButton *button : m_folderNote->findChildren<QPushButton *>())
        order.append(button);
    return order;
}

void SourcePanel::updateCount()
{
    m_count->setVisible(m_hpm.sourceFiltered());
    m_count->setText(m_hpm.sourceCountText());
}

bool SourcePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true below keeps a key from the field; keys without a case and other events go on
    // as usual.
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape:
        // Clearing a field that holds text emits textChanged first, so searchChanged with an empty
        // text goes out before searchLeft.
        m_search->clear();
        Q_EMIT searchLeft();
        return true;
    case Qt::Key_Down:
        Q_EMIT searchDown();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT searchSubmitted();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void SourcePanel::setMeasuredWidths(qreal title, qreal artist)
{
    m_list->columnLayout().setMeasuredWidths(title, artist);
    m_header->update();
    m_list->viewport()->update();
}

void SourcePanel::setLoading(bool loading)
{
    m_status->setVisible(loading);
}

void SourcePanel::setFolderNote(const QString &text, bool offerSubfolders)
{
    m_folderNote->setText(text, offerSubfolders);
}

} // namespace quillory
