#pragma once

// What the benchmarks that time a whole window process share: the child processes they start
// (this same program, in a mode of its own), the bare Qt window those are measured against, and
// the rounds that take turns between the two kinds.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QMainWindow>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

// The environment of a child: the settings file given, and Qt's offscreen platform unless a
// platform is set.
inline QProcessEnvironment childEnvironment(const QString &settingsPath)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORY_SETTINGS"), settingsPath);
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

struct ChildTimes
{
    double markedMs = -1; // from the start to the line the child prints, beginning with `marker`
    double endedMs = -1;  // from the start to the end of the process
};

// Runs this program as a child with the arguments; both times are -1 when it did not print the
// marker or did not end well.
inline ChildTimes runChild(const QStringList &arguments, const QProcessEnvironment &environment,
                           const char *marker)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (!child.canReadLine() && child.waitForReadyRead(60000)) { }
    if (!child.canReadLine() || !child.readLine().startsWith(marker))
        return {};
    ChildTimes times;
    times.markedMs = double(clock.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0)
        return {};
    times.endedMs = double(clock.nsecsElapsed()) / 1e6;
    return times;
}

// The bare window: a main window with one list view of the rows given. `watch` is called with
// it before it is shown, to tell the parent when it is painted or to close it.
inline int bareWindow(int argc, char **argv, const QStringList &rows,
                      const std::function<void(QMainWindow &)> &watch)
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *list = new QListView(&window);
    list->setModel(new QStringListModel(rows, &window));
    window.setCentralWidget(list);
    window.resize(1000, 700);
    watch(window);
    window.show();
    return application.exec();
}

// Runs each of `kinds` once untimed (kind(false)), so that none pays for reading its libraries
// from disk, then every round runs all of them (kind(true)), in turns that change their order
// from round to round; a round counts the milliseconds that roundMs gives after it. Gives false
// when a child failed, after telling the benchmark.
inline bool runInTurns(benchmark::State &state,
                       const std::vector<std::function<bool(bool counted)>> &kinds,
                       const std::function<double()> &roundMs)
{
    for (const std::function<bool(bool)> &kind : kinds)
        kind(false);
    bool forward = true;
    for (auto _ : state) {
        bool ran = true;
        for (size_t i = 0; i < kinds.size(); ++i)
            ran = kinds[forward ? i : kinds.size() - 1 - i](true) && ran;
        forward = !forward;
        if (!ran) {
            state.SkipWithError("a window process failed");
            return false;
        }
        state.SetIterationTime(roundMs() / 1e3);
    }
    return true;
}
