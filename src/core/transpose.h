#pragma once

#include "core/chart.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quillory {

// How notes with an accidental are written: C# or Db.
enum class Spelling { Sharps, Flats };

// The pitch of a key's root, 0 for C to 11 for B ("F#m" gives 6, "Bb" 10); none when the text
// does not start with a note.
std::optional<int> keyPitch(QStringView key);
// Whether the key is minor: "Am", "A min", "A minor", "A-"; "Amaj" is not.
bool isMinorKey(QStringView key);
// The spelling a key is read in: as its own root is written (Bb: flats, F#: sharps), else by
// its signature (F major, and D, G, C and F minor use flats; C and A minor sharps).
Spelling spellingForKey(QStringView key);

// Whether the text is a chord this program can move: a root A to G with one accidental, a
// suffix of chord words and numbers (m7, maj7, sus4, add9, dim, 7b9, 6/9, ...), and a bass note
// after "/"; the whole in parentheses too. "N.C." and words are none.
bool isChord(QStringView text);
// The chord moved by semitones and written in the spelling; text that is no chord comes back as
// written, and so does every chord moved by 0.
QString transposeChord(QStringView chord, int semitones, Spelling spelling);
// The key moved by semitones, spelled as the new key is usually written; a text that is no key
// comes back as written.
QString transposeKey(QStringView key, int semitones);

// The chart with every chord moved by semitones: the chords over lyrics and those of grid lines.
Chart transposeChart(const Chart &chart, int semitones, Spelling spelling);

// How a song is played: by how much its chords move, the key of the shapes the player reads,
// and with a capo the key the audience hears.
struct PlayedKey
{
    int semitones = 0;
    QString shapesKey;   // the key of the chords shown; "" when the file gives no key
    QString soundingKey; // with a capo: the key that sounds; "" without one
    qint64 capo = 0;
    Spelling spelling = Spelling::Sharps; // for the chords shown
};
// The file's key (the key of its chords) and capo, played in tonight's key when there is one:
// tonight's key is what sounds, so the shapes move to it less the capo. A file without a key
// cannot be moved and is shown as written.
PlayedKey playedKey(QStringView fileKey, qint64 capo, QStringView tonightKey = {});
// What a chart says of its key: "Key A", "Key G · Capo 2 · sounds A", with "· tonight" when it
// is played in tonight's key; "" when the song gives no key and none is set for tonight.
QString playedKeyText(const PlayedKey &played, QStringView tonightKey = {});

} // namespace quillory
