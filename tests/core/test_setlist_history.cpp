/*
 * Checks undo and redo of the home page's setlist by driving HomePageManager through its public
 * calls and comparing snapshots of what it shows. init() builds a small library in memory for each
 * test, with songs A to D and a setlist "Gig"; run() turns short step strings into manager calls,
 * and shown() takes the snapshot. The table-driven test walks whole step lists back and forth,
 * while the others pin down the changed mark, names, edited texts, the step limit and a change of
 * source. The manager refers to the GlobalDataManager from the service registry, so the registry
 * is set up before it and torn down after it.
 */
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/service_locator.h"
#include "core/setlist_description.h"

#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillory;

namespace {

// What the user sees of the setlist: its rows, numbers and title with the changed mark.
struct Shown
{
    QStringList rows;
    QString title;
    qint64 songCount = 0;
    bool operator==(const Shown &) const = default;
};

} // namespace

namespace QTest {
// QCOMPARE picks up this specialization to print both snapshots when they differ. QTest frees the
// result with delete[], which is why it comes from qstrdup; the copy is made before the temporary
// byte array dies at the end of the statement.
template<>
char *toString(const Shown &shown)
{
    return qstrdup(QString("%1 [%2] %3")
                       .arg(shown.title, shown.rows.join(", "))
                       .arg(shown.songCount)
                       .toUtf8()
                       .constData());
}
} // namespace QTest

class TestSetlistHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void undoAllAndRedoAll_data();
    void undoAllAndRedoAll();
    void changedMarkFollowsTheSavedState();
    void undoingSaveAsGivesTheOldName();
    void undoingLoadBringsBackUnsavedChanges();
    void editedTextComesBackInTheRows();
    void noStepWithoutAChange();
    void historyBelongsToTheSource();
    void statesShareTheSongs();
    void oldestStepsGoFirst();

private:
    Shown shown() const;
    // Runs one edit written as "<op>:<argument>"; see undoAllAndRedoAll_data.
    void run(const QString &step);
    void selectSource(const QStringList &titles);

    // Not owned: points into the service registry and is valid from init() to cleanup().
    GlobalDataManager *m_global = nullptr;
    std::unique_ptr<HomePageManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
    QHash<QString, SetlistItemPtr> m_songs;
    // The very object placed in the library's "Gig", kept so that a test can see that edits leave
    // it alone.
    SetlistItemPtr m_gigDivider;
};

void TestSetlistHistory::init()
{
    ServiceRegistry::instance().reset();
    setupServiceRegistry();
    m_global = &getService<GlobalDataManager>();
    m_global->settings.timeBetween = 0;
    m_manager = std::make_unique<HomePageManager>(*m_global);
    // Replacing the pointer deletes the previous test's directory, so saves of one test leave
    // nothing for the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_global->currentSourcePath = m_dir->path();

    m_songs.clear();
    auto library = std::make_shared<Source>();
    for (const QString &title : {"A", "B", "C", "D"}) {
        m_songs[title] = SetlistItem::song(title + ".cho", title, "", "", 100, 0, 0);
        library->addSong(m_songs[title]);
    }
    m_gigDivider = SetlistItem::divider("Set 1", "Capo 2\n");
    library->addToSetlist("Gig", m_songs["C"]);
    library->addToSetlist("Gig", m_gigDivider);
    library->addToSetlist("Gig", m_songs["D"]);
    library->sortByTitle();
    // The library has to be complete and installed before loadSourceAll() fills the source rows
    // that selectSource() searches.
    m_global->dataLayer.installSource(library);
    m_manager->loadSourceAll();
}

void TestSetlistHistory::cleanup()
{
    // The manager was built on a reference to the GlobalDataManager, so it goes before the
    // registry is reset.
    m_manager.reset();
    m_global = nullptr;
    ServiceRegistry::instance().reset();
}

Shown TestSetlistHistory::shown() const
{
    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : m_manager->setlistItems())
        items.append(row.item);
    return Shown{describe(items), m_manager->getSetlistTitle(), m_manager->songCount()};
}

// Starts from an empty selection, so titles of an earlier step are not added again. Rows are
// selected in the order of the source list, not of the titles, and a title that is not in the list
// is passed over without a failure.
void TestSetlistHistory::selectSource(const QStringList &titles)
{
    m_manager->sourceUnselectAll();
    for (int i = 0; i < m_manager->sourceItems().size(); ++i) {
        if (titles.contains(m_manager->sourceItems()[i].item->title()))
            m_manager->sourceSelect(i);
    }
}

void TestSetlistHistory::run(const QString &step)
{
    const QString op = step.section(':', 0, 0);
    // Takes everything after the first colon, further colons included: "drop:1:C,D" gives the op
    // "drop" and the argument "1:C,D", which splits again into position 1 and the titles C and D.
    const QString arg = step.section(':', 1);
    if (op == "add") {
        selectSource(arg.split(','));
        m_manager->addSelectedToList();
    } else if (op == "drop") {
        selectSource(arg.section(':', 1).split(','));
        m_manager->insertSelectedAt(arg.section(':', 0, 0).toInt());
    } else if (op == "remove") {
        // All rows are selected before the one removal, so the numbers mean the list as it stood
        // before the step: "remove:0,2" takes its first and third rows.
        m_manager->songUnselectAll();
        for (const QString &row : arg.split(','))
            m_manager->songSelect(row.toInt());
        m_manager->removeSelectedFromList();
    } else if (op == "move") {
        m_manager->moveItem(arg.section('>', 0, 0).toInt(), arg.section('>', 1).toInt());
    } else if (op == "divider" || op == "instruction") {
        m_manager->addNonSong(arg.section(':', 0, 0).toInt(), arg.section(':', 1), "note\n",
                              op == "divider");
    } else if (op == "edit") {
        // The empty last argument also clears the details, so undoing an edit has to restore both
        // texts.
        m_manager->updateEntry(arg.section(':', 0, 0).toInt(), arg.section(':', 1), "");
    } else if (op == "clear") {
        m_manager->clearSetlist();
        m_manager->checkUsed();
    } else if (op == "load") {
        m_manager->loadSetlist(arg);
    } else if (op == "saveas") {
        // A failed check leaves run() but not the calling test, which is marked as failed and goes
        // on with its next statement.
        QVERIFY(m_manager->saveSetlist(arg).ok());
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
}

void TestSetlistHistory::undoAllAndRedoAll_data()
{
    QTest::addColumn<QStringList>("steps");

    QTest::newRow("adding, moving, removing")
        << QStringList{"add:A,B", "add:C", "move:2>0", "remove:0,2", "add:D"};
    // The last drop inserts A although the setlist has it already; a repeated song must still
    // count as a step.
    QTest::newRow("dropping at a position") << QStringList{"add:A,B", "drop:1:C,D", "drop:0:A"};
    // The rows grow to Set 1, A, Thanks, so the edits at 0 and 2 hit the divider and the
    // instruction. Row 1 is a song, and editing it would record no step.
    QTest::newRow("dividers and instructions")
        << QStringList{"add:A",          "divider:0:Set 1",  "instruction:2:Thanks",
                       "edit:0:Opening", "edit:2:Goodnight", "remove:0"};
    QTest::newRow("clear and load")
        << QStringList{"add:A,B", "clear", "add:C", "load:Gig", "edit:1:Encore", "add:A", "clear"};
    // Two different names matter here: a second save to "First" would write over the file that the
    // earlier state was unmarked against, and undo would then show that state as changed.
    QTest::newRow("save under new names")
        << QStringList{"add:A", "saveas:First", "add:B", "saveas:Second", "remove:0"};
}

void TestSetlistHistory::undoAllAndRedoAll()
{
    QFETCH(QStringList, steps);

    // Holds the state before any step and one after each: five steps give six states, so the undo
    // loop runs from index 4 down to 0 and the redo loop from 1 up to 5. A step that changes
    // nothing would put undo out of line with this list.
    QList<Shown> states{shown()};
    for (const QString &step : steps) {
        run(step);
        states.append(shown());
    }
    // Each step is one undo; the marks are those each state had, since no file was written over.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(m_manager->undo());
        QCOMPARE(shown(), states[i]);
    }
    QVERIFY(!m_manager->canUndo());
    QVERIFY(!m_manager->undo());
    for (qsizetype i = 1; i < states.size(); ++i) {
        QVERIFY(m_manager->redo());
        QCOMPARE(shown(), states[i]);
    }
    QVERIFY(!m_manager->redo());

    // The used marks follow every state.
    QVERIFY(m_manager->undo());
    for (const ListViewItem &source : std::as_const(m_manager->sourceItems())) {
        bool inSetlist = false;
        for (const ListViewItem &row : std::as_const(m_manager->setlistItems()))
            inSetlist = inSetlist || row.item == source.item;
        // Rows and source entries are matched by pointer, so the mark is checked for the song
        // object itself and not for an equal title.
        QCOMPARE(source.used, inSetlist);
    }
}

void TestSetlistHistory::changedMarkFollowsTheSavedState()
{
    run("load:Gig");
    QCOMPARE(shown().title, QString("Gig"));
    run("add:A");
    QCOMPARE(shown().title, QString("Gig •"));
    QVERIFY(m_manager->undo());
    QCOMPARE(shown().title, QString("Gig"));
    QVERIFY(m_manager->redo());
    QCOMPARE(shown().title, QString("Gig •"));

    // Saving under the same name is no undo step, unlike saving under a new one: the two undos
    // below take back add:B and then add:A. It does move the point that the mark is measured from,
    // to the setlist with A in it.
    QVERIFY(m_manager->saveSetlist().ok());
    QCOMPARE(shown().title, QString("Gig"));
    run("add:B");
    QCOMPARE(shown().title, QString("Gig •"));
    QVERIFY(m_manager->undo()); // back to what the file holds now
    QCOMPARE(shown().title, QString("Gig"));
    QVERIFY(m_manager->undo()); // the loaded setlist is no longer what the file holds
    QCOMPARE(shown().title, QString("Gig •"));
    QCOMPARE(shown().rows, QStringList({"song:C.cho", "divider:Set 1|Capo 2\n", "song:D.cho"}));
    QVERIFY(m_manager->redo());
    QCOMPARE(shown().title, QString("Gig"));
    QVERIFY(m_manager->redo());
    QCOMPARE(shown().title, QString("Gig •"));
}

void TestSetlistHistory::undoingSaveAsGivesTheOldName()
{
    run("load:Gig");
    run("add:A");
    run("saveas:Late Show");
    QCOMPARE(shown().title, QString("Late Show"));
    QVERIFY(m_manager->undo());
    // "Gig" comes back with the mark because A was added but never saved under that name.
    QCOMPARE(shown().title, QString("Gig •"));
    QCOMPARE(m_manager->setlistName(), QString("Gig"));
    QVERIFY(m_manager->redo());
    QCOMPARE(shown().title, QString("Late Show"));
    QVERIFY(!m_manager->modified());
}

void TestSetlistHistory::undoingLoadBringsBackUnsavedChanges()
{
    run("load:Gig");
    run("remove:0");
    run("edit:0:Encore");
    const Shown changed = shown();
    QCOMPARE(changed.title, QString("Gig •"));
    run("clear");
    run("add:B");
    run("load:Gig");
    // Three undos follow: the load goes and leaves B, then add:B goes and leaves nothing, then the
    // clear goes and the edited "Gig" is back with its name and mark.
    QVERIFY(m_manager->undo());
    QVERIFY(m_manager->undo());
    QCOMPARE(shown().rows, QStringList());
    QVERIFY(m_manager->undo());
    QCOMPARE(shown(), changed);
    QVERIFY(m_manager->modified());
}

// An edited text is in the working setlist only: undo and redo bring it back in the rows, and
// the library's setlist keeps its file's text until a save.
void TestSetlistHistory::editedTextComesBackInTheRows()
{
    run("load:Gig");
    run("edit:1:Encore");
    // Fetches row 1 anew at each call, since undo and redo may put another item in the row.
    const auto divider = [this] { return m_manager->setlistItems()[1].item; };
    QCOMPARE(divider()->title(), QString("Encore"));
    QCOMPARE(m_gigDivider->title(), QString("Set 1"));
    QVERIFY(m_manager->undo());
    QCOMPARE(divider()->title(), QString("Set 1"));
    QCOMPARE(divider()->details(), QString("Capo 2\n"));
    QVERIFY(m_manager->redo());
    QCOMPARE(divider()->title(), QString("Encore"));
    QCOMPARE(divider()->details(), QString());
    QCOMPARE(m_gigDivider->title(), QString("Set 1"));
    QCOMPARE(m_gigDivider->details(), QString("Capo 2\n"));
}

void TestSetlistHistory::noStepWithoutAChange()
{
    run("add:A");
    m_manager->sourceUnselectAll();
    m_manager->addSelectedToList();         // nothing selected
    m_manager->moveItem(0, 1);              // dropped at its own place
    m_manager->addNonSong(0, "", "", true); // no text
    m_manager->updateEntry(0, "New", "");   // a song keeps its text
    // One undo must empty the list. Had one of the four calls above recorded a step, this would
    // take back that step and A would still be there.
    QVERIFY(m_manager->undo());
    QCOMPARE(shown().rows, QStringList());
    QVERIFY(!m_manager->canUndo());
}

void TestSetlistHistory::historyBelongsToTheSource()
{
    run("add:A");
    run("add:B");
    QVERIFY(m_manager->canUndo());

    // Another source: the setlist is emptied as part of the switch, and nothing of the old
    // source can be brought back.
    QTemporaryDir other;
    // The path has to change before the clear; with the old path, clearing would be an ordinary
    // step that undo takes back.
    m_global->currentSourcePath = other.path();
    run("clear");
    QVERIFY(!m_manager->canUndo());
    QVERIFY(!m_manager->undo());
    QCOMPARE(shown().rows, QStringList());

    run("add:C");
    QVERIFY(m_manager->undo());
    QCOMPARE(shown().rows, QStringList());
    // The undo above left add:C to be redone, so this shows that forgetting drops the redo side
    // too.
    m_manager->forgetSetlistHistory();
    QVERIFY(!m_manager->canRedo());
}

void TestSetlistHistory::statesShareTheSongs()
{
    run("add:A,B,C");
    run("clear");
    run("add:D");
    QVERIFY(m_manager->undo());
    QVERIFY(m_manager->undo());
    // The rows brought back are the library's songs, not copies.
    QCOMPARE(m_manager->setlistItems().size(), 3);
    for (const ListViewItem &row : std::as_const(m_manager->setlistItems()))
        QCOMPARE(row.item.get(), m_songs.value(row.item->title()).get());
}

void TestSetlistHistory::oldestStepsGoFirst()
{
    // Each pass adds one more row, and the first five steps fall out of the history. Undoing the
    // maxSteps that remain takes off as many rows and leaves 5.
    for (qsizetype i = 0; i < SetlistHistory::maxSteps + 5; ++i)
        run("add:A");
    qsizetype undone = 0;
    while (m_manager->undo())
        ++undone;
    QCOMPARE(undone, SetlistHistory::maxSteps);
    QCOMPARE(m_manager->setlistItems().size(), 5);
}

QTEST_GUILESS_MAIN(TestSetlistHistory)
#include "test_setlist_history.moc"
