#pragma once

#include "core/set_plan.h"
#include "core/text_pool.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quillory {

class SearchTexts;
class SetlistItemPtr;

// One entry of a song list or setlist: a song, a section divider or an instruction.
// Song objects are shared: the same object stands in all songs, its books, saved setlists
// and the rows of both lists on screen.
struct SetlistItem
{
    bool isDivider = false;
    bool isInstruction = false;

private:
    // How many SetlistItemPtr hold this entry. It stands in the room the two flags leave before
    // the title, so a song costs no more than its fields. A copy of an entry is a new entry that
    // no pointer holds yet.
    class Holders
    {
    public:
        Holders() = default;
        Holders(const Holders &) noexcept { }
        Holders &operator=(const Holders &) noexcept { return *this; }
        // Songs are shared by the loader's threads and the UI thread, so the count is atomic; the
        // last pointer to let go sees every change the others made before they let go.
        void add() noexcept { m_count.fetch_add(1, std::memory_order_relaxed); }
        bool dropLast() noexcept { return m_count.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    private:
        std::atomic<quint32> m_count = 0;
    };
    Holders m_holders;
    friend class SetlistItemPtr;

public:
    // The title, and for songs the file name: its path below the source folder with '/' between
    // the folders ("works/amazing-grace/lead-sheet.pro"). Both stand in one block of memory,
    // "title\0fileName\0", that the file name shares by reference count; each is still a string
    // of its own, ending in a zero.
    const QString &title() const { return m_title; }
    QString fileName() const;
    // The file name where it is only read on the spot: no share of the block is counted.
    QStringView fileNameView() const
    {
        if (m_fileNameSize == 0)
            return {};
        return QStringView(m_title.constData() + m_title.size() + 1, m_fileNameSize);
    }
    void setTitle(const QString &title) { setTitleAndFileName(title, fileNameView()); }
    void setFileName(const QString &fileName) { setTitleAndFileName(m_title, fileName); }
    void setTitleAndFileName(QStringView title, QStringView fileName);

    // The artist, the row colour ("r") and the musical key as written ("F#m"). Few different ones
    // stand in a library, so each is kept once for all songs (see text_pool.h); changing one
    // song's changes no other's.
    const QString &artist() const { return text_pool::textOf(m_artist); }
    const QString &color() const { return text_pool::textOf(m_color); }
    const QString &key() const { return text_pool::textOf(m_key); }
    void setArtist(const QString &artist) { m_artist = text_pool::idOf(artist); }
    void setColor(const QString &color) { m_color = text_pool::idOf(color); }
    void setKey(const QString &key) { m_key = text_pool::idOf(key); }
    // Their numbers in the pool, for what looks at each different text once.
    TextId artistId() const { return m_artist; }
    TextId keyId() const { return m_key; }
    // The same with texts the pool already holds, as a reader of many files has them.
    void setArtist(TextId artist) { m_artist = artist; }
    void setColor(TextId color) { m_color = color; }
    void setKey(TextId key) { m_key = key; }

    // The numbers a song file gives: its length in seconds, tempo, energy, and the capo fret, 0
    // for none. Each may be any 64-bit number and is kept exactly.
    qint64 duration() const { return number(Number::Duration, m_duration); }
    qint64 tempo() const { return number(Number::Tempo, m_tempo); }
    qint64 energy() const { return number(Number::Energy, m_energy); }
    qint64 capo() const { return number(Number::Capo, m_capo); }
    void setDuration(qint64 seconds) { setNumber(Number::Duration, seconds); }
    void setTempo(qint64 tempo) { setNumber(Number::Tempo, tempo); }
    void setEnergy(qint64 energy) { setNumber(Number::Energy, energy); }
    void setCapo(qint64 fret) { setNumber(Number::Capo, fret); }

    // Dividers and instructions: the lines under the title; "" for songs.
    const QString &details() const;
    void setDetails(const QString &details);
    QString &editDetails(); // to change the lines in place
    // Dividers: the pause before their section, in seconds, and the length their section should
    // have, 0 for none.
    qint64 breakLength() const { return m_rare ? m_rare->breakLength : 0; }
    qint64 target() const { return m_rare ? m_rare->target : 0; }
    void setBreakLength(qint64 seconds);
    void setTarget(qint64 seconds);
    // Songs: the time signature as written ("3/4"), kept in the text pool as the key is.
    const QString &time() const { return text_pool::textOf(m_time); }
    void setTime(const QString &time) { m_time = text_pool::idOf(time); }
    void setTime(TextId time) { m_time = time; }
    // Songs in a setlist: the key the song is played in at this gig ("A"), "" as written. Such a
    // song is the setlist's own copy of the library's song (see withTonightKey).
    const QString &tonightKey() const;
    void setTonightKey(const QString &key);
    // Songs in a setlist: the band may drop it when the night runs late. Such a song is the
    // setlist's own copy of the library's song (see withFlex).
    bool isFlex() const { return m_rare && m_rare->flex; }
    void setFlex(bool flex);

    static SetlistItemPtr song(const QString &fileName, const QString &title, const QString &artist,
                               const QString &color, qint64 duration, qint64 tempo, qint64 energy);
    static SetlistItemPtr divider(const QString &title, const QString &details = {});
    static SetlistItemPtr instruction(const QString &title, const QString &details = {});

    bool isSong() const { return !isDivider && !isInstruction; }

private:
    // A part that few entries have, held by pointer and copied with its entry.
    template<typename T>
    struct CopiedPart
    {
        CopiedPart() = default;
        CopiedPart(const CopiedPart &other)
            : fields(other.fields ? std::make_unique<T>(*other.fields) : nullptr)
        {
        }
        CopiedPart(CopiedPart &&) noexcept = default;
        CopiedPart &operator=(const CopiedPart &other)
        {
            if (this != &other)
                fields = other.fields ? std::make_unique<T>(*other.fields) : nullptr;
            return *this;
        }
        CopiedPart &operator=(CopiedPart &&) noexcept = default;
        T *operator->() const { return fields.get(); }
        explicit operator bool() const { return bool(fields); }
        std::unique_ptr<T> fields;
    };
    enum class Number : quint8 { Duration, Tempo, Energy, Capo };
    static constexpr int kNumbers = 4;
    // What few entries carry, apart from the rest, so that most songs, nearly all the entries of
    // a large library, do not pay for it: what only dividers and instructions have, what only a
    // setlist's copy of a song has, and numbers too large for the song's own fields.
    struct RareFields
    {
        QString details;
        qint64 breakLength = 0;
        qint64 target = 0;
        QString tonightKey;
        bool flex = false;
        CopiedPart<std::array<qint64, kNumbers>> wideNumbers; // set where m_wide says so
    };
    RareFields &rare();
    qint64 number(Number which, qint64 small) const
    {
        return m_wide & (1u << int(which)) ? (*m_rare->wideNumbers.fields)[int(which)] : small;
    }
    void setNumber(Number which, qint64 value);

    // The numbers songs give in practice (lengths up to 68 years, tempos and energies up to
    // 32767, capo frets up to 127) are kept in these fields; one that does not fit is kept whole
    // among the rare fields and its bit in m_wide is set.
    QString m_title; // its block goes on with the file name
    quint32 m_fileNameSize = 0;
    quint8 m_wide = 0;
    qint8 m_capo = 0;
    qint16 m_tempo = 0;
    qint16 m_energy = 0;
    qint32 m_duration = 0;
    TextId m_artist = TextId::Empty;
    TextId m_color = TextId::Empty;
    TextId m_key = TextId::Empty;
    TextId m_time = TextId::Empty;
    CopiedPart<RareFields> m_rare;
};

// A shared entry. Entries are not changed once shared (a setlist that changes one makes its own
// copy, see withTonightKey and withFlex), so holding one is all a pointer does: it counts itself in
// the entry, and the last one to let go deletes it. A library holds one for each song in all songs,
// in each of its books and in each row of the lists on screen, so it is one machine word, not the
// two of a std::shared_ptr, and the entry carries no separate control block.
class SetlistItemPtr
{
public:
    SetlistItemPtr() noexcept = default;
    SetlistItemPtr(std::nullptr_t) noexcept { }
    SetlistItemPtr(const SetlistItemPtr &other) noexcept
        : m_item(other.m_item)
    {
        hold();
    }
    SetlistItemPtr(SetlistItemPtr &&other) noexcept
        : m_item(std::exchange(other.m_item, nullptr))
    {
    }
    SetlistItemPtr &operator=(const SetlistItemPtr &other) noexcept
    {
        SetlistItemPtr(other).swap(*this);
        return *this;
    }
    SetlistItemPtr &operator=(SetlistItemPtr &&other) noexcept
    {
        SetlistItemPtr(std::move(other)).swap(*this);
        return *this;
    }
    ~SetlistItemPtr() { letGo(); }

    SetlistItem *get() const noexcept { return m_item; }
    SetlistItem &operator*() const noexcept { return *m_item; }
    SetlistItem *operator->() const noexcept { return m_item; }
    explicit operator bool() const noexcept { return m_item != nullptr; }
    void reset() noexcept { SetlistItemPtr().swap(*this); }
    void swap(SetlistItemPtr &other) noexcept { std::swap(m_item, other.m_item); }

    friend bool operator==(const SetlistItemPtr &a, const SetlistItemPtr &b) noexcept
    {
        return a.m_item == b.m_item;
    }
    friend bool operator==(const SetlistItemPtr &a, std::nullptr_t) noexcept { return !a.m_item; }

    // A new entry, made as SetlistItem's constructors make it.
    template<typename... Args>
    static SetlistItemPtr make(Args &&...args)
    {
        return SetlistItemPtr(new SetlistItem(std::forward<Args>(args)...));
    }

private:
    explicit SetlistItemPtr(SetlistItem *item) noexcept
        : m_item(item)
    {
        hold();
    }
    void hold() noexcept
    {
        if (m_item)
            m_item->m_holders.add();
    }
    void letGo() noexcept
    {
        if (m_item && m_item->m_holders.dropLast())
            delete m_item;
    }

    SetlistItem *m_item = nullptr;
};
static_assert(sizeof(SetlistItemPtr) == sizeof(void *));

// Songs in subfolders that share the base name a setlist line gave: the names of the others
// (the first few, in title order, each as a setlist names it) and how many there are.
struct SharedName
{
    QStringList others;
    qsizetype count = 0;
    bool operator==(const SharedName &) const = default;
};
// By the position of the entry in its setlist.
using SharedNames = QHash<qsizetype, SharedName>;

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
    // The entries that its file named only by a base name other songs share.
    SharedNames sharedNames;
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
    // The search texts of allSongs as the loader read them, in its order, made on the loader's
    // threads so that the first search after a load finds them ready; null for a library made
    // otherwise.
    std::shared_ptr<const SearchTexts> searchTexts;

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
// unit as QString's operators do. A long list is sorted on up to `threads` threads.
std::vector<qsizetype> textOrder(const std::vector<QStringView> &texts, int threads = 1);
// The positions of items in title order, equal titles in the order they stand in items: the order
// a stable sort by title gives them.
std::vector<qsizetype> titleOrder(const QList<SetlistItemPtr> &items);

// Whether two setlist names name the same file: without case on Windows and macOS, exactly elsewhere.
bool sameSetlistName(const QString &a, const QString &b);

} // namespace quillory

Q_DECLARE_TYPEINFO(quillory::SetlistItemPtr, Q_RELOCATABLE_TYPE);
