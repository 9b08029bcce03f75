#pragma once

#include "core/setlist_import.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class QPushButton;

namespace quillory {

// "Import Setlist": a set list pasted or read from a file, matched to the library line by line
// and shown for review before it becomes the working setlist. Each line shows the song it found,
// a choice between the two best songs when it is in doubt (or keeping the line as an
// instruction), "Not found" for a line kept as an instruction, or the divider it becomes.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    ImportDialog(const Source &library, QWidget *parent);

    // Puts the text in and matches it at once (typing matches it a moment after the last key).
    void setText(const QString &text);
    // The lines as reviewed: a doubtful line's song is the one chosen, none to keep the line.
    QList<ImportedLine> reviewed() const;

    QPlainTextEdit *textField() const { return m_text; }
    QTableWidget *review() const { return m_review; }

private:
    void match();
    void openFile();
    void showLines();

    SetlistImporter m_importer;
    QList<ImportedLine> m_lines;
    QPlainTextEdit *m_text;
    QLabel *m_summary;
    QTableWidget *m_review;
    QPushButton *m_ok;
    QTimer *m_typing;
};

} // namespace quillory
