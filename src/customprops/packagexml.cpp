#include "packagexml.h"

#include <QDir>
#include <QDomDocument>
#include <QSet>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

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
/// A node takes some 500 bytes in the tree, so this is about 100 MiB. A custom part of 30,000
/// properties has 180,000: an element, three attributes, the value's element and its text each.
constexpr int kMaxNodes = 200000;
/// The stream reader compares each attribute of a tag with all those before it. The parts that are
/// edited have a handful a tag.
constexpr int kMaxTagAttributes = 256;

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

/// Where the stream reader takes its encoding from, in its order: a byte order mark, the zeros
/// around the first "<", the declaration. Else UTF-8.
QTextCodec *codecOf(const QByteArray &xml)
{
    if (QTextCodec *unicode = QTextCodec::codecForUtfText(xml, nullptr))
        return unicode;
    const std::pair<QByteArray, const char *> layouts[] = {{QByteArray("<\0\0\0", 4), "UTF-32LE"},
                                                           {QByteArray("\0\0\0<", 4), "UTF-32BE"},
                                                           {QByteArray("<\0", 2), "UTF-16LE"},
                                                           {QByteArray("\0<", 2), "UTF-16BE"}};
    for (const auto &[start, name] : layouts) {
        if (xml.startsWith(start))
            return QTextCodec::codecForName(name);
    }
    if (!xml.startsWith("<?xml"))
        return QTextCodec::codecForName("UTF-8");
    QXmlStreamReader declaration(xml.left(xml.indexOf("?>") + 2));
    declaration.readNext();
    const QStringRef encoding = declaration.documentEncoding();
    return QTextCodec::codecForName(encoding.isEmpty() ? "UTF-8" : encoding.toLatin1());
}

/// Nothing when the bytes are not text in the encoding that they are read in.
std::optional<QString> decoded(const QByteArray &xml)
{
    QTextCodec *codec = codecOf(xml);
    if (!codec)
        return std::nullopt;
    QTextCodec::ConverterState state;
    QString text = codec->toUnicode(xml.constData(), xml.size(), &state);
    return state.invalidChars == 0 ? std::optional(text) : std::nullopt;
}

/// The most attributes of one tag, counted by the equals signs that stand in it outside quoted
/// values, without the reader's cost. Comments, sections and instructions are no tags.
int mostTagAttributes(const QString &text)
{
    const std::pair<QLatin1String, QLatin1String> untagged[] = {
        {QLatin1String("<!--"), QLatin1String("-->")},
        {QLatin1String("<![CDATA["), QLatin1String("]]>")},
        {QLatin1String("<?"), QLatin1String("?>")}};
    int most = 0;
    for (int at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at)) {
        const auto kind =
            std::find_if(std::begin(untagged), std::end(untagged), [&](const auto &bounds) {
                return QStringView(text).mid(at).startsWith(bounds.first);
            });
        if (kind != std::end(untagged)) {
            const int end = text.indexOf(kind->second, at + kind->first.size());
            if (end < 0)
                break;
            at = end + kind->second.size();
            continue;
        }
        int count = 0;
        QChar quote;
        for (++at; at < text.size() && (!quote.isNull() || text.at(at) != '>'); ++at) {
            const QChar character = text.at(at);
            if (!quote.isNull())
                quote = character == quote ? QChar() : quote;
            else if (character == '"' || character == '\'')
                quote = character;
            else
                count += int(character == '=');
        }
        most = std::max(most, count);
    }
    return most;
}

bool isBlankText(const QDomNode &node)
{
    const QString text = node.nodeValue();
    return node.nodeType() == QDomNode::TextNode
           && std::all_of(text.begin(), text.end(), [](QChar character) {
                  return character == ' ' || character == '\t' || character == '\n'
                         || character == '\r';
              });
}

/// Between elements, blank text only lays them out. Within an element that holds none, it is the
/// element's value.
void dropLayout(QDomNode element)
{
    if (element.firstChildElement().isNull())
        return;
    for (QDomNode child = element.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (isBlankText(child))
            element.removeChild(child);
        child = next;
    }
}

/// A document, or why there is none.
struct LoadedXml
{
    QDomDocument document;
    std::optional<PartEdit::Outcome> fault = std::nullopt;
};

/// Makes a tree of the reader's tokens, one at a time, and says when one of them cannot be taken.
class TreeBuilder
{
public:
    explicit TreeBuilder(QXmlStreamReader &reader)
        : m_reader(reader)
    {}

    std::optional<PartEdit::Outcome> addToken()
    {
        switch (m_reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            return startElement();
        case QXmlStreamReader::EndElement:
            dropLayout(m_parent);
            m_parent = m_parent.parentNode();
            --m_depth;
            return std::nullopt;
        case QXmlStreamReader::Characters:
            // Outside the root there are only blanks, and a document holds no text.
            if (m_depth > 0)
                add(m_reader.isCDATA() ? m_document.createCDATASection(text())
                                       : m_document.createTextNode(text()));
            break;
        case QXmlStreamReader::Comment:
            add(m_document.createComment(text()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!isXmlName(m_reader.processingInstructionTarget()))
                return PartEdit::Unreadable;
            add(m_document.createProcessingInstruction(
                m_reader.processingInstructionTarget().toString(),
                m_reader.processingInstructionData().toString()));
            break;
        case QXmlStreamReader::DTD: // The packaging standard forbids them.
        case QXmlStreamReader::EntityReference:
            return PartEdit::Unreadable;
        default:
            break;
        }
        return tooLarge();
    }

    QDomDocument document() const { return m_document; }

private:
    std::optional<PartEdit::Outcome> startElement()
    {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        if (!hasXmlNames(attributes))
            return PartEdit::Unreadable;
        if (m_depth == kMaxDepth)
            return PartEdit::TooLarge;
        QDomElement element = m_document.createElement(m_reader.qualifiedName().toString());
        for (const QXmlStreamAttribute &attribute : attributes)
            element.setAttribute(attribute.qualifiedName().toString(),
                                 attribute.value().toString());
        m_nodeCount += attributes.size();
        m_parent = add(element);
        ++m_depth;
        return tooLarge();
    }

    QDomNode add(const QDomNode &node)
    {
        ++m_nodeCount;
        // The document is null until it has made its first node.
        return (m_depth > 0 ? m_parent : m_document).appendChild(node);
    }

    QString text() const { return m_reader.text().toString(); }

    std::optional<PartEdit::Outcome> tooLarge() const
    {
        return m_nodeCount > kMaxNodes ? std::optional(PartEdit::TooLarge) : std::nullopt;
    }

    QXmlStreamReader &m_reader;
    QDomDocument m_document;
    QDomNode m_parent;
    int m_depth = 0;
    int m_nodeCount = 0;
};

/// Builds the tree as QDomDocument::setContent does, but within limits, and keeping blank values.
LoadedXml load(const QByteArray &xml)
{
    const std::optional<QString> text = decoded(xml);
    if (!text)
        return {{}, PartEdit::Unreadable};
    if (mostTagAttributes(*text) > kMaxTagAttributes)
        return {{}, PartEdit::TooLarge};

    QXmlStreamReader reader(*text);
    reader.setNamespaceProcessing(false);
    TreeBuilder builder(reader);
    while (!reader.atEnd()) {
        reader.readNext();
        if (const auto fault = builder.addToken())
            return {{}, *fault};
    }
    if (reader.hasError())
        return {{}, PartEdit::Unreadable};
    return {builder.document()};
}

/// Unreadable unless the root has this name, under any prefix. Names stay as they are written.
LoadedXml parse(const QByteArray &xml, const char *rootName)
{
    LoadedXml loaded = load(xml);
    if (!loaded.fault && loaded.document.documentElement().tagName().section(':', -1) != rootName)
        return {{}, PartEdit::Unreadable};
    return loaded;
}

/// In UTF-8, whatever the encoding that the document was read in: its tree holds no declaration.
QByteArray serialize(QDomDocument &document)
{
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

PartEdit buildCustomPropsXml(const QByteArray &oldXml, CustomProps properties)
{
    LoadedXml loaded = parse(oldXml, "Properties");
    // Its properties would be lost.
    if (loaded.fault == PartEdit::TooLarge)
        return {PartEdit::TooLarge};
    if (loaded.fault)
        loaded = parse(kCustomPropsTemplate, "Properties");

    QDomDocument &document = loaded.document;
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
    return {PartEdit::Rebuilt, serialize(document)};
}

PartEdit buildPackageRelsXml(const QByteArray &oldXml, const QString &mainPart)
{
    LoadedXml loaded = parse(oldXml, "Relationships");
    if (loaded.fault == PartEdit::TooLarge)
        return {PartEdit::TooLarge};
    QDomDocument &document = loaded.document;
    if (loaded.fault) {
        document = parse(kFallbackRels, "Relationships").document;
        document.documentElement().firstChildElement().setAttribute("Target", mainPart);
        return {PartEdit::Rebuilt, serialize(document)};
    }

    QDomElement root = document.documentElement();
    if (hasChildNamingCustomPart(root, "Target"))
        return {PartEdit::Unchanged};
    const QString id = unusedRelationshipId(root);
    QDomElement relationship = appendElement(root, "Relationship");
    relationship.setAttribute("Id", id);
    relationship.setAttribute("Type", kCustomPropsRelationship);
    relationship.setAttribute("Target", kCustomPropsPart);
    return {PartEdit::Rebuilt, serialize(document)};
}

PartEdit buildContentTypesXml(const QByteArray &oldXml)
{
    LoadedXml loaded = parse(oldXml, "Types");
    if (loaded.fault)
        return {*loaded.fault};
    QDomElement root = loaded.document.documentElement();
    if (hasChildNamingCustomPart(root, "PartName"))
        return {PartEdit::Unchanged};
    QDomElement entry = appendElement(root, "Override");
    entry.setAttribute("PartName", QString('/') + kCustomPropsPart);
    entry.setAttribute("ContentType", kCustomPropsContentType);
    return {PartEdit::Rebuilt, serialize(loaded.document)};
}

QString findMainPart(const QByteArray &contentTypesXml,
                     const std::function<bool(const QString &)> &packageContains)
{
    const QDomDocument document = parse(contentTypesXml, "Types").document;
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
