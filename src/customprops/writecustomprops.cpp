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

ErrorInfo zipFailure(PackageCopy &package)
{
    return {ErrorInfo::ZipError, package.errorText()};
}

/// Nothing when the part is as it should be, else why it cannot be.
std::optional<ErrorInfo> apply(PackageCopy &package, const char *name, const PartEdit &edit)
{
    switch (edit.outcome) {
    case PartEdit::Rebuilt:
        return package.write(name, edit.bytes) ? std::nullopt : std::optional(zipFailure(package));
    case PartEdit::Unchanged:
        return std::nullopt;
    case PartEdit::Unreadable:
        return ErrorInfo{ErrorInfo::FormatError,
                         QString("format error, could not read %1.").arg(name)};
    case PartEdit::TooLarge:
        package.failWith(ZIP_ER_MEMORY);
        return zipFailure(package);
    }
    return std::nullopt;
}

/// A reader finds a part through its relationship, and accepts it by its content type.
std::optional<ErrorInfo> announceCustomPart(PackageCopy &package)
{
    const auto contentTypes = package.read(kContentTypesPart);
    const auto rels = package.read(kPackageRelsPart);
    if (!contentTypes || !rels)
        return zipFailure(package);
    if (auto failure = apply(package, kContentTypesPart, buildContentTypesXml(*contentTypes)))
        return failure;
    if (rels->isEmpty())
        return std::nullopt;

    const QString mainPart = findMainPart(
        *contentTypes, [&package](const QString &name) { return package.contains(name.toUtf8()); });
    return apply(package, kPackageRelsPart, buildPackageRelsXml(*rels, mainPart));
}

std::optional<ErrorInfo> editParts(PackageCopy &package, const CustomProps &properties)
{
    const auto oldPart = package.read(kCustomPropsPart);
    if (!oldPart)
        return zipFailure(package);
    if (oldPart->isEmpty()) {
        if (auto failure = announceCustomPart(package))
            return failure;
    }
    return apply(package, kCustomPropsPart, buildCustomPropsXml(*oldPart, properties));
}

} // namespace

ErrorInfo ErrorInfo::fileNotFound(const QString &path)
{
    return {FileNotFound, QString("file %1 not found").arg(path)};
}

ErrorInfo writeCustomProps(const QString &sourcePath, const QString &copyPath,
                           const CustomProps &properties, const tolmar::JudgedTarget &judged)
{
    if (!QFile::exists(sourcePath))
        return ErrorInfo::fileNotFound(sourcePath);

    PackageCopy package(sourcePath, copyPath, judged);
    if (!package.openFiles())
        return copyFailed(sourcePath, copyPath);
    if (!package.openArchive())
        return zipFailure(package);
    if (!package.contains(kContentTypesPart))
        return {ErrorInfo::FormatError, "format error, could not find [Content_Types].xml."};
    if (auto failure = editParts(package, properties))
        return *failure;
    if (!package.closeArchive())
        return zipFailure(package);
    if (!package.moveIntoPlace())
        return copyFailed(sourcePath, copyPath);
    return {ErrorInfo::Ok, {}};
}

} // namespace kbexil
