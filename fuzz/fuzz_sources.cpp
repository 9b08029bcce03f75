// Reads an arbitrary stored sources list, as the settings store does at start, and checks that
// what was read is stored as plain JSON and reads back unchanged.
#include "core/settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdlib>

using namespace quillory;

namespace {

// The stored text must be JSON that any reader takes: no raw control character and no broken
// surrogate, an object of exactly "name" and then "path".
bool isPlainJsonEntry(const QString &text, const SourceEntry &entry)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x20)
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    return object.keys() == QStringList{QStringLiteral("name"), QStringLiteral("path")}
        && object.value(QStringLiteral("name")).toString() == entry.name
        && object.value(QStringLiteral("path")).toString() == entry.path
        && text.startsWith(QStringLiteral("{\"name\":"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the form in which the store hands the list back: a list of strings,
    // one plain string (the ini form of a one-element list), or a list of variants.
    const uint8_t form = data[0] % 3;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QStringList stored;
    for (const QByteArray &line : bytes.split('\n'))
        stored.append(QString::fromUtf8(line));
    QVariant value;
    if (form == 0) {
        value = stored;
    } else if (form == 1) {
        value = stored.first();
    } else {
        QVariantList list;
        for (const QString &text : std::as_const(stored))
            list.append(text);
        value = list;
    }

    const QList<SourceEntry> sources = Settings::_readSourcesList(value);
    for (const SourceEntry &entry : sources) {
        if (entry.name.isEmpty())
            std::abort();
    }

    Settings settings;
    settings.sources = sources;
    const QStringList written = settings._createSourcesList();
    if (written.size() != sources.size())
        std::abort();
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (!isPlainJsonEntry(written[i], sources[i]))
            std::abort();
    }
    if (Settings::_readSourcesList(QVariant(written)) != sources)
        std::abort();
    return 0;
}
