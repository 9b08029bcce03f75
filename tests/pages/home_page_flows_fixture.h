#pragma once

// The home screen fixture with a second source, "Other", and what the tests of loads, the
// drawer and the file flows need: waiting for a load, putting the library back as the fixture
// made it, and noticing a menu or dialog that was not expected to open.

#include "pages/home_page_fixture.h"

#include "platform/alert_bar.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

using namespace quillory;

class FlowsFixture : public HomePageFixture
{
public:
    QTemporaryDir other; // songs: Oscar, Papa; no Setlists folder
    QTemporaryDir emptyFolder;

    bool setUp()
    {
        if (!other.isValid() || !emptyFolder.isValid())
            return false;
        writeFile(other.filePath(QStringLiteral("oscar.cho")), "{title: Oscar}\n{artist: Ola}\n{duration: 100}\n");
        writeFile(other.filePath(QStringLiteral("papa.cho")), "{title: Papa}\n{artist: Pia}\n{duration: 110}\n");
        return HomePageFixture::setUp();
    }

    QList<SourceEntry> standardSources() const
    {
        return {{QStringLiteral("Test"), folder.path()}, {QStringLiteral("Other"), other.path()}};
    }

    // The library as the fixture made it: both sources, "Test" active and read afresh, only the
    // setlist "Gig" saved, the settings stored.
    bool restore()
    {
        GlobalDataManager::setSourceReaderForTests({});
        QDir setlists(folder.filePath(QStringLiteral("Setlists")));
        for (const QString &name : setlists.entryList(QDir::Files)) {
            if (name != u"Gig.txt")
                setlists.remove(name);
        }
        writeFile(setlists.filePath(QStringLiteral("Gig.txt")),
                  "--- Set 1 ---\n/Bring capo\nalpha\nbravo\n- Thank you -\n");
        QDir(folder.path()).remove(QStringLiteral("india.cho"));
        gdm->settings.sources = standardSources();
        gdm->settings.currentSource = QStringLiteral("Test");
        gdm->settings.timeBetween = 0;
        gdm->settings.save();
        if (!waitForLoad(page->loadActiveSource()))
            return false;
        // Offscreen, a closed dialog leaves no window active; a desktop gives the keys back.
        QApplication::setActiveWindow(app.get());
        reset();
        for (AlertBar *alert : app->findChildren<AlertBar *>())
            delete alert;
        return hpm->sourceItems().size() == 8;
    }

    // Lets the event loop run until the load and the screen's follow-up are done.
    static bool waitForLoad(QFuture<void> future)
    {
        QElapsedTimer timer;
        timer.start();
        while (!future.isFinished() && timer.elapsed() < 10000)
            QTest::qWait(5);
        // The screen's follow-up runs from the event loop right after the load ends.
        QTest::qWait(20);
        return future.isFinished();
    }

    void writeSongFile(const QString &name, const char *text) { writeFile(folder.filePath(name), text); }

    static void writeFile(const QString &path, const char *text)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
};

// Closes every menu and modal dialog that opens while it lives and keeps their names, so that a
// test can show that none opened instead of hanging on one.
class UnexpectedPopups
{
public:
    QStringList seen;

    UnexpectedPopups()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                seen.append(popup->metaObject()->className());
                popup->close();
            }
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen.append(modal->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};
