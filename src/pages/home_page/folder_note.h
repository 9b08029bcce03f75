#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillory {

// What an empty source list says when the active source has no folder or its folder is gone:
// one short centred line and the button that asks for the folder; when the songs sit in
// subfolders, also the button that has them read. It lies over the list and follows its size.
class FolderNote : public QWidget
{
    Q_OBJECT
public:
    explicit FolderNote(QWidget *over);

    // Shows the line, or hides the note when text is empty. offerSubfolders shows the
    // "Include subfolders" button with it.
    void setText(const QString &text, bool offerSubfolders = false);
    QString text() const;
    QPushButton *button() const { return m_button; }
    QPushButton *subfoldersButton() const { return m_subfolders; }

Q_SIGNALS:
    void chooseClicked();
    void includeSubfoldersClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_line;
    QPushButton *m_button;
    QPushButton *m_subfolders;
};

} // namespace quillory
