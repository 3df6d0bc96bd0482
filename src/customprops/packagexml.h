#pragma once

#include "writecustomprops.h"

#include <functional>
#include <optional>

// The XML parts of a package that custom properties touch: the old bytes in, the new bytes out.
namespace kbexil {

inline constexpr char kCustomPropsPart[] = "docProps/custom.xml";

/// Sets the properties as strings and keeps the part's others. Starts from the built-in template
/// when the bytes are not a custom-properties part.
QByteArray buildCustomPropsXml(const QByteArray &oldXml, CustomProps properties);

/// Adds the relationship to the custom part; nothing when there is one already. Bytes that are no
/// relationships part give a standard one, for a package with that main part.
std::optional<QByteArray> buildPackageRelsXml(const QByteArray &oldXml, const QString &mainPart);

/// Adds the custom part's content type; nothing when it has one or the bytes cannot be edited.
std::optional<QByteArray> buildContentTypesXml(const QByteArray &oldXml);

/// The entry name of the document, workbook or presentation itself.
QString findMainPart(const QByteArray &contentTypesXml,
                     const std::function<bool(const QString &)> &packageContains);

} // namespace kbexil
