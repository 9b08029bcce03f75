#pragma once

#include "platform/card_dialog.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace quillory {

// What the divider and instruction dialog hands back when confirmed.
struct NonSongContent
{
    QString title;
    QString details;
    bool operator==(const NonSongContent &) const = default;
};

// Asks for the text of a divider or instruction and its comment lines. The texts are handed
// back as they stand; the dialog checks nothing.
class NonSongDialog : public CardDialog
{
    Q_OBJECT
public:
    NonSongDialog(const QString &dialogTitle, const QString &title, const QString &details,
                  QWidget *parent);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *detailsField() const { return m_details; }
    NonSongContent content() const;

    // Runs the dialog; nothing when it was cancelled or clicked away.
    static std::optional<NonSongContent> ask(const QString &dialogTitle, const QString &title,
                                             const QString &details, QWidget *parent);

private:
    QLineEdit *m_title;
    QPlainTextEdit *m_details;
};

} // namespace quillory
