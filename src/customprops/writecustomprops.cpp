#include "writecustomprops.h"

#include "packagecopy.h"
#include "packagexml.h"

namespace kbexil {
namespace {

using ErrorInfo = KModifyCustomPropsErrorInfo;

constexpr char kContentTypesPart[] = "[Content_Types].xml";
constexpr char kPackageRelsPart[] = "_rels/.rels";

ErrorInfo copyFailed(const QString &sourcePath, const QString &copyPath)
{
    return {ErrorInfo::CopyFailed, QString("file %1 to %2 copy failed").arg(sourcePath, copyPath)};
}

bool writeIfChanged(PackageCopy &package, const char *name, const std::optional<QByteArray> &bytes)
{
    return !bytes || package.write(name, *bytes);
}

/// A reader finds a part through its relationship, and accepts it by its content type.
bool announceCustomPart(PackageCopy &package)
{
    const auto contentTypes = package.read(kContentTypesPart);
    const auto rels = package.read(kPackageRelsPart);
    if (!contentTypes || !rels
        || !writeIfChanged(package, kContentTypesPart, buildContentTypesXml(*contentTypes)))
        return false;
    if (rels->isEmpty())
        return true;

    const QString mainPart = findMainPart(
        *contentTypes, [&package](const QString &name) { return package.contains(name.toUtf8()); });
    return writeIfChanged(package, kPackageRelsPart, buildPackageRelsXml(*rels, mainPart));
}

bool editParts(PackageCopy &package, const CustomProps &properties)
{
    const auto oldPart = package.read(kCustomPropsPart);
    if (!oldPart || (oldPart->isEmpty() && !announceCustomPart(package)))
        return false;
    return package.write(kCustomPropsPart, buildCustomPropsXml(*oldPart, properties));
}

} // namespace

ErrorInfo ErrorInfo::fileNotFound(const QString &path)
{
    return {FileNotFound, QString("file %1 not found").arg(path)};
}

ErrorInfo writeCustomProps(const QString &sourcePath, const QString &copyPath,
                           const CustomProps &properties)
{
    if (!QFile::exists(sourcePath))
        return ErrorInfo::fileNotFound(sourcePath);

    PackageCopy package(sourcePath, copyPath);
    if (!package.openFiles())
        return copyFailed(sourcePath, copyPath);
    if (!package.openArchive())
        return {ErrorInfo::ZipError, package.errorText()};
    if (!package.contains(kContentTypesPart))
        return {ErrorInfo::NoContentTypes, "format error, could not find [Content_Types].xml."};
    if (!editParts(package, properties) || !package.closeArchive())
        return {ErrorInfo::ZipError, package.errorText()};
    if (!package.moveIntoPlace())
        return copyFailed(sourcePath, copyPath);
    return {ErrorInfo::Ok, {}};
}

} // namespace kbexil
