/*
 * Shows a question on a card with a row of buttons and reports which one was clicked. Each button
 * stores its index and then accepts the dialog. The static call runs the dialog until it closes
 * and reads that index, or gives 0 when it was not accepted, so callers should put the harmless
 * answer first.
 */
#include "platform/choice_dialog.h"

#include "platform/theme.h"

#include "platform/keyboard_reach.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

ChoiceDialog::ChoiceDialog(const QString &title, const QString &question,
                           const QList<Button> &buttons, QWidget *parent)
    : CardDialog(title, parent)
{
    setObjectName(QStringLiteral("choiceDialog"));

    auto *text = new QLabel(question, card());
    text->setObjectName(QStringLiteral("questionText"));
    text->setWordWrap(true);
    text->setMinimumWidth(360);

    auto *row = new QHBoxLayout;
    // The stretch in front pushes the buttons to the right.
    row->addStretch(1);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons[i].text, card());
        button->setObjectName(buttons[i].objectName);
        button->setAutoDefault(false);
        makeKeyboardReachable(button, 23);
        // Twice the corner radius of 20, which gives the button round ends at this height.
        button->setMinimumHeight(40);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; "
                                             "border-radius: 20px; padding: 0px 20px; "
                                             "background: %2; }")
                                  .arg(theme::colors().buttonText.name(), buttons[i].color));
        // The index is captured by value, so each button keeps its own; the last of three gives 2.
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_chosen = i;
            accept();
        });
        row->addWidget(button);
        // Return answers with the last button, the one that keeps the user's work ("Save",
        // "Restore"), until Tab moves on.
        button->setFocus();
    }

    body()->addWidget(text);
    body()->addSpacing(8);
    body()->addLayout(row);
}

int ChoiceDialog::ask(const QString &title, const QString &question, const QList<Button> &buttons,
                      QWidget *parent)
{
    // The dialog lives only for this call, so the answer is copied out before it goes.
    ChoiceDialog dialog(title, question, buttons, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.m_chosen;
}

} // namespace quillory
