#include "kuserprofessionhelper.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/pageutils.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/product.h"
#include "orx/settings.h"
#include "tolmar/digest.h"
#include "tolmar/json.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <tuple>

namespace {

constexpr qint64 kLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
constexpr char kGroupMatchKey[] = "groupMatchQueryCache";

class ProfessionSettings : public orx::KPluginsSettings
{
public:
    ProfessionSettings() { beginGroup("kuserprofession"); }

    /// Empty unless the value is a list of exactly one text.
    QString onlyElement(const char *key) const
    {
        const QStringList list = value(key).toStringList();
        return list.size() == 1 ? list.first() : QString();
    }
};

QString guardOf(const QString &encodedGroup, const QString &encodedTag, qint64 timestamp)
{
    const QString text = encodedGroup + encodedTag + QString::number(timestamp);
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
}

QString professionUrl()
{
    const IBexilBase *base = getBexilBase();
    const QString device = JsonHelper::variantMapSerialize({{"hdid", KBxInfoCDetail::getHdid()}});
    const QString rmsp =
        QString("pc_common_client_%1_%2_").arg(orx::info::version(), KBxInfoCDetail::getMC());
    return QString("%1/proxy/bexil/partner.php/api/startup/v2/pro_recommend/profession_v2"
                   "?cv=tag_group&rmsp=%2&%3")
        .arg(KBexilUtils::getServiceUrl("bexilapiqlx"), rmsp,
             base ? base->queryArgument(device) : QString());
}

/// The "data" of an answer whose "result" is "ok".
std::optional<QVariant> answerData(const KDownloadTask &task)
{
    const QVariantMap answer = tolmar::parseJson(task.response().body).object().toVariantMap();
    if (!answer.contains("data") || answer.value("result").toString() != "ok")
        return std::nullopt;
    return answer.value("data");
}

} // namespace

GroupMatchCacheEntry GroupMatchCacheEntry::fromJson(const QJsonObject &json)
{
    return {json["argInclude"].toString(), json["result"].toString().split('|'),
            json["bMatch"].toBool(), json["tsLast"].toVariant().toLongLong()};
}

QJsonObject GroupMatchCacheEntry::toJson() const
{
    return {{"argInclude", argInclude},
            {"bMatch", bMatch},
            {"tsLast", tsLast},
            {"result", result.join('|')}};
}

KUserProfessionHelper::KUserProfessionHelper()
{
    loadGroupMatches();
}

// The profession

QString KUserProfessionHelper::getProfession()
{
    m_group.clear();
    if (!readStoredProfession())
        query();
    return QString("%1_%2").arg(m_tag, m_group);
}

bool KUserProfessionHelper::readStoredProfession()
{
    const ProfessionSettings settings;
    const qint64 timestamp = settings.value("timestamp").toLongLong();
    const QString group = settings.onlyElement("groups");
    const QString tag = settings.value("tag").toString();
    if (timestamp < QDateTime::currentMSecsSinceEpoch() - kLifetimeMs
        || !tolmar::sameDigest(settings.value("md5").toString(), guardOf(group, tag, timestamp))) {
        return false;
    }
    if (const IBexilBase *base = getBexilBase()) {
        m_group = base->decode(group);
        m_tag = base->decode(tag);
    }
    return true;
}

void KUserProfessionHelper::storeProfession() const
{
    const IBexilBase *base = getBexilBase();
    const QString group = base ? base->encode(m_group) : "";
    const QString tag = base ? base->encode(m_tag) : "";
    const qint64 timestamp = QDateTime::currentMSecsSinceEpoch();

    // Kept whole or not at all, since the guard covers the other three; without it the profession
    // is only asked for again.
    std::ignore = ProfessionSettings().store({{"timestamp", timestamp},
                                              {"groups", QStringList{group}},
                                              {"tag", tag},
                                              {"md5", guardOf(group, tag, timestamp)}});
}

void KUserProfessionHelper::query()
{
    KDownloadMgr *manager = KDownloadMgr::defaultInstance();
    if (!manager)
        return;
    KDownloadParams params;
    params.setUrl(professionUrl());
    params.setPriority(KDownloadParams::Priority::High);

    auto *task = new KDownloadTask;
    task->attach(manager->createTask(params));
    connect(task, &KDownloadTask::onSuccess, this, &KUserProfessionHelper::onQueryInfoSuccess);
    connect(task, &KDownloadTask::onError, this, &KUserProfessionHelper::onQueryInfoError);
    task->run();
}

void KUserProfessionHelper::onQueryInfoSuccess(TASKID /*id*/, const QString & /*url*/)
{
    const KDownloadTask *task = releaseSender();
    if (!task)
        return;
    if (const std::optional<QVariant> data = answerData(*task)) {
        m_group = data->toMap().value("group").toStringList().join(';');
        m_tag = data->toMap().value("tag").toString();
    }
    storeProfession();
}

void KUserProfessionHelper::onQueryInfoError(TASKID /*id*/, const KDownloadErrorInfo & /*error*/)
{
    releaseSender();
}

const KDownloadTask *KUserProfessionHelper::releaseSender()
{
    auto *task = qobject_cast<KDownloadTask *>(sender());
    if (task)
        task->deleteLater();
    return task;
}

// Group matches

void KUserProfessionHelper::onQueryGroupMatchSuccess(TASKID /*id*/, const QString & /*url*/)
{
    const KDownloadTask *task = releaseSender();
    if (!task)
        return;
    GroupMatchCacheEntry entry;
    entry.argInclude = task->property("argInclude").toString();
    entry.tsLast = QDateTime::currentMSecsSinceEpoch();
    if (const std::optional<QVariant> data = answerData(*task)) {
        entry.bMatch = !data->toList().isEmpty();
        entry.result = data->toStringList();
    }
    m_groupMatches.insert(entry.argInclude, entry);
    storeGroupMatches();
}

void KUserProfessionHelper::onQueryGroupMatchError(TASKID /*id*/,
                                                   const KDownloadErrorInfo & /*error*/)
{
    releaseSender();
}

void KUserProfessionHelper::loadGroupMatches()
{
    const QString text = textFromHex(ProfessionSettings().onlyElement(kGroupMatchKey));
    const QJsonArray caches = JsonHelper::convertStringToQJson(text).value("caches").toArray();
    const qint64 expired = QDateTime::currentMSecsSinceEpoch() - kLifetimeMs;
    for (const QJsonValue &json : caches) {
        if (const auto entry = GroupMatchCacheEntry::fromJson(json.toObject());
            entry.tsLast > expired)
            m_groupMatches.insert(entry.argInclude, entry);
    }
}

void KUserProfessionHelper::storeGroupMatches() const
{
    QJsonArray caches;
    for (const GroupMatchCacheEntry &entry : m_groupMatches)
        caches.append(entry.toJson());
    const QString text = JsonHelper::convertQJsonToString(QJsonObject{{"caches", caches}});
    // The matches are kept in memory too; a cache that cannot be saved is only asked for again.
    std::ignore = ProfessionSettings().store(kGroupMatchKey, QStringList{text.toUtf8().toHex()});
}
