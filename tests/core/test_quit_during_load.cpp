// Quitting while a large source is being read: the read stops at the next file, so the program
// ends at once instead of waiting for the whole folder, and the cut-short read changes nothing.
#include "core/data_layer.h"
#include "core/global_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

using namespace quillory;

class TestQuitDuringLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quittingStopsTheReadAtTheNextFile()
    {
        QTemporaryDir store;
        QVERIFY(store.isValid());
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(store.filePath("settings.ini")));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const int songs = 200;
        for (int i = 0; i < songs; ++i) {
            QFile file(folder.filePath(QStringLiteral("song %1.cho").arg(i)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{title: Song}\n");
        }

        // Every file takes a moment, as on a slow network share.
        std::atomic<int> reads{0};
        setReadHookForTests([&reads](const QString &path) {
            if (path.endsWith(QLatin1String(".cho"))) {
                ++reads;
                QThread::msleep(5);
            }
            return true;
        });
        const auto restore = qScopeGuard([] {
            QThreadPool::globalInstance()->waitForDone();
            setReadHookForTests({});
        });

        GlobalDataManager globals;
        globals.settings.sources = {{QStringLiteral("Big"), folder.path()}};
        globals.settings.currentSource = QStringLiteral("Small");
        QFuture<void> load = globals.loadSource(QStringLiteral("Big"));
        QTRY_VERIFY(reads.load() >= 3);

        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        const int atQuit = reads.load();
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY2(
            reads.load() <= atQuit + 1,
            qPrintable(QStringLiteral("%1 files read after the quit").arg(reads.load() - atQuit)));
        QVERIFY(reads.load() < songs);

        // Nothing of the cut-short read is taken for the library.
        QTRY_VERIFY(load.isFinished());
        QVERIFY(globals.getAllSongs()->items.isEmpty());
        QCOMPARE(globals.settings.currentSource, QStringLiteral("Small"));
        QCOMPARE(globals.currentSourcePath, QString());
        QVERIFY(!globals.isLoading());
    }
};

QTEST_GUILESS_MAIN(TestQuitDuringLoad)
#include "test_quit_during_load.moc"
