/*
 * Lays one line of text and two buttons over another widget and keeps them at that widget's size.
 * The constructor builds it all hidden; setText then decides what shows. Presses leave as signals,
 * so whoever listens does the work.
 */
#include "pages/home_page/folder_note.h"

#include "platform/keyboard_reach.h"
#include "platform/theme.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

FolderNote::FolderNote(QWidget *over) : QWidget(over)
{
    setObjectName(QStringLiteral("folderNote"));

    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("folderNoteText"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    // Text with < or & in it, such as a folder's name, shows as written instead of being read as
    // markup.
    m_line->setTextFormat(Qt::PlainText);
    m_line->setFont(theme::bodyFont(15));
    theme::follow(m_line, [this] {
        m_line->setStyleSheet(theme::textColorSheet(theme::colors().mutedText));
    });

    m_button = new QPushButton(QStringLiteral("Choose song folder..."), this);
    m_button->setObjectName(QStringLiteral("chooseFolderButton"));
    m_button->setCursor(Qt::PointingHandCursor);
    makeKeyboardReachable(m_button, 21);
    theme::follow(m_button, [this] {
        m_button->setStyleSheet(theme::pillButtonSheet());
    });
    connect(m_button, &QPushButton::clicked, this, &FolderNote::chooseClicked);

    m_subfolders = new QPushButton(QStringLiteral("Include subfolders"), this);
    m_subfolders->setObjectName(QStringLiteral("includeSubfoldersButton"));
    m_subfolders->setCursor(Qt::PointingHandCursor);
    makeKeyboardReachable(m_subfolders, 21);
    theme::follow(m_subfolders, [this] {
        m_subfolders->setStyleSheet(theme::pillButtonSheet());
    });
    m_subfolders->hide();
    connect(m_subfolders, &QPushButton::clicked, this, &FolderNote::includeSubfoldersClicked);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(m_line);
    layout->addWidget(m_subfolders, 0, Qt::AlignHCenter);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // The note puts itself in no layout, so it watches over for resizes and fits itself. over must
    // not be null.
    over->installEventFilter(this);
    setGeometry(over->rect());
    hide();
}

void FolderNote::setText(const QString &text, bool offerSubfolders)
{
    m_line->setText(text);
    // An offer without a text counts for nothing: the button hides along with the note.
    m_subfolders->setVisible(offerSubfolders && !text.isEmpty());
    setGeometry(parentWidget()->rect());
    setVisible(!text.isEmpty());
}

QString FolderNote::text() const
{
    // Asks whether the note itself is hidden, not whether the window is on screen, so the text can
    // be read before the window shows.
    return isVisibleTo(parentWidget()) ? m_line->text() : QString();
}

bool FolderNote::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed here and passed on, so the watched widget still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace quillory
