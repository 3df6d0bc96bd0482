#include "deployment.h"

#include "dirs.h"
#include "journal.h"
#include "tolmar/files.h"
#include "tolmar/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace orx::deployment {
namespace {

struct KeyInfo
{
    const char *name;
    /// The bytes that its cipher takes; 0 for any number.
    int length;
    /// False for a key that only the store's operator can supply, because the store's service
    /// must know it too.
    bool isGenerated;
};

// In the order of Key.
constexpr std::array<KeyInfo, 6> kKeys{{{"rsaPublicKey", 0, false},
                                        {"aesIv", 16, false},
                                        {"historyKey", 32, true},
                                        {"historyIv", 16, true},
                                        {"fontCacheKey", 32, true},
                                        {"iconKey", 32, true}}};

struct Values
{
    QMutex mutex;
    QJsonObject object;
};

Values &loaded()
{
    static Values values;
    return values;
}

QJsonValue valueOf(const char *name)
{
    const QMutexLocker lock(&loaded().mutex);
    return loaded().object.value(name);
}

QString randomText(int length)
{
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    QString text;
    while (text.size() < length)
        text += alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)];
    return text;
}

QJsonObject withGeneratedKeys(QJsonObject values)
{
    for (const auto &[name, length, isGenerated] : kKeys) {
        if (isGenerated && values.value(name).toString().isEmpty())
            values.insert(name, randomText(length));
    }
    return values;
}

/// Says so of each key that its cipher will refuse, by its length only: a key never enters the
/// journal.
void logWrongLengths(const QJsonObject &values)
{
    for (const auto &[name, length, isGenerated] : kKeys) {
        const int given = values.value(name).toString().toUtf8().size();
        if (length > 0 && given > 0 && given != length) {
            journal::log("deployment", "warning",
                         QString("%1 in %2 has %3 bytes where its cipher takes %4, so what uses "
                                 "it answers an error.")
                             .arg(name, filePath())
                             .arg(given)
                             .arg(length));
        }
    }
}

} // namespace

bool load()
{
    // Two shells that start on a new profile must end up with the same keys.
    QLockFile fileLock(filePath() + ".lock");
    if (!fileLock.lock() || !tolmar::makePrivate(filePath()))
        return false;

    const QByteArray text = tolmar::readFile(filePath());
    const QJsonDocument stored = tolmar::parseJson(text);
    if (!text.isEmpty() && !stored.isObject())
        return false;
    const QJsonObject values = withGeneratedKeys(stored.object());
    if (values != stored.object()
        && !tolmar::replaceFile(filePath(), QJsonDocument(values).toJson())) {
        return false;
    }

    logWrongLengths(values);
    const QMutexLocker lock(&loaded().mutex);
    loaded().object = values;
    return true;
}

QString filePath()
{
    return dirs::settingsFile("deployment.json");
}

QByteArray key(Key key)
{
    return valueOf(kKeys.at(size_t(key)).name).toString().toUtf8();
}

bool isPartnerHost(const QString &host)
{
    const auto isAboveHost = [&host](const QJsonValue &entry) {
        const QString domain = entry.toString();
        return !domain.isEmpty() && host.endsWith(domain.startsWith('.') ? domain : '.' + domain);
    };
    const QJsonArray domains = valueOf("partnerDomains").toArray();
    return !host.isEmpty()
           && (valueOf("partnerHosts").toArray().contains(host)
               || std::any_of(domains.begin(), domains.end(), isAboveHost));
}

} // namespace orx::deployment
