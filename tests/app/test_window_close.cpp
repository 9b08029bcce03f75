// Closing the program's window keeps the window's new place and size in the settings, even
// when the process is killed right after the close. The program runs as a child process of this
// test, started as main() starts it; the child moves and resizes its window once it has painted,
// closes it as the user's click would, and tells the test on its standard output when the
// window is gone ("closed") and when its event loop has ended ("ended").
#include "app/my_app.h"
#include "core/settings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace quillory;

namespace {

const QRect oldPlace(20, 30, 900, 650);
const QRect newPlace(40, 50, 1000, 720);

void tell(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The child's part: moves and resizes the window after its first paint, then closes it.
class MoveThenClose : public QObject
{
public:
    explicit MoveThenClose(QWidget *window) : m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_moved) {
            m_moved = true;
            // As the settings keep it: where the frame goes, and the size inside it.
            m_window->move(newPlace.topLeft());
            m_window->resize(newPlace.size());
            // The close comes as a click would, after the window has taken its new geometry.
            QTimer::singleShot(0, m_window, [window = m_window] { window->close(); });
        } else if (event->type() == QEvent::Hide && m_moved) {
            tell("closed");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_moved = false;
};

int runProgramAndClose(int argc, char **argv)
{
    QApplication application(argc, argv);
    const std::unique_ptr<MyApp> app = startProgram(application);
    MoveThenClose closer(app.get());
    // Connected after the program's own handlers, which startProgram connected.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { tell("ended"); });
    endProcess(application.exec());
}

void writeSettings(const QString &path, const QRect &place)
{
    Settings settings;
    settings.winX = place.x();
    settings.winY = place.y();
    settings.winWidth = place.width();
    settings.winHeight = place.height();
    settings.tempoJump = 45;
    QSettings store(path, QSettings::IniFormat);
    settings.save(store);
}

// The window's place as the settings file holds it, or an empty rectangle when the file is not
// whole: some value missing or not readable.
QRect storedPlace(const QString &path)
{
    QSettings store(path, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return {};
    for (const char *key : {"winX", "winY", "winWidth", "winHeight", "tempoJump", "sources",
                            "currentSource", "darkTheme", "hiddenColumns"}) {
        if (!store.contains(QString::fromLatin1(key)))
            return {};
    }
    Settings settings;
    settings.load(store);
    if (settings.tempoJump != 45)
        return {};
    return QRect(int(settings.winX), int(settings.winY), int(settings.winWidth),
                 int(settings.winHeight));
}

} // namespace

class TestWindowClose : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsSurviveAKillAfterTheClose_data();
    void settingsSurviveAKillAfterTheClose();
};

void TestWindowClose::settingsSurviveAKillAfterTheClose_data()
{
    QTest::addColumn<QByteArray>("killAt");
    QTest::addColumn<bool>("mayBeOld");

    // The window is gone but the write on the worker may still run: the file holds the old
    // settings or the new ones, each of them whole.
    QTest::newRow("killed as the window goes") << QByteArray("closed") << true;
    // The event loop ends only once the write is on the disk.
    QTest::newRow("killed as the event loop ends") << QByteArray("ended") << false;
    QTest::newRow("not killed") << QByteArray() << false;
}

void TestWindowClose::settingsSurviveAKillAfterTheClose()
{
    QFETCH(QByteArray, killAt);
    QFETCH(bool, mayBeOld);

    // A few rounds, so that a kill in the middle of the write has its chances.
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        writeSettings(path, oldPlace);
        QCOMPARE(storedPlace(path), oldPlace);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_SETTINGS"), path);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLORY_CLOSE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(child.waitForStarted(), qPrintable(child.errorString()));

        QByteArray told;
        if (!killAt.isEmpty()) {
            while (!told.contains(killAt + '\n') && child.waitForReadyRead(30000))
                told += child.readAllStandardOutput();
            child.kill(); // no chance to finish what it was doing
        }
        QVERIFY(child.waitForFinished(30000));
        told += child.readAllStandardOutput();
        if (killAt.isEmpty()) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            QCOMPARE(told, QByteArray("closed\nended\n"));
        } else {
            QVERIFY2(told.contains(killAt + '\n'), told.constData());
        }

        const QRect stored = storedPlace(path);
        if (mayBeOld && stored == oldPlace)
            continue;
        QCOMPARE(stored, newPlace);
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUILLORY_CLOSE_CHILD"))
        return runProgramAndClose(argc, argv);
    QCoreApplication application(argc, argv);
    TestWindowClose test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_close.moc"
