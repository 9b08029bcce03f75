// The song folder stays live: files added, changed or removed while the screen shows the folder
// are followed by one read of the folder per burst, keeping the list shown, the selection, the
// scroll position and the working setlist; the working setlist's own file, changed on disk, is
// taken again when nothing would be lost and only when the user says so otherwise.
#include "pages/home_page_fixture.h"

#include "core/folder_watch.h"
#include "core/source_loader.h"

#include <QScopeGuard>
#include <QScrollBar>

#include <atomic>

using namespace quillory;

namespace {

constexpr int kQuietMs = 150;

} // namespace

class TestLiveFolder : public QObject
{
    Q_OBJECT

private:
    HomePageFixture f;

    // Waits for the reads a change gives, and a while longer for any that should not come.
    int loadsAfter(const std::function<void()> &change)
    {
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        change();
        if (!loaded.wait(5000))
            return 0;
        QTest::qWait(kQuietMs * 4);
        return int(loaded.count());
    }

    void overwrite(const QString &name, const QByteArray &bytes)
    {
        QFile file(f.folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QStringList sourceArtists() const
    {
        QStringList artists;
        for (const ListViewItem &row : f.hpm->sourceItems())
            artists.append(row.item->artist());
        return artists;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.setUp());
        f.page->folderWatch().setEnabled(true);
        f.page->folderWatch().setQuietTime(kQuietMs);
        f.page->folderWatch().watch(f.folder.path(), false);
    }
    void init() { f.reset(); }

    void libraryFollowsAddChangeAndRemove()
    {
        // A sync of many files in runs: one read.
        QCOMPARE(loadsAfter([&] {
                     for (int run = 0; run < 10; ++run) {
                         for (int i = 0; i < 30; ++i) {
                             const QByteArray name = QStringLiteral("zz%1-%2.cho")
                                                         .arg(run, 2, 10, QChar(u'0'))
                                                         .arg(i, 2, 10, QChar(u'0'))
                                                         .toUtf8();
                             f.writeSong(name.constData(), "{title: Zulu}\n");
                         }
                         QTest::qWait(kQuietMs / 5);
                     }
                 }),
                 1);
        QCOMPARE(f.hpm->sourceItems().size(), 308);

        // The user is somewhere down the list with songs selected and a setlist begun.
        f.addToSetlist({0, 1});
        f.hpm->sourceSelect(2);
        f.hpm->sourceSelect(6);
        f.page->build(MyHomePage::SourceRows);
        QScrollBar *bar = f.sourceList()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scroll = bar->value();
        const QStringList setlist = f.titles(f.hpm->setlistItems());

        // A song changed in place.
        QCOMPARE(loadsAfter([&] {
                     QFile file(f.folder.filePath("charlie.cho"));
                     QVERIFY(file.open(QIODevice::Append));
                     file.write("{artist: Charlie's New Band}\n");
                 }),
                 1);
        QCOMPARE(sourceArtists().value(2), QStringLiteral("Charlie's New Band"));
        QCOMPARE(HomePageFixture::selectedRows(f.hpm->sourceItems()), (QList<int>{2, 6}));
        QTRY_COMPARE(bar->value(), scroll);
        QCOMPARE(f.titles(f.hpm->setlistItems()), setlist);
        QVERIFY(f.hpm->sourceItems()[0].used && f.hpm->sourceItems()[1].used);

        // A song removed, one added.
        QCOMPARE(loadsAfter([&] {
                     QVERIFY(QFile::remove(f.folder.filePath("golf.cho")));
                 }),
                 1);
        QCOMPARE(f.hpm->sourceItems().size(), 307);
        QCOMPARE(loadsAfter([&] {
                     f.writeSong("aaa.cho", "{title: Aaa}\n");
                 }),
                 1);
        QCOMPARE(f.hpm->sourceItems().first().item->title(), QStringLiteral("Aaa"));
        // A file that is no song reads nothing.
        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.writeSong("notes.md", "x");
        QTest::qWait(kQuietMs * 5);
        QCOMPARE(loaded.count(), 0);
    }

    void savedSetlistChangedOnDiskIsTakenAgain()
    {
        f.page->loadSetlist(QStringLiteral("Gig"));
        QVERIFY(!f.hpm->modified());
        QCOMPARE(loadsAfter([&] {
                     overwrite("Setlists/Gig.txt", "charlie\n- Encore -\n");
                 }),
                 1);
        QCOMPARE(f.titles(f.hpm->setlistItems()), (QStringList{"Charlie", "Encore"}));
        QVERIFY(!f.hpm->modified());
        QVERIFY(!f.prompts().lastOkCancelRequest());
    }

    void changedSetlistAsksBeforeItIsTakenAgain()
    {
        overwrite("Setlists/Gig.txt", "alpha\nbravo\n");
        QTest::qWait(kQuietMs * 4);
        QTRY_VERIFY(!f.gdm->isLoading());
        f.page->loadSetlist(QStringLiteral("Gig"));
        f.addToSetlist({3});
        QVERIFY(f.hpm->modified());
        const QStringList mine = f.titles(f.hpm->setlistItems());

        f.prompts().setNextOkCancel(false);
        QCOMPARE(loadsAfter([&] {
                     overwrite("Setlists/Gig.txt", "echo\n");
                 }),
                 1);
        QVERIFY(f.prompts().lastOkCancelRequest().value_or(QString()).contains("\"Gig\""));
        QCOMPARE(f.titles(f.hpm->setlistItems()), mine);
        QVERIFY(f.hpm->modified());

        f.prompts().setNextOkCancel(true);
        QCOMPARE(loadsAfter([&] {
                     overwrite("Setlists/Gig.txt", "foxtrot\n");
                 }),
                 1);
        QCOMPARE(f.titles(f.hpm->setlistItems()), QStringList{"Foxtrot"});
        QVERIFY(!f.hpm->modified());
    }

    // A file added to a folder while the folder is being read, after the reader listed it, is
    // missed by that read; the folder is watched from before the read, so another read follows.
    void fileAddedWhileTheFolderIsReadIsFollowed()
    {
        QTemporaryDir other;
        QVERIFY(other.isValid());
        const auto write = [&](const QString &name, const QByteArray &text) {
            QFile file(other.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        QVERIFY(write("one.cho", "{title: One}\n"));
        f.gdm->settings.sources.append({QStringLiteral("Other"), other.path()});
        // The hook runs on the loader's worker, after the listing, as the first file is read.
        std::atomic<bool> added{false};
        setReadHookForTests([&](const QString &path) {
            if (path.endsWith(QLatin1StringView(".cho")) && !added.exchange(true))
                write("late.cho", "{title: Late}\n");
            return true;
        });
        const auto restore = qScopeGuard([&] {
            setReadHookForTests({});
            f.gdm->settings.sources.removeLast();
            QSignalSpy back(f.page, &MyHomePage::sourceLoaded);
            f.page->switchSource(QStringLiteral("Test"));
            QVERIFY(back.wait(5000));
        });

        QSignalSpy loaded(f.page, &MyHomePage::sourceLoaded);
        f.page->switchSource(QStringLiteral("Other"));
        QVERIFY(loaded.wait(5000));
        QVERIFY(added);
        QCOMPARE(f.titles(f.hpm->sourceItems()), QStringList{"One"});
        setReadHookForTests({});
        QTRY_COMPARE_WITH_TIMEOUT(f.titles(f.hpm->sourceItems()), (QStringList{"Late", "One"}),
                                  kQuietMs * 20);
    }
};

QTEST_MAIN(TestLiveFolder)
#include "test_live_folder.moc"
