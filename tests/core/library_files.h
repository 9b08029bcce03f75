#pragma once

// Small helpers shared by the tests that write song and setlist files and read them back.

#include "core/library.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace quillory {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QStringList titlesOf(const QList<SetlistItemPtr> &items)
{
    QStringList titles;
    for (const SetlistItemPtr &item : items)
        titles.append(item->title());
    return titles;
}

} // namespace quillory
