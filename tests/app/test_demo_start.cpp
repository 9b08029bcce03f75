// Starts the built program through "scripts/run --demo", which writes throwaway settings whose
// active source is the example library, and lets it end by itself after the first load.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Both tests run the real start script and differ in what QUILLORY_BINARY names: the built program
// in the first, a small shell script in the second.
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
        // A missing or empty folder would give a count of 0, which a program that loaded nothing
        // could match.
        QVERIFY(!songFiles.isEmpty());

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform lets the program open its windows on a machine without a
        // display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLORY_BINARY"), QStringLiteral(QUILLORY_EXECUTABLE));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLORY_SOURCE_DIR "/scripts/run"),
                      {QStringLiteral("--demo"), QStringLiteral("--self-test-exit")});
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
        if (!program.waitForFinished(60000)) {
            // QFAIL returns from the test, so the process is ended and waited for first; otherwise
            // QProcess would be destroyed while it still runs.
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end by itself after loading");
        }
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        // The number of songs must be all there is on standard output; one more line printed there
        // fails the test.
        QCOMPARE(printed, QString::number(songFiles.size()));
    }

    // Saving or printing in the demo writes into its song folder, so that folder must be a copy:
    // a stand-in program reports the settings it was given and the folder they name.
    void demoWorksOnACopyOfTheExamples()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString standIn = dir.filePath(QStringLiteral("stand-in"));
        QFile script(standIn);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Prints the settings file, then lists the "library" folder beside it. The echo keeps the
        // first file name off the last settings line.
        script.write("#!/bin/sh\n"
                     "cat \"$QUILLORY_SETTINGS\"\n"
                     "echo\n"
                     "ls \"$(dirname \"$QUILLORY_SETTINGS\")/library\"\n");
        // Closing flushes the script to disk, and a system may refuse to run a file that is still
        // open for writing.
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLORY_BINARY"), standIn);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLORY_SOURCE_DIR "/scripts/run"), {QStringLiteral("--demo")});
        // This waits for the start too, so a script that cannot be started also fails here.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString printed = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(printed.contains(QStringLiteral("currentSource=Demo")), qPrintable(printed));
        QVERIFY2(!printed.contains(QStringLiteral(QUILLORY_SOURCE_DIR "/examples")),
                 qPrintable(printed));
        // A path outside the examples could still name an empty folder; these two names show that
        // the content was copied.
        QVERIFY2(printed.contains(QStringLiteral("Harbour Lights.cho")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Setlists")), qPrintable(printed));
    }
};

QTEST_GUILESS_MAIN(TestDemoStart)
#include "test_demo_start.moc"
