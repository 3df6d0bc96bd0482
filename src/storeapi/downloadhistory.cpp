#include "downloadhistory.h"

#include "common/pageutils.h"
#include "kdownloadinfo.h"
#include "mrvlite/crypto/kaesencrypt.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

namespace {

using orx::deployment::Key;

constexpr char kFileName[] = "downloadinfo";
constexpr int kMaxRecordCount = 10;

/// Both are empty on failure.
QByteArray encrypt(const QByteArray &plain)
{
    QString text;
    const bool done = KAesEncrypt::aesEncryptCBCMode(
        orx::deployment::key(Key::HistoryKey), orx::deployment::key(Key::HistoryIv), plain, text);
    return done ? text.toUtf8() : QByteArray();
}

QByteArray decrypt(const QByteArray &text)
{
    QByteArray plain;
    const bool done = KAesEncrypt::aesDecryptCBCMode(
        orx::deployment::key(Key::HistoryKey), orx::deployment::key(Key::HistoryIv), text, plain);
    return done ? plain : QByteArray();
}

QString recordType(const KDownloadInfo &task)
{
    if (!task.options().fileType.isEmpty())
        return task.options().fileType;
    switch (task.type()) {
    case ResourceType::Template:
        return appTypeForSuffix(QFileInfo(task.filePath()).suffix());
    case ResourceType::Font:
        return "font";
    case ResourceType::Picture:
        return "picture";
    case ResourceType::Icon:
        return "icon";
    }
    Q_UNREACHABLE();
}

QJsonObject makeRecord(const KDownloadInfo &task)
{
    return {{"type", recordType(task)},
            {"id", task.resourceId()},
            {"name", task.filePath()},
            {"time", QString::number(QDateTime::currentSecsSinceEpoch())},
            {"showDownloadHistory", task.options().showDownloadHistory},
            {"customProps", JsonHelper::variantMapSerialize(task.options().customProps)}};
}

} // namespace

QJsonArray readDownloadHistory(const HistoryLocation &location)
{
    QDir folder(orx::dirs::officeData());
    if (!folder.cd(location.folder) && !location.fallbackFolder.isEmpty()
        && !folder.cd(location.fallbackFolder)) {
        return {};
    }
    const QByteArray bytes = tolmar::readFile(folder.filePath(kFileName));
    return jsonArrayFromString(location.encrypted ? decrypt(bytes) : bytes);
}

void writeDownloadHistory(const QJsonArray &records, const HistoryLocation &location)
{
    // Without a folder of its own, the history lives in the office data folder itself.
    QDir folder(orx::dirs::officeData());
    if (folder.mkpath(location.folder))
        folder.cd(location.folder);

    const QByteArray text = JsonHelper::convertQJsonToString(records).toUtf8();
    const QByteArray bytes = location.encrypted ? encrypt(text) : text;
    if (!bytes.isEmpty())
        std::ignore = tolmar::replaceFile(folder.filePath(kFileName), bytes);
}

void addDownloadHistoryRecord(const KDownloadInfo &task, const HistoryLocation &location)
{
    // The oldest goes even when the task's earlier record would have made room. A longer history
    // than this program writes loses its oldest records until the new one fits.
    QJsonArray older = readDownloadHistory(location);
    while (older.size() >= kMaxRecordCount)
        older.removeLast();

    QJsonArray records{makeRecord(task)};
    QSet<QString> seenIds{task.resourceId()};
    for (const QJsonValue &record : std::as_const(older)) {
        const QString id = record["id"].toString();
        if (!id.isEmpty() && !seenIds.contains(id)) {
            seenIds.insert(id);
            records.append(record);
        }
    }
    writeDownloadHistory(records, location);
}
