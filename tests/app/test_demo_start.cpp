// Starts the built program the way "scripts/run --demo" does, with its own throwaway settings
// whose active source is the example library, and lets it end by itself after the first load.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestDemoStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsTheExampleLibraryAndEnds()
    {
        const QString library = QStringLiteral(QUILLORY_SOURCE_DIR "/examples/library");
        const QStringList songFiles =
            QDir(library).entryList({QStringLiteral("*.txt"), QStringLiteral("*.cho"),
                                     QStringLiteral("*.pro"), QStringLiteral("*.chopro")},
                                    QDir::Files);
        QVERIFY(!songFiles.isEmpty());

        QTemporaryDir settingsDir;
        QVERIFY(settingsDir.isValid());
        const QString ini = settingsDir.filePath(QStringLiteral("Quillory.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The same form the demo script writes: the sources list as a list of JSON texts.
        QString jsonPath = library;
        jsonPath.replace(u'\\', QStringLiteral("\\\\\\\\"));
        file.write(QStringLiteral("[General]\ncurrentSource=Demo\n"
                                  "sources=\"{\\\"name\\\":\\\"Demo\\\",\\\"path\\\":\\\"%1\\\"}\"\n")
                       .arg(jsonPath)
                       .toUtf8());
        file.close();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLORY_SETTINGS"), ini);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLORY_EXECUTABLE), {QStringLiteral("--self-test-exit")});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end by itself after loading");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        QCOMPARE(printed, QString::number(songFiles.size()));
    }
};

QTEST_GUILESS_MAIN(TestDemoStart)
#include "test_demo_start.moc"
