/*
 * Turns pasted or exported setlist text into setlist entries by comparing its lines with the songs
 * of a library. The constructor builds an index of normalized titles, file names and character
 * pairs, which the matching methods then only read. For a line that is no divider, several title
 * and artist readings are tried, songs are scored from 0 to 1, and the two best scores decide
 * between a match, a doubtful match and none. The last function turns those results into dividers,
 * songs and instructions. Library text and line text must pass through the same normalization, or
 * their keys and pairs would not meet.
 */
#include "core/setlist_import.h"

#include "core/text_rules.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>
#include <vector>

namespace quillory {

// Reduces text to case-folded letters and digits with single blanks between words. "Don't Stop &
// Go!" becomes "dont stop and go": the apostrophe vanishes without leaving a blank, and the one
// left by "!" is cut at the end.
QString matchingForm(QStringView text)
{
    // Decomposing splits "é" into "e" and a combining mark, so that the loop can drop the mark and
    // accents do not matter.
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool blank = true; // no blank at the start, and one for a run
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // "Don't" and "Dont" are one title.
        if (c == u'\'' || c == u'\u2019' || c == u'`' || c == u'\u00B4')
            continue;
        // Case folding a single QChar cannot yield two characters, so this letter is spelled out
        // by hand.
        if (c == u'\u00DF') {
            out += QStringLiteral("ss");
            blank = false;
            continue;
        }
        if (c == u'&') {
            // The blank in front is added only when none is there, so "R&B" and "R & B" both give
            // "r and b".
            out += blank ? QStringLiteral("and ") : QStringLiteral(" and ");
            blank = true;
            continue;
        }
        if (c.isLetterOrNumber()) {
            out += c.toCaseFolded();
            blank = false;
        } else if (!blank) {
            out += u' ';
            blank = true;
        }
    }
    if (out.endsWith(u' '))
        out.chop(1);
    return out;
}

namespace {

// The pairs of neighbouring characters of a text, sorted, for Dice's likeness of two texts.
std::vector<quint32> pairsOf(const QString &text)
{
    std::vector<quint32> pairs;
    // A single character stands for itself and an empty text gives one 0, so the result is never
    // empty and one-letter titles can still be compared.
    if (text.size() < 2)
        return {text.isEmpty() ? 0u : quint32(text[0].unicode())};
    pairs.reserve(size_t(text.size() - 1));
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        pairs.push_back(quint32(text[i].unicode()) << 16 | text[i + 1].unicode());
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Twice the shared pairs over all pairs: 1 for equal texts, 0 for nothing in common.
double likeness(const std::vector<quint32> &a, const std::vector<quint32> &b)
{
    if (a.empty() || b.empty())
        return 0.0;
    // Walks both lists in step, which works only because they are sorted. "abcd" and "abce" share
    // ab and bc out of three pairs each, giving 2 * 2 / 6, about 0.67. A repeated pair counts as
    // often as it occurs in both.
    size_t shared = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++shared;
            ++i;
            ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    return 2.0 * double(shared) / double(a.size() + b.size());
}

// One way to read a line: a title, and an artist when the line gave one.
struct Query
{
    // Both texts are in matching form; an empty artist means that this reading names none.
    QString title;
    QString artist;
};

// Splits one line at the separator, except inside quotes, where a doubled quote stands for one. A
// quote that is not closed runs to the end of the line. There is always at least one field,
// possibly empty.
QStringList csvFields(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            fields.append(field.trimmed());
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field.trimmed());
    return fields;
}

QChar csvSeparator(const QString &line)
{
    // The order decides when several occur: a line with both semicolons and commas is split at the
    // semicolons. A null QChar means no separator.
    for (const QChar c : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        if (line.contains(c))
            return c;
    }
    return {};
}

const QRegularExpression &dividerMarks()
{
    // Needs at least two marks at both ends: "--- Set 1 ---" captures "Set 1", while "- Solo -"
    // does not fit. A line of four or more marks alone is a divider with an empty title.
    static const QRegularExpression re(QStringLiteral(R"(^[-=~*#_]{2,}\s*(.*?)\s*[-=~*#_]{2,}$)"));
    return re;
}

const QRegularExpression &dividerWords()
{
    // The whole heading must fit, with at most one word after "set", so "Set 2" is a divider but
    // "Set the Table" is not.
    static const QRegularExpression re(
        QStringLiteral(
            R"(^((?:first |second |third |last )?set(?: \w+)?|encores?|break|intermission)$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &numbering()
{
    // A bare number followed by a blank counts as well, which would also cut the "7" from a title
    // such as "7 Days"; callers therefore keep the uncut line as a reading too.
    static const QRegularExpression re(QStringLiteral(
        R"(^(?:#?\d{1,3}\s*[.):\]]\s*|#\d{1,3}\s+|\d{1,3}\s+|[-*\x{2022}\x{00B7}]\s+))"));
    return re;
}

const QRegularExpression &trailingDuration()
{
    static const QRegularExpression re(
        QStringLiteral(R"([\s,;|\x{2013}\x{2014}-]*[(\[]?\d{1,2}:\d{2}(?::\d{2})?[)\]]?$)"));
    return re;
}

// The ways to read a line as a title and an artist.
QList<Query> queriesOf(const QString &line)
{
    // "3. Song A 4:10" gives four variants: the line itself, "3. Song A", "Song A 4:10" and "Song
    // A". None replaces another, since a number or a time may belong to the title.
    QStringList variants{line};
    QString plain = line;
    plain.remove(trailingDuration());
    plain = plain.trimmed();
    if (!plain.isEmpty() && plain != line)
        variants.append(plain);
    // Iterates over a copy because the loop appends to variants.
    for (const QString &variant : QStringList(variants)) {
        QString unnumbered = variant;
        unnumbered.remove(numbering());
        unnumbered = unnumbered.trimmed();
        if (!unnumbered.isEmpty() && unnumbered != variant)
            variants.append(unnumbered);
    }
    QList<Query> queries;
    auto add = [&queries](const QString &title, const QString &artist) {
        const Query q{matchingForm(title), matchingForm(artist)};
        // A piece without letters or digits has an empty form and can name no song.
        if (!q.title.isEmpty())
            queries.append(q);
    };
    for (const QString &variant : std::as_const(variants)) {
        add(variant, {});
        for (const QString sep :
             {QStringLiteral(" - "), QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 "),
              QStringLiteral(" / "), QStringLiteral(" by ")}) {
            // Tries each place where the separator occurs, since a title may contain it too. The
            // search ends at -1, or at 0, where nothing stands in front of the separator.
            for (qsizetype at = variant.indexOf(sep, 0, Qt::CaseInsensitive); at > 0;
                 at = variant.indexOf(sep, at + 1, Qt::CaseInsensitive)) {
                const QString left = variant.first(at);
                const QString right = variant.sliced(at + sep.size());
                add(left, right);
                // Lines come as "title - artist" and as "artist - title", so both orders are
                // tried.
                add(right, left);
            }
        }
        if (const QChar sep = csvSeparator(variant); !sep.isNull()) {
            const QStringList fields = csvFields(variant, sep);
            if (fields.size() >= 2) {
                add(fields[0], fields[1]);
                add(fields[1], fields[0]);
            }
            add(fields.value(0), {});
        }
    }
    return queries;
}

} // namespace

struct SetlistImporter::Index
{
    struct Song
    {
        SetlistItemPtr item;
        QString title, artist;
        std::vector<quint32> titlePairs, artistPairs;
    };
    std::vector<Song> songs;
    // Values are positions in songs; several songs may share a key.
    QHash<QString, QList<int>> byTitle; // also by file name, own and with its folders
};

SetlistImporter::SetlistImporter(const Source &library)
    : m_index(std::make_unique<Index>())
{
    const QList<SetlistItemPtr> &items = library.allSongs->items;
    m_index->songs.reserve(size_t(items.size()));
    for (const SetlistItemPtr &item : items) {
        Index::Song song{item, matchingForm(item->title()), matchingForm(item->artist()), {}, {}};
        song.titlePairs = pairsOf(song.title);
        song.artistPairs = pairsOf(song.artist);
        const int at = int(m_index->songs.size());
        const QString path = withoutExtension(item->fileName());
        QStringList keys{song.title, matchingForm(path),
                         matchingForm(path.sliced(path.lastIndexOf(u'/') + 1))};
        // Without this, a song whose title equals its file name would be listed twice under one
        // key.
        keys.removeDuplicates();
        for (const QString &key : std::as_const(keys))
            m_index->byTitle[key].append(at);
        m_index->songs.push_back(std::move(song));
    }
}

// Defined here because deleting the owned Index needs its complete type.
SetlistImporter::~SetlistImporter() = default;

ImportedLine SetlistImporter::matchLine(const QString &rawLine) const
{
    ImportedLine result;
    result.line = trimmed(rawLine);
    result.text = result.line;
    // Dividers are tested before songs, so a song titled "Intermission" is not found by a line
    // with that word alone.
    if (const auto marked = dividerMarks().match(result.line); marked.hasMatch()) {
        result.kind = ImportedLine::Kind::Divider;
        result.text = marked.captured(1);
        return result;
    }
    QString heading = result.line;
    if (heading.endsWith(u':'))
        heading.chop(1);
    heading = heading.trimmed();
    if (dividerWords().match(heading).hasMatch()) {
        result.kind = ImportedLine::Kind::Divider;
        result.text = heading;
        return result;
    }

    const QList<Query> queries = queriesOf(result.line);
    std::vector<double> scores(m_index->songs.size(), 0.0);
    // Keeps the best score a song gets from the different readings.
    auto raise = [&scores](int song, double score) {
        scores[size_t(song)] = std::max(scores[size_t(song)], score);
    };
    bool exact = false;
    for (const Query &q : queries) {
        for (const int song : m_index->byTitle.value(q.title)) {
            const Index::Song &s = m_index->songs[size_t(song)];
            if (q.artist.isEmpty()) {
                // A title given without an artist fits all songs of that title equally, which
                // leaves the line doubtful when there are several.
                raise(song, 1.0);
            } else {
                // The title fits; the artist decides between songs of one title.
                raise(song,
                      s.artist == q.artist
                          ? 1.0
                          : 0.8 + 0.15 * likeness(pairsOf(q.artist), s.artistPairs));
            }
            exact = true;
        }
    }
    // Comparing with the whole library is needed only when no reading hit a key exactly.
    if (!exact) {
        for (const Query &q : queries) {
            const std::vector<quint32> title = pairsOf(q.title);
            const std::vector<quint32> artist = pairsOf(q.artist);
            for (size_t i = 0; i < m_index->songs.size(); ++i) {
                const Index::Song &s = m_index->songs[i];
                double score = likeness(title, s.titlePairs);
                if (!q.artist.isEmpty())
                    score = 0.75 * score + 0.25 * likeness(artist, s.artistPairs);
                raise(int(i), score);
            }
        }
    }
    std::vector<int> order(scores.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Only the best and the runner-up matter below; a library may hold fewer than two songs.
    const size_t top = std::min<size_t>(2, order.size());
    // Songs that fit alike come in the order of their titles, artists and file names.
    std::partial_sort(order.begin(), order.begin() + qsizetype(top), order.end(),
                      [this, &scores](int a, int b) {
                          if (scores[size_t(a)] != scores[size_t(b)])
                              return scores[size_t(a)] > scores[size_t(b)];
                          const SetlistItem &x = *m_index->songs[size_t(a)].item;
                          const SetlistItem &y = *m_index->songs[size_t(b)].item;
                          return std::forward_as_tuple(x.title(), x.artist(), x.fileName())
                              < std::forward_as_tuple(y.title(), y.artist(), y.fileName());
                      });
    const double best = top > 0 ? scores[size_t(order[0])] : 0.0;
    const double second = top > 1 ? scores[size_t(order[1])] : 0.0;
    constexpr double kSure = 0.999, kClear = 0.15, kLikely = 0.5;
    if (best < kLikely)
        return result;
    result.song = m_index->songs[size_t(order[0])].item;
    // The right title with another artist scores at most 0.95, so a full fit of 1.0 still wins by
    // more than 0.04. Two songs at 1.0 stay doubtful. "Hallelujah - Cohen" against the artist
    // "Leonard Cohen" scores 0.8 + 0.15 * 0.5 = 0.875, too low for either rule.
    if ((best >= kSure && second < best - 0.04) || (best >= 0.9 && best - second >= kClear)) {
        result.kind = ImportedLine::Kind::Matched;
        return result;
    }
    result.kind = ImportedLine::Kind::Doubtful;
    // The best song comes first; the runner-up is offered only from 0.25 upwards.
    for (size_t i = 0; i < top; ++i) {
        if (scores[size_t(order[i])] >= kLikely / 2)
            result.candidates.append(m_index->songs[size_t(order[i])].item);
    }
    return result;
}

QList<ImportedLine> SetlistImporter::match(const QString &text) const
{
    QList<ImportedLine> lines;
    bool first = true;
    for (const QString &line : splitLines(text)) {
        if (trimmed(line).isEmpty())
            continue;
        // A CSV export starts with the names of its columns.
        if (first && !csvSeparator(line).isNull()) {
            // Only the first line that is not blank can be a header, and it is kept when the
            // library has a key "title", as the line may then mean that song.
            const QStringList fields = csvFields(line, csvSeparator(line));
            first = false;
            if (fields.size() >= 2 && matchingForm(fields[0]) == u"title"
                && !m_index->byTitle.contains(QStringLiteral("title")))
                continue;
        }
        first = false;
        lines.append(matchLine(line));
    }
    return lines;
}

QList<SetlistItemPtr> importedEntries(const QList<ImportedLine> &lines)
{
    QList<SetlistItemPtr> entries;
    for (const ImportedLine &line : lines) {
        // A doubtful line enters with its best song, and a line without a song stays as an
        // instruction, so its text is not lost.
        if (line.kind == ImportedLine::Kind::Divider)
            entries.append(SetlistItem::divider(line.text));
        else if (line.song && line.kind != ImportedLine::Kind::NotFound)
            entries.append(line.song);
        else
            entries.append(SetlistItem::instruction(line.line));
    }
    return entries;
}

} // namespace quillory
