#pragma once

#include "core/data_layer.h"

#include <QStringList>

using namespace quillory;

// One entry as a line of text, so that whole setlists compare in one QCOMPARE.
inline QString describe(const SetlistItemPtr &item)
{
    if (item->isDivider)
        return QStringLiteral("divider:") + item->title() + u'|' + item->details();
    if (item->isInstruction)
        return QStringLiteral("instruction:") + item->title() + u'|' + item->details();
    return QStringLiteral("song:") + item->fileName();
}

inline QStringList describe(const QList<SetlistItemPtr> &items)
{
    QStringList lines;
    for (const SetlistItemPtr &item : items)
        lines.append(describe(item));
    return lines;
}
