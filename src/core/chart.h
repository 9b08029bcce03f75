#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace quillory {

// A chord standing over a lyric line: the chord as written, and where it sits in the lyrics, in
// code units from the line's start (the lyrics' length when it stands after the last word).
struct PlacedChord
{
    qsizetype position = 0;
    QString chord;
    bool operator==(const PlacedChord &) const = default;
};

// One line of a chart as it is shown.
struct ChartLine
{
    enum class Kind {
        Lyrics,        // lyrics with chords over them; either may be empty
        Blank,         // an empty line between paragraphs
        Comment,       // {comment}, {c}, {highlight}
        CommentItalic, // {comment_italic}, {ci}
        CommentBox,    // {comment_box}, {cb}
        Tab,           // a line of a tab section, shown exactly as written
        Grid,          // a line of a grid section: bars and chords, shown as written
    };
    Kind kind = Kind::Lyrics;
    QString text; // the lyrics without their chords, the comment, or the tab or grid line
    QList<PlacedChord> chords;
    bool operator==(const ChartLine &) const = default;
};

// A run of lines: a section of the song (verse, chorus, ...), or the lines that stand outside
// every section.
struct ChartSection
{
    enum class Kind { Plain, Verse, Chorus, Bridge, Tab, Grid, Other };
    Kind kind = Kind::Plain;
    QString label; // "Verse 1", "Chorus", or "" for plain lines without one
    // A {chorus} line: the lines of the last chorus before it, repeated.
    bool isChorusReference = false;
    QList<ChartLine> lines;
};

// A song as the chart shows it: its header, and its sections in file order.
struct Chart
{
    QString title;
    QString artist;
    QString key; // as written in the file; "" when it gives none
    qint64 capo = 0;
    QList<ChartSection> sections;
};

// Reads a song file's text into a chart. Directives that describe the song fill the header; the
// section, chorus and comment directives shape the chart; every other directive is kept out.
// Text that is not well formed (an unclosed "[", a line with a "{" that is no directive) is
// shown as it stands, so no line of the file is lost.
Chart readChart(QStringView text);
// The same from the file's bytes (UTF-8, a byte-order mark dropped).
Chart readChart(const QByteArray &bytes);

// Whether the song file at path has anything to show as a chart: a line of lyrics, chords, a
// comment or a section. A file of directives only, or one that cannot be read, has none.
bool fileHasChart(const QString &path);

// A lyric line's text and chords from a line such as "[G]Amazing [C]grace".
ChartLine readLyricLine(QStringView line);

} // namespace quillory
