/*
 * Follows a key chosen for one night from the setlist entry to the file, the key column, undo and
 * the recovery text, and back. The key belongs to an entry in a setlist, never to the library's
 * song: withTonightKey() gives an entry of its own, and an entry without such a key stays the
 * library's object. The tests therefore compare in two ways, by text through keyed() and by
 * pointer against song(i). In a setlist file the key is a detail line under its song.
 */
#include "core/musical_key.h"
#include "core/setlist_document.h"
#include "core/setlist_format.h"
#include "core/setlist_recovery.h"
#include "core/settings.h"
#include "core/tonight_key.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillory;

namespace {

const Source &library()
{
    // Built once and kept, so song(i) gives the same object on each call. The pointer comparisons
    // below depend on that.
    static const Source source = [] {
        Source s;
        for (const QString &name : {"Song A", "Song B", "Song C"}) {
            SetlistItemPtr song = SetlistItem::song(name + ".cho", name, {}, {}, 200, 0, 0);
            song->setKey(QStringLiteral("G"));
            s.addSong(song);
        }
        return s;
    }();
    return source;
}

SetlistItemPtr song(int i)
{
    return library().allSongs->items[i];
}

// Each entry as "file" or "file@key", so whole setlists compare in one QCOMPARE.
QStringList keyed(const QList<SetlistItemPtr> &items)
{
    QStringList out;
    for (const SetlistItemPtr &item : items) {
        // An entry that is not a song is shown by its title, so dividers and instructions keep
        // their place in the comparison.
        QString text = item->isSong() ? item->fileName() : QStringLiteral("note:") + item->title();
        if (!item->tonightKey().isEmpty())
            text += u'@' + item->tonightKey();
        out << text;
    }
    return out;
}

} // namespace

class TestTonightKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileRoundTrip_data();
    void fileRoundTrip();
    void keyLineAmongOtherDetails();
    void detailLine_data();
    void detailLine();
    void choices();
    void keyColumnShowsTheMark();
    void documentEditIsOneUndoStep();
    void recoveryKeepsTheKey();
};

void TestTonightKey::fileRoundTrip_data()
{
    QTest::addColumn<QList<SetlistItemPtr>>("items");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("no keys: written as always")
        << QList<SetlistItemPtr>{song(0), SetlistItem::divider("Set 2", "Capo\n"), song(1)}
        << QByteArray("Song A\n--- Set 2 ---\n/Capo\nSong B\n");
    // Songs are written without their .cho ending, and lines that start with a slash belong to the
    // entry above them.
    QTest::newRow("a key after its song")
        << QList<SetlistItemPtr>{withTonightKey(song(0), "A"), song(1)}
        << QByteArray("Song A\n/{key: A}\nSong B\n");
    QTest::newRow("every song with a key, before a divider")
        << QList<SetlistItemPtr>{withTonightKey(song(2), "Bb"), SetlistItem::divider("Encore"),
                                 withTonightKey(song(0), "F#m")}
        << QByteArray("Song C\n/{key: Bb}\n--- Encore ---\nSong A\n/{key: F#m}\n");
    // The middle entry has no key although its neighbours do: each entry keeps its own, even when
    // all three name the same song.
    QTest::newRow("one song twice, in two keys")
        << QList<SetlistItemPtr>{withTonightKey(song(1), "D"), song(1),
                                 withTonightKey(song(1), "E")}
        << QByteArray("Song B\n/{key: D}\nSong B\nSong B\n/{key: E}\n");
}

void TestTonightKey::fileRoundTrip()
{
    QFETCH(QList<SetlistItemPtr>, items);
    QFETCH(QByteArray, file);
    Setlist setlist;
    setlist.name = QStringLiteral("Gig");
    setlist.items = items;
    QCOMPARE(setlistFileContent(setlist), file);

    // Passing a plan is what makes readSetlist() take the keys; the call without one further down
    // reads the same file and finds none.
    SetPlan plan;
    const QList<SetlistItemPtr> read = readSetlist(file, SongLookup(library()), &plan);
    QCOMPARE(keyed(read), keyed(items));
    // A song without a key for tonight is the library's own object.
    for (const SetlistItemPtr &item : read) {
        if (item->isSong() && item->tonightKey().isEmpty())
            QVERIFY(library().allSongs->items.contains(item));
    }
    // Today's reader keeps every song, each as the library's, and sees no key.
    const QList<SetlistItemPtr> older = readSetlist(file, SongLookup(library()));
    QCOMPARE(older.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->isSong())
            QCOMPARE(older[i]->fileName(), items[i]->fileName());
        QVERIFY(older[i]->tonightKey().isEmpty());
    }
}

void TestTonightKey::keyLineAmongOtherDetails()
{
    // Other lines after a song carry nothing; the key is found among them, and the lines after
    // them are read as entries again.
    const QByteArray file("Song A\n/note\n/{key: C}\n/more\nSong B\n/{key:}\n- Hi -\n/x\n");
    // Song A takes C from between two other lines. The empty key under Song B counts as none, and
    // the slash line after Hi becomes that instruction's details.
    SetPlan plan;
    const QList<SetlistItemPtr> read = readSetlist(file, SongLookup(library()), &plan);
    QCOMPARE(keyed(read), QStringList({"Song A.cho@C", "Song B.cho", "note:Hi"}));
    QCOMPARE(read[2]->details(), QStringLiteral("x\n"));
    // The C went to the entry that was read and not to the library's song.
    QCOMPARE(song(0)->tonightKey(), QString());
}

void TestTonightKey::detailLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key"); // "-" for none

    QTest::newRow("as written") << "{key: A}"
                                << "A";
    QTest::newRow("no blank") << "{key:Bb}"
                              << "Bb";
    QTest::newRow("blanks around") << "  {key:  F#m  } "
                                   << "F#m";
    // An empty key must come back as nullopt. An optional holding an empty text would show as ""
    // here and fail against "-".
    QTest::newRow("empty key") << "{key: }"
                               << "-";
    QTest::newRow("other directive") << "{capo: 2}"
                                     << "-";
    QTest::newRow("unclosed") << "{key: A"
                              << "-";
    QTest::newRow("plain text") << "key: A"
                                << "-";
}

void TestTonightKey::detailLine()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    const std::optional<QString> read = readTonightKeyDetail(line);
    QCOMPARE(read.value_or(QStringLiteral("-")), key);
    // Compares the optionals themselves: a key that was read must come back the same after being
    // written as a detail line.
    if (read)
        QCOMPARE(readTonightKeyDetail(tonightKeyDetail(*read)), read);
}

void TestTonightKey::choices()
{
    SetlistItem major;
    major.setKey(QStringLiteral("G"));
    // The list always begins at C, whatever the song's key; that key only decides between major
    // and minor.
    QCOMPARE(tonightKeyChoices(major),
             QStringList({"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"}));
    SetlistItem minor;
    minor.setKey(QStringLiteral("Em"));
    // The names are not the major ones with an m added: Db and Ab in major become C#m and G#m in
    // minor.
    QCOMPARE(
        tonightKeyChoices(minor),
        QStringList({"Cm", "C#m", "Dm", "Ebm", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "Bbm", "Bm"}));
}

void TestTonightKey::keyColumnShowsTheMark()
{
    SetlistItemPtr capo = SetlistItem::song("x.cho", "X", {}, {}, 0, 0, 0);
    capo->setKey(QStringLiteral("G"));
    capo->setCapo(2);
    QCOMPARE(keyText(*capo), QStringLiteral("G (capo 2)"));
    // A key for tonight replaces the whole text, capo included, and the star marks it. An empty
    // one falls back to the song's own key and capo.
    QCOMPARE(keyText(*withTonightKey(capo, "A")), QStringLiteral("A*"));
    QCOMPARE(keyText(*withTonightKey(capo, "")), QStringLiteral("G (capo 2)"));
}

void TestTonightKey::documentEditIsOneUndoStep()
{
    // Declared before the document that is built on it, so it is destroyed after it.
    Settings settings;
    SetlistDocument doc(settings);
    Setlist gig;
    gig.name = QStringLiteral("Gig");
    gig.items = {song(0), SetlistItem::divider("Set"), song(1)};
    QVERIFY(doc.replace(gig));
    // Made after replace(), so the counts below cover only the key edits.
    QSignalSpy changed(&doc, &SetlistDocument::changed);

    // Rows count the divider, so row 2 is Song B. The blanks around the key are cut off, as the
    // comparison with Song B.cho@A shows.
    QVERIFY(doc.setTonightKey(2, QStringLiteral(" A ")));
    QCOMPARE(changed.count(), 1);
    QVERIFY(doc.isModified());
    QCOMPARE(keyed(doc.items()), QStringList({"Song A.cho", "note:Set", "Song B.cho@A"}));
    // The library's song and the library's setlist keep theirs.
    QVERIFY(song(1)->tonightKey().isEmpty());
    QCOMPARE(gig.items[2], song(1));
    // The same key again, a divider, a row that is not there: nothing changes.
    QVERIFY(!doc.setTonightKey(2, QStringLiteral("A")));
    QVERIFY(!doc.setTonightKey(1, QStringLiteral("A")));
    // The document has rows 0 to 2, so 7 must be refused without a signal and without an undo
    // step.
    QVERIFY(!doc.setTonightKey(7, QStringLiteral("A")));
    QCOMPARE(changed.count(), 1);
    // Written with its key.
    QCOMPARE(setlistFileContent(*doc.toSetlist("Gig")),
             QByteArray("Song A\n--- Set ---\nSong B\n/{key: A}\n"));

    QVERIFY(doc.undo());
    // Undo brings back the library's own object, not a copy with an empty key, and the document
    // counts as unmodified again.
    QCOMPARE(doc.items()[2], song(1));
    QVERIFY(!doc.isModified());
    QVERIFY(doc.redo());
    QCOMPARE(keyed(doc.items()), QStringList({"Song A.cho", "note:Set", "Song B.cho@A"}));
    // Back to the key of the file is a step of its own.
    QVERIFY(doc.setTonightKey(2, QString()));
    QCOMPARE(keyed(doc.items()), QStringList({"Song A.cho", "note:Set", "Song B.cho"}));
    // Undoes only the clearing, so the A set before it is back.
    QVERIFY(doc.undo());
    QCOMPARE(doc.items()[2]->tonightKey(), QStringLiteral("A"));
}

void TestTonightKey::recoveryKeepsTheKey()
{
    const QList<SetlistItemPtr> items{withTonightKey(song(0), "Eb"), song(1)};
    const QByteArray content = recoveryContent(items, "Gig", true, "/songs", QDateTime());
    const std::optional<RecoveredSetlist> read = readRecovery(content);
    QVERIFY(read);
    // The recovery text is matched with a library again on reading. Song A gets its key back on an
    // entry of its own, while Song B is once more the library's object.
    const QList<SetlistItemPtr> back = read->itemsIn(library());
    QCOMPARE(keyed(back), QStringList({"Song A.cho@Eb", "Song B.cho"}));
    QCOMPARE(back[1], song(1));
}

QTEST_GUILESS_MAIN(TestTonightKey)
#include "test_tonight_key.moc"
