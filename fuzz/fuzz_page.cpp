// Renders the printed page from random rows and checks that no entry text can add markup:
// every < > " ' / in the page belongs to the page itself, and every & starts an entity.
#include "core/create_html.h"
#include "core/home_page_logic.h"

#include <cstdint>
#include <cstdlib>

using namespace quillory;

namespace {

// Hands out the fuzzer's bytes as values, moving one read position forward. Past the end every
// byte reads as 0, so callers need no length checks and a row begun on the last byte is still
// completed.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_data(data),
          m_size(size)
    {
    }

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Mostly small numbers, sometimes any 64-bit value, so that sums reach the limits.
    qint64 number()
    {
        // The shape byte picks width and sign: its top bit asks for eight bytes instead of three,
        // its lowest bit for a negative. The bytes 01 00 01 00 give -256.
        const uint8_t shape = byte();
        quint64 value = 0;
        for (int i = 0; i < ((shape & 0x80) ? 8 : 3); ++i)
            value = value * 256 + byte();
        // Negated while still unsigned, where it wraps; negating the most negative qint64 would
        // overflow.
        return (shape & 1) ? qint64(0 - value) : qint64(value);
    }
    QString text()
    {
        const int length = byte() % 24;
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(char(byte()));
        return QString::fromUtf8(bytes);
    }
    bool done() const { return m_pos >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Copies the rows with title and artist emptied and all else kept. Each item is cloned first,
// because a copied row still points to the same item and the given rows must keep their texts.
QList<ListViewItem> withBlankTexts(const QList<ListViewItem> &rows)
{
    QList<ListViewItem> blank;
    for (const ListViewItem &row : rows) {
        auto item = SetlistItemPtr::make(*row.item);
        item->setTitle(QString());
        item->setArtist(QString());
        ListViewItem copy = row;
        copy.item = item;
        blank.append(copy);
    }
    return blank;
}

void checkEntities(const QString &page)
{
    static const QStringList entities
        = {QStringLiteral("&amp;"), QStringLiteral("&quot;"), QStringLiteral("&#39;"),
           QStringLiteral("&lt;"),  QStringLiteral("&gt;"),   QStringLiteral("&#47;")};
    // The search resumes just after each &, so "&amp;lt;" counts as one entity followed by plain
    // text.
    for (qsizetype i = page.indexOf(QChar('&')); i >= 0; i = page.indexOf(QChar('&'), i + 1)) {
        bool known = false;
        for (const QString &entity : entities)
            known = known || QStringView(page).mid(i).startsWith(entity);
        if (!known)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const QString title = in.text();
    const bool showColors = in.byte() & 1;
    const qint64 timeBetween = in.byte();
    QList<ListViewItem> rows;
    while (!in.done() && rows.size() < 64) {
        const uint8_t kind = in.byte() % 3;
        SetlistItemPtr item;
        if (kind == 0) {
            item = SetlistItem::song(in.text(), in.text(), in.text(), in.text(), in.number(),
                                     in.number(), in.number());
        } else if (kind == 1) {
            item = SetlistItem::divider(in.text(), in.text());
        } else {
            item = SetlistItem::instruction(in.text(), in.text());
        }
        ListViewItem row(item);
        if (kind == 0)
            row.editFacts().number = in.number();
        // The section sums are set on rows of every kind and need not agree with the songs around
        // them.
        row.editFacts().sectionSongCount = in.number();
        row.editFacts().sectionDuration = in.number();
        row.editFacts().sectionEnergy = double(in.number()) / 7.0;
        rows.append(row);
    }

    const OutputLook look{showColors, false};
    const QString page = createHTML(outputOf(title, rows, timeBetween, look));
    // The same rows, gap and look without the title, song titles and artists, so a differing count
    // below can only come from those texts.
    const QString bare = createHTML(outputOf(QString(), withBlankTexts(rows), timeBetween, look));
    // The & is left out because escaping adds it: "<" written as "&lt;" brings a new & but no new
    // <.
    for (QChar special : {QChar('<'), QChar('>'), QChar('"'), QChar('\''), QChar('/')}) {
        if (page.count(special) != bare.count(special))
            std::abort();
    }
    checkEntities(page);
    return 0;
}
