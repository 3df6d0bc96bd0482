// The custom-property editor of Office Open XML packages. Whatever the package holds, a copy that
// is written opens, its edited parts parse and carry the property, and every other entry is the
// same as in the source; a failed edit leaves no copy.
//
// Input: a byte that picks what the rest is (its value modulo 3): a whole package; a part of a
// sound package (a byte names which part, the part follows); or the old bytes of each of the three
// parts for the part builders alone. Pieces that 0xff bytes separate give the property's name and
// text first.

#include "customprops/packagexml.h"
#include "support/fuzzing.h"
#include "tolmar/files.h"

#include <QDir>
#include <QDomDocument>

#include <optional>

#include <zip.h>

using namespace kbexil;

namespace {

using Entries = QList<QPair<QByteArray, QByteArray>>;

constexpr char kContentTypesPart[] = "[Content_Types].xml";
constexpr char kPackageRelsPart[] = "_rels/.rels";

constexpr char kContentTypes[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>)";
constexpr char kRels[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";
constexpr char kDocument[] = "<w:document xmlns:w=\"urn:w\"><w:body/></w:document>";

bool isEditedPart(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    return lower == QByteArray(kCustomPropsPart).toLower()
           || lower == QByteArray(kContentTypesPart).toLower()
           || lower == QByteArray(kPackageRelsPart).toLower();
}

/// An entry's bytes as stored, or inflated.
std::optional<QByteArray> readEntry(zip_t *archive, zip_int64_t index, zip_flags_t flags)
{
    zip_stat_t status;
    if (zip_stat_index(archive, index, 0, &status) != 0)
        return std::nullopt;
    zip_file_t *file = zip_fopen_index(archive, index, flags);
    if (!file)
        return std::nullopt;
    QByteArray data(int((flags & ZIP_FL_COMPRESSED) ? status.comp_size : status.size), '\0');
    const bool isComplete = zip_fread(file, data.data(), data.size()) == data.size();
    zip_fclose(file);
    return isComplete ? std::optional(data) : std::nullopt;
}

/// The entries as stored, so that a damaged one compares too; the edited parts inflated, where
/// they can be.
std::optional<Entries> entriesOf(const QString &path)
{
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return std::nullopt;
    Entries entries;
    bool isComplete = true;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0) && isComplete; ++index) {
        const QByteArray name = zip_get_name(archive, index, 0);
        const auto data =
            readEntry(archive, index, isEditedPart(name) ? zip_flags_t(0) : ZIP_FL_COMPRESSED);
        isComplete = data || isEditedPart(name);
        entries.append({name, data.value_or("(damaged)")});
    }
    zip_discard(archive);
    return isComplete ? std::optional(entries) : std::nullopt;
}

QByteArray packageOf(const Entries &entries)
{
    const QString path = fuzz::scratchFolder() + "/built.zip";
    QFile::remove(path);
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, nullptr);
    for (const auto &[name, data] : entries) {
        zip_source_t *source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE);
    }
    FUZZ_CHECK(zip_close(archive) == 0);
    return tolmar::readFile(path);
}

Entries unedited(Entries entries)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const auto &entry) { return isEditedPart(entry.first); }),
                  entries.end());
    return entries;
}

QDomElement rootOf(const QByteArray &xml)
{
    QDomDocument document;
    FUZZ_CHECK(document.setContent(xml, false));
    return document.documentElement();
}

bool isPlainText(const QString &text)
{
    const QVector<uint> codes = text.toUcs4();
    return std::all_of(codes.begin(), codes.end(),
                       [](uint code) { return code >= ' ' && code != 0xFFFE && code != 0xFFFF; });
}

/// The part parses; a property whose texts need no escapes reads back as it was written.
void checkCustomProps(const QByteArray &xml, const QString &name, const QString &text)
{
    const QDomElement root = rootOf(xml);
    if (!isPlainText(name) || !isPlainText(text))
        return;
    bool found = false;
    for (QDomElement property = root.firstChildElement(); !property.isNull();
         property = property.nextSiblingElement()) {
        found = found || (property.attribute("name") == name && property.text() == text);
    }
    FUZZ_CHECK(found);
}

void checkEdit(const QByteArray &package, const QString &name, const QString &text)
{
    const QString source = fuzz::scratchFolder() + "/source.docx";
    const QString copy = fuzz::scratchFolder() + "/copy.docx";
    QFile::remove(copy);
    FUZZ_CHECK(tolmar::replaceFile(source, package));

    const KModifyCustomPropsErrorInfo result = writeCustomProps(source, copy, {{name, text}});
    if (result.code != KModifyCustomPropsErrorInfo::Ok) {
        FUZZ_CHECK(!QFile::exists(copy));
        return;
    }
    const std::optional<Entries> before = entriesOf(source);
    const std::optional<Entries> after = entriesOf(copy);
    FUZZ_CHECK(after.has_value());
    if (before)
        FUZZ_CHECK(unedited(*before) == unedited(*after));
    for (const auto &entry : *after) {
        if (entry.first.toLower() == QByteArray(kCustomPropsPart).toLower())
            checkCustomProps(entry.second, name, text);
        else if (isEditedPart(entry.first) && !(before && before->contains(entry)))
            rootOf(entry.second);
    }
}

void checkPart(const QByteArray &part, quint8 choice, const QString &name, const QString &text)
{
    Entries entries = {{kContentTypesPart, kContentTypes},
                       {kPackageRelsPart, kRels},
                       {"word/document.xml", kDocument}};
    constexpr const char *kParts[] = {kContentTypesPart, kPackageRelsPart, kCustomPropsPart};
    const QByteArray partName = kParts[choice % std::size(kParts)];
    entries.removeAll({partName, partName == kContentTypesPart ? kContentTypes : kRels});
    entries.append({partName, part});
    checkEdit(packageOf(entries), name, text);
}

/// A part that is rebuilt parses, and a custom-properties part carries the property.
void checkBuilders(fuzz::Input &input, const QString &name, const QString &text)
{
    if (const PartEdit edit = buildCustomPropsXml(input.takePiece(), {{name, text}});
        edit.outcome == PartEdit::Rebuilt) {
        checkCustomProps(edit.bytes, name, text);
    }
    for (const PartEdit &edit : {buildPackageRelsXml(input.takePiece(), "word/document.xml"),
                                 buildContentTypesXml(input.takePiece())}) {
        if (edit.outcome == PartEdit::Rebuilt)
            rootOf(edit.bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    const quint8 choice = input.takeByte();
    const QString name = QString::fromUtf8(input.takePiece());
    const QString text = QString::fromUtf8(input.takePiece());
    if (name.isEmpty())
        return 0;
    switch (choice % 3) {
    case 0:
        checkEdit(input.rest(), name, text);
        break;
    case 1: {
        const quint8 part = input.takeByte();
        checkPart(input.rest(), part, name, text);
        break;
    }
    default:
        checkBuilders(input, name, text);
    }
    return 0;
}
