#pragma once

// One settings screen for a whole test program, over its own GlobalDataManager. Each test starts
// from default settings, no version text, no links and the default alert time; after each, the
// preference store must still be unwritten, since the screen never saves.

#include "core/global_data.h"
#include "pages/settings_page/settings_page.h"
#include "platform/alert_bar.h"
#include "platform/source_dialog.h"
#include "recording_launcher.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace quillory;

using Sources = QList<SourceEntry>;

class SettingsPageFixture
{
public:
    QTemporaryDir dir;
    QString storePath;
    GlobalDataManager *gdm = nullptr;
    SettingsPage *page = nullptr;
    RecordingLauncher launcher;

    bool setUp()
    {
        if (!dir.isValid())
            return false;
        QStandardPaths::setTestModeEnabled(true);
        // Every test checks that the screen never wrote this store.
        storePath = dir.filePath(QStringLiteral("preferences.ini"));
        qputenv("QUILLORY_SETTINGS", storePath.toLocal8Bit());

        gdm = new GlobalDataManager;
        page = new SettingsPage(*gdm);
        page->setUrlLauncher(&launcher);
        page->resize(1100, 720);
        page->show();
        return QTest::qWaitForWindowExposed(page);
    }

    void tearDown()
    {
        delete page;
        delete gdm;
    }

    void reset()
    {
        gdm->settings = Settings();
        gdm->versionText.clear();
        launcher.reset();
        page->setLinks(QString(), QString());
        page->setAlertDuration(AlertBar::kDefaultDuration);
        for (AlertBar *bar : page->findChildren<AlertBar *>())
            delete bar;
        page->rebuild();
    }

    bool storeUntouched() const { return !QFileInfo::exists(storePath); }

    void setSources(const Sources &sources, const QString &current)
    {
        gdm->settings.sources = sources;
        gdm->settings.currentSource = current;
        page->rebuild();
    }
};

// A source row as the screen shows it.
struct ShownRow
{
    QString title;
    QString subtitle;
    bool filledIcon = false;
    bool deletable = false;
};

inline QList<ShownRow> shownRows(const QWidget *page)
{
    QList<ShownRow> rows;
    const QWidget *list = page->findChild<QWidget *>(QStringLiteral("sourcesList"));
    for (const QWidget *row :
         list->findChildren<QWidget *>(QStringLiteral("sourceRow"), Qt::FindDirectChildrenOnly)) {
        ShownRow shown;
        shown.title = row->findChild<QLabel *>(QStringLiteral("sourceTitle"))
                          ->property("fullText")
                          .toString();
        shown.subtitle = row->findChild<QLabel *>(QStringLiteral("sourceSubtitle"))
                             ->property("fullText")
                             .toString();
        shown.filledIcon
            = row->findChild<QLabel *>(QStringLiteral("sourceIcon"))->property("filled").toBool();
        shown.deletable
            = row->findChild<QToolButton *>(QStringLiteral("deleteSourceButton"))->isEnabled();
        rows.append(shown);
    }
    return rows;
}

inline QStringList shownTitles(const QWidget *page)
{
    QStringList titles;
    for (const ShownRow &row : shownRows(page))
        titles.append(row.title);
    return titles;
}

inline QWidget *rowOf(const QWidget *page, const QString &name)
{
    for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("sourceRow"))) {
        if (row->property("sourceName").toString() == name)
            return row;
    }
    return nullptr;
}

// Runs `act` on the source dialog as soon as it is open and modal; the flow that opened it
// waits in exec() meanwhile.
inline void whenSourceDialogOpens(QObject *context, std::function<void(SourceDialog *)> act)
{
    auto *poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act] {
        if (auto *dialog = qobject_cast<SourceDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}
