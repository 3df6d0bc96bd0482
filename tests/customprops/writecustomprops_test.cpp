#include "customprops/writecustomprops.h"
#include "sample/documents.h"
#include "support/profile.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"
#include "tolmar/filestamp.h"

#include <QDir>
#include <QProcess>

#include <sys/resource.h>

#include <csignal>

using namespace test;
using kbexil::writeCustomProps;
using sample::DocumentKind;

namespace {

constexpr char kCustomPart[] = "docProps/custom.xml";

/// What the independent readers find in an edited copy: "title", "properties" and "changed".
QJsonValue editAndRead(const QString &name, const sample::PackageParts &parts,
                       const kbexil::CustomProps &properties)
{
    const QByteArray original = sample::packParts(parts);
    const QString source = writeFile(sandboxPath("in/" + name), original);
    const QString copy = sandboxPath(name);
    // An earlier copy is this test's own.
    const auto result = writeCustomProps(source, copy, properties, {tolmar::fileStampOf(copy)});
    EXPECT_EQ(result.code, 0) << result.desc;
    EXPECT_EQ(tolmar::readFile(source), original);
    EXPECT_EQ(QFile::permissions(copy), QFile::permissions(source));

    QProcess reader;
    reader.start("/usr/bin/python3",
                 {HALIX_TESTS_DIR "/customprops/read_package.py", source, copy});
    EXPECT_TRUE(reader.waitForFinished(-1));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    return json(reader.readAllStandardOutput());
}

sample::PackageParts docxWith(const QString &name, const QByteArray &bytes)
{
    sample::PackageParts parts = sample::documentParts(DocumentKind::Docx);
    parts.insert(name, bytes);
    return parts;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

/// A document whose custom part, under this name, holds these properties.
sample::PackageParts docxWithCustomPart(const QString &name, const QString &properties)
{
    sample::PackageParts parts = docxWith(name, QString(R"(
        <c:Properties xmlns:c="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
                      xmlns:v="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
          %1
        </c:Properties>)")
                                                    .arg(properties)
                                                    .toUtf8());
    parts["_rels/.rels"].replace("</Rel", QString(R"(<Relationship Id="c" Target="%1"
        Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"/></Rel)")
                                              .arg(name)
                                              .toUtf8());
    parts["[Content_Types].xml"].replace("</Types", QString(R"(<Override PartName="/%1"
        ContentType="application/vnd.openxmlformats-officedocument.custom-properties+xml"/></Types)")
                                                        .arg(name)
                                                        .toUtf8());
    return parts;
}

QString property(int pid, const QString &name, const QString &value)
{
    return QString(R"(<c:property pid="%1" name="%2"><v:lpwstr>%3</v:lpwstr></c:property>)")
        .arg(pid)
        .arg(name, value.toHtmlEscaped());
}

/// A link of the kind that a document library keeps in a property, with a long query.
QString linkOf(int index)
{
    QStringList fields;
    for (int field = 0; field < 25; ++field)
        fields += QString("f%1=%2").arg(field).arg(index);
    return "https://library.example/item?" + fields.join('&');
}

/// The entries, for an archive to be built however oddly.
std::vector<ZipEntry> entriesOf(const sample::PackageParts &parts)
{
    std::vector<ZipEntry> entries;
    for (auto part = parts.begin(); part != parts.end(); ++part)
        entries.push_back({part.key().toUtf8(), part.value()});
    return entries;
}

} // namespace

TEST(PackageEdit, EachKindOpensInAnIndependentReader)
{
    const QString text = "<\"Grüße\"> & ]]> 模板 😀\r\n\t%1";
    const QJsonObject expected{
        {"title", "Q3 & Q4"},
        {"properties", QJsonObject{{"MRVProductBuildVer", "2052-11.1.0.9912"},
                                   {text, text},
                                   {"bell", "_x0007_"}}},
        {"changed", QJsonArray{"[Content_Types].xml", "_rels/.rels", kCustomPart}}};

    for (const auto &[name, kind] : {std::pair{"a.docx", DocumentKind::Docx},
                                     {"ä.xlsx", DocumentKind::Xlsx},
                                     {"a.pptx", DocumentKind::Pptx}}) {
        EXPECT_EQ(editAndRead(name, sample::documentParts(kind, "Q3 & Q4"),
                              {{text, text}, {"bell", "\a"}}),
                  expected)
            << name;
    }
}

TEST(PackageEdit, AnExistingPartIsTheOnlyEntryThatChanges)
{
    const auto parts = docxWithCustomPart(
        "DocProps/Custom.XML", R"(<c:property pid="2" name="kept"><v:lpwstr>&#x1F600;</v:lpwstr>
                                  </c:property>)");
    EXPECT_EQ(editAndRead("a.docx", parts, {{"new", "1"}}),
              json(R"({"title": "Sample", "properties": {"kept": "😀", "new": "1"},
                       "changed": ["DocProps/Custom.XML"]})"));
}

TEST(PackageEdit, KeepsEveryPropertyOfALargePart)
{
    for (const int count : {720, 10000}) {
        QString properties;
        for (int index = 0; index < count; ++index)
            properties += property(index + 2, QString("link%1").arg(index), linkOf(index));
        const QJsonValue found = editAndRead("a.docx", docxWithCustomPart(kCustomPart, properties),
                                             {{"MRVBexilFrontend", "a"}});

        EXPECT_EQ(found["properties"].toObject().size(), count + 1);
        EXPECT_EQ(found["properties"]["link719"], linkOf(719));
        EXPECT_EQ(found["properties"]["MRVBexilFrontend"], "a");
    }
}

TEST(PackageEdit, ABlankValueStaysBlank)
{
    const QJsonValue found = editAndRead(
        "a.docx", docxWithCustomPart(kCustomPart, property(2, "kept", "  ")), {{"set", " \t "}});
    EXPECT_EQ(found["properties"], QJsonObject({{"kept", "  "}, {"set", " \t "}}));
}

TEST(PackageEdit, BrokenRelationshipsAreRebuiltForThePackagesOwnKind)
{
    const QJsonValue found =
        editAndRead("a.docx", docxWith("_rels/.rels", "<broken"), {{"a", "1"}});
    EXPECT_EQ(found["title"], "Sample");
    EXPECT_EQ(found["properties"]["a"], "1");
}

TEST(PackageEdit, ALegacyNameWithItsOwnUnicodePathIsNoAmbiguity)
{
    std::vector<ZipEntry> entries = entriesOf(sample::documentParts(DocumentKind::Docx));
    entries.push_back({"d\xe9j\xe0.xml", "<a/>"});
    entries.back().centralExtraField = unicodePathField("d\xe9j\xe0.xml", u8"d\u00e9j\u00e0.xml");
    const QString source = writeFile(sandboxPath("in/a.docx"), buildZip(entries));
    const auto result = writeCustomProps(source, sandboxPath("a.docx"), {{"a", "1"}});
    EXPECT_EQ(result.code, 0) << result.desc;
}

TEST(PackageEdit, AFailureSaysWhyAndLeavesNothing)
{
    const QByteArray whole = sample::makeDocument(DocumentKind::Docx);
    const sample::PackageParts parts = sample::documentParts(DocumentKind::Docx);

    // Each is damaged or ambiguous where the edit depends on it.
    sample::PackageParts declaringDtd = parts;
    declaringDtd["[Content_Types].xml"].replace("<Types", "<!DOCTYPE Types><Types");
    std::vector<ZipEntry> backslashed = entriesOf(parts);
    for (ZipEntry &entry : backslashed)
        entry.name.replace('/', '\\');
    sample::PackageParts twins = parts;
    twins.insert("Word/Document.xml", "<other/>");
    std::vector<ZipEntry> renamed = entriesOf(parts);
    renamed.push_back({"other.xml", "<other/>"});
    renamed.back().centralExtraField = unicodePathField("other.xml", "word/document.xml");
    // Readers that take the raw names see the two parts swapped.
    std::vector<ZipEntry> swapped = entriesOf(parts);
    for (ZipEntry &entry : swapped) {
        if (entry.name == "word/document.xml")
            entry.centralExtraField = unicodePathField(entry.name, "other.xml");
    }
    swapped.push_back({"other.xml", "<other/>"});
    swapped.back().centralExtraField = unicodePathField("other.xml", "word/document.xml");
    const QByteArray wrongChecksum = withWrongChecksum(
        sample::packParts(docxWithCustomPart(kCustomPart, property(2, "a", "1"))), kCustomPart);
    const QByteArray tooDeep = "<Properties>" + QByteArray("<p>").repeated(40)
                               + QByteArray("</p>").repeated(40) + "</Properties>";

    const struct
    {
        QByteArray bytes;
        int code;
        QString desc;
    } cases[] = {
        {"", 4, "Not a zip archive"},
        {whole.left(whole.size() / 2), 4, "Not a zip archive"},
        {sample::packParts({{"a.txt", "a"}}), 3,
         "format error, could not find [Content_Types].xml."},
        {sample::packParts(declaringDtd), 3, "format error, could not read [Content_Types].xml."},
        {buildZip(backslashed), 4, "Zip archive inconsistent"},
        {sample::packParts(twins), 4, "Zip archive inconsistent"},
        {buildZip(renamed), 4, "Zip archive inconsistent"},
        {buildZip(swapped), 4, "Zip archive inconsistent"},
        {wrongChecksum, 4, "CRC error"},
        {sample::packParts(docxWith(kCustomPart, QByteArray((16 << 20) + 1, ' '))), 4,
         "Malloc failure"},
        {sample::packParts(docxWith(kCustomPart, tooDeep)), 4, "Malloc failure"},
    };
    const QString source = sandboxPath("in/a.docx");
    const QString folder = sandboxPath("out");
    QDir().mkpath(folder);
    for (const auto &[bytes, code, desc] : cases) {
        const auto result = writeCustomProps(writeFile(source, bytes), folder + "/a.docx", {});
        EXPECT_EQ(result.code, code) << desc;
        EXPECT_EQ(result.desc, desc);
        EXPECT_EQ(filesIn(folder), QStringList());
    }

    const QString nowhere = sandboxPath("missing/a.docx");
    const auto result = writeCustomProps(writeFile(source, whole), nowhere, {});
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.desc, "file " + source + " to " + nowhere + " copy failed");
}

TEST(PackageEdit, AFullDiskIsAFailure)
{
    const QString source =
        writeFile(sandboxPath("in/a.docx"), sample::makeDocument(DocumentKind::Docx));
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const rlimit tight{rlim_t(QFileInfo(source).size()), original.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);

    setrlimit(RLIMIT_FSIZE, &tight);
    const auto result = writeCustomProps(source, sandboxPath("in/copy.docx"), {});
    setrlimit(RLIMIT_FSIZE, &original);

    EXPECT_EQ(result.code, 4);
    EXPECT_EQ(filesIn(sandboxPath("in")), QStringList{"a.docx"});
}
