/*
 * Builds and runs the name dialog and the OK/Cancel question. Both put their content into the
 * card's body and end it with the same button row, whose buttons accept or reject the dialog. The
 * static ask() functions run a dialog modally and turn its result into a plain value.
 */
#include "platform/save_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

namespace {

// The buttons belong to the card, but their clicks end the dialog. The returned layout has no
// parent until the caller adds it to the body, which then owns it.
QHBoxLayout *buttonRow(QDialog *dialog, QWidget *card)
{
    QPushButton *cancel = cancelButton(card);
    QPushButton *ok = okButton(card);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    return buttons;
}

} // namespace

FileNameDialog::FileNameDialog(const QString &initialName, QWidget *parent)
    : CardDialog(QStringLiteral("Save Setlist As"), parent)
{
    setObjectName(QStringLiteral("fileNameDialog"));

    auto *label = new QLabel(QStringLiteral("Setlist Name"), card());
    m_name = new QLineEdit(initialName, card());
    m_name->setObjectName(QStringLiteral("fileNameField"));
    m_name->setMinimumWidth(320);
    label->setBuddy(m_name);

    body()->addWidget(label);
    body()->addWidget(m_name);
    body()->addSpacing(8);
    body()->addLayout(buttonRow(this, card()));

    // Enter in the field accepts just as "OK" does, with an empty name too.
    connect(m_name, &QLineEdit::returnPressed, this, &QDialog::accept);
    m_name->setFocus();
}

std::optional<QString> FileNameDialog::ask(const QString &initialName, QWidget *parent)
{
    FileNameDialog dialog(initialName, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The text is read before the dialog, a local object, is destroyed along with its field.
    return dialog.nameField()->text();
}

OkCancelDialog::OkCancelDialog(const QString &title, const QString &question, QWidget *parent)
    : CardDialog(title, parent)
{
    setObjectName(QStringLiteral("okCancelDialog"));

    auto *text = new QLabel(question, card());
    text->setObjectName(QStringLiteral("questionText"));
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    // The card is as tall as its parts ask; a question that wraps asks for all its lines.
    text->ensurePolished();
    // Measured at the minimum width of 320, the narrowest the label gets and so the width that
    // needs the most lines. The style must be applied first, since its font changes the result.
    text->setMinimumHeight(text->heightForWidth(text->minimumWidth()));

    body()->addWidget(text);
    body()->addSpacing(8);
    body()->addLayout(buttonRow(this, card()));
}

bool OkCancelDialog::ask(const QString &title, const QString &question, QWidget *parent)
{
    OkCancelDialog dialog(title, question, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quillory
