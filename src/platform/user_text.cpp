/*
 * Cuts text to a pixel width and makes Qt show it literally rather than as mnemonics or HTML. The
 * free functions measure and escape; the label and the button keep the whole name and suffix and
 * run them through those functions in refit(). A resize, a font or style change and a new label
 * text all lead there, and it starts from the stored whole text, so a widget that grows gets its
 * letters back.
 */
#include "platform/user_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <algorithm>

namespace quillory {

namespace {

// What Qt puts between an icon and the text of a push button.
constexpr int kIconTextGap = 4;

} // namespace

QString literalMnemonicText(const QString &text)
{
    QString literal = text;
    // "R&B" becomes "R&&B". Pass a text through once only: a second pass would put two ampersands
    // on screen.
    literal.replace(u'&', QStringLiteral("&&"));
    return literal;
}

QString plainToolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Marked up explicitly, so that the escaped text is shown as it stands, line breaks and runs
    // of blanks included.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
           + QStringLiteral("</p>");
}

QString elideKeepingSuffix(const QFontMetrics &metrics, const QString &name, const QString &suffix,
                           int width)
{
    const QString full = name + suffix;
    if (metrics.horizontalAdvance(full) <= width)
        return full;
    const int room = width - metrics.horizontalAdvance(suffix);
    const QString shortName = room > 0 ? metrics.elidedText(name, Qt::ElideRight, room) : QString();
    // The name comes back empty when there is no room left for it, not even for the ellipsis. Name
    // and suffix are then cut as one text.
    if (shortName.isEmpty() && !name.isEmpty())
        return metrics.elidedText(full, Qt::ElideRight, width);
    return shortName + suffix;
}

QString elidePath(const QFontMetrics &metrics, const QString &path, int width)
{
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // The separator before the last folder; one at the very end belongs to the last folder.
    qsizetype cut = path.size() - 1;
    // For "/music/Gigs/" cut goes from 11 to 10 here and to 6 in the next loop, giving "/music"
    // and "/Gigs/". For "/Gigs" it ends at 0, and the path is cut in its middle instead.
    while (cut > 0 && (path[cut] == u'/' || path[cut] == u'\\'))
        --cut;
    while (cut > 0 && path[cut] != u'/' && path[cut] != u'\\')
        --cut;
    if (cut > 0) {
        const QString head = path.left(cut);
        const QString last = path.mid(cut);
        const int room = width - metrics.horizontalAdvance(last);
        const QString shortHead =
            room > 0 ? metrics.elidedText(head, Qt::ElideRight, room) : QString();
        if (!shortHead.isEmpty())
            return shortHead + last;
    }
    return metrics.elidedText(path, Qt::ElideMiddle, width);
}

ElidedLabel::ElidedLabel(QWidget *parent) : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The label takes the width the layout gives it; a long text never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void ElidedLabel::setText(const QString &name, const QString &suffix)
{
    m_name = name;
    m_suffix = suffix;
    setProperty("fullText", fullText());
    refit();
}

void ElidedLabel::setPathMode(bool path)
{
    m_path = path;
    refit();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refit();
}

void ElidedLabel::refit()
{
    // indent() is -1 until one is set, and that must not add to the width.
    const int width = contentsRect().width() - 2 * std::max(indent(), 0);
    const QString shown = m_path ? elidePath(fontMetrics(), fullText(), width)
                                 : elideKeepingSuffix(fontMetrics(), m_name, m_suffix, width);
    m_elided = shown != fullText();
    // The label's own setText() would store the cut text as the name and call refit() again, hence
    // the base class call.
    if (shown != text())
        QLabel::setText(shown);
    setToolTip(m_elided ? plainToolTip(fullText()) : QString());
}

ElidedButton::ElidedButton(const QIcon &icon, const QString &name, const QString &suffix,
                           QWidget *parent)
    : QPushButton(icon, QString(), parent), m_name(name), m_suffix(suffix)
{
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    // Screen readers read the whole name, not the cut one.
    setAccessibleName(fullText());
    refit();
}

void ElidedButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    refit();
}

void ElidedButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        refit();
}

void ElidedButton::refit()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // With 120 pixels inside the button's frame and a 16-pixel icon, 120 - 16 - 4 leaves 100 for
    // the text.
    int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    if (!icon().isNull())
        room -= iconSize().width() + kIconTextGap;
    const QString shown = elideKeepingSuffix(fontMetrics(), m_name, m_suffix, room);
    m_elided = shown != fullText();
    // Doubled only after the cut, so that each "&" is measured once, as it is drawn, and no pair
    // is split. text() holds the doubled form, so that is what gets compared.
    const QString literal = literalMnemonicText(shown);
    if (literal != text())
        setText(literal);
    setToolTip(m_elided ? plainToolTip(fullText()) : QString());
}

} // namespace quillory
