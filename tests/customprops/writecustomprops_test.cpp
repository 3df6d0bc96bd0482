#include "customprops/writecustomprops.h"
#include "sample/documents.h"
#include "support/profile.h"
#include "tolmar/files.h"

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
    const auto result = writeCustomProps(source, copy, properties);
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
    sample::PackageParts parts = docxWith("DocProps/Custom.XML", R"(
        <c:Properties xmlns:c="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"
                      xmlns:v="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">
          <c:property pid="2" name="kept"><v:lpwstr>&#x1F600;</v:lpwstr></c:property>
        </c:Properties>)");
    parts["_rels/.rels"].replace("</Rel", R"(<Relationship Id="c" Target="DocProps/Custom.XML"
        Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"/></Rel)");
    parts["[Content_Types].xml"].replace("</Types", R"(<Override PartName="/DocProps/Custom.XML"
        ContentType="application/vnd.openxmlformats-officedocument.custom-properties+xml"/></Types)");

    EXPECT_EQ(editAndRead("a.docx", parts, {{"new", "1"}}),
              json(R"({"title": "Sample", "properties": {"kept": "😀", "new": "1"},
                       "changed": ["DocProps/Custom.XML"]})"));
}

TEST(PackageEdit, BrokenRelationshipsAreRebuiltForThePackagesOwnKind)
{
    const QJsonValue found =
        editAndRead("a.docx", docxWith("_rels/.rels", "<broken"), {{"a", "1"}});
    EXPECT_EQ(found["title"], "Sample");
    EXPECT_EQ(found["properties"]["a"], "1");
}

TEST(PackageEdit, AFailureSaysWhyAndLeavesNothing)
{
    const QByteArray whole = sample::makeDocument(DocumentKind::Docx);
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
        {sample::packParts(docxWith(kCustomPart, QByteArray(2 << 20, ' '))), 4, "Malloc failure"},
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
