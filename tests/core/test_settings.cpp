/*
 * Checks how Settings is read from and written to QSettings: defaults for missing keys, round
 * trips, the stored JSON form of the sources list, corrections of bad values, and saves on a
 * worker. Most tests push a value through an ini file in one temporary directory and compare the
 * fields that come back. The path helpers hand out a new file name per call, since a path already
 * used in this process could be answered from memory. Tests with a "_data" partner run once per
 * row of that table. The last two tests steer the parameterless load and save through the
 * QUILLORY_SETTINGS environment variable and put its old value back afterwards.
 */
#include "core/settings.h"

#include <QFile>
#include <QFuture>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <memory>

using namespace quillory;

// Gives QCOMPARE something readable to print when entries differ. Both markers are filled in one
// arg() call, so a "%2" inside a name is not replaced by the path. The buffer comes from
// QTest::toString, and whoever receives it has to free it with delete[].
char *toString(const SourceEntry &entry)
{
    return QTest::toString(QStringLiteral("{%1, %2}").arg(entry.name, entry.path));
}

// QSettings keeps a parsed file in a process-wide cache, so reading a file just written in the
// same process gives back the typed values instead of what the next start would see. Every read
// here goes through a fresh copy of the file, which is parsed from disk.
class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Shared by the whole run; the directory and the files in it are removed when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Raised before it is used, so the first file is store1.ini and no name is handed out twice in
    // a run.
    int m_fileCounter = 0;

    // Only makes up a name and creates no file. Loading from such a path without writing it first
    // therefore reads an empty store.
    QString freshPath()
    {
        return m_dir.filePath(QStringLiteral("store%1.ini").arg(++m_fileCounter));
    }

    // Puts raw ini text on disk without QSettings, so a test can hold forms that QSettings itself
    // would not write. The QFile is closed when it goes out of scope, so the text is on disk
    // before the caller parses it. An empty path means the file could not be opened.
    QString writeIni(const QByteArray &text)
    {
        const QString path = freshPath();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(text);
        return path;
    }

    // One value of the ini format in quotes, as QSettings writes a text holding commas.
    static QByteArray iniQuoted(const char *text)
    {
        // Backslashes have to be doubled before the quotes are escaped. The text a"b becomes a\"b;
        // in the other order the backslash just added for the quote would be doubled too, and the
        // quote would end the value early.
        QByteArray quoted(text);
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + quoted + '"';
    }

    // The store lives only for this call; the settings returned are a plain value that no longer
    // depends on it.
    Settings loadFrom(const QString &path)
    {
        QSettings store(path, QSettings::IniFormat);
        Settings settings;
        settings.load(store);
        return settings;
    }

    Settings saveAndReload(const Settings &settings)
    {
        // Two paths are needed: one that QSettings writes, and one that it has not seen before and
        // must parse from disk.
        const QString written = freshPath();
        {
            // The inner block ends the life of the store before the file is copied. QSettings
            // writes pending changes in its destructor, so without the block the copy could be
            // made from a missing or incomplete file.
            QSettings store(written, QSettings::IniFormat);
            settings.save(store);
        }
        const QString copy = freshPath();
        QFile::copy(written, copy);
        return loadFrom(copy);
    }

private Q_SLOTS:
    // Runs before the other tests. If it fails, Qt Test skips them, so none of them works with a
    // directory that was not created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void emptyStoreGivesDefaults()
    {
        // The file does not exist, so each key is missing and each field has to fall back to its
        // default.
        const Settings s = loadFrom(freshPath());
        QCOMPARE(s.timeBetween, 0);
        QCOMPARE(s.startWithColors, true);
        QCOMPARE(s.resetNumbersPerSection, true);
        QCOMPARE(s.currentSource, QStringLiteral("Default"));
        QCOMPARE(s.sources, (QList<SourceEntry>{{QStringLiteral("Default"), QString()}}));
        QCOMPARE(s.winX, 10.0);
        QCOMPARE(s.winY, 10.0);
        QCOMPARE(s.winWidth, 800.0);
        QCOMPARE(s.winHeight, 600.0);
        QCOMPARE(s.printEnergyCurve, false);
        QCOMPARE(s.showEnergyCurve, true);
        QCOMPARE(s.lastExportFolder, QString());
        // A Settings that was never loaded already holds the "Default" source, so the defaults do
        // not depend on a call to load.
        QCOMPARE(Settings().sources, s.sources);
    }

    void scalarsRoundTrip()
    {
        // Each field gets a value other than its default. A key that is not written, or is read
        // under another name, would come back as the default and fail the comparison below.
        Settings s;
        s.timeBetween = 45;
        s.startWithColors = false;
        s.resetNumbersPerSection = false;
        // Comma and quotes have a meaning in the ini format, where a bare comma splits a value
        // into a list, so this text survives only if it is quoted and escaped.
        s.currentSource = QStringLiteral("Gigs, \"Live\" Müller");
        // Zero is the lowest position that is kept; it must not be mistaken for a missing value,
        // which would give 10.
        s.winX = 0;
        s.winY = 123.5;
        s.winWidth = 1024.25;
        s.winHeight = 768;
        s.printEnergyCurve = true;
        s.showEnergyCurve = false;
        s.lastExportFolder = QStringLiteral("/home/ann/Gigs, 2025");

        const Settings back = saveAndReload(s);
        QCOMPARE(back.timeBetween, 45);
        QCOMPARE(back.startWithColors, false);
        QCOMPARE(back.resetNumbersPerSection, false);
        QCOMPARE(back.currentSource, s.currentSource);
        QCOMPARE(back.winX, 0.0);
        QCOMPARE(back.winY, 123.5);
        QCOMPARE(back.winWidth, 1024.25);
        QCOMPARE(back.winHeight, 768.0);
        QCOMPARE(back.printEnergyCurve, true);
        QCOMPARE(back.showEnergyCurve, false);
        QCOMPARE(back.lastExportFolder, s.lastExportFolder);
    }

    void sourcesRoundTrip_data()
    {
        QTest::addColumn<QList<SourceEntry>>("sources");
        using L = QList<SourceEntry>;
        // An empty list has to stay apart from a missing key, which would bring the "Default"
        // source back.
        QTest::newRow("empty list stays empty") << L{};
        QTest::newRow("one entry") << L{{"Band", "/home/me/Songs"}};
        // QSettings writes a string list with one element as a plain string, so the reader has to
        // accept a single string as a list of one. The commas inside must not split it.
        QTest::newRow("one entry with comma") << L{{"A, B", "x,y"}};
        QTest::newRow("windows path") << L{{"A", "C:\\Songs\\Rock"}, {"B", "D:\\"}};
        QTest::newRow("quotes and non-ascii")
            << L{{"\"Quoted\" 'name'", "/tmp/Müller/Ça"}, {"日本語", ""}};
        QTest::newRow("control characters") << L{{"Tab\there", "line\nbreak\r\x01"}};
        // The low half 0xDC00 stands before the high half 0xD83D, so the two form no pair. Such
        // text has no valid UTF-8 form and would be lost if it were stored unescaped.
        QTest::newRow("unpaired surrogate in a windows file name")
            << L{{"Odd", QStringLiteral("C:\\Songs\\x") + QChar(0xDC00) + QChar(0xD83D)}};
        // Names need not be unique: the sources are a list, and neither entry called "Same" may
        // replace the other or move.
        QTest::newRow("duplicates keep order")
            << L{{"Same", "/one"}, {"Other", ""}, {"Same", "/two"}};
        // Entries built from name and path alone have the option off, so the rows above cover that
        // case and this one mixes both values.
        QTest::newRow("subfolder option per source")
            << L{{"Nested", "/n", true}, {"Flat", "/f", false}, {"Deep", "", true}};
    }

    void sourcesRoundTrip()
    {
        QFETCH(QList<SourceEntry>, sources);
        Settings s;
        s.sources = sources;
        // Compares name, path, subfolder option and order at once, after a real trip through a
        // file.
        QCOMPARE(saveAndReload(s).sources, sources);
    }

    void storedTextIsCompactJsonNameFirst_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        // The raw literal shows the stored characters as they are: one backslash in the path takes
        // two in JSON.
        QTest::newRow("windows path")
            << "A" << "C:\\Songs" << R"({"name":"A","path":"C:\\Songs"})";
        QTest::newRow("empty path") << "Default" << "" << R"({"name":"Default","path":""})";
        QTest::newRow("quote") << "Say \"hi\"" << "/x" << "{\"name\":\"Say \\\"hi\\\"\",\"path\":\"/x\"}";
        QTest::newRow("slash and non-ascii stay as they are")
            << "Müller – Ça" << "/a/b" << R"({"name":"Müller – Ça","path":"/a/b"})";
        // Tab and newline take the short JSON escapes, while 0x01 and 0x1f have none and take the
        // four-digit form.
        QTest::newRow("control characters")
            << "a\tb" << "\n\x01\x1f" << R"({"name":"a\tb","path":"\n\u0001\u001f"})";
        QTest::newRow("paired surrogates stay, unpaired are escaped")
            << QStringLiteral("\U0001F3B8") << QString(QStringLiteral("x") + QChar(0xD800))
            << QStringLiteral("{\"name\":\"\U0001F3B8\",\"path\":\"x\\ud800\"}");
    }

    void storedTextIsCompactJsonNameFirst()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, stored);
        Settings s;
        s.sources = {{name, path}};
        // Compares the exact text, so the order of members and the lack of blanks count too. The
        // next line reads the same text back, which ties both directions to one stored form.
        QCOMPARE(s._createSourcesList(), QStringList{stored});
        QCOMPARE(Settings::_readSourcesList(QStringList{stored}), s.sources);
    }

    // The option is stored only when on, so a source without it keeps its stored text exactly.
    void subfolderOptionStoredForm_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("written");
        // The form expected whenever the option is off, whether the member was absent, false or of
        // a wrong type when read.
        const QString plain = R"({"name":"A","path":"/a"})";
        QTest::newRow("older entry without the member") << plain << false << plain;
        QTest::newRow("on") << R"({"name":"A","path":"/a","includeSubfolders":true})" << true
                            << R"({"name":"A","path":"/a","includeSubfolders":true})";
        QTest::newRow("off written out by hand")
            << R"({"name":"A","path":"/a","includeSubfolders":false})" << false << plain;
        // Members may be read in any order but are written as name, path, includeSubfolders. A
        // QJsonObject, which keeps its keys sorted, would put includeSubfolders first.
        QTest::newRow("member first") << R"({"includeSubfolders":true,"path":"/a","name":"A"})"
                                      << true
                                      << R"({"name":"A","path":"/a","includeSubfolders":true})";
        // A wrong type here costs only the option. A number as path, by contrast, drops the whole
        // entry, as the table for readSourcesList shows.
        QTest::newRow("not a boolean reads as off, the source stays")
            << R"({"name":"A","path":"/a","includeSubfolders":"yes"})" << false << plain;
        QTest::newRow("null reads as off")
            << R"({"name":"A","path":"/a","includeSubfolders":null})" << false << plain;
    }

    void subfolderOptionStoredForm()
    {
        QFETCH(QString, stored);
        QFETCH(bool, on);
        QFETCH(QString, written);
        Settings s;
        // Reads the stored text, then writes from what was read: "on" checks the first half and
        // "written" the second.
        s.sources = Settings::_readSourcesList(QStringList{stored});
        QCOMPARE(s.sources, (QList<SourceEntry>{{"A", "/a", on}}));
        QCOMPARE(s._createSourcesList(), QStringList{written});
    }

    void iniFormsOfTheSourcesList_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QList<SourceEntry>>("expected");
        using L = QList<SourceEntry>;
        // The file exists and holds another key, so this is about the missing key and not about a
        // missing file.
        QTest::newRow("key absent") << QByteArray("[General]\ntimeBetween=3\n")
                                    << L{{"Default", ""}};
        // QSettings writes an empty string list as @Invalid(). The key is there, which is what
        // sets this row apart from the one above and its "Default" source.
        QTest::newRow("empty list") << QByteArray("[General]\nsources=@Invalid()\n") << L{};
        QTest::newRow("one entry as plain string")
            << "[General]\nsources=" + iniQuoted(R"({"name":"A","path":"C:\\Songs"})") + "\n"
            << L{{"A", "C:\\Songs"}};
        // Only the comma between the two quoted parts splits the value; the commas between the
        // JSON members are inside quotes and stay.
        QTest::newRow("two entries")
            << "[General]\nsources=" + iniQuoted(R"({"name":"A","path":""})") + ", "
                   + iniQuoted(R"({"name":"B","path":"/b"})") + "\n"
            << L{{"A", ""}, {"B", "/b"}};
        // A key that is present but empty means no sources, not missing settings.
        QTest::newRow("empty string") << QByteArray("[General]\nsources=\n") << L{};
    }

    void iniFormsOfTheSourcesList()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QList<SourceEntry>, expected);
        QCOMPARE(loadFrom(writeIni(ini)).sources, expected);
    }

    void readSourcesList_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<SourceEntry>>("expected");
        using L = QList<SourceEntry>;
        const L defaults{{"Default", ""}};
        // An invalid QVariant is what QSettings::value returns for an absent key when no default
        // is given.
        QTest::newRow("missing") << QVariant() << defaults;
        QTest::newRow("wrong type counts as missing") << QVariant(5) << defaults;
        // One element that is no string spoils the whole list, even though the entry before it is
        // good. Strings with bad JSON are treated differently: only they are dropped, as the last
        // row shows.
        QTest::newRow("list with a non-string counts as missing")
            << QVariant(QVariantList{QStringLiteral(R"({"name":"A"})"), 3}) << defaults;
        QTest::newRow("list of strings as variant list")
            << QVariant(QVariantList{QStringLiteral(R"({"name":"A","path":"/a"})")})
            << L{{"A", "/a"}};
        QTest::newRow("no path member") << QVariant(QStringList{R"({"name":"A"})"})
                                        << L{{"A", ""}};
        // A null path counts as an empty one, while a null name drops the entry in the last row.
        QTest::newRow("null path") << QVariant(QStringList{R"({"name":"A","path":null})"})
                                   << L{{"A", ""}};
        QTest::newRow("members in other order, extras ignored")
            << QVariant(QStringList{R"({"path":"/p","x":[1],"name":"N"})"}) << L{{"N", "/p"}};
        // Thirteen strings go in and two sources come out. The eleven between them fail on an
        // empty, missing, null or non-string name, a number as path, JSON that is no object, or
        // text that is not complete JSON.
        QTest::newRow("bad entries dropped, good ones kept in order")
            << QVariant(QStringList{
                   R"({"name":"First","path":"/1"})",
                   R"({"name":"","path":"/empty-name"})",
                   R"({"path":"/no-name"})",
                   R"({"name":null,"path":"/null-name"})",
                   R"({"name":5,"path":"/number-name"})",
                   R"({"name":"NumPath","path":7})",
                   R"({"name":true})",
                   R"(["name","path"])",
                   R"("just a string")",
                   R"(garbage)",
                   R"({"name":"Half")",
                   R"()",
                   R"({"name":"Last","path":"/9"})"})
            << L{{"First", "/1"}, {"Last", "/9"}};
    }

    void readSourcesList()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<SourceEntry>, expected);
        QCOMPARE(Settings::_readSourcesList(stored), expected);
    }

    void windowCorrections_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("expected");
        // The limits differ by kind: a position below 0 becomes 10, a width below 800 becomes 800
        // and a height below 600 becomes 600. The rows sit on and just beside each limit.
        QTest::newRow("winX negative") << QByteArray("winX") << QByteArray("-5") << 10.0;
        QTest::newRow("winX just below 0") << QByteArray("winX") << QByteArray("-0.5") << 10.0;
        QTest::newRow("winX 0 stays") << QByteArray("winX") << QByteArray("0") << 0.0;
        QTest::newRow("winX large stays") << QByteArray("winX") << QByteArray("5000") << 5000.0;
        QTest::newRow("winY negative") << QByteArray("winY") << QByteArray("-1") << 10.0;
        QTest::newRow("winY 0 stays") << QByteArray("winY") << QByteArray("0") << 0.0;
        QTest::newRow("winWidth small") << QByteArray("winWidth") << QByteArray("640") << 800.0;
        QTest::newRow("winWidth 799.9") << QByteArray("winWidth") << QByteArray("799.9") << 800.0;
        QTest::newRow("winWidth 800 stays") << QByteArray("winWidth") << QByteArray("800") << 800.0;
        QTest::newRow("winWidth wide stays") << QByteArray("winWidth") << QByteArray("1920.5")
                                             << 1920.5;
        QTest::newRow("winHeight small") << QByteArray("winHeight") << QByteArray("0") << 600.0;
        QTest::newRow("winHeight 600 stays") << QByteArray("winHeight") << QByteArray("600")
                                             << 600.0;
        QTest::newRow("winHeight tall stays") << QByteArray("winHeight") << QByteArray("1200")
                                              << 1200.0;
        // The window takes whole pixels: a value no int holds would overflow on the way there.
        QTest::newRow("winWidth 1e12") << QByteArray("winWidth") << QByteArray("1e12") << 800.0;
        // Half a unit above 2147483647, a value a double holds exactly. It falls back to the
        // default 600 and is not cut down to the largest int, which the next row keeps.
        QTest::newRow("winHeight just past the largest int")
            << QByteArray("winHeight") << QByteArray("2147483647.5") << 600.0;
        QTest::newRow("winHeight largest int stays")
            << QByteArray("winHeight") << QByteArray("2147483647") << 2147483647.0;
        QTest::newRow("winX 1e12") << QByteArray("winX") << QByteArray("1e12") << 10.0;
        QTest::newRow("winY 3e9") << QByteArray("winY") << QByteArray("3000000000") << 10.0;
    }

    void windowCorrections()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(double, expected);
        const Settings s = loadFrom(writeIni("[General]\n" + key + "=" + value + "\n"));
        // Any key other than the first three is taken as winHeight, so a row for a new key needs a
        // branch of its own here.
        const double actual = key == "winX"       ? s.winX
                              : key == "winY"     ? s.winY
                              : key == "winWidth" ? s.winWidth
                                                  : s.winHeight;
        QCOMPARE(actual, expected);
    }

    // Each stored value is wrong for its key, so every field must come back as its default,
    // however lenient a QVariant conversion would be.
    void wrongTypesCountAsMissing()
    {
        // The values are chosen to trip a lenient conversion: 0 would turn into false although the
        // default is true, the bare comma makes currentSource a list of two, and nan, inf and
        // 1e999 give no finite number. The raw string has no indentation because its lines go into
        // the file as they stand.
        const Settings s = loadFrom(writeIni(R"([General]
timeBetween=abc
startWithColors=0
resetNumbersPerSection=maybe
currentSource=one, two
winX=left
winY=nan
winWidth=inf
winHeight=1e999
)"));
        QCOMPARE(s.timeBetween, 0);
        QCOMPARE(s.startWithColors, true);
        QCOMPARE(s.resetNumbersPerSection, true);
        QCOMPARE(s.currentSource, QStringLiteral("Default"));
        QCOMPARE(s.winX, 10.0);
        QCOMPARE(s.winY, 10.0);
        QCOMPARE(s.winWidth, 800.0);
        QCOMPARE(s.winHeight, 600.0);
    }

    void strictValuesThatAreAccepted()
    {
        // The counterpart of the test above. A negative timeBetween is kept, as that field has no
        // lower limit at zero, and an empty currentSource stays empty and does not become
        // "Default".
        const Settings s = loadFrom(writeIni(R"([General]
timeBetween=-30
startWithColors=false
resetNumbersPerSection=false
currentSource=
winX=12.75
)"));
        QCOMPARE(s.timeBetween, -30);
        QCOMPARE(s.startWithColors, false);
        QCOMPARE(s.resetNumbersPerSection, false);
        QCOMPARE(s.currentSource, QString());
        QCOMPARE(s.winX, 12.75);
        // A fraction is no whole number, so 12.5 counts as missing and gives 0; it is neither cut
        // to 12 nor rounded to 13.
        QCOMPARE(loadFrom(writeIni("[General]\ntimeBetween=12.5\n")).timeBetween, 0);
    }

    void typedValuesAsTheRegistryGivesThem()
    {
        // The Windows registry hands back typed values rather than text.
        const QString path = freshPath();
        // Here the same store object is written and read on purpose: values set in memory keep
        // their types, which a trip through the file would turn into text.
        QSettings store(path, QSettings::IniFormat);
        store.setValue(QStringLiteral("timeBetween"), 20);
        store.setValue(QStringLiteral("startWithColors"), false);
        // A number is not accepted as a name, so "Default" is expected and not "7". The int for
        // winWidth below is accepted, although the field is a double.
        store.setValue(QStringLiteral("currentSource"), 7);
        store.setValue(QStringLiteral("winWidth"), 900);
        Settings s;
        s.load(store);
        QCOMPARE(s.timeBetween, 20);
        QCOMPARE(s.startWithColors, false);
        QCOMPARE(s.currentSource, QStringLiteral("Default"));
        QCOMPARE(s.winWidth, 900.0);
    }

    void loadAndSaveUseTheStoreNamedByTheEnvironment()
    {
        const QByteArray previous = qgetenv("QUILLORY_SETTINGS");
        // A failing QCOMPARE returns from the function at once; the guard puts the variable back
        // on that way out too, so later tests are not affected.
        const auto restore = qScopeGuard([&] { qputenv("QUILLORY_SETTINGS", previous); });

        const QString path = freshPath();
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(path));
        const std::unique_ptr<QSettings> store = openSettingsStore();
        QCOMPARE(store->fileName(), path);
        QCOMPARE(store->format(), QSettings::IniFormat);

        Settings s;
        s.timeBetween = 15;
        s.sources = {{"Env", "C:\\Env"}};
        s.save();
        // The parameterless save has to have written its file by the time it returns.
        QVERIFY(QFile::exists(path));

        const QString copy = freshPath();
        QVERIFY(QFile::copy(path, copy));
        // The load has to read from the copy: the first path is already known to QSettings in this
        // process.
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(copy));
        Settings back;
        back.load();
        QCOMPARE(back.timeBetween, 15);
        QCOMPARE(back.sources, s.sources);
    }

    // Saves that run on a worker reach the store in the order they were asked for, a save
    // that waits comes after them, and a load sees them: the store never ends up older than
    // the newest save, whatever thread finished first.
    void backgroundSavesKeepTheNewestSettings_data()
    {
        QTest::addColumn<QList<int>>("background"); // timeBetween of each background save
        QTest::addColumn<int>("foreground");         // then a save that waits; -1 for none
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << QList<int>{10} << -1 << 10;
        QTest::newRow("in order") << QList<int>{10, 20, 30, 40} << -1 << 40;
        // The waiting save comes last, so its 50 has to win over both 10 and 20, even if a worker
        // is still busy when it is asked for.
        QTest::newRow("then a save that waits") << QList<int>{10, 20} << 50 << 50;
    }

    void backgroundSavesKeepTheNewestSettings()
    {
        QFETCH(QList<int>, background);
        QFETCH(int, foreground);
        QFETCH(int, expected);
        const QByteArray previous = qgetenv("QUILLORY_SETTINGS");
        const auto restore = qScopeGuard([&] { qputenv("QUILLORY_SETTINGS", previous); });
        const QString path = freshPath();
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(path));

        Settings s;
        QList<QFuture<void>> saves;
        for (const int value : std::as_const(background)) {
            s.timeBetween = value;
            s.currentSource = QStringLiteral("Source %1").arg(value);
            // The next round changes s while this save may still be running, so the save has to
            // work with the values s had at the call.
            saves.append(s.saveInBackground());
        }
        // The store is the one named when the save was asked for.
        const QString other = freshPath();
        // From here on the variable names another file, while saves may still be waiting. They
        // must go to the first path all the same, so "other" must not exist at the end.
        qputenv("QUILLORY_SETTINGS", QFile::encodeName(other));
        if (foreground >= 0) {
            // The waiting save looks up its store when it is called, so the variable is set back
            // to the first path just for that call.
            qputenv("QUILLORY_SETTINGS", QFile::encodeName(path));
            s.timeBetween = foreground;
            s.currentSource = QStringLiteral("Source %1").arg(foreground);
            s.save();
            qputenv("QUILLORY_SETTINGS", QFile::encodeName(other));
        }
        // A load waits for the saves under way.
        Settings loaded;
        // Only the waiting matters here: the variable names a file that does not exist, and the
        // loaded values are not compared.
        loaded.load();
        // Nothing in the test waits for the futures itself, so they can be relied on to be
        // finished only if load waited.
        for (const QFuture<void> &save : std::as_const(saves))
            QVERIFY(save.isFinished());
        QVERIFY(!QFile::exists(other));

        const QString copy = freshPath();
        QVERIFY(QFile::copy(path, copy));
        const Settings stored = loadFrom(copy);
        // Both fields were set together for each save, so comparing both would also show a store
        // mixed from two saves.
        QCOMPARE(stored.timeBetween, expected);
        QCOMPARE(stored.currentSource, QStringLiteral("Source %1").arg(expected));
    }
};

// Makes a main function with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
