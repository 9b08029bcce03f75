#include "pages/home_page/column_fitting.h"

#include <algorithm>

namespace {

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString int2Duration(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    const qint64 r = seconds - 3600 * h;
    const qint64 m = r / 60;
    const qint64 s = r - 60 * m;
    if (h != 0)
        return QString::number(h) + u':' + twoDigits(m) + u':' + twoDigits(s);
    return QString::number(m) + u':' + twoDigits(s);
}

qreal measureColumn(const QStringList &texts, const QFontMetricsF &metrics)
{
    qreal width = 100;
    for (const QString &text : texts)
        width = std::max(width, metrics.horizontalAdvance(text) + 25);
    return width;
}

std::pair<qreal, qreal> fitColumns(qreal width, qreal fixedColumns, LineKind kind,
                                   qreal titleWidth, qreal artistWidth)
{
    const qreal room = width - fixedColumns - (kind == LineKind::Header ? 4 : 2);
    const qreal sum = titleWidth + artistWidth;
    if (room >= sum || sum <= 0)
        return {titleWidth, artistWidth};
    const qreal factor = std::max<qreal>(room, 0) / sum;
    return {titleWidth * factor, artistWidth * factor};
}
