#pragma once

#include "writecustomprops.h"

#include <functional>

// The XML parts of a package that custom properties touch: the old bytes in, the new bytes out.
namespace kbexil {

inline constexpr char kCustomPropsPart[] = "docProps/custom.xml";

/// What becomes of one part.
struct PartEdit
{
    enum Outcome {
        Rebuilt,
        Unchanged,
        /// Not XML, or not the part that its name promises.
        Unreadable,
        /// Larger, or nested more deeply, than any real document: loading it would cost too much.
        TooLarge
    };

    Outcome outcome;
    /// The new bytes, when rebuilt.
    QByteArray bytes = {};
};

/// Sets the properties as strings and keeps the part's others. Starts from the built-in template
/// when the bytes are not a custom-properties part; TooLarge for one too large to load, whose
/// properties would otherwise be lost.
PartEdit buildCustomPropsXml(const QByteArray &oldXml, CustomProps properties);

/// Adds the relationship to the custom part; unchanged when there is one already. Bytes that are no
/// relationships part give a standard one, for a package with that main part; TooLarge as above.
PartEdit buildPackageRelsXml(const QByteArray &oldXml, const QString &mainPart);

/// Adds the custom part's content type; unchanged when it has one. Bytes that cannot be edited,
/// such as a part that declares a DTD, are Unreadable or TooLarge: without this part no reader
/// would take the custom part.
PartEdit buildContentTypesXml(const QByteArray &oldXml);

/// The entry name of the document, workbook or presentation itself.
QString findMainPart(const QByteArray &contentTypesXml,
                     const std::function<bool(const QString &)> &packageContains);

} // namespace kbexil
