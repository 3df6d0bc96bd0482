#include "downloadrequest.h"

#include "common/moduleidentity.h"
#include "common/writtenfiles.h"
#include "savepaths.h"
#include "tolmar/digest.h"
#include "tolmar/files.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr const char *kAllowedCustomProps[] = {"MRVBexilFrontend", "MRVBexilFrontendTemp"};

QVariantMap allowedCustomProps(const QVariantMap &requested)
{
    QVariantMap allowed;
    for (const char *name : kAllowedCustomProps) {
        if (requested.contains(name))
            allowed.insert(name, requested.value(name));
    }
    return allowed;
}

} // namespace

QStringList readDownloadUrls(const QVariantMap &args)
{
    return QStringList(args.value("url").toString()) + args.value("subUrls").toStringList();
}

QString recordedRequest(const kbexilresnetwork::DownloadArgs &args)
{
    return writtenfiles::requestKey(args.fileName, args.urls.value(0));
}

qint64 readFileSize(const QVariantMap &args)
{
    return std::max(args.value("size").toLongLong(), qint64(0));
}

kbexilresnetwork::DownloadArgs readDownloadArgs(const QVariantMap &args, const QString &category,
                                                const QString &moduleName)
{
    kbexilresnetwork::DownloadArgs request;
    request.category = category;
    request.moduleName = moduleName;
    request.moduleVersion = GetSelfModuleVersion();
    request.resourceId = args.value("wdid").toString();
    request.md5 = args.value("md5").toString();
    request.fileSize = readFileSize(args);
    request.downloadKey = args.value("downloadKey").toString();
    request.urls = readDownloadUrls(args);
    return request;
}

QString taskIdAnswer(const QString &taskId)
{
    return taskId.isEmpty() ? "-1" : taskId;
}

QString TemplateRequest::decodedUrl() const
{
    return percentDecoded(args.urls.value(0));
}

bool TemplateRequest::hasAddressAndFileName() const
{
    return !decodedUrl().isEmpty() && tolmar::isSinglePathElement(fileName);
}

bool areAlike(const TemplateRequest &first, const TemplateRequest &second)
{
    const auto fields = [](const TemplateRequest &request) {
        const kbexilresnetwork::DownloadArgs &args = request.args;
        const TemplateOpenOptions &options = request.options;
        return std::tie(request.fileName, args.category, args.moduleName, args.resourceId,
                        args.downloadKey, args.urls, args.savePath, options.customProps,
                        options.fileType, options.autoOpen, options.showDownloadHistory,
                        options.forceOpen);
    };
    const qint64 firstSize = first.args.fileSize;
    const qint64 secondSize = second.args.fileSize;
    const QString &firstMd5 = first.args.md5;
    const QString &secondMd5 = second.args.md5;
    return fields(first) == fields(second)
           && (firstSize == secondSize || firstSize == 0 || secondSize == 0)
           && (firstMd5 == secondMd5 || tolmar::sameDigest(firstMd5, secondMd5));
}

TemplateRequest readTemplateRequest(const QVariantMap &args, const QString &moduleName)
{
    const QString originName = args.value("origin_name").toString();
    TemplateRequest request;
    request.fileName = withoutForbiddenCharacters(
        originName.isEmpty() ? args.value("name").toString() : originName);
    request.args = readDownloadArgs(args, "template", moduleName);
    request.args.fileName = request.fileName;
    request.options.customProps = allowedCustomProps(args.value("addCustomProps").toMap());
    request.options.fileType = args.value("fileType").toString();
    return request;
}
