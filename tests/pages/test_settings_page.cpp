#include "pages/settings_page/settings_page.h"
#include "platform/prompts.h"
#include "platform/source_dialog.h"
#include "platform/alert_bar.h"
#include "platform/switch_widget.h"
#include "core/global_data.h"
#include "core/service_locator.h"
#include "core/url_launcher.h"
#include "recording_launcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <optional>

using namespace quillory;

using Sources = QList<SourceEntry>;
using Answer = std::optional<SourceEntry>;

namespace {

struct ShownRow
{
    QString title;
    QString subtitle;
    bool filledIcon = false;
    bool deletable = false;
};

QList<ShownRow> shownRows(const QWidget *page)
{
    QList<ShownRow> rows;
    const QWidget *list = page->findChild<QWidget *>(QStringLiteral("sourcesList"));
    for (const QWidget *row :
         list->findChildren<QWidget *>(QStringLiteral("sourceRow"), Qt::FindDirectChildrenOnly)) {
        ShownRow shown;
        shown.title = row->findChild<QLabel *>(QStringLiteral("sourceTitle"))->property("fullText").toString();
        shown.subtitle =
            row->findChild<QLabel *>(QStringLiteral("sourceSubtitle"))->property("fullText").toString();
        shown.filledIcon = row->findChild<QLabel *>(QStringLiteral("sourceIcon"))->property("filled").toBool();
        shown.deletable = row->findChild<QToolButton *>(QStringLiteral("deleteSourceButton"))->isEnabled();
        rows.append(shown);
    }
    return rows;
}

QStringList shownTitles(const QWidget *page)
{
    QStringList titles;
    for (const ShownRow &row : shownRows(page))
        titles.append(row.title);
    return titles;
}

QWidget *rowOf(const QWidget *page, const QString &name)
{
    for (QWidget *row : page->findChildren<QWidget *>(QStringLiteral("sourceRow"))) {
        if (row->property("sourceName").toString() == name)
            return row;
    }
    return nullptr;
}

// Runs `act` on the source dialog as soon as it is open and modal; the flow that opened it
// waits in exec() meanwhile.
void whenSourceDialogOpens(QObject *context, std::function<void(SourceDialog *)> act)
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

} // namespace

class TestSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void createSource_data();
    void createSource();
    void editSource_data();
    void editSource();
    void addButtonRunsTheDialog();
    void editButtonFillsTheDialog();
    void sourceDialog();
    void subfolderCheckbox_data();
    void subfolderCheckbox();
    void deletingTheActiveSourceIsRefused();
    void deletingAnotherSource();
    void sourcesAreSortedInPlace();
    void subtitles();
    void longNameKeepsItsActiveMark();
    void typedPathIsMadeAbsolute_data();
    void typedPathIsMadeAbsolute();
    void sliderSnapsToTens_data();
    void sliderSnapsToTens();
    void sliderDragAndKeys();
    void switches();
    void printEnergyCurveSwitch();
    void backArrowEmitsClosed();
    void informationPanel();
    void helpPageShipsWithTheProgram();
    void refusedAddressShowsNothing();
    void linksOfAConfiguredWebSite_data();
    void linksOfAConfiguredWebSite();
    void takesGlobalDataFromTheRegistry();

private:
    void setSources(const Sources &sources, const QString &current);

    QTemporaryDir m_dir;
    QString m_storePath;
    GlobalDataManager *m_gdm = nullptr;
    SettingsPage *m_page = nullptr;
    RecordingLauncher m_launcher;
};

void TestSettingsPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    // Every test checks that the screen never wrote this store.
    m_storePath = m_dir.filePath(QStringLiteral("preferences.ini"));
    qputenv("QUILLORY_SETTINGS", m_storePath.toLocal8Bit());

    m_gdm = new GlobalDataManager;
    m_page = new SettingsPage(*m_gdm);
    m_page->setUrlLauncher(&m_launcher);
    m_page->resize(1100, 720);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
}

void TestSettingsPage::cleanupTestCase()
{
    delete m_page;
    delete m_gdm;
}

void TestSettingsPage::init()
{
    m_gdm->settings = Settings();
    m_gdm->versionText.clear();
    m_launcher.reset();
    m_page->setLinks(QString(), QString());
    m_page->setAlertDuration(AlertBar::kDefaultDuration);
    for (AlertBar *bar : m_page->findChildren<AlertBar *>())
        delete bar;
    m_page->rebuild();
}

void TestSettingsPage::cleanup()
{
    QVERIFY2(!QFileInfo::exists(m_storePath), "the settings screen wrote to the preference store");
}

void TestSettingsPage::setSources(const Sources &sources, const QString &current)
{
    m_gdm->settings.sources = sources;
    m_gdm->settings.currentSource = current;
    m_page->rebuild();
}

void TestSettingsPage::createSource_data()
{
    QTest::addColumn<Sources>("before");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Sources>("after");

    const SourceEntry def{QStringLiteral("Default"), QString()};
    const SourceEntry gigs{QStringLiteral("Gigs"), QStringLiteral("/music/gigs")};
    QTest::newRow("a new name is added") << Sources{def} << Answer(gigs) << Sources{def, gigs};
    QTest::newRow("a new name is sorted into place")
        << Sources{gigs} << Answer(SourceEntry{QStringLiteral("Acoustic"), QStringLiteral("/a")})
        << Sources{{QStringLiteral("Acoustic"), QStringLiteral("/a")}, gigs};
    QTest::newRow("an existing name takes the new path, no second entry")
        << Sources{def, gigs} << Answer(SourceEntry{QStringLiteral("Gigs"), QStringLiteral("/new")})
        << Sources{def, {QStringLiteral("Gigs"), QStringLiteral("/new")}};
    QTest::newRow("names and paths are kept as typed")
        << Sources{def} << Answer(SourceEntry{QStringLiteral(" Gigs "), QStringLiteral(" C:\\Songs ")})
        << Sources{{QStringLiteral(" Gigs "), QStringLiteral(" C:\\Songs ")}, def};
    QTest::newRow("cancel changes nothing") << Sources{def, gigs} << Answer() << Sources{def, gigs};
    QTest::newRow("an empty name changes nothing")
        << Sources{def} << Answer(SourceEntry{QString(), QStringLiteral("/x")}) << Sources{def};
    QTest::newRow("a new source that reads its subfolders")
        << Sources{def} << Answer(SourceEntry{QStringLiteral("Nested"), QStringLiteral("/n"), true})
        << Sources{def, {QStringLiteral("Nested"), QStringLiteral("/n"), true}};
    QTest::newRow("an existing name takes the subfolder choice too")
        << Sources{def, gigs} << Answer(SourceEntry{QStringLiteral("Gigs"), QStringLiteral("/music/gigs"), true})
        << Sources{def, {QStringLiteral("Gigs"), QStringLiteral("/music/gigs"), true}};
}

void TestSettingsPage::createSource()
{
    QFETCH(Sources, before);
    QFETCH(Answer, answer);
    QFETCH(Sources, after);

    setSources(before, QStringLiteral("Default"));
    Prompts::instance().setNextSource(answer);
    m_page->_createSource();

    QCOMPARE(m_gdm->settings.sources, after);
    QStringList expectedTitles;
    for (const SourceEntry &entry : after)
        expectedTitles.append(entry.name == QLatin1String("Default") ? entry.name + QStringLiteral(" (active)")
                                                                     : entry.name);
    QCOMPARE(shownTitles(m_page), expectedTitles);
    QCOMPARE(m_gdm->settings.currentSource, QStringLiteral("Default"));
}

void TestSettingsPage::editSource_data()
{
    QTest::addColumn<QString>("edited");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Sources>("after");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("titles");

    const SourceEntry alpha{QStringLiteral("Alpha"), QStringLiteral("/a")};
    const SourceEntry beta{QStringLiteral("Beta"), QStringLiteral("/b")};
    QTest::newRow("renaming the active source keeps it active")
        << QStringLiteral("Alpha") << Answer(SourceEntry{QStringLiteral("Gamma"), QStringLiteral("/g")})
        << Sources{beta, {QStringLiteral("Gamma"), QStringLiteral("/g")}} << QStringLiteral("Gamma")
        << QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma (active)")};
    QTest::newRow("renaming another source")
        << QStringLiteral("Beta") << Answer(SourceEntry{QStringLiteral("Delta"), QStringLiteral("/d")})
        << Sources{alpha, {QStringLiteral("Delta"), QStringLiteral("/d")}} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Delta")};
    QTest::newRow("a new path for the active source")
        << QStringLiteral("Alpha") << Answer(SourceEntry{QStringLiteral("Alpha"), QString()})
        << Sources{{QStringLiteral("Alpha"), QString()}, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
    QTest::newRow("the name of another source: both entries stay")
        << QStringLiteral("Beta") << Answer(SourceEntry{QStringLiteral("Alpha"), QStringLiteral("/b2")})
        << Sources{alpha, {QStringLiteral("Alpha"), QStringLiteral("/b2")}} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Alpha (active)")};
    QTest::newRow("cancel changes nothing")
        << QStringLiteral("Alpha") << Answer() << Sources{alpha, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
    QTest::newRow("an empty name changes nothing")
        << QStringLiteral("Alpha") << Answer(SourceEntry{QString(), QStringLiteral("/z")})
        << Sources{alpha, beta} << QStringLiteral("Alpha")
        << QStringList{QStringLiteral("Alpha (active)"), QStringLiteral("Beta")};
}

void TestSettingsPage::editSource()
{
    QFETCH(QString, edited);
    QFETCH(Answer, answer);
    QFETCH(Sources, after);
    QFETCH(QString, current);
    QFETCH(QStringList, titles);

    setSources({{QStringLiteral("Alpha"), QStringLiteral("/a")}, {QStringLiteral("Beta"), QStringLiteral("/b")}},
               QStringLiteral("Alpha"));
    Prompts::instance().setNextSource(answer);
    m_page->_editSource(edited, edited == QLatin1String("Alpha") ? QStringLiteral("/a") : QStringLiteral("/b"));

    QCOMPARE(m_gdm->settings.sources, after);
    QCOMPARE(m_gdm->settings.currentSource, current);
    QCOMPARE(shownTitles(m_page), titles);
    // The active row has the filled box and cannot be deleted; the others the reverse.
    for (const ShownRow &row : shownRows(m_page)) {
        const bool active = row.title.endsWith(QLatin1String(" (active)"));
        QCOMPARE(row.filledIcon, active);
        QCOMPARE(row.deletable, !active);
    }
}

void TestSettingsPage::addButtonRunsTheDialog()
{
    setSources({{QStringLiteral("Default"), QString()}}, QStringLiteral("Default"));
    QString heading;
    QString nameAtOpen = QStringLiteral("unset");
    QString pathAtOpen = QStringLiteral("unset");
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        heading = dialog->findChild<QLabel *>(QStringLiteral("sourceDialogHeading"))->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        auto *path = dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"));
        nameAtOpen = name->text();
        pathAtOpen = path->text();
        name->setText(QStringLiteral("Rehearsal"));
        path->setText(QStringLiteral("/songs/rehearsal"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("addSourceButton")), Qt::LeftButton);

    QCOMPARE(heading, QStringLiteral("Create new Source"));
    QCOMPARE(nameAtOpen, QString());
    QCOMPARE(pathAtOpen, QString());
    const Sources expected{{QStringLiteral("Default"), QString()},
                           {QStringLiteral("Rehearsal"), QStringLiteral("/songs/rehearsal")}};
    QCOMPARE(m_gdm->settings.sources, expected);
    QCOMPARE(shownRows(m_page).last().subtitle, QStringLiteral("/songs/rehearsal"));
}

void TestSettingsPage::editButtonFillsTheDialog()
{
    setSources({{QStringLiteral("Live"), QStringLiteral("/live")}, {QStringLiteral("Studio"), QStringLiteral("/studio")}},
               QStringLiteral("Studio"));
    QString heading;
    QString nameAtOpen;
    QString pathAtOpen;
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        heading = dialog->findChild<QLabel *>(QStringLiteral("sourceDialogHeading"))->text();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        nameAtOpen = name->text();
        pathAtOpen = dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))->text();
        name->setText(QStringLiteral("Studio B"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    QWidget *studio = rowOf(m_page, QStringLiteral("Studio"));
    QVERIFY(studio);
    QTest::mouseClick(studio->findChild<QToolButton *>(QStringLiteral("editSourceButton")), Qt::LeftButton);

    QCOMPARE(heading, QStringLiteral("Edit Source properties"));
    QCOMPARE(nameAtOpen, QStringLiteral("Studio"));
    QCOMPARE(pathAtOpen, QStringLiteral("/studio"));
    QCOMPARE(m_gdm->settings.currentSource, QStringLiteral("Studio B"));
    QCOMPARE(shownTitles(m_page), (QStringList{QStringLiteral("Live"), QStringLiteral("Studio B (active)")}));
}

void TestSettingsPage::sourceDialog()
{
    Prompts &prompts = Prompts::instance();
    for (const bool accept : {true, false}) {
        SourceDialog dialog(QStringLiteral("Create new Source"), QStringLiteral("Band"),
                            QStringLiteral("/start/here"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("sourceNameField"));
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("sourcePathField"));
        auto *browse = dialog.findChild<QPushButton *>(QStringLiteral("browseButton"));
        auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("cancelButton"));
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("okButton"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Create new Source"));
        QCOMPARE(dialog.focusWidget(), name);
        QCOMPARE(name->parentWidget()->width(), 350);
        QVERIFY(cancel->mapTo(&dialog, QPoint()).x() < ok->mapTo(&dialog, QPoint()).x());

        // "..." starts in the folder of the Path field; a chosen folder replaces it, a
        // cancelled picker leaves it.
        prompts.setNextFolder(QStringLiteral("/chosen/folder"));
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(prompts.lastStartFolder(), QStringLiteral("/start/here"));
        QCOMPARE(path->text(), QStringLiteral("/chosen/folder"));
        prompts.setNextFolder(std::nullopt);
        QTest::mouseClick(browse, Qt::LeftButton);
        QCOMPARE(prompts.lastStartFolder(), QStringLiteral("/chosen/folder"));
        QCOMPARE(path->text(), QStringLiteral("/chosen/folder"));

        name->setText(QStringLiteral("  Band two "));
        QTest::mouseClick(accept ? ok : cancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.entry(), (SourceEntry{QStringLiteral("  Band two "), QStringLiteral("/chosen/folder")}));
    }
}

void TestSettingsPage::subfolderCheckbox_data()
{
    QTest::addColumn<bool>("create"); // "Add new..." rather than a row's pencil
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("after");
    QTest::newRow("edit: turned on") << false << false << true << true;
    QTest::newRow("edit: shown on, kept") << false << true << false << true;
    QTest::newRow("edit: shown on, turned off") << false << true << true << false;
    QTest::newRow("edit: left off") << false << false << false << false;
    QTest::newRow("new source: off until ticked") << true << false << true << true;
}

// The source dialog shows the source's choice about subfolders and hands back what is ticked.
void TestSettingsPage::subfolderCheckbox()
{
    QFETCH(bool, create);
    QFETCH(bool, before);
    QFETCH(bool, click);
    QFETCH(bool, after);
    setSources({{QStringLiteral("Live"), QStringLiteral("/live"), before}}, QStringLiteral("Live"));
    std::optional<bool> shown;
    QString label;
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("includeSubfoldersBox"));
        if (!box) {
            dialog->reject();
            return;
        }
        shown = box->isChecked();
        label = box->text();
        if (create) {
            dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"))->setText(QStringLiteral("Live"));
            dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))->setText(QStringLiteral("/live"));
        }
        if (click)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    if (create) {
        QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("addSourceButton")), Qt::LeftButton);
    } else {
        QWidget *live = rowOf(m_page, QStringLiteral("Live"));
        QVERIFY(live);
        QTest::mouseClick(live->findChild<QToolButton *>(QStringLiteral("editSourceButton")), Qt::LeftButton);
    }
    QCOMPARE(shown, std::optional<bool>(create ? false : before));
    QCOMPARE(label, QStringLiteral("Include subfolders"));
    QCOMPARE(m_gdm->settings.sources, (Sources{{QStringLiteral("Live"), QStringLiteral("/live"), after}}));
}

void TestSettingsPage::deletingTheActiveSourceIsRefused()
{
    const Sources sources{{QStringLiteral("Live"), QStringLiteral("/l")}, {QStringLiteral("Studio"), QStringLiteral("/s")}};
    setSources(sources, QStringLiteral("Live"));
    QVERIFY(!rowOf(m_page, QStringLiteral("Live"))->findChild<QToolButton *>(QStringLiteral("deleteSourceButton"))->isEnabled());

    // A page as the program makes it: the alert stays three seconds.
    {
        SettingsPage fresh(*m_gdm);
        fresh.resize(900, 600);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        fresh._deleteSource(QStringLiteral("Live"));
        auto *bar = fresh.findChild<AlertBar *>(QStringLiteral("alertBar"));
        QVERIFY(bar);
        QCOMPARE(bar->duration(), 3000);
    }
    QCOMPARE(m_gdm->settings.sources, sources);

    m_page->setAlertDuration(150);
    m_page->_deleteSource(QStringLiteral("Live"));
    QCOMPARE(m_gdm->settings.sources, sources);
    QCOMPARE(shownRows(m_page).size(), 2);
    auto *bar = m_page->findChild<AlertBar *>(QStringLiteral("alertBar"));
    QVERIFY(bar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Can't delete active source!"));
    QCOMPARE(bar->color(), AlertBar::warningColor());
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("alertText"))->text(), QStringLiteral("Can't delete active source!"));
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("alertIcon")));
    // Near the foot of the window, centred.
    QVERIFY(bar->geometry().bottom() > m_page->height() * 3 / 4);
    QVERIFY(bar->geometry().bottom() < m_page->height());
    QVERIFY(qAbs(bar->geometry().center().x() - m_page->width() / 2) <= 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->findChildren<AlertBar *>().isEmpty(), 2000);
}

void TestSettingsPage::deletingAnotherSource()
{
    setSources({{QStringLiteral("Live"), QStringLiteral("/l")},
                {QStringLiteral("Studio"), QStringLiteral("/s")},
                {QStringLiteral("Zoo"), QString()}},
               QStringLiteral("Live"));
    QWidget *studio = rowOf(m_page, QStringLiteral("Studio"));
    QVERIFY(studio);
    QTest::mouseClick(studio->findChild<QToolButton *>(QStringLiteral("deleteSourceButton")), Qt::LeftButton);

    const Sources expected{{QStringLiteral("Live"), QStringLiteral("/l")}, {QStringLiteral("Zoo"), QString()}};
    QCOMPARE(m_gdm->settings.sources, expected);
    QCOMPARE(shownTitles(m_page), (QStringList{QStringLiteral("Live (active)"), QStringLiteral("Zoo")}));
    QVERIFY(m_page->findChildren<AlertBar *>().isEmpty());
}

void TestSettingsPage::sourcesAreSortedInPlace()
{
    m_gdm->settings.sources = {{QStringLiteral("beta"), QStringLiteral("/1")},
                               {QStringLiteral("Alpha"), QStringLiteral("/2")},
                               {QStringLiteral("alpha"), QStringLiteral("/3")}};
    m_gdm->settings.currentSource = QStringLiteral("alpha");
    m_page->hide();
    m_page->show(); // showing the screen is enough
    QVERIFY(QTest::qWaitForWindowExposed(m_page));

    QCOMPARE(shownTitles(m_page),
             (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha (active)"), QStringLiteral("beta")}));
    const Sources stored{{QStringLiteral("Alpha"), QStringLiteral("/2")},
                         {QStringLiteral("alpha"), QStringLiteral("/3")},
                         {QStringLiteral("beta"), QStringLiteral("/1")}};
    QCOMPARE(m_gdm->settings.sources, stored);
}

void TestSettingsPage::subtitles()
{
    const QString longPath = QStringLiteral("/home/musician/") + QString(QStringLiteral("very long folder name/")).repeated(8);
    setSources({{QStringLiteral("Empty"), QString()}, {QStringLiteral("Long"), longPath}}, QStringLiteral("Empty"));

    QWidget *empty = rowOf(m_page, QStringLiteral("Empty"));
    auto *emptySubtitle = empty->findChild<QLabel *>(QStringLiteral("sourceSubtitle"));
    QTRY_COMPARE(emptySubtitle->text(), QStringLiteral("<path not set>"));

    // A long path is cut before its last folder, which tells sources apart, and follows the
    // width of its row.
    auto *longSubtitle = rowOf(m_page, QStringLiteral("Long"))->findChild<QLabel *>(QStringLiteral("sourceSubtitle"));
    const QString lastFolder = QStringLiteral("…/very long folder name/");
    QTRY_VERIFY2(longSubtitle->text().endsWith(lastFolder), qPrintable(longSubtitle->text()));
    QVERIFY(longPath.startsWith(longSubtitle->text().chopped(lastFolder.size())));
    QCOMPARE(longSubtitle->toolTip(), longPath);
    QVERIFY(longSubtitle->fontMetrics().horizontalAdvance(longSubtitle->text()) <= longSubtitle->width());
    const QString wide = longSubtitle->text();
    auto *box = m_page->findChild<QWidget *>(QStringLiteral("sourcesBox"));
    const auto restoreWidth = qScopeGuard([box] {
        box->setMinimumWidth(0);
        box->setMaximumWidth(QWIDGETSIZE_MAX);
    });
    box->setFixedWidth(320);
    QTRY_VERIFY(longSubtitle->text().size() < wide.size());
    QVERIFY2(longSubtitle->text().endsWith(lastFolder), qPrintable(longSubtitle->text()));
}

void TestSettingsPage::longNameKeepsItsActiveMark()
{
    const QString name = QStringLiteral("Songs for the long summer tour of the northern harbour towns");
    setSources({{name, QStringLiteral("/t")}, {QStringLiteral("R&B"), QStringLiteral("/r")}}, name);
    auto *title = rowOf(m_page, name)->findChild<QLabel *>(QStringLiteral("sourceTitle"));
    QTRY_VERIFY2(title->text().endsWith(QStringLiteral("… (active)")), qPrintable(title->text()));
    QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->width());
    QCOMPARE(title->toolTip(), name + QStringLiteral(" (active)"));
    QCOMPARE(rowOf(m_page, QStringLiteral("R&B"))->findChild<QLabel *>(QStringLiteral("sourceTitle"))->text(),
             QStringLiteral("R&B"));
}

void TestSettingsPage::typedPathIsMadeAbsolute_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    const QDir here = QDir::current();
    QTest::newRow("relative") << "lib" << QDir::toNativeSeparators(here.filePath(QStringLiteral("lib")));
    QTest::newRow("relative, with dots and a trailing slash")
        << "songs/../lib/./live/" << QDir::toNativeSeparators(here.filePath(QStringLiteral("lib/live")));
    QTest::newRow("home folder") << "~/Songs" << QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("Songs")));
    QTest::newRow("absolute, cleaned") << "/music//gigs/" << QDir::toNativeSeparators(QStringLiteral("/music/gigs"));
    QTest::newRow("empty stays empty") << "" << "";
}

void TestSettingsPage::typedPathIsMadeAbsolute()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    setSources({{QStringLiteral("Default"), QString()}}, QStringLiteral("Default"));
    whenSourceDialogOpens(this, [&](SourceDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("sourceNameField"))->setText(QStringLiteral("Typed"));
        dialog->findChild<QLineEdit *>(QStringLiteral("sourcePathField"))->setText(typed);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    m_page->_createSource();
    QVERIFY(QDir::isAbsolutePath(stored) || stored.isEmpty());
    QCOMPARE(m_gdm->settings.sources.last(), (SourceEntry{QStringLiteral("Typed"), stored}));
}

void TestSettingsPage::sliderSnapsToTens_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("3 rounds down") << 3 << 0;
    QTest::newRow("5 rounds up") << 5 << 10;
    QTest::newRow("37") << 37 << 40;
    QTest::newRow("44") << 44 << 40;
    QTest::newRow("70 stays") << 70 << 70;
    QTest::newRow("118") << 118 << 120;
    QTest::newRow("120 is the top") << 120 << 120;
    QTest::newRow("above the top") << 500 << 120;
    QTest::newRow("below zero") << -7 << 0;
}

void TestSettingsPage::sliderSnapsToTens()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    m_gdm->settings.timeBetween = 60;
    m_page->rebuild();
    auto *slider = m_page->findChild<QSlider *>(QStringLiteral("timeBetweenSlider"));
    auto *number = m_page->findChild<QLabel *>(QStringLiteral("timeBetweenValue"));
    QCOMPARE(slider->value(), 60);
    QCOMPARE(number->text(), QStringLiteral("60"));

    slider->setValue(requested);
    QCOMPARE(slider->value(), expected);
    QCOMPARE(m_gdm->settings.timeBetween, qint64(expected));
    QCOMPARE(number->text(), QString::number(expected));
}

void TestSettingsPage::sliderDragAndKeys()
{
    auto *slider = m_page->findChild<QSlider *>(QStringLiteral("timeBetweenSlider"));
    auto *number = m_page->findChild<QLabel *>(QStringLiteral("timeBetweenValue"));
    QCOMPARE(slider->minimum(), 0);
    QCOMPARE(slider->maximum(), 120);

    // Dragging the handle across the groove: every value it passes is a multiple of ten and is
    // shown as the number.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 120;
    option.sliderPosition = slider->value();
    option.tickPosition = slider->tickPosition();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    QSet<qint64> seen;
    for (int x = handle.center().x(); x < slider->width(); x += 7) {
        QTest::mouseMove(slider, QPoint(x, handle.center().y()));
        QCOMPARE(slider->value() % 10, 0);
        QCOMPARE(m_gdm->settings.timeBetween, qint64(slider->value()));
        QCOMPARE(number->text(), QString::number(slider->value()));
        seen.insert(m_gdm->settings.timeBetween);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, handle.center().y()));
    QVERIFY2(seen.size() > 5, "the drag moved the slider through several values");
    QCOMPARE(m_gdm->settings.timeBetween, 120);

    slider->setFocus();
    const struct { Qt::Key key; qint64 value; } steps[] = {
        {Qt::Key_Home, 0}, {Qt::Key_Right, 10}, {Qt::Key_PageUp, 20}, {Qt::Key_Left, 10}, {Qt::Key_End, 120}};
    for (const auto &step : steps) {
        QTest::keyClick(slider, step.key);
        QCOMPARE(m_gdm->settings.timeBetween, step.value);
        QCOMPARE(number->text(), QString::number(step.value));
    }
}

void TestSettingsPage::switches()
{
    m_gdm->settings.startWithColors = false;
    m_gdm->settings.resetNumbersPerSection = true;
    m_page->rebuild();
    auto *colors = m_page->findChild<SwitchWidget *>(QStringLiteral("startWithColorsSwitch"));
    auto *reset = m_page->findChild<SwitchWidget *>(QStringLiteral("resetNumbersSwitch"));
    QVERIFY(!colors->isChecked());
    QVERIFY(reset->isChecked());

    QTest::mouseClick(colors, Qt::LeftButton);
    QVERIFY(colors->isChecked());
    QCOMPARE(m_gdm->settings.startWithColors, true);
    QCOMPARE(m_gdm->settings.resetNumbersPerSection, true);

    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Space);
    QVERIFY(!reset->isChecked());
    QCOMPARE(m_gdm->settings.resetNumbersPerSection, false);
    QCOMPARE(m_gdm->settings.startWithColors, true);

    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(m_gdm->settings.resetNumbersPerSection, true);

    // The switches follow the settings when the screen is shown again.
    m_gdm->settings.startWithColors = false;
    m_page->rebuild();
    QVERIFY(!colors->isChecked());
}

void TestSettingsPage::printEnergyCurveSwitch()
{
    m_gdm->settings.printEnergyCurve = false;
    m_page->rebuild();
    auto *curve = m_page->findChild<SwitchWidget *>(QStringLiteral("printEnergyCurveSwitch"));
    QVERIFY(curve);
    QVERIFY(!curve->isChecked());
    QTest::mouseClick(curve, Qt::LeftButton);
    QCOMPARE(m_gdm->settings.printEnergyCurve, true);
    QCOMPARE(m_gdm->settings.resetNumbersPerSection, m_page->findChild<SwitchWidget *>(QStringLiteral("resetNumbersSwitch"))->isChecked());
    m_gdm->settings.printEnergyCurve = false;
    m_page->rebuild();
    QVERIFY(!curve->isChecked());
}

void TestSettingsPage::backArrowEmitsClosed()
{
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("settingsTitle"))->text(), QStringLiteral("Settings"));
    QSignalSpy closed(m_page, &SettingsPage::closed);
    QTest::mouseClick(m_page->findChild<QToolButton *>(QStringLiteral("backButton")), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void TestSettingsPage::informationPanel()
{
    m_gdm->versionText = QStringLiteral("1.2.0 b7");
    m_page->rebuild();
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("versionLabel"))->text(), QStringLiteral("1.2.0 b7"));
    QCOMPARE(m_page->findChild<QLabel *>(QStringLiteral("programName"))->text(), QStringLiteral("Quillory"));
    const QPixmap picture = m_page->findChild<QLabel *>(QStringLiteral("programPicture"))->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(qRound(picture.deviceIndependentSize().height()), 200);

    // The panel as this build makes it: the links follow QUILLORY_WEBSITE.
    SettingsPage fresh(*m_gdm);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    const bool hasWebsite = !QStringLiteral(QUILLORY_WEBSITE).isEmpty();
    QCOMPARE(fresh.findChild<QPushButton *>(QStringLiteral("websiteLink"))->isVisible(), hasWebsite);
    QCOMPARE(fresh.findChild<QPushButton *>(QStringLiteral("coffeeButton"))->isVisible(),
             hasWebsite && !QStringLiteral(QUILLORY_DONATION_URL).isEmpty());
    QVERIFY(fresh.findChild<QPushButton *>(QStringLiteral("helpLink"))->isVisible());
}

void TestSettingsPage::helpPageShipsWithTheProgram()
{
    auto *help = m_page->findChild<QPushButton *>(QStringLiteral("helpLink"));
    QCOMPARE(help->text(), QStringLiteral("Quillory Help Page"));
    QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("websiteLink"))->isVisible());
    QVERIFY(!m_page->findChild<QPushButton *>(QStringLiteral("coffeeButton"))->isVisible());

    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(m_launcher.asked.size(), 1);
    QCOMPARE(m_launcher.launched, m_launcher.asked);
    const QUrl url = m_launcher.launched.first();
    QVERIFY(url.isLocalFile());
    QFile opened(url.toLocalFile());
    QVERIFY2(opened.open(QIODevice::ReadOnly), qPrintable(url.toString()));
    QFile shipped(QStringLiteral(QUILLORY_SOURCE_DIR "/assets/help/help.html"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = opened.readAll();
    QCOMPARE(text, shipped.readAll());
    QVERIFY(text.contains("<title>Quillory Help</title>"));
}

void TestSettingsPage::refusedAddressShowsNothing()
{
    m_launcher.allow = false;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not launch file:")));
    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("helpLink")), Qt::LeftButton);
    QCOMPARE(m_launcher.asked.size(), 1);
    QVERIFY(m_launcher.launched.isEmpty());
    QVERIFY(m_page->findChildren<AlertBar *>().isEmpty());
}

void TestSettingsPage::linksOfAConfiguredWebSite_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("donation");
    QTest::addColumn<QUrl>("helpPage");

    QTest::newRow("site and donation page")
        << QStringLiteral("https://maker.example") << QStringLiteral("https://maker.example/donate")
        << QUrl(QStringLiteral("https://maker.example/help/tools-2/support-tools/quillory/"));
    QTest::newRow("site with a slash, no donation page")
        << QStringLiteral("https://maker.example/") << QString()
        << QUrl(QStringLiteral("https://maker.example/help/tools-2/support-tools/quillory/"));
}

void TestSettingsPage::linksOfAConfiguredWebSite()
{
    QFETCH(QString, website);
    QFETCH(QString, donation);
    QFETCH(QUrl, helpPage);
    m_page->setLinks(website, donation);
    auto *site = m_page->findChild<QPushButton *>(QStringLiteral("websiteLink"));
    auto *coffee = m_page->findChild<QPushButton *>(QStringLiteral("coffeeButton"));
    QVERIFY(site->isVisible());
    QCOMPARE(site->text(), website);
    QCOMPARE(coffee->isVisible(), !donation.isEmpty());
    QCOMPARE(coffee->text(), QStringLiteral("Buy me a coffee"));

    QTest::mouseClick(m_page->findChild<QPushButton *>(QStringLiteral("helpLink")), Qt::LeftButton);
    QTest::mouseClick(site, Qt::LeftButton);
    QList<QUrl> expected{helpPage, QUrl(website)};
    if (!donation.isEmpty()) {
        QTest::mouseClick(coffee, Qt::LeftButton);
        expected.append(QUrl(donation));
    }
    QCOMPARE(m_launcher.launched, expected);
    QCOMPARE(m_launcher.asked, expected);
}

void TestSettingsPage::takesGlobalDataFromTheRegistry()
{
    setupServiceRegistry();
    GlobalDataManager &registered = getService<GlobalDataManager>();
    registered.settings.sources = {{QStringLiteral("Registered"), QStringLiteral("/r")}};
    registered.settings.currentSource = QStringLiteral("Registered");
    {
        SettingsPage page;
        QCOMPARE(shownTitles(&page), QStringList{QStringLiteral("Registered (active)")});
        QCOMPARE(shownRows(&page).first().subtitle, QStringLiteral("/r"));
    }
    ServiceRegistry::instance().reset();
}

QTEST_MAIN(TestSettingsPage)
#include "test_settings_page.moc"
