/*
 * Turns the text of a song file into a chart of labelled sections holding lyric, chord, tab and
 * comment lines. Each line goes to a ChartBuilder, which first tries it as a directive and
 * otherwise adds it to the open section or to a plain one. Closing a section trims its trailing
 * blank lines and remembers a chorus, so that a later directive can repeat it.
 */
#include "core/chart.h"

#include "core/song_reader.h"
#include "core/text_rules.h"

#include <QFile>

namespace quillory {

namespace {

using Kind = ChartSection::Kind;

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
        || u == u'_' || u == u'-';
}

// A line "{name}", "{name: value}" or "{name value}" whose name is made of letters, digits,
// "_" and "-". Anything else in braces is no directive and is shown as text.
bool splitDirective(QStringView line, QString *name, QStringView *value)
{
    if (line.size() < 3 || line.front() != u'{' || line.back() != u'}')
        return false;
    // The value stays a view into the line, so it is valid only as long as the line's text; the
    // name is a lower-cased copy. "{SOV: Intro}" gives "sov" and "Intro".
    const QStringView inner = trimmedView(line.sliced(1, line.size() - 2));
    qsizetype end = 0;
    while (end < inner.size() && isNameChar(inner[end]))
        ++end;
    // The name must end at a colon, a blank or the closing brace, so "{a.b}" is no directive.
    if (end == 0
        || (end < inner.size() && inner[end] != u':' && !isSpaceChar(inner[end].unicode())))
        return false;
    *name = inner.first(end).toString().toLower();
    *value = end < inner.size() ? trimmedView(inner.sliced(end + 1)) : QStringView();
    return true;
}

// A section's label: the value as written, or its label="..." attribute.
QString labelOf(QStringView value, const QString &fallback)
{
    using namespace Qt::Literals::StringLiterals;
    // Quotes are taken off only as a matching pair. label="Verse 1" gives Verse 1, while an empty
    // value or label="" gives the fallback.
    if (value.startsWith("label="_L1, Qt::CaseInsensitive)) {
        value = value.sliced(6);
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front())
            value = value.sliced(1, value.size() - 2);
    }
    return value.isEmpty() ? fallback : value.toString();
}

struct SectionStart
{
    Kind kind;
    QString label;
};

// The section a start directive opens: the common ones by name and short form, and any
// "start_of_<name>" as a section of that name.
bool sectionStart(const QString &name, SectionStart *start)
{
    using namespace Qt::Literals::StringLiterals;
    static const struct
    {
        QLatin1StringView longName, shortName;
        Kind kind;
        QLatin1StringView label;
    } known[] = {
        {"start_of_verse"_L1, "sov"_L1, Kind::Verse, "Verse"_L1},
        {"start_of_chorus"_L1, "soc"_L1, Kind::Chorus, "Chorus"_L1},
        {"start_of_bridge"_L1, "sob"_L1, Kind::Bridge, "Bridge"_L1},
        {"start_of_tab"_L1, "sot"_L1, Kind::Tab, "Tab"_L1},
        {"start_of_grid"_L1, "sog"_L1, Kind::Grid, "Grid"_L1},
    };
    for (const auto &k : known) {
        if (name == k.longName || name == k.shortName) {
            *start = {k.kind, k.label};
            return true;
        }
    }
    // The prefix has nine characters, and the size check makes sure that label[0] exists.
    // "start_of_pre_chorus" becomes "Pre chorus".
    if (name.startsWith("start_of_"_L1) && name.size() > 9) {
        QString label = name.sliced(9);
        label.replace(u'_', u' ');
        label[0] = label[0].toUpper();
        *start = {Kind::Other, label};
        return true;
    }
    return false;
}

bool isSectionEnd(const QString &name)
{
    using namespace Qt::Literals::StringLiterals;
    // The kind is not compared with the open section: whichever end directive comes closes it.
    return name.startsWith("end_of_"_L1) || name == "eov"_L1 || name == "eoc"_L1 || name == "eob"_L1
        || name == "eot"_L1 || name == "eog"_L1;
}

bool commentKind(const QString &name, ChartLine::Kind *kind)
{
    using namespace Qt::Literals::StringLiterals;
    if (name == "comment"_L1 || name == "c"_L1 || name == "highlight"_L1)
        *kind = ChartLine::Kind::Comment;
    else if (name == "comment_italic"_L1 || name == "ci"_L1)
        *kind = ChartLine::Kind::CommentItalic;
    else if (name == "comment_box"_L1 || name == "cb"_L1)
        *kind = ChartLine::Kind::CommentBox;
    else
        return false;
    return true;
}

// While m_inSection is true, the last section in the chart is the open one. m_lastChorus is an
// index, -1 before the first finished chorus, because a pointer would not survive the list
// growing.
class ChartBuilder
{
public:
    void take(QStringView rawLine);
    Chart finish();

private:
    bool takeDirective(QStringView line);
    void open(Kind kind, const QString &label);
    void close();
    void append(ChartLine line);
    void dropTrailingBlanks();

    Chart m_chart;
    bool m_inSection = false;
    qsizetype m_lastChorus = -1;
};

void ChartBuilder::take(QStringView rawLine)
{
    const QStringView line = trimmedView(rawLine);
    const Kind current = m_inSection ? m_chart.sections.last().kind : Kind::Plain;
    // Directives are tried first even inside a tab or grid, or its end directive would be taken as
    // one of its lines.
    if (takeDirective(line))
        return;
    // Empty lines and lines starting with "#" are kept here too, and an empty one counts as a tab
    // or grid line, so dropTrailingBlanks() leaves it.
    if (current == Kind::Tab || current == Kind::Grid) {
        // Tab and grid lines line up by their blanks, so they keep their leading ones.
        QStringView kept = rawLine;
        while (!kept.isEmpty() && isSpaceChar(kept.back().unicode()))
            kept.chop(1);
        append({current == Kind::Tab ? ChartLine::Kind::Tab : ChartLine::Kind::Grid,
                kept.toString(),
                {}});
        return;
    }
    if (line.isEmpty()) {
        append({ChartLine::Kind::Blank, {}, {}});
        return;
    }
    // A line starting with "#" is a note to whoever edits the file, never part of the song.
    if (line.front() == u'#')
        return;
    append(readLyricLine(line));
}

bool ChartBuilder::takeDirective(QStringView line)
{
    // The song's own facts, read by the same rules as the song list reads them.
    QStringView value;
    switch (matchDirective(line, &value)) {
    case Directive::None:
        break;
    case Directive::Title:
        m_chart.title = value.toString();
        return true;
    case Directive::Artist:
        m_chart.artist = value.toString();
        return true;
    case Directive::Key:
        m_chart.key = value.toString();
        return true;
    case Directive::Capo:
        m_chart.capo = std::max<qint64>(toInt(value), 0);
        return true;
    // Any other directive that matchDirective() knows uses up its line and leaves nothing in the
    // chart.
    default:
        return true;
    }
    QString name;
    if (!splitDirective(line, &name, &value))
        return false;
    SectionStart start;
    ChartLine::Kind comment;
    if (sectionStart(name, &start)) {
        open(start.kind, labelOf(value, start.label));
    } else if (isSectionEnd(name)) {
        close();
    } else if (name == QLatin1StringView("chorus")) {
        // Closing first lets a chorus that is still open count as the one to repeat.
        close();
        ChartSection repeat;
        repeat.kind = Kind::Chorus;
        repeat.isChorusReference = true;
        if (m_lastChorus >= 0) {
            // This reference must not be used after the append below, which may move the sections.
            // With no earlier chorus the repeat has a label but no lines.
            const ChartSection &chorus = m_chart.sections[m_lastChorus];
            repeat.label = labelOf(value, chorus.label);
            repeat.lines = chorus.lines;
        } else {
            repeat.label = labelOf(value, QStringLiteral("Chorus"));
        }
        m_chart.sections.append(std::move(repeat));
    } else if (commentKind(name, &comment)) {
        if (!value.isEmpty())
            append({comment, value.toString(), {}});
    }
    // Every other directive (new_song, define, font sizes, ...) is kept out of the chart.
    return true;
}

void ChartBuilder::open(Kind kind, const QString &label)
{
    // A new start directive also ends a section whose end directive is missing.
    close();
    ChartSection section;
    section.kind = kind;
    section.label = label;
    m_chart.sections.append(std::move(section));
    m_inSection = true;
}

void ChartBuilder::close()
{
    dropTrailingBlanks();
    // Only a section opened by a start directive is remembered; a repeat is appended with
    // m_inSection false and so never becomes the source of another.
    if (m_inSection && m_chart.sections.last().kind == Kind::Chorus)
        m_lastChorus = m_chart.sections.size() - 1;
    m_inSection = false;
}

void ChartBuilder::append(ChartLine line)
{
    const bool blank = line.kind == ChartLine::Kind::Blank;
    if (!m_inSection) {
        // Only the last section is looked at, so text after a closed verse begins a new plain
        // section instead of joining the verse.
        const bool inPlain
            = !m_chart.sections.isEmpty() && m_chart.sections.last().kind == Kind::Plain;
        // Blank lines around sections only part what the sections part already.
        if (blank && !inPlain)
            return;
        if (!inPlain)
            m_chart.sections.append(ChartSection{});
    }
    m_chart.sections.last().lines.append(std::move(line));
}

void ChartBuilder::dropTrailingBlanks()
{
    // A directive may close before any section exists, and last() needs one.
    if (m_chart.sections.isEmpty())
        return;
    QList<ChartLine> &lines = m_chart.sections.last().lines;
    while (!lines.isEmpty() && lines.last().kind == ChartLine::Kind::Blank)
        lines.removeLast();
}

Chart ChartBuilder::finish()
{
    // Trims the last section even when it was never ended. The chart is moved out below, so the
    // builder is spent afterwards.
    close();
    // A plain run of nothing but blank lines shows nothing.
    m_chart.sections.removeIf([](const ChartSection &s) {
        return s.kind == Kind::Plain && s.lines.isEmpty();
    });
    return std::move(m_chart);
}

} // namespace

// A chord's position is the length of the text gathered before it, so positions never decrease.
// "[G]Hel[Am]lo" gives "Hello" with G at 0 and Am at 3.
ChartLine readLyricLine(QStringView line)
{
    ChartLine result;
    QString &text = result.text;
    text.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        const qsizetype open = line.indexOf(u'[', i);
        if (open < 0) {
            text += line.sliced(i);
            break;
        }
        const qsizetype close = line.indexOf(u']', open + 1);
        if (close < 0) {
            // An unclosed "[": the rest stands as written.
            text += line.sliced(i);
            break;
        }
        // Of "[[G]" only the innermost bracket holds the chord; the others are text.
        const qsizetype start = line.lastIndexOf(u'[', close);
        // start is never before open, so the length cannot be negative. For "[[G]" the text gains
        // "[" and G stands at 1.
        text += line.sliced(i, start - i);
        const QStringView chord = line.sliced(start + 1, close - start - 1);
        // A bracket holding only white space stays in the text, brackets included; a real chord is
        // kept untrimmed, so that no character is lost.
        if (trimmedView(chord).isEmpty())
            text += line.sliced(start, close - start + 1);
        else
            result.chords.append({text.size(), chord.toString()});
        i = close + 1;
    }
    return result;
}

Chart readChart(QStringView text)
{
    ChartBuilder builder;
    forEachLine(text, [&](QStringView line) {
        builder.take(line);
    });
    return builder.finish();
}

// False for a file that cannot be opened, and for one whose directives give only facts such as the
// title, since those make no section.
bool fileHasChart(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !readChart(file.readAll()).sections.isEmpty();
}

Chart readChart(const QByteArray &bytes)
{
    // The decoded text lives only until this call returns, which is enough because the chart holds
    // its own copies.
    return readChart(QStringView(decodeUtf8(bytes)));
}

} // namespace quillory
