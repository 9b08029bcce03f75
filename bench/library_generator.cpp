/*
 * Writes libraries of made-up chord sheets and setlists for the benchmarks, and reads such folders
 * with as little work as possible, as a floor to time loaders against. generateLibrary draws names
 * and texts from one seeded Generator; the two functions that choose a location for a library call
 * it and pass on its empty string when it fails. The readers throw the contents away and return
 * the number of bytes read. A file that cannot be opened is passed over without notice, so
 * comparing two readers' totals shows whether they covered the same files.
 */
#include "library_generator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *const kWords[] = {
    "love",  "night", "river", "fire",   "road",  "heart", "blue",   "summer", "rain",  "home",
    "light", "dance", "gold",  "shadow", "train", "stone", "window", "morning", "wild", "song",
    "city",  "ocean", "dream", "winter", "bird",  "wheel", "silver", "thunder", "sky",  "angel"};
const char *const kChords[] = {"G", "D", "Em", "C", "Am", "F", "Bm", "A7", "E", "Dsus4"};
const char *const kExtensions[] = {".cho", ".txt", ".pro", ".chopro", ".chordpro"};
const char *const kKeys[] = {"G", "D", "Em", "C", "Am", "Bb", "F#m", "A (3 sharps)"};
const char *const kColors[] = {"r", "g", "b", "y", "c", "p"};
const char *const kSections[] = {"{start_of_verse}", "{end_of_verse}", "{start_of_chorus}",
                                 "{end_of_chorus}", "{comment: Bridge}"};

// One random engine serves a whole library, so each text depends on all draws before it: adding,
// removing or reordering a draw changes every later song and setlist.
class Generator
{
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1; n must be at least 1, as an empty range is not allowed for the
    // distribution.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    QString word() { return QString::fromLatin1(kWords[below(std::size(kWords))]); }

    // count must be at least 1, since the first word is capitalised without a check: three words
    // give, say, "River gold train".
    QString words(int count)
    {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(word());
        parts[0][0] = parts[0][0].toUpper();
        return parts.join(u' ');
    }

    // Each chord stands directly before a word, as in "[G]river road [Em]gold sky", with four
    // chords and eight words to a line.
    QString chordLine()
    {
        QString line;
        for (int i = 0; i < 4; ++i) {
            line += u'[' + QString::fromLatin1(kChords[below(std::size(kChords))]) + u']';
            line += word() + u' ' + word() + u' ';
        }
        return line.trimmed();
    }

private:
    std::mt19937 m_random;
};

// The folder of path must exist already: QFile creates the file but not the folders above it.
bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Which header lines a song gets follows from index, their values mostly from g. Song 0, for
// example, has no key but a capo, a time signature and two books, as 0 is divisible by 5, 7, 6 and
// 3.
QString songText(Generator &g, int index)
{
    QString text;
    // Every fourth song names itself the way song books do: meta lines and a composer.
    if (index % 4 == 1) {
        text += QStringLiteral("{meta: title %1}\n").arg(g.words(1 + g.below(3)));
        text += QStringLiteral("{meta: composer %1 %2}\n").arg(g.words(1), g.words(1));
    } else {
        text += QStringLiteral("{title: %1}\n").arg(g.words(1 + g.below(3)));
        text += QStringLiteral("{artist: The %1 Band}\n").arg(g.words(1));
    }
    // Most songs carry a key, some a capo and a time signature.
    if (index % 5 != 0)
        text += QStringLiteral("{key: %1}\n").arg(QString::fromLatin1(kKeys[g.below(std::size(kKeys))]));
    if (index % 7 == 0)
        text += QStringLiteral("{meta: capo %1}\n").arg(1 + g.below(5));
    if (index % 6 == 0)
        text += QStringLiteral("{time: 3/4}\n");
    text += QStringLiteral("{tempo: %1}\n").arg(60 + g.below(120));
    text += QStringLiteral("{energy: %1}\n").arg(1 + g.below(5));
    // Seconds are padded to two digits, so 3 minutes and 7 seconds become "3:07".
    text += QStringLiteral("{duration: %1:%2}\n").arg(2 + g.below(4)).arg(g.below(60), 2, 10, QChar(u'0'));
    text += QStringLiteral("{color: %1}\n").arg(QString::fromLatin1(kColors[index % std::size(kColors)]));
    text += QStringLiteral("{book: Book %1}\n").arg(index % 20);
    if (index % 3 == 0)
        text += QStringLiteral("{book: %1 songs}\n").arg(g.words(1));
    text += u'\n';
    // Body lines up to 55 in all: sections, chords over lyrics and blank lines between verses.
    for (int line = 0, total = index % 3 == 0 ? 9 : 8; total < 55; ++line, ++total) {
        // Body lines run in cycles of 12: a section directive, ten chord lines, a blank line. Song
        // 1 starts at total 8 and so gets 47 of them: directives at 0, 12, 24 and 36, blank lines
        // at 11, 23 and 35, chords on the other 40.
        if (line % 12 == 0)
            text += QString::fromLatin1(kSections[g.below(std::size(kSections))]) + u'\n';
        else if (line % 12 == 11)
            text += u'\n';
        else
            text += g.chordLine() + u'\n';
    }
    return text;
}

// Song 7 becomes, say, "00007 Love night.pro". The index keeps names unique, so no song overwrites
// another whatever words are drawn; five digits is a minimum width, and song 100000 simply takes
// six.
QString songFileName(Generator &g, int index)
{
    return QStringLiteral("%1 %2%3")
        .arg(index, 5, 10, QChar(u'0'))
        .arg(g.words(2))
        .arg(QString::fromLatin1(kExtensions[index % std::size(kExtensions)]));
}

// songNames must not be empty. Songs are drawn independently, so one may occur more than once in a
// set.
QString setlistText(Generator &g, const QStringList &songNames)
{
    QString text;
    for (int set = 1; set <= 2; ++set) {
        text += QStringLiteral("--- Set %1 ---\n/Tune down half a step\n").arg(set);
        for (int i = 0; i < 10; ++i)
            text += songNames[g.below(songNames.size())] + u'\n';
        text += QStringLiteral("- Thank you, %1! -\n").arg(g.word());
    }
    return text;
}

} // namespace

// Returns folder, or an empty string at the first failure, leaving in place what was written until
// then.
QString generateLibrary(const QString &folder, int songCount, int setlistCount, int spread)
{
    if (!QDir().mkpath(folder) || !QDir(folder).mkpath(QStringLiteral("Setlists")))
        return {};
    const QDir dir(folder);
    // The fixed seed makes runs repeatable. Songs are drawn before setlists and spread draws
    // nothing, so a flat and a spread library of the same size hold the same songs, and a smaller
    // library equals the beginning of a larger one.
    Generator g(20240601u);
    QStringList baseNames;
    baseNames.reserve(songCount);
    for (int i = 0; i < songCount; ++i) {
        const QString fileName = songFileName(g, i);
        // Written straight into its folder: a folder that first held every song and was then
        // emptied would keep its large directory file, and every listing would pay for it.
        QString path = fileName;
        if (spread > 0) {
            // With spread 14, song 33 goes to "Artist 5/Album 2" (33 % 14 and 33 / 14). 10,000
            // songs thus fill 196 albums with 51 or 52 songs each.
            const QString sub
                = QStringLiteral("Artist %1/Album %2").arg(i % spread).arg(i / spread % spread);
            if (!dir.mkpath(sub))
                return {};
            path = sub + u'/' + fileName;
        }
        if (!writeFile(dir.filePath(path), songText(g, i)))
            return {};
        // Setlists name songs without the extension: "00007 Love night.pro" is kept as "00007 Love
        // night".
        baseNames.append(fileName.first(fileName.lastIndexOf(u'.')));
    }
    // setlistText needs at least one name to draw from, even in a library without songs.
    if (baseNames.isEmpty())
        baseNames.append(QStringLiteral("Missing song"));
    const QDir setlists(dir.filePath(QStringLiteral("Setlists")));
    for (int i = 0; i < setlistCount; ++i) {
        const QString name = QStringLiteral("Gig %1.txt").arg(i + 1, 3, 10, QChar(u'0'));
        if (!writeFile(setlists.filePath(name), setlistText(g, baseNames)))
            return {};
    }
    return folder;
}

// Generated on the first call and shared by the whole process; the temporary folder is deleted at
// exit. A failure is remembered too: later calls return the same empty string without trying
// again.
QString sharedBenchLibrary()
{
    static QTemporaryDir dir;
    static const QString folder =
        dir.isValid() ? generateLibrary(dir.filePath(QStringLiteral("library")), 10000, 50) : QString();
    return folder;
}

// The library stays in the temp folder for later runs, under a name made from songCount and
// spread. A finished one is returned without looking at its contents, so after a change to the
// generator the old folders must be deleted by hand for the change to show.
QString persistentBenchLibrary(int songCount, int spread)
{
    const QString root = QDir::temp().filePath(
        spread > 0
            ? QStringLiteral("quillory-bench-%1-songs-in-%2x%2-folders").arg(songCount).arg(spread)
            : QStringLiteral("quillory-bench-%1-songs").arg(songCount));
    const QString folder = QDir(root).filePath(QStringLiteral("library"));
    const QString complete = QDir(root).filePath(QStringLiteral("complete"));
    if (QFile::exists(complete))
        return folder;
    // Without the mark, whatever is here comes from an unfinished run; removing it leaves only
    // files that this run writes.
    QDir(folder).removeRecursively();
    if (generateLibrary(folder, songCount, 50, spread).isEmpty())
        return {};
    // Written last, so that an interrupted run leaves no mark, and beside the library rather than
    // in it, so that no reader counts it.
    QFile mark(complete);
    return mark.open(QIODevice::WriteOnly) ? folder : QString();
}

namespace {

// Reads every file of the folder and of its subfolders.
qint64 readEveryFileRaw(QByteArray &path, std::vector<char> &buffer)
{
    qint64 bytes = 0;
    DIR *dir = opendir(path.constData());
    if (!dir)
        return 0;
    // One path string serves the whole walk: each entry is appended after this prefix and cut off
    // again before the next, which also removes what a subfolder's walk appended.
    const qsizetype prefix = path.size();
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        // Only "." and ".." are skipped, as following them would never end; other names with a
        // leading dot are read.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        path.truncate(prefix);
        path.append('/');
        path.append(name);
        if (entry->d_type == DT_DIR) {
            bytes += readEveryFileRaw(path, buffer);
            continue;
        }
        // Symbolic links are left out here. DT_UNKNOWN is what some file systems report for any
        // entry, so those are tried as files.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue;
        const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t got;
        // Each read overwrites the one before; an error ends the file just as its end does.
        while ((got = read(fd, buffer.data(), buffer.size())) > 0)
            bytes += got;
        close(fd);
    }
    path.truncate(prefix);
    closedir(dir);
    return bytes;
}

qint64 readEveryFile(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll().size();
    }
    return bytes;
}

} // namespace

// QDirIterator does not descend here, so "Setlists" is read separately and album folders are not
// reached: the total matches readFolderRaw for flat libraries only.
qint64 readFolderWhole(const QString &folder)
{
    return readEveryFile(folder) + readEveryFile(QDir(folder).filePath(QStringLiteral("Setlists")));
}

namespace {

// Owns the descriptor; a copy would close it a second time, hence no copying.
struct OpenFolder
{
    explicit OpenFolder(int fd) : fd(fd) {}
    ~OpenFolder() { close(fd); }
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    int fd;
};

// The pointer is borrowed. It stays valid while the list of folders grows because that list holds
// unique_ptrs, whose targets do not move.
struct ListedFile
{
    const OpenFolder *folder;
    std::string name;
};

void listEveryFileRaw(int fd, std::vector<std::unique_ptr<OpenFolder>> &folders,
                      std::vector<ListedFile> &files)
{
    // closedir also closes the descriptor it was opened from, so the stream gets a duplicate and
    // fd stays open for the openat calls of the reading threads.
    DIR *dir = fdopendir(dup(fd));
    if (!dir)
        return;
    // The caller must have added the folder of fd last. It is fetched before the loop, since
    // recursion appends further folders and back() would then be another one.
    const OpenFolder *self = folders.back().get();
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (entry->d_type == DT_DIR) {
            const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub < 0)
                continue;
            folders.push_back(std::make_unique<OpenFolder>(sub));
            listEveryFileRaw(sub, folders, files);
            continue;
        }
        if (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN)
            files.push_back({self, name});
    }
    closedir(dir);
}

} // namespace

// Lists everything on the calling thread first, then shares out the reading. The caller counts as
// one of the threads, so a value of 1 or less starts no others.
qint64 readFolderRawOnThreads(const QString &folder, int threads)
{
    const int top = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top < 0)
        return 0;
    std::vector<std::unique_ptr<OpenFolder>> folders;
    folders.push_back(std::make_unique<OpenFolder>(top));
    std::vector<ListedFile> files;
    listEveryFileRaw(top, folders, files);

    constexpr size_t kRun = 64;
    std::atomic<size_t> next{0};
    std::atomic<qint64> bytes{0};
    const auto read = [&] {
        std::vector<char> buffer(1 << 16);
        qint64 own = 0;
        // Each fetch_add claims 64 files for one thread. With 150 files the claims start at 0, 64
        // and 128, the last ending at 150; a claim of 192 or more ends its thread. The lists no
        // longer change by now, so they need no lock.
        for (size_t at = next.fetch_add(kRun); at < files.size(); at = next.fetch_add(kRun)) {
            const size_t end = std::min(files.size(), at + kRun);
            for (; at < end; ++at) {
                const int fd = openat(files[at].folder->fd, files[at].name.c_str(),
                                      O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                ssize_t got;
                // The lambda's own name hides the system call, hence the leading colons.
                while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
                    own += got;
                close(fd);
            }
        }
        // Added once per thread, so that the threads do not contend for the shared total at every
        // file.
        bytes += own;
    };
    std::vector<std::thread> others;
    for (int i = 1; i < threads; ++i)
        others.emplace_back(read);
    read();
    // Must come before the return: the threads use files and the descriptors that folders closes
    // on destruction.
    for (std::thread &other : others)
        other.join();
    return bytes;
}

qint64 readFolderRaw(const QString &folder)
{
    // Kept between calls so that only the first pays for allocating it; two threads must therefore
    // not call this at the same time.
    static std::vector<char> buffer(1 << 20);
    QByteArray path = QFile::encodeName(folder);
    return readEveryFileRaw(path, buffer); // "Setlists" is one of its subfolders
}

bool dropPageCache()
{
    // The kernel drops only clean pages, so freshly written files have to reach the disk first.
    sync();
    FILE *control = std::fopen("/proc/sys/vm/drop_caches", "w");
    if (!control)
        return false;
    const bool written = std::fputs("3\n", control) >= 0;
    // The text may leave the stdio buffer only on closing, so a refused write can show up here;
    // fclose stands first so that it runs even when fputs failed.
    return std::fclose(control) == 0 && written;
}
