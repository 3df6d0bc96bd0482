#include "cloudfolderservice.h"

#include "cloudfolder.h"
#include "idl/CloudService.h"
#include "mrvlite/app/kaccount.h"
#include "thriftbuffer.h"

#include <QDateTime>
#include <QDir>

using namespace qlx::sorn;

namespace {

enum State { Success = 0, NotSignedIn = 1, NoSuchFolder = 2 };

constexpr char kGroupId[] = "personal";
constexpr char kTopLevelId[] = "0";
/// An item's id is this and its path, so that a folder named "0" is not the top level.
constexpr char kIdPrefix = '/';

bool isSignedIn(const std::string &userId)
{
    const KAccount *account = KAccount::instance();
    return account && !userId.empty() && userId == account->userId().toStdString();
}

/// Empty when the id names no folder.
QString folderPath(const std::string &id)
{
    if (id == kTopLevelId)
        return cloudFolder();
    const QString text = QString::fromStdString(id);
    const QString path = text.startsWith(kIdPrefix) ? cloudEntryPath(text.mid(1)) : QString();
    return QFileInfo(path).isDir() ? path : QString();
}

CloudItem describe(const QFileInfo &entry, const QString &relativePath, const GetInfoListArg &query)
{
    CloudItem item;
    item.groupId = query.groupId;
    item.parentId = query.parentId;
    item.fileId = relativePath.toStdString();
    item.id = kIdPrefix + item.fileId;
    item.name = entry.fileName().toStdString();
    item.type = entry.isDir() ? "folder" : "file";
    item.size = entry.isDir() ? 0 : entry.size();
    item.creator = item.modifier = query.userId;
    item.ctime = item.mtime = entry.lastModified().toSecsSinceEpoch();
    item.userAcl.bRead = item.userAcl.bDownload = entry.isReadable();
    return item;
}

class FolderService : public CloudServiceIf
{
public:
    void getGroupInfoList(GetGroupInfoListResult &result, const std::string &userId) override
    {
        if (!isSignedIn(userId)) {
            result.state = NotSignedIn;
            return;
        }
        GroupInfo &group = result.groupInfos.emplace_back();
        group.id = kGroupId;
        group.type = "special";
        group.creator = userId;
    }

    void getInfoList(GetInfoListResult &result, const GetInfoListArg &query) override
    {
        result.userId = query.userId;
        if (!isSignedIn(query.userId)) {
            result.state = NotSignedIn;
            return;
        }
        const QString folder = folderPath(query.parentId);
        if (query.groupId != kGroupId || folder.isEmpty()) {
            result.state = NoSuchFolder;
            return;
        }
        const QDir root(cloudFolder());
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            const QString relativePath = root.relativeFilePath(entry.filePath());
            if (!entry.isSymLink() || !cloudEntryPath(relativePath).isEmpty())
                result.itemInfos.push_back(describe(entry, relativePath, query));
        }
    }
};

} // namespace

std::string serveCloudFolder(const std::string &call)
{
    const ThriftBuffer input(call);
    const ThriftBuffer output;
    CloudServiceProcessor(std::make_shared<FolderService>())
        .process(input.protocol(), output.protocol(), nullptr);
    return output.bytes();
}
