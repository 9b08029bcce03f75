/*
 * Drives a SetlistDocument through edits written as short texts, such as "add|A,B", and checks
 * what it shows, announces, undoes and keeps for recovery. Before each test, init() builds a small
 * library with four songs and the setlist Gig, and a document with no history. run() carries out
 * one step and tells whether it changed anything, while Shown::of() takes a snapshot that can be
 * compared with a later state. Signal spies count the announcements, so a step that announces
 * twice, or announces without changing anything, fails too.
 */
#include "core/document_steps.h"
#include "core/setlist_document.h"
#include "core/setlist_recovery.h"
#include "core/settings.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;

namespace {

// A file that cannot be opened gives "(none)", so a missing recovery file compares as different
// from an empty one.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

// The working setlist as one document: every edit is one undo step and one announcement, the
// plan included, and the library's setlists are never changed by editing.
class TestSetlistDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each of its data rows, so
    // no row sees the edits of another.
    void init();
    void cleanup();

    void undoAllAndRedoAll_data();
    void undoAllAndRedoAll();
    void editsThatChangeNothing_data();
    void editsThatChangeNothing();
    void blockMoves_data();
    void blockMoves();
    void editingLeavesTheLibrarysSetlist();
    void recoveryKeepsThePlan();
    void savedMarkFollowsTheFile();
    void historyBelongsToTheFolder();
    void selectingIsNotAnEdit();
    void settingsChangeOnlyTheFigures();
    void titles();

private:
    // The parts of a step are split by "|". In "edit|1|Encore|900|1800" they are the row, the
    // title, the break and the target in seconds. The result is false when the document stayed as
    // it was.
    bool run(const QString &step) { return runStep(*m_doc, *m_library, step); }

    // The document goes on reading these settings after it is built, as
    // settingsChangeOnlyTheFigures() shows by changing them here. They are declared before m_doc
    // and so outlive it.
    Settings m_settings;
    std::shared_ptr<Source> m_library;
    // Kept so that a test can see whether editing touched the entry that was put into Gig.
    SetlistItemPtr m_gigDivider;
    std::unique_ptr<SetlistDocument> m_doc;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSetlistDocument::init()
{
    m_settings = Settings();
    // With no time between songs, running times are plain sums of song lengths and breaks.
    m_settings.timeBetween = 0;
    m_settings.resetNumbersPerSection = true;
    m_library = std::make_shared<Source>();
    // The songs last 100, 200, 300 and 400 seconds, so a wrong or missing song shows in the
    // running time.
    qint64 length = 100;
    for (const QString &title : {"A", "B", "C", "D"}) {
        m_library->addSong(SetlistItem::song(title + ".cho", title, "", "", length, 0, 0));
        length += 100;
    }
    // Gig: C, a divider with a break and target, D, an instruction; it starts at 20:00.
    m_gigDivider = SetlistItem::divider("Set 1");
    m_gigDivider->setBreakLength(600);
    m_gigDivider->setTarget(2700);
    // Gig's rows are 0 for C, 1 for the divider, 2 for D and 3 for the instruction; the steps in
    // the tests address them by these numbers.
    m_library->addToSetlist("Gig", m_library->allSongs->items[2]);
    m_library->addToSetlist("Gig", m_gigDivider);
    m_library->addToSetlist("Gig", m_library->allSongs->items[3]);
    m_library->addToSetlist("Gig", SetlistItem::instruction("Thanks"));
    // The plan starts at 72000 seconds, which is 20:00, and has a target of one hour.
    m_library->findSetlist("Gig")->plan = SetPlan{20 * 3600, 3600};
    m_doc = std::make_unique<SetlistDocument>(m_settings);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSetlistDocument::cleanup()
{
    m_doc.reset();
    m_library.reset();
    m_gigDivider.reset();
}

// Each step in these rows has to change the document, because the test expects one announcement
// and one undo step for each of them.
void TestSetlistDocument::undoAllAndRedoAll_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("songs added, dropped, moved and removed")
        << QStringList{"add|A,B", "drop|1|C,D", "move|3|0", "remove|0,2", "add|A"};
    QTest::newRow("dividers and instructions")
        << QStringList{"add|A,B", "divider|1|Set 2|600|0", "instruction|0|Welcome",
                       "edit|0|Hello|0|0", "remove|2"};
    // The first edit changes title, break and target together, the second only the break from 900
    // to 300. Each has to be undone by a single step.
    QTest::newRow("the divider dialog: texts and plan as one step")
        << QStringList{"load|Gig", "edit|1|Encore|900|1800", "edit|1|Encore|300|1800"};
    QTest::newRow("start time, target and breaks") << QStringList{
        "add|A,B,C",  "start|21:00", "divider|2|Set 2|600|0", "target|2700", "edit|2|Set 2|900|0",
        "start|none", "start|20:30"};
    // The start time is set before there are any rows, so clearing has to drop both, and undoing
    // it has to bring both back.
    QTest::newRow("clear and load take the plan along") << QStringList{
        "start|21:00", "add|A", "clear", "load|Gig", "target|1800", "clear", "add|B"};
    QTest::newRow("load over a planned setlist")
        << QStringList{"start|21:00", "add|D", "load|Gig", "start|22:00"};
    // Saving under a new name changes the document's name and so is a step that can be undone,
    // even though the rows stay the same.
    QTest::newRow("saved under new names")
        << QStringList{"add|A", "saved|First", "add|B", "start|21:00", "saved|Second", "remove|0"};
    // Starting from A, B, C, D, the order becomes BDAC, BACD, ABCD and finally DABC.
    QTest::newRow("blocks dragged and moved by keys")
        << QStringList{"add|A,B,C,D", "block|0,2|4", "up|2,3", "down|0", "block|3|0"};
}

void TestSetlistDocument::undoAllAndRedoAll()
{
    QFETCH(QStringList, steps);

    QSignalSpy changed(m_doc.get(), &SetlistDocument::changed);
    // Holds the starting state and one more per step, so states[i] is what the document shows
    // after i steps.
    QList<Shown> states{Shown::of(*m_doc)};
    for (const QString &step : steps) {
        QVERIFY2(run(step), qPrintable(step));
        QCOMPARE(changed.count(), 1);
        changed.clear();
        states.append(Shown::of(*m_doc));
    }
    // Each edit is one step: undoing goes back through every state, plan and figures included.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(m_doc->undo());
        QCOMPARE(Shown::of(*m_doc), states[i]);
        QCOMPARE(changed.count(), 1);
        changed.clear();
    }
    // Nothing is left to undo after as many undos as there were steps, so no edit has stored an
    // extra one.
    QVERIFY(!m_doc->canUndo());
    QVERIFY(!m_doc->undo());
    for (qsizetype i = 1; i < states.size(); ++i) {
        QVERIFY(m_doc->redo());
        QCOMPARE(Shown::of(*m_doc), states[i]);
    }
    QVERIFY(!m_doc->redo());
    // The spy was not cleared while redoing, so the count also shows that the refused undo and the
    // refused redo announced nothing. Five steps give exactly five.
    QCOMPARE(changed.count(), states.size() - 1);
}

void TestSetlistDocument::editsThatChangeNothing_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("step");

    // Some rows start from Gig as loaded, with rows 0 to 3 and nothing unsaved. The others add A
    // as row 4, so the document is already modified and its recovery file exists.
    const QStringList loaded{"load|Gig"};
    const QStringList changed{"load|Gig", "add|A"};
    QTest::newRow("no songs to add") << loaded << "add|";
    QTest::newRow("no songs to drop") << loaded << "drop|0|";
    QTest::newRow("nothing selected to remove") << loaded << "remove|";
    QTest::newRow("nothing selected, changed setlist") << changed << "remove|";
    QTest::newRow("dropped before itself") << loaded << "move|0|0";
    // The target of a move is the place before a row, counted while the moved row is still there.
    // Place 5 is the end of the five rows, where row 4 already stands.
    QTest::newRow("dropped after itself") << changed << "move|4|5";
    QTest::newRow("a row that is not there") << loaded << "move|7|0";
    QTest::newRow("a block dropped where it stands") << changed << "block|1,2|1";
    // Place 2 lies within the block of rows 1 to 3, so there is nowhere else for it to go.
    QTest::newRow("a block dropped inside itself") << changed << "block|1,2,3|2";
    QTest::newRow("nothing selected to move") << changed << "block||0";
    // Row 2 could move, but row 0 is already at the top, so the selection as a whole stays put.
    // The next row checks the same at the bottom.
    QTest::newRow("the first row cannot go up") << changed << "up|0,2";
    QTest::newRow("the last row cannot go down") << changed << "down|1,4";
    QTest::newRow("an entry without a title") << loaded << "divider|0||600|0";
    QTest::newRow("a song has no texts") << loaded << "edit|0|New|0|0";
    QTest::newRow("the same texts and plan") << loaded << "edit|1|Set 1|600|2700";
    // Only the break differs from what row 3 holds, and an instruction does not take one, so
    // nothing is left to change.
    QTest::newRow("an instruction has no plan") << loaded << "edit|3|Thanks|600|0";
    QTest::newRow("the same start time") << loaded << "start|20:00";
    // Times of day end before 24:00, so this is refused and does not wrap to midnight.
    QTest::newRow("a start past the day") << changed << "start|24:00";
    QTest::newRow("the same target") << loaded << "target|3600";
    QTest::newRow("the same setlist loaded again") << loaded << "load|Gig";
    QTest::newRow("a setlist that is not there") << changed << "load|Nothing";
    QTest::newRow("saved under its name, unchanged") << loaded << "saved|Gig";
}

// The step has to return false and leave no trace in the announcements, the snapshot, the modified
// mark, the recovery file or the undo history.
void TestSetlistDocument::editsThatChangeNothing()
{
    QFETCH(QStringList, before);
    QFETCH(QString, step);

    RecoveryWriter writer(m_dir->filePath("recovery.json"));
    writer.delayMs = 0;
    m_doc->keepInRecovery(&writer);
    Shown previous;
    for (const QString &prepare : before) {
        // Overwritten on each pass, so it ends as the state before the last preparing step. That
        // is where the single undo at the end has to arrive.
        previous = Shown::of(*m_doc);
        QVERIFY(run(prepare));
    }
    // The recovery file is written with a delay, so flush() has to come before reading it, both
    // here and after the step.
    writer.flush();
    const QByteArray recovery = fileContent(writer.path());
    const Shown now = Shown::of(*m_doc);
    const bool modified = m_doc->isModified();

    QSignalSpy changed(m_doc.get(), &SetlistDocument::changed);
    QVERIFY(!run(step));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(Shown::of(*m_doc), now);
    QCOMPARE(m_doc->isModified(), modified);
    writer.flush();
    QCOMPARE(fileContent(writer.path()), recovery);
    // No step was kept: one undo goes back past the last edit before.
    QVERIFY(m_doc->undo());
    QCOMPARE(Shown::of(*m_doc), previous);
    // The writer is a local and is destroyed before m_doc, so the document has to let go of it
    // first.
    m_doc->keepInRecovery(nullptr);
}

// Dragging gathers the selected rows into one block at the target place, in their old order. For
// "block|0,2|4", A and C leave B, D, A behind and go before that last A, which gives BDACA with
// rows 2 and 3 selected.
void TestSetlistDocument::blockMoves_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("order");    // the songs' titles after the move
    QTest::addColumn<QString>("selected"); // the rows selected after it

    // The setlist is A, B, C, D, E... from the library's A to D, then A again.
    QTest::newRow("a scattered selection dragged down") << "block|0,2|4"
                                                        << "BDACA"
                                                        << "2,3";
    QTest::newRow("dragged to the top") << "block|1,3|0"
                                        << "BDACA"
                                        << "0,1";
    // Place 5 is the end of the list, so C, D, A close up and A, B follow as rows 3 and 4.
    QTest::newRow("dragged to the end") << "block|0,1|5"
                                        << "CDAAB"
                                        << "3,4";
    QTest::newRow("a block up") << "up|2,3"
                                << "ACDBA"
                                << "1,2";
    QTest::newRow("a block down") << "down|1,2"
                                  << "ADBCA"
                                  << "2,3";
    // Moving by keys does not gather the rows: B and D each go up by one and stay apart, as rows 0
    // and 2.
    QTest::newRow("a scattered selection up") << "up|1,3"
                                              << "BADCA"
                                              << "0,2";
}

void TestSetlistDocument::blockMoves()
{
    QFETCH(QString, step);
    QFETCH(QString, order);
    QFETCH(QString, selected);

    QVERIFY(run("add|A,B,C,D,A"));
    QVERIFY(run(step));
    QString titles;
    QStringList rows;
    for (qsizetype i = 0; i < m_doc->rows().size(); ++i) {
        titles += m_doc->rows()[i].item->title();
        if (m_doc->rows()[i].selected)
            rows.append(QString::number(i));
    }
    QCOMPARE(titles, order);
    QCOMPARE(rows.join(u','), selected);
    QVERIFY(m_doc->undo());
    QCOMPARE(m_doc->rows().size(), 5);
    // None of the moves above leaves B at row 1, so finding it there shows that one undo took back
    // the whole block.
    QCOMPARE(m_doc->rows()[1].item->title(), QString("B"));
}

void TestSetlistDocument::editingLeavesTheLibrarysSetlist()
{
    const SetlistPtr gig = m_library->findSetlist("Gig");
    QVERIFY(run("load|Gig"));
    const Shown loaded = Shown::of(*m_doc);
    // The rows are the library's entries, not copies.
    QCOMPARE(m_doc->items(), gig->items);

    QVERIFY(run("edit|1|Encore|900|1800"));
    QVERIFY(run("edit|3|Goodnight|0|0"));
    // An edit puts a new entry into the row and leaves the old one as it was. The library's Gig
    // shares that old entry, so changing it in place would change the library too.
    QVERIFY(m_doc->rows()[1].item != m_gigDivider);
    QCOMPARE(m_gigDivider->title(), QString("Set 1"));
    QCOMPARE(m_gigDivider->breakLength(), 600);
    QCOMPARE(m_gigDivider->target(), 2700);
    QCOMPARE(gig->items[3]->title(), QString("Thanks"));

    // Discarded, then loaded again: the setlist reads as its file.
    QVERIFY(run("clear"));
    QVERIFY(run("load|Gig"));
    QCOMPARE(Shown::of(*m_doc), loaded);
    QCOMPARE(m_doc->items(), gig->items);

    // Saved, the edit shows wherever the library shows the setlist.
    QVERIFY(run("edit|1|Encore|900|1800"));
    // The library gets the edited setlist first, and only then is the document told that it was
    // saved. Loading Gig after the clear takes it from the library, so without this line the old
    // entries would come back.
    m_library->updateSetlist(m_doc->toSetlist("Gig"));
    QVERIFY(run("saved|Gig"));
    QVERIFY(run("clear"));
    QVERIFY(run("load|Gig"));
    QCOMPARE(m_doc->rows()[1].item->title(), QString("Encore"));
    QCOMPARE(m_doc->rows()[1].item->breakLength(), 900);
    QCOMPARE(m_doc->plan(), (SetPlan{20 * 3600, 3600}));
}

void TestSetlistDocument::recoveryKeepsThePlan()
{
    RecoveryWriter writer(m_dir->filePath("recovery.json"));
    writer.delayMs = 0;
    m_doc->setSourceFolder("/songs/here");
    m_doc->keepInRecovery(&writer);
    QVERIFY(run("load|Gig"));
    writer.flush();
    QVERIFY(!QFile::exists(writer.path())); // nothing unsaved yet

    // Only the start time changes: that is unsaved work too.
    QVERIFY(run("start|21:00"));
    writer.flush();
    const std::optional<RecoveredSetlist> kept = readRecoveryFile(writer.path());
    QVERIFY(kept.has_value());
    QCOMPARE(kept->sourcePath, QString("/songs/here"));

    // Stands in for the document of the next program start, which knows only the settings, the
    // library and the recovery file.
    SetlistDocument next(m_settings);
    QSignalSpy changed(&next, &SetlistDocument::changed);
    QVERIFY(next.restore(*kept, *m_library));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Shown::of(next), Shown::of(*m_doc));
    QCOMPARE(next.title(), QString("Gig •"));
    // Songs are found again in the library, so the row holds the library's own object for C.
    QCOMPARE(next.rows()[0].item, m_library->allSongs->items[2]);
    // Restoring is a single step, and undoing it leads back to the empty document without a plan.
    QVERIFY(next.undo());
    QVERIFY(next.rows().isEmpty());
    QVERIFY(next.plan().isEmpty());

    // Back to the loaded state: nothing is left unsaved, and the file goes.
    QVERIFY(m_doc->undo());
    writer.flush();
    QVERIFY(!QFile::exists(writer.path()));
    m_doc->keepInRecovery(nullptr);
}

// The mark in the title depends on whether the document matches what was last loaded or saved, not
// on how many edits were made. Undo and redo can therefore both set and remove it.
void TestSetlistDocument::savedMarkFollowsTheFile()
{
    QVERIFY(run("load|Gig"));
    QVERIFY(run("add|A"));
    QCOMPARE(m_doc->title(), QString("Gig •"));
    QVERIFY(run("saved|Gig"));
    QCOMPARE(m_doc->title(), QString("Gig"));
    QVERIFY(!m_doc->hasUnsavedWork());
    QVERIFY(run("start|21:00"));
    QCOMPARE(m_doc->title(), QString("Gig •"));
    QVERIFY(m_doc->undo()); // what the file holds now
    QCOMPARE(m_doc->title(), QString("Gig"));
    QVERIFY(m_doc->undo()); // the loaded setlist is no longer what the file holds
    QCOMPARE(m_doc->title(), QString("Gig •"));
    QVERIFY(m_doc->redo());
    QCOMPARE(m_doc->title(), QString("Gig"));

    // A new name is a step of its own.
    QVERIFY(run("saved|Late Show"));
    QCOMPARE(m_doc->title(), QString("Late Show"));
    // Undoing the save under a new name brings back the old name.
    QVERIFY(m_doc->undo());
    QCOMPARE(m_doc->name(), QString("Gig"));
}

void TestSetlistDocument::historyBelongsToTheFolder()
{
    // The folder is set at the first load: what is done from then on can be undone.
    m_doc->setSourceFolder("/songs/one");
    QVERIFY(run("add|A"));
    QVERIFY(run("add|B"));
    QVERIFY(m_doc->canUndo());

    // Another folder: nothing of the first can come back, not even by undoing the clear that
    // goes with the switch.
    QSignalSpy changed(m_doc.get(), &SetlistDocument::changed);
    // Changing the folder drops the history and announces it, but leaves the rows, which is why
    // the clear below still has something to do.
    m_doc->setSourceFolder("/songs/two");
    QCOMPARE(changed.count(), 1);
    QVERIFY(!m_doc->canUndo());
    QVERIFY(run("clear"));
    // The clear after the switch is not kept as a step either, since undoing it would bring back
    // rows from the first folder. The one step that follows is the adding of C.
    QVERIFY(!m_doc->canUndo());
    QVERIFY(run("add|C"));
    QVERIFY(m_doc->undo());
    QVERIFY(m_doc->rows().isEmpty());
    QVERIFY(!m_doc->undo());

    // The same folder again keeps what can be redone.
    m_doc->setSourceFolder("/songs/two");
    QVERIFY(m_doc->canRedo());
}

void TestSetlistDocument::selectingIsNotAnEdit()
{
    QVERIFY(run("load|Gig"));
    QSignalSpy changed(m_doc.get(), &SetlistDocument::changed);
    QSignalSpy selection(m_doc.get(), &SetlistDocument::selectionChanged);
    m_doc->setSelected(0, true);
    // The two ends may come in either order, so this selects rows 2 and 3 with a single
    // announcement.
    m_doc->selectBetween(3, 2);
    m_doc->setSelected(0, true); // already selected
    QCOMPARE(selection.count(), 2);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!m_doc->isModified());

    // Place 2 is counted before the row is taken out, so C lands at row 1, just after the divider.
    QVERIFY(m_doc->moveRow(0, 2)); // the row keeps its selection
    QCOMPARE(m_doc->rows()[1].item->title(), QString("C"));
    QVERIFY(m_doc->rows()[1].selected && !m_doc->rows()[0].selected);
    QVERIFY(m_doc->removeSelected());
    // C, D and the instruction were selected, so only the divider is left.
    QCOMPARE(m_doc->rows().size(), 1);
    QCOMPARE(changed.count(), 2);
    m_doc->unselectAll(); // nothing is left selected
    // Still the two from the start: neither moving nor removing selected rows announces a change
    // of selection.
    QCOMPARE(selection.count(), 2);
}

void TestSetlistDocument::settingsChangeOnlyTheFigures()
{
    QVERIFY(run("load|Gig"));
    QCOMPARE(m_doc->figures().runningTime, 300 + 600 + 400);
    // D begins 300 + 600 seconds after 20:00, and its number is 1 because counting starts again
    // after the divider.
    QCOMPARE(describeRow(m_doc->rows()[2]), QString("D#1@20:15"));

    QSignalSpy changed(m_doc.get(), &SetlistDocument::changed);
    m_settings.timeBetween = 30;
    m_settings.resetNumbersPerSection = false;
    // The document does not notice changed settings by itself; this call makes it work out the
    // figures again.
    m_doc->refreshFigures();
    QCOMPARE(changed.count(), 1);
    // The 30 seconds are added to both songs, the last one included, but not to the break, which
    // makes 1360.
    QCOMPARE(m_doc->figures().runningTime, 330 + 600 + 430);
    QCOMPARE(describeRow(m_doc->rows()[2]), QString("D#2@20:15")); // at 20:15:30
    QVERIFY(!m_doc->isModified());
    QVERIFY(m_doc->undo()); // no step of its own: back to before the load
    QVERIFY(m_doc->rows().isEmpty());
}

void TestSetlistDocument::titles()
{
    QCOMPARE(m_doc->title(), QString("<New Setlist>"));
    QVERIFY(run("add|A"));
    QVERIFY(m_doc->isModified());
    // Without a name the title carries no mark, even though the document is modified.
    QCOMPARE(m_doc->title(), QString("<New Setlist>"));
    QCOMPARE(m_doc->displayName(), QString("New Setlist"));
    QVERIFY(run("load|Gig"));
    QCOMPARE(m_doc->title(), QString("Gig"));
    // A changed target alone makes the setlist unsaved. The mark goes into title() only, while
    // displayName() stays plain.
    QVERIFY(run("target|60"));
    QCOMPARE(m_doc->title(), QString("Gig •"));
    QCOMPARE(m_doc->displayName(), QString("Gig"));
}

QTEST_GUILESS_MAIN(TestSetlistDocument)
#include "test_setlist_document.moc"
