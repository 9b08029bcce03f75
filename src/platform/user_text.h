#pragma once

// Texts the user typed (names of sources, setlists and books, song titles) must read on screen
// exactly as typed, and a long one must still show what tells it apart.

#include <QLabel>
#include <QPushButton>
#include <QString>

class QFontMetrics;

namespace quillory {

// Buttons, menu entries and actions take "&" as the mark of a keyboard shortcut: "R&B Covers"
// would read "RB Covers" with the B underlined, and Alt+B would press it. Every text of the
// user's that goes onto one of them passes through here; "&&" reads as one "&".
QString literalMnemonicText(const QString &text);

// A tool tip takes a text that looks like HTML ("<b>Encore</b>") as rich text. This gives a
// tool tip that always reads as typed.
QString plainToolTip(const QString &text);

// `name` followed by `suffix` (" •", " (active)"), with only the name shortened to fit `width`,
// so that the suffix stays whole. Without room even for the suffix, the whole text is cut at
// its end.
QString elideKeepingSuffix(const QFontMetrics &metrics, const QString &name, const QString &suffix,
                           int width);

// A folder's path shortened to fit `width` with the ellipsis before its last folder, which is
// kept whole: that is the part that tells sources apart. A last folder too long for the width
// keeps its end.
QString elidePath(const QFontMetrics &metrics, const QString &path, int width);

// One line of plain text that ends with an ellipsis when it does not fit (a path: see
// elidePath), and follows every resize. The whole text is in the tool tip while it is cut, and
// always in the property "fullText".
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    ElidedLabel(const QString &text, QWidget *parent);

    void setText(const QString &name, const QString &suffix = QString());
    QString fullText() const { return m_name + m_suffix; }
    // The text is a path, cut before its last folder.
    void setPathMode(bool path);
    bool isElided() const { return m_elided; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refit();

    QString m_name;
    QString m_suffix;
    bool m_path = false;
    bool m_elided = false;
};

// A push button whose text is the user's: shown as typed, "&" included, and cut with an ellipsis
// to the button's width, keeping the suffix. The button asks for no width of its own, so a long
// name never widens the column it stands in.
class ElidedButton : public QPushButton
{
    Q_OBJECT
public:
    ElidedButton(const QIcon &icon, const QString &name, const QString &suffix, QWidget *parent);

    QString fullText() const { return m_name + m_suffix; }
    bool isElided() const { return m_elided; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refit();

    QString m_name;
    QString m_suffix;
    bool m_elided = false;
};

} // namespace quillory
