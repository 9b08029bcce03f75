#pragma once

#include "core/set_plan.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace quillory {

// One entry of a song list or setlist: a song, a section divider or an instruction.
// Song objects are shared: the same object stands in all songs, its books, saved setlists
// and the rows of both lists on screen.
struct SetlistItem
{
    QString artist;
    QString title;
    QString fileName;
    QString color;
    qint64 duration = 0;
    qint64 tempo = 0;
    qint64 energy = 0;
    // The musical key and time signature as written ("F#m", "3/4"), and the capo fret, 0 for none.
    QString key;
    QString time;
    qint64 capo = 0;
    bool isDivider = false;
    bool isInstruction = false;

    // Dividers and instructions: the lines under the title; "" for songs.
    const QString &details() const;
    void setDetails(const QString &details);
    QString &editDetails(); // to change the lines in place
    // Dividers: the pause before their section, in seconds, and the length their section should
    // have, 0 for none.
    qint64 breakLength() const { return m_nonSong ? m_nonSong->breakLength : 0; }
    qint64 target() const { return m_nonSong ? m_nonSong->target : 0; }
    void setBreakLength(qint64 seconds);
    void setTarget(qint64 seconds);

    static std::shared_ptr<SetlistItem> song(const QString &fileName, const QString &title,
                                             const QString &artist, const QString &color,
                                             qint64 duration, qint64 tempo, qint64 energy);
    static std::shared_ptr<SetlistItem> divider(const QString &title, const QString &details = {});
    static std::shared_ptr<SetlistItem> instruction(const QString &title,
                                                    const QString &details = {});

    bool isSong() const { return !isDivider && !isInstruction; }

private:
    // What only dividers and instructions carry, apart from the rest, so that songs, nearly all
    // the entries of a large library, do not pay for it. Copied with its entry.
    struct NonSongFields
    {
        QString details;
        qint64 breakLength = 0;
        qint64 target = 0;
    };
    struct NonSongPart
    {
        NonSongPart() = default;
        NonSongPart(const NonSongPart &other)
            : fields(other.fields ? std::make_unique<NonSongFields>(*other.fields) : nullptr)
        {
        }
        NonSongPart(NonSongPart &&) noexcept = default;
        NonSongPart &operator=(const NonSongPart &other)
        {
            if (this != &other)
                fields = other.fields ? std::make_unique<NonSongFields>(*other.fields) : nullptr;
            return *this;
        }
        NonSongPart &operator=(NonSongPart &&) noexcept = default;
        NonSongFields *operator->() const { return fields.get(); }
        explicit operator bool() const { return bool(fields); }
        std::unique_ptr<NonSongFields> fields;
    };
    NonSongFields &nonSong();
    NonSongPart m_nonSong;
};
using SetlistItemPtr = std::shared_ptr<SetlistItem>;

// A named, ordered list of entries: all songs, one book or one setlist.
struct Setlist
{
    QString name;
    QList<SetlistItemPtr> items;
    // A setlist's files in the Setlists folder, in the order they were read: several when their
    // names differ only in the case of ".txt" (Gig.TXT and Gig.txt are one setlist), none for a
    // setlist that was never read or saved. Saving replaces these files.
    QStringList files;
    SetPlan plan;
};
using SetlistPtr = std::shared_ptr<Setlist>;

// The loaded content of one song folder.
class Source
{
public:
    Source();

    SetlistPtr allSongs;        // sorted by title
    QList<SetlistPtr> setlists; // in the order the files were read
    QList<SetlistPtr> books;    // in the order the names were first met, each sorted by title

    void addSong(const SetlistItemPtr &item);
    void addToBook(const QString &name, const SetlistItemPtr &item);
    void addToSetlist(const QString &name, const SetlistItemPtr &item);
    // Puts every list in title order; the loader appends first and sorts once at the end.
    void sortByTitle();
    QStringList getSetlistNames() const;
    QStringList getBookNames() const;
    void updateSetlist(const SetlistPtr &setlist);
    bool setlistExists(const QString &name) const;
    SetlistPtr findSetlist(const QString &name) const; // nullptr when missing
    SetlistPtr findBook(const QString &name) const;    // nullptr when missing
};

// The positions of texts in the order of a stable sort by text, comparing code unit by code
// unit as QString's operators do.
std::vector<qsizetype> textOrder(const std::vector<QStringView> &texts);
// The positions of items in title order, equal titles in the order they stand in items: the order
// a stable sort by title gives them.
std::vector<qsizetype> titleOrder(const QList<SetlistItemPtr> &items);

// Whether two setlist names name the same file: without case on Windows and macOS, exactly elsewhere.
bool sameSetlistName(const QString &a, const QString &b);


} // namespace quillory
