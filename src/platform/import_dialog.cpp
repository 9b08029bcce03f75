/*
 * Turns typed, pasted or opened text into setlist lines, matched against the library and laid out
 * for the user to check. Text from each source passes through match, which fills m_lines;
 * showLines then rebuilds the table, the summary and the state of the OK button from it. Row n of
 * the table is line n of m_lines, and reviewed relies on that to read the choices back from the
 * combo boxes. Those choices live only in the boxes, so a new match discards them.
 */
#include "platform/import_dialog.h"

#include "core/text_rules.h"
#include "platform/card_dialog.h"
#include "platform/keyboard_reach.h"
#include "platform/prompts.h"
#include "platform/theme.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quillory {

namespace {

// The song must not be null. Without an artist the title stands alone, so that no dash is left
// hanging.
QString songText(const SetlistItemPtr &song)
{
    return song->artist().isEmpty() ? song->title()
                                  : song->title() + QStringLiteral(" \u2013 ") + song->artist();
}

// Used as a cell widget, which gives the text its own margins and colour. The table takes
// ownership in setCellWidget and deletes the label when the cell is replaced or its row removed.
QLabel *cellLabel(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setContentsMargins(6, 0, 6, 0);
    label->setStyleSheet(theme::textColorSheet(color));
    return label;
}

} // namespace

ImportDialog::ImportDialog(const Source &library, QWidget *parent)
    : QDialog(parent),
      m_importer(library)
{
    setObjectName(QStringLiteral("importDialog"));
    setWindowTitle(QStringLiteral("Import Setlist"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);

    auto *heading = new QLabel(QStringLiteral("Import Setlist"), this);
    heading->setFont(theme::titleFont(22));
    layout->addWidget(heading);

    auto *intro = new QLabel(
        QStringLiteral("Paste a set list, one song a line, or open a text or CSV file."), this);
    intro->setWordWrap(true);
    auto *open = new QPushButton(QStringLiteral("Open File\u2026"), this);
    open->setObjectName(QStringLiteral("importFileButton"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press this one and
    // bring up the file picker.
    open->setAutoDefault(false);
    makeKeyboardReachable(open, 4);
    connect(open, &QPushButton::clicked, this, &ImportDialog::openFile);
    auto *introRow = new QHBoxLayout;
    introRow->addWidget(intro, 1);
    introRow->addWidget(open);
    layout->addLayout(introRow);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("importText"));
    m_text->setPlaceholderText(QStringLiteral("1. Harbour Lights - The Lantern Keepers\n"
                                              "2. Neon Orchard (3:45)\n--- Set 2 ---"));
    // Otherwise Tab would be typed into the text, and the keyboard could not leave the field with
    // it.
    m_text->setTabChangesFocus(true);
    m_text->setMinimumHeight(90);
    layout->addWidget(m_text, 2);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("importSummary"));
    layout->addWidget(m_summary);

    m_review = new QTableWidget(0, 2, this);
    m_review->setObjectName(QStringLiteral("importReview"));
    m_review->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Becomes")});
    m_review->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_review->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_review->verticalHeader()->setVisible(false);
    // These settings stop editing and selecting of the cells themselves; the combo boxes placed in
    // them still take input.
    m_review->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_review->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_review, 3);

    auto *cancel = cancelButton(this);
    m_ok = okButton(this);
    m_ok->setText(QStringLiteral("Use as Setlist"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    // Matching a long list against a large library takes a moment: not at every key.
    m_typing = new QTimer(this);
    // Each change restarts the wait: keys at 0, 200 and 400 ms lead to a single match at 700 ms.
    m_typing->setSingleShot(true);
    m_typing->setInterval(300);
    connect(m_typing, &QTimer::timeout, this, &ImportDialog::match);
    connect(m_text, &QPlainTextEdit::textChanged, m_typing, qOverload<>(&QTimer::start));

    // Stays 40 pixels inside the parent's window, up to 760 by 620. A window of 640 by 480 gives
    // 600 by 440; with no parent, 800 by 600 is assumed, giving 760 by 560.
    const QSize room = parent ? parent->window()->size() : QSize(800, 600);
    resize(std::min(room.width() - 40, 760), std::min(room.height() - 40, 620));
    // With no lines yet, this sets the empty summary and disables the OK button.
    showLines();
    m_text->setFocus();
}

// Replacing the text can start the timer through textChanged; calling match directly shows the
// result at once and stops that timer.
void ImportDialog::setText(const QString &text)
{
    m_text->setPlainText(text);
    match();
}

void ImportDialog::match()
{
    // A timer left running would match the same text a second time and rebuild the table, losing
    // choices the user had made in the meantime.
    m_typing->stop();
    m_lines = m_importer.match(m_text->toPlainText());
    showLines();
}

void ImportDialog::openFile()
{
    const std::optional<QString> path = Prompts::instance().pickOpenFile(
        QStringLiteral("Import Setlist"), QString(),
        QStringLiteral("Set lists (*.txt *.lst *.csv);;All files (*)"), this);
    // Cancelling leaves the text and the review as they were.
    if (!path)
        return;
    QFile file(*path);
    if (file.open(QIODevice::ReadOnly))
        setText(decodeFileText(file.readAll()));
}

// Can run over a table that is already filled: surplus rows go with their widgets when the row
// count is set, and setting an item or a cell widget deletes the one it replaces.
void ImportDialog::showLines()
{
    int matched = 0, doubtful = 0, missing = 0, dividers = 0;
    m_review->setRowCount(int(m_lines.size()));
    for (int row = 0; row < m_lines.size(); ++row) {
        const ImportedLine &line = m_lines[row];
        m_review->setItem(row, 0, new QTableWidgetItem(line.line));
        switch (line.kind) {
        case ImportedLine::Kind::Matched:
            ++matched;
            m_review->setCellWidget(
                row, 1, cellLabel(songText(line.song), theme::scheme().onSurface, m_review));
            break;
        case ImportedLine::Kind::Doubtful: {
            ++doubtful;
            auto *choice = new QComboBox(m_review);
            choice->setObjectName(QStringLiteral("importChoice"));
            // Entries are added in the order of the candidates, so an entry's index is its
            // candidate's index, and the instruction comes last: with two candidates it is index
            // 2. A combo box selects its first entry by itself, so the first candidate is the
            // answer unless the user changes it.
            for (const SetlistItemPtr &candidate : line.candidates)
                choice->addItem(QStringLiteral("? ") + songText(candidate));
            choice->addItem(QStringLiteral("Keep as instruction"));
            m_review->setCellWidget(row, 1, choice);
            break;
        }
        case ImportedLine::Kind::NotFound:
            ++missing;
            m_review->setCellWidget(row, 1,
                                    cellLabel(QStringLiteral("Not found: kept as instruction"),
                                              theme::scheme().error, m_review));
            break;
        case ImportedLine::Kind::Divider:
            ++dividers;
            m_review->setCellWidget(row, 1,
                                    cellLabel(QStringLiteral("--- %1 ---").arg(line.text),
                                              theme::scheme().onSurfaceVariant, m_review));
            break;
        }
    }
    // Three matched lines, one doubtful and one divider read "3 matched, 1 to check, 0 not found,
    // 1 divider".
    m_summary->setText(m_lines.isEmpty()
                           ? QStringLiteral("Nothing to import yet.")
                           : QStringLiteral("%1 matched, %2 to check, %3 not found, %4")
                                 .arg(matched)
                                 .arg(doubtful)
                                 .arg(missing)
                                 .arg(dividers == 1 ? QStringLiteral("1 divider")
                                                    : QStringLiteral("%1 dividers").arg(dividers)));
    // One line of any kind is enough, even one that was not found, since that is kept as an
    // instruction.
    m_ok->setEnabled(!m_lines.isEmpty());
}

// Works on a copy and leaves m_lines as matched, so it can be called again after the user has
// changed a choice. Lines that are not doubtful pass through untouched.
QList<ImportedLine> ImportDialog::reviewed() const
{
    QList<ImportedLine> lines = m_lines;
    for (int row = 0; row < lines.size(); ++row) {
        ImportedLine &line = lines[row];
        if (line.kind != ImportedLine::Kind::Doubtful)
            continue;
        const auto *choice = qobject_cast<QComboBox *>(m_review->cellWidget(row, 1));
        const int chosen = choice ? choice->currentIndex() : 0;
        // An index past the candidates is the instruction entry, and -1 means that nothing is
        // selected; both give a null song. With two candidates, 0 and 1 pick a song and 2 does
        // not. The kind stays Doubtful either way, so callers have to look at the song to tell the
        // two apart.
        line.song
            = chosen >= 0 && chosen < line.candidates.size() ? line.candidates[chosen] : nullptr;
    }
    return lines;
}

} // namespace quillory
