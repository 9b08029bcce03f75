#pragma once

#include "platform/card_dialog.h"

#include <optional>

class QLineEdit;

namespace quillory {

// "Save Setlist As": asks for the name to save the setlist under. The name is handed back as
// typed, possibly empty; the writer decides whether it can be a file name.
class FileNameDialog : public CardDialog
{
    Q_OBJECT
public:
    FileNameDialog(const QString &initialName, QWidget *parent);

    QLineEdit *nameField() const { return m_name; }

    // Runs the dialog; nothing when it was cancelled or clicked away.
    static std::optional<QString> ask(const QString &initialName, QWidget *parent);

private:
    QLineEdit *m_name;
};

// A question with "Cancel" and "OK", such as "Overwrite file". Only "OK" answers yes.
class OkCancelDialog : public CardDialog
{
    Q_OBJECT
public:
    OkCancelDialog(const QString &title, const QString &question, QWidget *parent);

    static bool ask(const QString &title, const QString &question, QWidget *parent);
};

} // namespace quillory
