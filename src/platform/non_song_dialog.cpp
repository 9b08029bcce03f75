#include "platform/non_song_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

NonSongDialog::NonSongDialog(const QString &dialogTitle, const QString &title,
                             const QString &details, QWidget *parent)
    : CardDialog(dialogTitle, parent)
{
    setObjectName(QStringLiteral("nonSongDialog"));

    auto *titleLabel = new QLabel(QStringLiteral("Title"), card());
    m_title = new QLineEdit(title, card());
    m_title->setObjectName(QStringLiteral("titleField"));
    titleLabel->setBuddy(m_title);

    auto *detailsLabel = new QLabel(QStringLiteral("Comments"), card());
    m_details = new QPlainTextEdit(card());
    m_details->setObjectName(QStringLiteral("detailsField"));
    m_details->setPlainText(details);
    m_details->setFixedSize(400, 100);
    m_details->setTabChangesFocus(true);
    detailsLabel->setBuddy(m_details);

    QPushButton *cancel = cancelButton(card());
    QPushButton *ok = okButton(card());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    body()->addWidget(titleLabel);
    body()->addWidget(m_title);
    body()->addSpacing(8);
    body()->addWidget(detailsLabel);
    body()->addWidget(m_details);
    body()->addSpacing(8);
    body()->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_title, &QLineEdit::returnPressed, this, &QDialog::accept);
    m_title->setFocus();
}

NonSongContent NonSongDialog::content() const
{
    return {m_title->text(), m_details->toPlainText()};
}

std::optional<NonSongContent> NonSongDialog::ask(const QString &dialogTitle, const QString &title,
                                                 const QString &details, QWidget *parent)
{
    NonSongDialog dialog(dialogTitle, title, details, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.content();
}

} // namespace quillory
