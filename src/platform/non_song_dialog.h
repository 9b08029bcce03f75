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
    qint64 breakLength = 0; // dividers: the pause before their section, 0 for none
    qint64 target = 0;      // dividers: the length their section should have, 0 for none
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
    // The divider's dialog also asks for the break before its section and the section's target.
    NonSongDialog(const QString &dialogTitle, const NonSongContent &divider, QWidget *parent);

    QLineEdit *titleField() const { return m_title; }
    QPlainTextEdit *detailsField() const { return m_details; }
    QLineEdit *breakField() const { return m_break; }   // dividers only
    QLineEdit *targetField() const { return m_target; } // dividers only
    NonSongContent content() const;

    // Runs the dialog; nothing when it was cancelled or clicked away.
    static std::optional<NonSongContent> ask(const QString &dialogTitle, const QString &title,
                                             const QString &details, QWidget *parent);
    static std::optional<NonSongContent> askDivider(const QString &dialogTitle,
                                                    const NonSongContent &divider, QWidget *parent);

private:
    void build(const QString &title, const QString &details, const NonSongContent *plan);

    QLineEdit *m_title;
    QPlainTextEdit *m_details;
    QLineEdit *m_break = nullptr;
    QLineEdit *m_target = nullptr;
};

} // namespace quillory
