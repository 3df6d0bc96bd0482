/*
 * Finds a folder in the user's cloud storage by walking down from the root of the special group,
 * with one asynchronous call for each level, and returns its newest files. listFolderFiles() gets
 * the group, then walkFolderPath() and onFolderLevelListed() take turns until no folder name is
 * left. The state of a walk travels in a Listing that the callbacks copy, so several walks can run
 * side by side. Every call goes through asyncCall(), which ties the answer to its callback by the
 * request id.
 */
#include "kxcloudfileproxy.h"

#include "common/companions.h"
#include "common/pageutils.h"
#include "khalixium/khalixapplication.h"
#include "kxsornasyncreceiver.h"
#include "mrvlite/cloud/kcloudsvrproxy.h"

#include <QFileInfo>

#include <algorithm>

using namespace qlx::sorn;

namespace {

constexpr char kSpecialGroupType[] = "special";
constexpr char kRootParentId[] = "0";
constexpr char kFileType[] = "file";
constexpr char kFolderType[] = "folder";
constexpr int kStateOk = 0;

// Maps a result type to the receiver's slot that takes it. A type without a specialisation has a
// null slot, so a new kind of call needs one here.
template<typename Result>
constexpr const char *kResultSlot = nullptr;
template<>
constexpr const char *kResultSlot<GetGroupInfoListResult> = "onGetGroupInfoListResult";
template<>
constexpr const char *kResultSlot<GetInfoListResult> = "onGetInfoListResult";

// The pointer leads into the result and is valid only as long as that is.
const GroupInfo *findSpecialGroup(const GetGroupInfoListResult &result)
{
    for (const GroupInfo &group : result.groupInfos) {
        if (group.type == kSpecialGroupType)
            return &group;
    }
    return nullptr;
}

const CloudItem *findFolder(const GetInfoListResult &content, const std::string &name)
{
    for (const CloudItem &item : content.itemInfos) {
        if (item.type == kFolderType && item.name == name)
            return &item;
    }
    return nullptr;
}

QJsonObject fileEntry(const CloudItem &item)
{
    const QString name = QString::fromStdString(item.name);
    return {{"type", appTypeForSuffix(QFileInfo(name).suffix())},
            {"id", QString::fromStdString(item.fileId)},
            {"name", name},
            {"time", QString::number(item.ctime)}};
}

// Sorts pointers, so the items themselves are not copied. Creation times 10, 30 and 20 with a
// limit of 2 give the files of 30 and 20; files of the same time come in no fixed order. A limit
// of zero or less gives an empty array.
QJsonArray newestFiles(const GetInfoListResult &content, int limit)
{
    std::vector<const CloudItem *> files;
    for (const CloudItem &item : content.itemInfos) {
        if (item.type == kFileType)
            files.push_back(&item);
    }
    std::sort(files.begin(), files.end(),
              [](const CloudItem *a, const CloudItem *b) { return a->ctime > b->ctime; });

    QJsonArray entries;
    for (auto file = files.begin(); file != files.end() && entries.size() < limit; ++file)
        entries.append(fileEntry(**file));
    return entries;
}

} // namespace

KxCloudFileProxy::KxCloudFileProxy(QObject *parent)
    : QObject(parent)
    , m_receiver(new KxSornAsyncReceiver(this))
{
    // Without the account service there is nothing to connect to, and the user id stays empty.
    if (IKBexilAccountService *account = getBexilAccountService()) {
        account->connectLoginStatusChange(this, SLOT(onLoginStatusChanged()));
        m_userId = account->userId();
    }
}

void KxCloudFileProxy::onLoginStatusChanged()
{
    if (const IKBexilAccountService *account = getBexilAccountService())
        m_userId = account->userId();
}

template<typename Result>
void KxCloudFileProxy::asyncCall(const QString &method, const KCloudArgPackage &package,
                                 const std::function<void(const Result *)> &callback)
{
    if (!m_receiver)
        return;
    KCloudSvrProxy *proxy = KHalixApplication::instance()->cloudSvrProxy();
    if (!proxy) {
        // Queued, so that the caller is never called back before its own call has returned. With
        // the receiver as context, the answer is dropped if the receiver is destroyed first.
        QMetaObject::invokeMethod(
            m_receiver, [callback] { callback(nullptr); }, Qt::QueuedConnection);
        return;
    }
    const QString requestId = proxy->callAsync(method, package, m_receiver, kResultSlot<Result>);
    if (requestId.isEmpty())
        return;
    m_receiver->addCallback(requestId, [callback](bool ok, const void *answer) {
        // The answer arrives untyped. The cast relies on kResultSlot having chosen the slot for
        // the same Result.
        const auto *result = static_cast<const Result *>(answer);
        callback(ok && result && result->state == kStateOk ? result : nullptr);
    });
}

void KxCloudFileProxy::getGroupInfoList(const GroupCallback &callback)
{
    const std::string userId = m_userId.toStdString();
    const auto answer = [callback](const GetGroupInfoListResult *result) {
        // A missing special group is reported in the same way as a failed call.
        if (const GroupInfo *group = result ? findSpecialGroup(*result) : nullptr)
            callback(true, *group);
        else
            callback(false, {});
    };
    // The package points at the local userId, so callAsync() must be done with that pointer when
    // it returns. The text beside it names the type that is pointed to.
    asyncCall<GetGroupInfoListResult>("getGroupInfoList", {&userId, "std::string"}, answer);
}

void KxCloudFileProxy::getInfoList(const QString &groupId, const QString &parentId,
                                   const FolderCallback &callback)
{
    GetInfoListArg query;
    query.userId = m_userId.toStdString();
    query.groupId = groupId.toStdString();
    query.parentId = parentId.toStdString();
    query.needSync = false;
    query.usedV5 = true;
    const auto answer = [groupId, callback](const GetInfoListResult *result) {
        if (result)
            callback(true, groupId, *result);
        else
            callback(false, {}, {});
    };
    asyncCall<GetInfoListResult>("getInfoList", {&query, "GetInfoListArg"}, answer);
}

void KxCloudFileProxy::listFolderFiles(const QStringList &path, int limit,
                                       const FilesCallback &callback)
{
    const Listing listing{path, limit, callback};
    getGroupInfoList([this, listing](bool ok, const GroupInfo &group) {
        // The group carries a state of its own, besides that of the whole result.
        if (ok && group.state == kStateOk)
            walkFolderPath(QString::fromStdString(group.id), kRootParentId, listing);
        else
            listing.callback(false, {});
    });
}

// Lists one folder. When no names are left, it is the wanted one. For the path "Work", "Slides"
// the root is listed, then Work, then Slides, whose files are returned: three calls. An empty path
// returns the files of the root itself.
void KxCloudFileProxy::walkFolderPath(const QString &groupId, const QString &parentId,
                                      const Listing &listing)
{
    getInfoList(groupId, parentId,
                [this, listing](bool ok, const QString &group, const GetInfoListResult &content) {
                    if (!ok)
                        listing.callback(false, {});
                    else if (listing.path.isEmpty())
                        listing.callback(true, newestFiles(content, listing.limit));
                    else
                        onFolderLevelListed(group, content, listing);
                });
}

// Takes the listing by value, because it removes the name that it enters. walkFolderPath() calls
// it only with a name left, which takeFirst() needs. Names must match exactly, including case, and
// a missing folder ends the walk as a failure.
void KxCloudFileProxy::onFolderLevelListed(const QString &groupId, const GetInfoListResult &content,
                                           Listing listing)
{
    if (const CloudItem *folder = findFolder(content, listing.path.takeFirst().toStdString()))
        walkFolderPath(groupId, QString::fromStdString(folder->id), listing);
    else
        listing.callback(false, {});
}
