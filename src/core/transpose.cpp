/*
 * Moves chords, keys and whole charts by semitones, and works out how far a song has to move for
 * tonight's key. Text is first read into pitches from 0 to 11 by readNote and parse; noteName
 * turns the moved pitches back into text, and whatever lies between the notes is copied unchanged.
 * playedKey decides the move and the spelling, which transposeChart then applies to each chord,
 * and playedKeyText words the same result for display. Text that cannot be read as a chord or key
 * is returned as it came.
 */
#include "core/transpose.h"

#include "core/text_rules.h"

namespace quillory {

namespace {

// Both tables are indexed by pitch, so their order from C to B must match the numbers readNote
// gives.
constexpr const char16_t *kSharpNames[]
    = {u"C", u"C#", u"D", u"D#", u"E", u"F", u"F#", u"G", u"G#", u"A", u"A#", u"B"};
constexpr const char16_t *kFlatNames[]
    = {u"C", u"Db", u"D", u"Eb", u"E", u"F", u"Gb", u"G", u"Ab", u"A", u"Bb", u"B"};

int wrap(int pitch)
{
    // The remainder of a negative number is negative in C++, so 12 is added before the second one:
    // -1 gives 11, and 14 gives 2.
    return ((pitch % 12) + 12) % 12;
}

// A note at the start of text: its pitch and how many code units it takes ("Bb" two, "E" one).
struct Note
{
    int pitch = 0;
    qsizetype size = 0;
    int accidental = 0; // -1 flat, 0 natural, +1 sharp
};

std::optional<Note> readNote(QStringView text)
{
    // Semitones above C of the natural notes A to G.
    constexpr int natural[] = {9, 11, 0, 2, 4, 5, 7};
    // Only capitals start a note; this check also keeps the index into natural within its seven
    // entries.
    if (text.isEmpty() || text[0] < u'A' || text[0] > u'G')
        return std::nullopt;
    Note note{natural[text[0].unicode() - u'A'], 1, 0};
    if (text.size() > 1) {
        const char16_t c = text[1].unicode();
        if (c == u'#' || c == u'\u266F')
            note.accidental = 1;
        else if (c == u'b' || c == u'\u266D')
            note.accidental = -1;
        if (note.accidental != 0) {
            // Wrapped because an accidental can leave the octave: "Cb" is 0 - 1, so 11, and "B#"
            // is 11 + 1, so 0.
            note.pitch = wrap(note.pitch + note.accidental);
            note.size = 2;
        }
    }
    return note;
}

QString noteName(int pitch, Spelling spelling)
{
    const auto &names = spelling == Spelling::Flats ? kFlatNames : kSharpNames;
    return QString::fromUtf16(names[wrap(pitch)]);
}

// The length of the chord word or number at the start of text, 0 when there is none.
qsizetype suffixToken(QStringView text)
{
    // Words are tried before the single marks below. Otherwise "maj" would lose its "m" as a mark
    // and then fail at the "a".
    static const QStringView words[]
        = {u"maj", u"min", u"sus", u"add", u"dim", u"aug", u"alt", u"omit", u"no"};
    for (QStringView word : words) {
        if (text.startsWith(word))
            return word.size();
    }
    // Reads the first unit unchecked, so callers must pass text that is not empty.
    const char16_t c = text[0].unicode();
    if (c >= u'0' && c <= u'9') {
        qsizetype n = 1;
        while (n < text.size() && text[n] >= u'0' && text[n] <= u'9')
            ++n;
        return n;
    }
    // "/" belongs to the suffix only before a number, as in 6/9; before a note it is the bass.
    if (c == u'/')
        return text.size() > 1 && text[1] >= u'0' && text[1] <= u'9' ? 1 : 0;
    static const QStringView marks = u"mM+-#b\u266F\u266D\u00B0\u00F8\u0394o(),^";
    return marks.contains(QChar(c)) ? 1 : 0;
}

struct ParsedChord
{
    Note root;
    // A view into the parsed text, valid only as long as that text lives.
    QStringView suffix;
    std::optional<Note> bass;
};

// Reads root, suffix and bass from left to right and gives nothing unless the whole text is used
// up. "Bad" starts with a note but fails at the "a", which is no suffix token.
std::optional<ParsedChord> parse(QStringView text)
{
    const std::optional<Note> root = readNote(text);
    if (!root)
        return std::nullopt;
    ParsedChord chord{*root, {}, std::nullopt};
    qsizetype i = root->size;
    const qsizetype suffixStart = i;
    while (i < text.size() && text[i] != u'/') {
        const qsizetype n = suffixToken(text.sliced(i));
        if (n == 0)
            return std::nullopt;
        i += n;
    }
    // Takes a slash into the suffix only when a digit follows. "C6/9/E" gets the suffix "6/9" here
    // and stops at the second slash, leaving E as the bass.
    while (i < text.size() && text[i] == u'/' && suffixToken(text.sliced(i)) > 0) {
        i += 1;
        while (i < text.size() && text[i] != u'/') {
            const qsizetype n = suffixToken(text.sliced(i));
            if (n == 0)
                return std::nullopt;
            i += n;
        }
    }
    chord.suffix = text.sliced(suffixStart, i - suffixStart);
    if (i < text.size()) {
        chord.bass = readNote(text.sliced(i + 1));
        // The bass must end the text, so "G/B" is a chord and "G/Bm" is not.
        if (!chord.bass || i + 1 + chord.bass->size != text.size())
            return std::nullopt;
    }
    return chord;
}

// The chord without parentheses around it, and whether it had them.
QStringView unwrap(QStringView text, bool *wrapped)
{
    *wrapped = text.size() > 2 && text.front() == u'(' && text.back() == u')';
    return *wrapped ? text.sliced(1, text.size() - 2) : text;
}

// Flats for keys whose signature has flats: as majors F, Bb, Eb, Ab, Db; the minors by their
// relative major, Ebm (six flats) rather than D#m.
Spelling usualSpelling(int pitch, bool minor)
{
    // A minor key shares its signature with the major three semitones up: G minor, 7, is judged as
    // 10, Bb, and gets flats.
    const int major = wrap(minor ? pitch + 3 : pitch);
    switch (major) {
    case 1:
    case 3:
    case 5:
    case 8:
    case 10:
        return Spelling::Flats;
    case 6:
        return minor ? Spelling::Flats : Spelling::Sharps;
    default:
        return Spelling::Sharps;
    }
}

} // namespace

std::optional<int> keyPitch(QStringView key)
{
    const QStringView text = trimmedView(key);
    if (const std::optional<Note> note = readNote(text))
        return note->pitch;
    return std::nullopt;
}

bool isMinorKey(QStringView key)
{
    const QStringView text = trimmedView(key);
    const std::optional<Note> note = readNote(text);
    if (!note)
        return false;
    const QStringView rest = trimmedView(text.sliced(note->size));
    // A capital "M" does not match, so "AM" is major; "maj" has to be excluded because it also
    // starts with a small "m".
    return rest.startsWith(u'-')
        || (rest.startsWith(u'm') && !rest.startsWith(u"maj", Qt::CaseInsensitive));
}

Spelling spellingForKey(QStringView key)
{
    const QStringView text = trimmedView(key);
    const std::optional<Note> note = readNote(text);
    if (!note)
        return Spelling::Sharps;
    // An accidental in the key outranks its signature: "D#m" stays with sharps although
    // usualSpelling would choose flats for that pitch.
    if (note->accidental != 0)
        return note->accidental < 0 ? Spelling::Flats : Spelling::Sharps;
    return usualSpelling(note->pitch, isMinorKey(text));
}

bool isChord(QStringView text)
{
    bool wrapped = false;
    return parse(unwrap(text, &wrapped)).has_value();
}

QString transposeChord(QStringView chord, int semitones, Spelling spelling)
{
    bool wrapped = false;
    const QStringView inner = unwrap(chord, &wrapped);
    const std::optional<ParsedChord> parsed = parse(inner);
    // A move by a multiple of 12 returns the text before any respelling, so "Db" stays "Db" even
    // when sharps are asked for.
    if (!parsed || wrap(semitones) == 0)
        return chord.toString();
    QString out;
    if (wrapped)
        out += u'(';
    // "(Am7/G)" moved by 2 with sharps becomes "(Bm7/A)": root and bass move, while suffix and
    // parentheses stay.
    out += noteName(parsed->root.pitch + semitones, spelling);
    out += parsed->suffix;
    if (parsed->bass)
        out += u'/' + noteName(parsed->bass->pitch + semitones, spelling);
    if (wrapped)
        out += u')';
    return out;
}

QString transposeKey(QStringView key, int semitones)
{
    const QStringView text = trimmedView(key);
    const std::optional<Note> note = readNote(text);
    if (!note || wrap(semitones) == 0)
        return key.toString();
    const int pitch = wrap(note->pitch + semitones);
    // The new pitch picks the spelling and the rest of the key is kept: "Em" moved by 2 gives
    // "F#m", "F" moved by 5 gives "Bb".
    return noteName(pitch, usualSpelling(pitch, isMinorKey(text)))
        + text.sliced(note->size).toString();
}

Chart transposeChart(const Chart &chart, int semitones, Spelling spelling)
{
    Chart moved = chart;
    if (wrap(semitones) == 0)
        return moved;
    for (ChartSection &section : moved.sections) {
        for (ChartLine &line : section.lines) {
            for (PlacedChord &placed : line.chords)
                placed.chord = transposeChord(placed.chord, semitones, spelling);
            if (line.kind != ChartLine::Kind::Grid)
                continue;
            // Grid cells are parted by blanks; bars, dots and words stay as they are.
            QString text;
            qsizetype i = 0;
            const QString &grid = line.text;
            while (i < grid.size()) {
                qsizetype end = i;
                const bool blank = grid[i].isSpace();
                // Takes a run of all blanks or all other characters, so the original spacing
                // survives: "| C . | G7 |" moved by 2 becomes "| D . | A7 |".
                while (end < grid.size() && grid[end].isSpace() == blank)
                    ++end;
                const QStringView cell = QStringView(grid).sliced(i, end - i);
                text += blank ? cell.toString() : transposeChord(cell, semitones, spelling);
                i = end;
            }
            // Assigned only after the loop, because grid and cell refer to the old text until
            // then.
            line.text = text;
        }
    }
    moved.key = transposeKey(chart.key, semitones);
    return moved;
}

PlayedKey playedKey(QStringView fileKey, qint64 capo, QStringView tonightKey)
{
    PlayedKey played;
    played.capo = std::max<qint64>(capo, 0);
    played.shapesKey = fileKey.toString();
    // The capo is shown in full but moves the pitch only within the octave: capo 14 sounds like
    // capo 2.
    const int capoMove = int(played.capo % 12);
    const QStringView file = trimmedView(fileKey);
    const QStringView tonight = trimmedView(tonightKey);
    const std::optional<Note> fileRoot = readNote(file);
    const std::optional<Note> tonightRoot = readNote(tonight);
    // Without a root in the file's key there is nothing to measure from, so the move stays 0 and
    // no sounding key is given.
    if (!fileRoot) {
        played.spelling = spellingForKey(fileKey);
        return played;
    }
    // Tonight's key sounds: its root as written, with the file's mode ("F#" for a song in Em
    // gives F#m).
    const QString sounding = tonightRoot
        ? tonight.first(tonightRoot->size).toString() + file.sliced(fileRoot->size).toString()
        : transposeKey(file, capoMove);
    if (tonightRoot) {
        // The smaller move of the two ways round, as a player would take it.
        int move = wrap(tonightRoot->pitch - fileRoot->pitch - capoMove);
        // Leaves moves from -5 to 6: C to A is 9 up, taken as 3 down.
        if (move > 6)
            move -= 12;
        played.semitones = move;
        // Without a capo the shapes are what sounds, so tonight's own spelling is kept: "Gb" stays
        // "Gb", where transposeKey would write "F#".
        played.shapesKey = capoMove == 0 ? sounding : transposeKey(file, move);
    }
    if (played.capo > 0)
        played.soundingKey = sounding;
    // Must follow the choice of shapesKey, as the chords on the page are spelled for the shapes
    // and not for the sounding key.
    played.spelling = spellingForKey(played.shapesKey);
    return played;
}

QString playedKeyText(const PlayedKey &played, QStringView tonightKey)
{
    const QString tonight = trimmed(tonightKey);
    if (trimmedView(played.shapesKey).isEmpty()) {
        return tonight.isEmpty()
            ? QString()
            : QStringLiteral("Tonight in %1 (the song names no key to move from)").arg(tonight);
    }
    QString text = QStringLiteral("Key ") + trimmed(played.shapesKey);
    if (played.capo > 0) {
        text += QStringLiteral(" · Capo %1").arg(played.capo);
        if (!played.soundingKey.isEmpty())
            text += QStringLiteral(" · sounds ") + trimmed(played.soundingKey);
    }
    if (!tonight.isEmpty())
        text += QStringLiteral(" · tonight");
    return text;
}

} // namespace quillory
