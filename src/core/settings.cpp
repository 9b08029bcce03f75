#include "core/settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPromise>
#include <QSettings>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace quillory {

namespace {

const QString kTimeBetween = QStringLiteral("timeBetween");
const QString kStartWithColors = QStringLiteral("startWithColors");
const QString kResetNumbersPerSection = QStringLiteral("resetNumbersPerSection");
const QString kCurrentSource = QStringLiteral("currentSource");
const QString kSources = QStringLiteral("sources");
const QString kIncludeSubfolders = QStringLiteral("includeSubfolders");
const QString kWinX = QStringLiteral("winX");
const QString kWinY = QStringLiteral("winY");
const QString kWinWidth = QStringLiteral("winWidth");
const QString kWinHeight = QStringLiteral("winHeight");
const QString kPrintEnergyCurve = QStringLiteral("printEnergyCurve");
const QString kShowEnergyCurve = QStringLiteral("showEnergyCurve");
const QString kShowLastPlayed = QStringLiteral("showLastPlayed");
const QString kShowPlays = QStringLiteral("showPlays");
const QString kTempoJump = QStringLiteral("tempoJump");
const QString kLastExportFolder = QStringLiteral("lastExportFolder");
const QString kDarkTheme = QStringLiteral("darkTheme");
const QString kDuplicateSongs = QStringLiteral("duplicateSongs");
const QString kHiddenColumns = QStringLiteral("hiddenColumns");

QList<SourceEntry> defaultSources()
{
    return {SourceEntry{QStringLiteral("Default"), QString()}};
}

// The ini format gives every scalar back as text, the Windows registry gives typed values: both
// are accepted, but a value that is not plainly of the field's type counts as missing.
std::optional<qint64> readInt(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// QVariant::toBool would call any text but "false" and "0" true; only a real bool or the
// words QSettings itself writes are taken.
std::optional<bool> readBool(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<QString> readString(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

// Window values outside the finite numbers would place the window nowhere.
std::optional<double> readDouble(const QVariant &v)
{
    double d = 0;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        d = v.toDouble();
        break;
    case QMetaType::QString: {
        bool ok = false;
        d = v.toString().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// The window is placed and sized in whole pixels: a value that no int holds would overflow
// on the way there, so it counts as missing too.
std::optional<double> readWindowValue(const QVariant &v)
{
    const std::optional<double> d = readDouble(v);
    if (!d || *d < double(std::numeric_limits<int>::min())
        || *d > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return d;
}

// Writes a JSON string: only the quotation mark, the backslash and control characters are
// escaped, every other character stays as it is. An unpaired surrogate (possible in a Windows
// file name) has no UTF-8 form, so it is escaped too, or the path would not survive the store.
void appendJsonString(QString &out, const QString &text)
{
    const auto escaped = [&out](char16_t c) {
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    };
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20) {
                escaped(c.unicode());
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            } else if (c.isSurrogate()) {
                escaped(c.unicode());
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
}

// A member that is absent or null reads as ""; any other non-string makes the entry unreadable.
std::optional<QString> jsonMember(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return QString();
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

// One thread, so background saves reach the store in the order they were asked for.
QThreadPool &savePool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

std::unique_ptr<QSettings> openStoreAt(const QString &path)
{
    if (!path.isEmpty())
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Quillory"), QStringLiteral("Quillory"));
}

} // namespace

std::unique_ptr<QSettings> openSettingsStore()
{
    return openStoreAt(qEnvironmentVariable("QUILLORY_SETTINGS"));
}

const QStringList &darkThemeChoices()
{
    static const QStringList choices
        = {QStringLiteral("Off"), QStringLiteral("On"), QStringLiteral("Automatic")};
    return choices;
}

const QStringList &duplicateSongChoices()
{
    static const QStringList choices = {QStringLiteral("Mark"), QStringLiteral("Ask")};
    return choices;
}

const QStringList &hideableColumns()
{
    static const QStringList headers
        = {QStringLiteral("Artist"), QStringLiteral("Duration"), QStringLiteral("Tempo"),
           QStringLiteral("Energy"), QStringLiteral("Key")};
    return headers;
}

Settings::Settings() : sources(defaultSources()) {}

void Settings::load()
{
    waitForBackgroundSaves();
    const auto store = openSettingsStore();
    load(*store);
}

void Settings::save() const
{
    waitForBackgroundSaves();
    const auto store = openSettingsStore();
    save(*store);
}

void Settings::waitForBackgroundSaves()
{
    savePool().waitForDone();
}

QFuture<void> Settings::saveInBackground() const
{
    // Told through a promise of its own rather than the task's future: waiting for a task's
    // future may run the task at once on the waiting thread, ahead of older saves.
    auto saved = std::make_shared<QPromise<void>>();
    saved->start();
    QFuture<void> future = saved->future();
    // The store is chosen now and made on the worker, where it is used and destroyed.
    savePool().start([saved, copy = *this, path = qEnvironmentVariable("QUILLORY_SETTINGS")] {
        const auto store = openStoreAt(path);
        copy.save(*store);
        saved->finish();
    });
    return future;
}

void Settings::load(QSettings &store)
{
    timeBetween = readInt(store.value(kTimeBetween)).value_or(0);
    startWithColors = readBool(store.value(kStartWithColors)).value_or(true);
    resetNumbersPerSection = readBool(store.value(kResetNumbersPerSection)).value_or(true);
    currentSource = readString(store.value(kCurrentSource)).value_or(QStringLiteral("Default"));

    // The ini format writes an empty list as @Invalid(), which reads back as an invalid value
    // although the key is there: that is an empty list, not a missing one.
    QVariant storedSources = store.value(kSources);
    if (!storedSources.isValid() && store.contains(kSources))
        storedSources = QStringList();
    sources = _readSourcesList(storedSources);

    winX = readWindowValue(store.value(kWinX)).value_or(10);
    winY = readWindowValue(store.value(kWinY)).value_or(10);
    winWidth = readWindowValue(store.value(kWinWidth)).value_or(800);
    winHeight = readWindowValue(store.value(kWinHeight)).value_or(600);
    printEnergyCurve = readBool(store.value(kPrintEnergyCurve)).value_or(false);
    showEnergyCurve = readBool(store.value(kShowEnergyCurve)).value_or(true);
    showLastPlayed = readBool(store.value(kShowLastPlayed)).value_or(false);
    showPlays = readBool(store.value(kShowPlays)).value_or(false);
    tempoJump = std::clamp<qint64>(store.value(kTempoJump, 30).toLongLong(), 0, 300);
    lastExportFolder = readString(store.value(kLastExportFolder)).value_or(QString());
    darkTheme = readString(store.value(kDarkTheme)).value_or(QStringLiteral("Off"));
    if (!darkThemeChoices().contains(darkTheme))
        darkTheme = QStringLiteral("Off");
    duplicateSongs = readString(store.value(kDuplicateSongs)).value_or(QStringLiteral("Mark"));
    if (!duplicateSongChoices().contains(duplicateSongs))
        duplicateSongs = QStringLiteral("Mark");
    hiddenColumns.clear();
    for (const QString &header : store.value(kHiddenColumns).toStringList()) {
        if (hideableColumns().contains(header) && !hiddenColumns.contains(header))
            hiddenColumns.append(header);
    }

    if (winX < 0)
        winX = 10;
    if (winY < 0)
        winY = 10;
    if (winWidth < 800)
        winWidth = 800;
    if (winHeight < 600)
        winHeight = 600;
}

void Settings::save(QSettings &store) const
{
    store.setValue(kTimeBetween, qlonglong(timeBetween));
    store.setValue(kStartWithColors, startWithColors);
    store.setValue(kResetNumbersPerSection, resetNumbersPerSection);
    store.setValue(kCurrentSource, currentSource);
    store.setValue(kSources, _createSourcesList());
    store.setValue(kWinX, winX);
    store.setValue(kWinY, winY);
    store.setValue(kWinWidth, winWidth);
    store.setValue(kWinHeight, winHeight);
    store.setValue(kPrintEnergyCurve, printEnergyCurve);
    store.setValue(kShowEnergyCurve, showEnergyCurve);
    store.setValue(kShowLastPlayed, showLastPlayed);
    store.setValue(kShowPlays, showPlays);
    store.setValue(kTempoJump, tempoJump);
    store.setValue(kLastExportFolder, lastExportFolder);
    store.setValue(kDarkTheme, darkTheme);
    store.setValue(kDuplicateSongs, duplicateSongs);
    store.setValue(kHiddenColumns, hiddenColumns);
    store.sync();
}

QList<SourceEntry> Settings::_readSourcesList(const QVariant &stored)
{
    QStringList texts;
    switch (stored.typeId()) {
    case QMetaType::QStringList:
        texts = stored.toStringList();
        break;
    case QMetaType::QString:
        // The ini format writes a list of one string as that plain string.
        texts = QStringList{stored.toString()};
        break;
    case QMetaType::QVariantList:
        for (const QVariant &v : stored.toList()) {
            if (v.typeId() != QMetaType::QString)
                return defaultSources();
            texts.append(v.toString());
        }
        break;
    default:
        return defaultSources();
    }

    QList<SourceEntry> result;
    for (const QString &text : std::as_const(texts)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        const QJsonObject object = doc.object();
        const auto name = jsonMember(object, QStringLiteral("name"));
        const auto path = jsonMember(object, QStringLiteral("path"));
        if (!name || !path || name->isEmpty())
            continue;
        // Written by this program only when on; a file from before it, or any other value, is off.
        const bool includeSubfolders = object.value(kIncludeSubfolders).toBool(false);
        result.append(SourceEntry{*name, *path, includeSubfolders});
    }
    return result;
}

QStringList Settings::_createSourcesList() const
{
    QStringList result;
    result.reserve(sources.size());
    for (const SourceEntry &entry : sources) {
        QString text = QStringLiteral("{\"name\":");
        appendJsonString(text, entry.name);
        text += QStringLiteral(",\"path\":");
        appendJsonString(text, entry.path);
        // Only when on, so that a source without it is stored exactly as before the option.
        if (entry.includeSubfolders)
            text += QStringLiteral(",\"%1\":true").arg(kIncludeSubfolders);
        text += QLatin1Char('}');
        result.append(text);
    }
    return result;
}

} // namespace quillory
