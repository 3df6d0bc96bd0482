#include "packagexml.h"

#include <QDir>
#include <QDomDocument>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace kbexil {
namespace {

constexpr char kDeclaration[] = R"(version="1.0" encoding="UTF-8" standalone="yes")";
constexpr char kVariantTypesNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr char kCustomPropsRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
constexpr char kCustomPropsContentType[] =
    "application/vnd.openxmlformats-officedocument.custom-properties+xml";
constexpr char kUserDefinedFormatId[] = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";
constexpr int kFirstPid = 2;

/// Qt copies, writes and frees a tree by recursion, and indents each line by its depth.
constexpr int kMaxDepth = 32;
/// Qt compares each attribute of an element with all the others before it reports the element, so
/// they are counted beforehand, by their equals signs.
constexpr int kMaxAttributes = 20000;

constexpr char kCustomPropsTemplate[] = R"(
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
            xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
 <property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="MRVProductBuildVer">
  <vt:lpwstr>2052-11.1.0.9912</vt:lpwstr>
 </property>
</Properties>)";

// The first relationship's target is the package's main part.
constexpr char kFallbackRels[] = R"(
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
 <Relationship Id="rId1"
  Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"/>
 <Relationship Id="rId3" Target="docProps/core.xml"
  Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"/>
 <Relationship Id="rId2" Target="docProps/app.xml"
  Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties"/>
 <Relationship Id="rId4" Target="docProps/custom.xml"
  Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"/>
</Relationships>)";

bool isNameStartCharacter(uint code)
{
    // The ranges of the XML recommendation, fifth edition.
    constexpr std::pair<uint, uint> kRanges[] = {
        {':', ':'},       {'A', 'Z'},       {'_', '_'},       {'a', 'z'},
        {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},
        {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x2070, 0x218F}, {0x2C00, 0x2FEF},
        {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF}};
    return std::any_of(std::begin(kRanges), std::end(kRanges), [code](const auto &range) {
        return range.first <= code && code <= range.second;
    });
}

bool isNameCharacter(uint code)
{
    return isNameStartCharacter(code) || code == '-' || code == '.' || ('0' <= code && code <= '9')
           || code == 0xB7 || (0x300 <= code && code <= 0x36F) || code == 0x203F || code == 0x2040;
}

/// Qt checks the names of elements, but takes nearly anything for the name of an attribute or of a
/// processing instruction without data, and would write it back.
bool isXmlName(QStringView name)
{
    const QVector<uint> codes = name.toUcs4();
    return !codes.isEmpty() && isNameStartCharacter(codes.first())
           && std::all_of(codes.begin() + 1, codes.end(), isNameCharacter);
}

bool hasXmlNames(const QXmlStreamAttributes &attributes)
{
    return std::all_of(
        attributes.begin(), attributes.end(),
        [](const QXmlStreamAttribute &attribute) { return isXmlName(attribute.qualifiedName()); });
}

/// Well-formed, of modest extent, and without the DTD that the packaging standard forbids.
bool isSafeToLoad(const QByteArray &xml)
{
    if (xml.count('=') > kMaxAttributes)
        return false;
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        depth += int(reader.isStartElement()) - int(reader.isEndElement());
        if (reader.isDTD() || depth > kMaxDepth
            || (reader.isStartElement() && !hasXmlNames(reader.attributes()))
            || (reader.isProcessingInstruction()
                && !isXmlName(reader.processingInstructionTarget())))
            return false;
    }
    return !reader.hasError();
}

/// Null unless the root has this name, under any prefix. Names stay as they are written.
QDomDocument parse(const QByteArray &xml, const char *rootName)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    QDomDocument document;
    if (!isSafeToLoad(xml) || !document.setContent(&reader, false)
        || document.documentElement().tagName().section(':', -1) != rootName) {
        return {};
    }
    return document;
}

/// In UTF-8, whatever the encoding that the document was read in.
QByteArray serialize(QDomDocument &document)
{
    if (const QDomNode first = document.firstChild(); first.nodeName() == "xml")
        document.removeChild(first);
    document.insertBefore(document.createProcessingInstruction("xml", kDeclaration), {});
    return document.toByteArray(1);
}

QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        children.append(child);
    return children;
}

/// The new element takes its parent's prefix, and so its namespace.
QDomElement appendElement(QDomElement &parent, const char *name)
{
    const QString prefix = parent.tagName().left(parent.tagName().indexOf(':') + 1);
    return parent.appendChild(parent.ownerDocument().createElement(prefix + name)).toElement();
}

QString entryNameOf(const QString &partName)
{
    const QString name = QDir::cleanPath(partName);
    return name.startsWith('/') ? name.mid(1) : name;
}

bool hasChildNamingCustomPart(const QDomElement &parent, const char *attribute)
{
    const QList<QDomElement> children = childElements(parent);
    return std::any_of(children.begin(), children.end(), [attribute](const QDomElement &child) {
        return entryNameOf(child.attribute(attribute))
                   .compare(kCustomPropsPart, Qt::CaseInsensitive)
               == 0;
    });
}

/// Writes the characters that XML cannot hold as ECMA-376 does, "_x001B_".
QString escapedForXml(const QString &text)
{
    QString escaped;
    for (const uint code : text.toUcs4()) {
        const bool isControl = code < ' ' && code != '\t' && code != '\n' && code != '\r';
        if (isControl || code == 0xFFFE || code == 0xFFFF)
            escaped += "_x" + QString::number(code, 16).toUpper().rightJustified(4, '0') + '_';
        else
            escaped += QString::fromUcs4(&code, 1);
    }
    return escaped;
}

void appendProperty(QDomElement &root, qint64 pid, const QString &name, const QString &text)
{
    QDomElement property = appendElement(root, "property");
    property.setAttribute("fmtid", kUserDefinedFormatId);
    property.setAttribute("pid", QString::number(pid));
    property.setAttribute("name", escapedForXml(name));

    QDomElement value = root.ownerDocument().createElement("vt:lpwstr");
    value.appendChild(root.ownerDocument().createTextNode(escapedForXml(text)));
    property.appendChild(value);

    // The strict form of the standard has a namespace of its own with the same ending.
    if (!root.hasAttribute("xmlns:vt"))
        root.setAttribute("xmlns:vt", kVariantTypesNamespace);
    else if (!root.attribute("xmlns:vt").endsWith("/docPropsVTypes"))
        value.setAttribute("xmlns:vt", kVariantTypesNamespace);
}

QString unusedRelationshipId(const QDomElement &root)
{
    QSet<QString> usedIds;
    for (const QDomElement &relationship : childElements(root))
        usedIds.insert(relationship.attribute("Id"));
    for (int number = root.childNodes().size() + 1;; ++number) {
        if (QString id = QString("rId%1").arg(number); !usedIds.contains(id))
            return id;
    }
}

} // namespace

QByteArray buildCustomPropsXml(const QByteArray &oldXml, CustomProps properties)
{
    QDomDocument document = parse(oldXml, "Properties");
    if (document.isNull())
        document = parse(kCustomPropsTemplate, "Properties");

    const QDomElement oldRoot = document.documentElement();
    QDomElement root = oldRoot.cloneNode(false).toElement();
    qint64 highestPid = kFirstPid;
    for (const QDomElement &property : childElements(oldRoot)) {
        const QString name = property.attribute("name");
        const qint64 pid = property.attribute("pid").toInt();
        highestPid = std::max(highestPid, pid);
        if (properties.contains(name))
            appendProperty(root, pid, name, properties.take(name));
        else
            root.appendChild(property.cloneNode());
    }

    QStringList newNames = properties.keys();
    newNames.sort();
    for (const QString &name : qAsConst(newNames))
        appendProperty(root, ++highestPid, name, properties.value(name));

    document.removeChild(oldRoot);
    document.appendChild(root);
    return serialize(document);
}

std::optional<QByteArray> buildPackageRelsXml(const QByteArray &oldXml, const QString &mainPart)
{
    QDomDocument document = parse(oldXml, "Relationships");
    if (document.isNull()) {
        document = parse(kFallbackRels, "Relationships");
        document.documentElement().firstChildElement().setAttribute("Target", mainPart);
        return serialize(document);
    }

    QDomElement root = document.documentElement();
    if (hasChildNamingCustomPart(root, "Target"))
        return std::nullopt;
    const QString id = unusedRelationshipId(root);
    QDomElement relationship = appendElement(root, "Relationship");
    relationship.setAttribute("Id", id);
    relationship.setAttribute("Type", kCustomPropsRelationship);
    relationship.setAttribute("Target", kCustomPropsPart);
    return serialize(document);
}

std::optional<QByteArray> buildContentTypesXml(const QByteArray &oldXml)
{
    QDomDocument document = parse(oldXml, "Types");
    QDomElement root = document.documentElement();
    if (root.isNull() || hasChildNamingCustomPart(root, "PartName"))
        return std::nullopt;
    QDomElement entry = appendElement(root, "Override");
    entry.setAttribute("PartName", QString('/') + kCustomPropsPart);
    entry.setAttribute("ContentType", kCustomPropsContentType);
    return serialize(document);
}

QString findMainPart(const QByteArray &contentTypesXml,
                     const std::function<bool(const QString &)> &packageContains)
{
    const QDomDocument document = parse(contentTypesXml, "Types");
    for (const QDomElement &entry : childElements(document.documentElement())) {
        const QString type = entry.attribute("ContentType");
        if (entry.hasAttribute("PartName")
            && (type.endsWith(".main+xml") || type.endsWith(".main")))
            return entryNameOf(entry.attribute("PartName"));
    }
    // Some writers give the main part's type as the default of its suffix, and so do not name it.
    for (const char *usualName : {"word/document.xml", "ppt/presentation.xml"}) {
        if (packageContains(usualName))
            return usualName;
    }
    return "xl/workbook.xml";
}

} // namespace kbexil
