#pragma once

#include "core/library.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace quillory {

// One line of a set list that came from elsewhere (an e-mail, a chat message, a ".lst" file of
// "Title - Artist" lines, a numbered list, a CSV export), as it was matched to the library.
struct ImportedLine
{
    enum class Kind {
        Matched,  // one song fits
        Doubtful, // songs fit, none clearly: candidates holds the two best
        NotFound, // kept as an instruction with the line's text
        Divider,  // "--- Set 2 ---", "Set 2:", "Encore"
    };
    Kind kind = Kind::NotFound;
    QString line;                     // the line as it came, trimmed
    QString text;                     // a divider's heading, or the text an instruction keeps
    SetlistItemPtr song;              // Matched; the best candidate when Doubtful
    QList<SetlistItemPtr> candidates; // Doubtful: the best first
};

// Matches set lists against the songs of a library. A line is taken apart into its title and
// artist where it has both ("Title - Artist", "Title by Artist", CSV fields); numbering in front
// ("1.", "01)", "#3"), bullets and a duration at the end ("3:45", "(4:10)") are dropped; case,
// accents and punctuation do not count. A song fits by its file name, its title, or its title and
// artist.
class SetlistImporter
{
public:
    explicit SetlistImporter(const Source &library);
    ~SetlistImporter();
    SetlistImporter(const SetlistImporter &) = delete;
    SetlistImporter &operator=(const SetlistImporter &) = delete;

    // Every line that holds anything, in order; a CSV header line is left out.
    QList<ImportedLine> match(const QString &text) const;
    ImportedLine matchLine(const QString &line) const;

private:
    struct Index;
    std::unique_ptr<Index> m_index;
};

// The entries the reviewed lines give: songs, dividers, and instructions for lines not found.
QList<SetlistItemPtr> importedEntries(const QList<ImportedLine> &lines);

// Text for matching: lower case, without accents, every run of punctuation and blanks one blank,
// "&" read as "and".
QString matchingForm(QStringView text);

} // namespace quillory
