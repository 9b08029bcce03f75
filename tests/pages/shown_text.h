#pragma once

#include <QString>

// What a button, menu entry or action shows for its text: Qt takes a single "&" as the mark of
// the shortcut key after it and does not show it (nor one at the very end), and shows "&&" as
// one "&".
inline QString shownText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        shown += text[i];
    }
    return shown;
}
