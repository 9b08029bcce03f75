/*
 * Asks for the title and comments of a divider or instruction, and for a divider also for a break
 * and a target length. Both constructors hand over to build(), which creates the fields with their
 * starting values. ask() and askDivider() run the dialog modally and, once it is accepted, return
 * what content() reads from the fields.
 */
#include "platform/non_song_dialog.h"

#include "core/text_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quillory {

NonSongDialog::NonSongDialog(const QString &dialogTitle, const QString &title,
                             const QString &details, QWidget *parent)
    : CardDialog(dialogTitle, parent)
{
    // The null plan leaves out the two length fields.
    build(title, details, nullptr);
}

NonSongDialog::NonSongDialog(const QString &dialogTitle, const NonSongContent &divider,
                             QWidget *parent)
    : CardDialog(dialogTitle, parent)
{
    build(divider.title, divider.details, &divider);
}

// The fields are created in the order they appear on the card, because Tab follows the order of
// creation. A non-null plan adds the length row and is only read during this call.
void NonSongDialog::build(const QString &title, const QString &details, const NonSongContent *plan)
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
    // Without this, Tab would type a tab character into the comments and never reach the fields
    // after them.
    m_details->setTabChangesFocus(true);
    detailsLabel->setBuddy(m_details);

    body()->addWidget(titleLabel);
    body()->addWidget(m_title);
    body()->addSpacing(8);
    body()->addWidget(detailsLabel);
    body()->addWidget(m_details);
    body()->addSpacing(8);
    if (plan) {
        // Lengths as m:ss or h:mm:ss, or plain seconds; empty for none.
        const QRegularExpression length(QStringLiteral("(\\d{1,6}(:\\d{1,2}){0,2})?"));
        // A length of zero or less shows as an empty field, so the placeholder appears instead of
        // a zero. The pattern takes "90", "3:45" and "1:02:30" but stops a third digit after a
        // colon. The field owns its validator, since setValidator() does not take ownership.
        const auto lengthField = [&](const QString &name, const QString &label, qint64 value) {
            auto *column = new QVBoxLayout;
            auto *caption = new QLabel(label, card());
            auto *field = new QLineEdit(value > 0 ? int2Duration(value) : QString(), card());
            field->setObjectName(name);
            field->setPlaceholderText(QStringLiteral("m:ss"));
            field->setValidator(new QRegularExpressionValidator(length, field));
            caption->setBuddy(field);
            column->addWidget(caption);
            column->addWidget(field);
            return std::pair{column, field};
        };
        // Called before the target's field is made, so Tab visits the break first.
        auto [breakColumn, breakField] =
            lengthField(QStringLiteral("breakField"), QStringLiteral("Break before"), plan->breakLength);
        auto [targetColumn, targetField] =
            lengthField(QStringLiteral("targetField"), QStringLiteral("Target length"), plan->target);
        // Kept as members because content() reads them after build() has returned.
        m_break = breakField;
        m_target = targetField;
        auto *row = new QHBoxLayout;
        row->addLayout(breakColumn);
        row->addSpacing(12);
        row->addLayout(targetColumn);
        row->addStretch(1);
        body()->addLayout(row);
        body()->addSpacing(8);
        // With a validator set, returnPressed is emitted only for complete input: Return confirms
        // on "3:45" or an empty field, but not on "3:".
        connect(m_break, &QLineEdit::returnPressed, this, &QDialog::accept);
        connect(m_target, &QLineEdit::returnPressed, this, &QDialog::accept);
    }
    // Made after every field: Tab goes through the fields from top to bottom, then the buttons,
    // so lengths typed after the comments land in Break and Target.
    QPushButton *cancel = cancelButton(card());
    QPushButton *ok = okButton(card());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    body()->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The comments field has no such connection, because Return starts a new line there.
    connect(m_title, &QLineEdit::returnPressed, this, &QDialog::accept);
    m_title->setFocus();
}

// The lengths are read only where their fields exist; otherwise they keep the defaults of
// NonSongContent. Title and comments are returned untrimmed, and either may be empty.
NonSongContent NonSongDialog::content() const
{
    NonSongContent content{m_title->text(), m_details->toPlainText()};
    if (m_break)
        content.breakLength = toDuration(m_break->text());
    if (m_target)
        content.target = toDuration(m_target->text());
    return content;
}

// An empty optional means the dialog was not accepted, which the caller can tell apart from a
// confirmed dialog with empty texts. The content is copied out before the dialog goes out of
// scope.
std::optional<NonSongContent> NonSongDialog::ask(const QString &dialogTitle, const QString &title,
                                                 const QString &details, QWidget *parent)
{
    NonSongDialog dialog(dialogTitle, title, details, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.content();
}

// The divider passed in only supplies the starting values and stays unchanged; the edited version
// is the return value.
std::optional<NonSongContent> NonSongDialog::askDivider(const QString &dialogTitle,
                                                        const NonSongContent &divider,
                                                        QWidget *parent)
{
    NonSongDialog dialog(dialogTitle, divider, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.content();
}

} // namespace quillory
