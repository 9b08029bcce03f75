#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QVBoxLayout;
class QPushButton;

namespace quillory {

// A modal dialog drawn as a card over the dimmed window that opened it. A click on the dimmed
// part closes it without an answer, as Escape does.
class CardDialog : public QDialog
{
    Q_OBJECT
public:
    CardDialog(const QString &title, QWidget *parent);

    // Where the dialog's fields and buttons go, under its title.
    QVBoxLayout *body() const { return m_body; }
    QFrame *card() const { return m_card; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFrame *m_card;
    QVBoxLayout *m_body;
    QPixmap m_backdrop; // the window underneath, so no compositor is needed for the dimming
};

// The dialogs' two buttons: red to cancel, green to confirm.
QPushButton *cancelButton(QWidget *parent);
QPushButton *okButton(QWidget *parent);

} // namespace quillory
