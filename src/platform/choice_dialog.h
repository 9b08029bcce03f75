#pragma once

#include "platform/card_dialog.h"

#include <QList>
#include <QString>

namespace quillory {

// A question with a row of buttons, such as "Save changes to Gig?" with "Cancel", "Discard" and
// "Save". Clicking beside the card or pressing Escape answers as the first button does.
class ChoiceDialog : public CardDialog
{
    Q_OBJECT
public:
    struct Button
    {
        QString objectName;
        QString text;
        QString color; // the button's background
    };

    ChoiceDialog(const QString &title, const QString &question, const QList<Button> &buttons,
                 QWidget *parent);

    // The index of the button that was clicked; 0 when the dialog was closed without one.
    static int ask(const QString &title, const QString &question, const QList<Button> &buttons,
                   QWidget *parent);

private:
    int m_chosen = 0;
};

} // namespace quillory
