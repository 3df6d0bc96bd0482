/*
 * Builds small Word, Excel and PowerPoint packages in memory and zips them with libzip. One table
 * of parts drives the work: the content types, the relationship files and the text of each part
 * all come from the same rows, so they agree with each other. documentParts turns the rows into
 * named entries and packParts turns the entries into ZIP bytes. A libzip step that fails under
 * require ends the process.
 */
#include "documents.h"

#include "tolmar/files.h"

#include <QDateTime>
#include <QDir>

#include <zip.h>

#include <memory>
#include <vector>

// Q_INIT_RESOURCE has to stand outside every namespace.
static QByteArray readPartText(const QString &fileName)
{
    // The static's initialiser runs once, at the first call, even with several threads. Resources
    // linked in from a static library need this explicit registration, or the lookup below finds
    // nothing.
    [[maybe_unused]] static const bool registered = [] {
        Q_INIT_RESOURCE(documents);
        return true;
    }();
    return tolmar::readFile(":/documents/" + fileName);
}

namespace sample {
namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kSchemas[] = "http://schemas.openxmlformats.org/";
constexpr char kPackage[] = "";

struct Part
{
    // The path inside the ZIP, without a leading slash; the places that need an absolute name add
    // it.
    QString name;
    /// What follows "application/vnd.openxmlformats-".
    QString contentType;
    /// The type of the relationships to this part, below kSchemas.
    QString relationship;
    /// The parts that point at this one. Each numbers its relationships in the order of the table.
    QStringList sources;
};

QString officeRelationship(const char *name)
{
    return QString("officeDocument/2006/relationships/") + name;
}

std::vector<Part> contentParts(DocumentKind kind)
{
    const QString main = officeRelationship("officeDocument");
    const QString workbook = "xl/workbook.xml";
    const QString presentation = "ppt/presentation.xml";
    const QString master = "ppt/slideMasters/slideMaster1.xml";
    const QString layout = "ppt/slideLayouts/slideLayout1.xml";
    const QString slide = "ppt/slides/slide1.xml";

    switch (kind) {
    case DocumentKind::Docx:
        return {{"word/document.xml",
                 "officedocument.wordprocessingml.document.main",
                 main,
                 {kPackage}}};
    case DocumentKind::Xlsx:
        return {{workbook, "officedocument.spreadsheetml.sheet.main", main, {kPackage}},
                {"xl/worksheets/sheet1.xml",
                 "officedocument.spreadsheetml.worksheet",
                 officeRelationship("worksheet"),
                 {workbook}}};
    // The order of the rows decides the ids. The presentation gets rId1 for the master, rId2 for
    // the slide and rId3 for the theme; the master gets rId1 for the layout and rId2 for the
    // theme. XML that refers to these ids has to follow when a row moves.
    case DocumentKind::Pptx:
        return {{presentation, "officedocument.presentationml.presentation.main", main, {kPackage}},
                {master,
                 "officedocument.presentationml.slideMaster",
                 officeRelationship("slideMaster"),
                 {presentation, layout}},
                {layout,
                 "officedocument.presentationml.slideLayout",
                 officeRelationship("slideLayout"),
                 {master, slide}},
                {slide,
                 "officedocument.presentationml.slide",
                 officeRelationship("slide"),
                 {presentation}},
                {"ppt/theme/theme1.xml",
                 "officedocument.theme",
                 officeRelationship("theme"),
                 {presentation, master}}};
    }
    // Reached only by a value outside the enum. Without a default label, a compiler can warn about
    // a kind that has no case.
    return {};
}

std::vector<Part> allParts(DocumentKind kind)
{
    std::vector<Part> parts = contentParts(kind);
    // Added after the content, so the main document stays rId1 of the package, with these two as
    // rId2 and rId3.
    parts.push_back({"docProps/core.xml",
                     "package.core-properties",
                     "package/2006/relationships/metadata/core-properties",
                     {kPackage}});
    parts.push_back({"docProps/app.xml",
                     "officedocument.extended-properties",
                     officeRelationship("extended-properties"),
                     {kPackage}});
    return parts;
}

QByteArray packagingXml(const char *root, const char *schema, const QStringList &children)
{
    // One arg call with all four values substitutes in a single pass, so a percent sign and digit
    // inside a child stay as they are.
    return kDeclaration
           + QString(R"(<%1 xmlns="%2package/2006/%3">%4</%1>)")
                 .arg(root, kSchemas, schema, children.join(""))
                 .toUtf8();
}

QByteArray contentTypesXml(const std::vector<Part> &parts)
{
    // The relationship files are covered by their extension here and get no Override. The parts
    // end in "xml" too, so each needs its own entry to replace the general type.
    QStringList entries{
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)",
        R"(<Default Extension="xml" ContentType="application/xml"/>)"};
    for (const Part &part : parts) {
        entries +=
            QString(
                R"(<Override PartName="/%1" ContentType="application/vnd.openxmlformats-%2+xml"/>)")
                .arg(part.name, part.contentType);
    }
    return packagingXml("Types", "content-types", entries);
}

PackageParts relationshipParts(const std::vector<Part> &parts)
{
    QMap<QString, QStringList> entriesByName;
    for (const Part &part : parts) {
        for (const QString &source : part.sources) {
            // For the source "ppt/slides/slide1.xml" the folder is "ppt/slides/" and the entry
            // "ppt/slides/_rels/slide1.xml.rels". A source without a slash gives -1 + 1 = 0, hence
            // an empty folder.
            const QString folder = source.left(source.lastIndexOf('/') + 1);
            QStringList &entries =
                entriesByName[folder + "_rels/" + source.mid(folder.size()) + ".rels"];
            // Targets are relative to the source's folder: from that slide, the layout is
            // "../slideLayouts/slideLayout1.xml". The slash put before both paths makes them
            // absolute, which keeps the current directory out of the result.
            entries += QString(R"(<Relationship Id="rId%1" Type="%2%3" Target="%4"/>)")
                           .arg(QString::number(entries.size() + 1), kSchemas, part.relationship,
                                QDir('/' + folder).relativeFilePath('/' + part.name));
        }
    }
    PackageParts result;
    for (auto it = entriesByName.cbegin(); it != entriesByName.cend(); ++it)
        result.insert(it.key(), packagingXml("Relationships", "relationships", it.value()));
    return result;
}

// Works in release builds too, unlike an assertion, so the calls to be checked can stand in its
// argument.
void require(bool succeeded)
{
    if (!succeeded)
        qFatal("A sample document could not be packed in memory.");
}

void addEntry(zip_t *archive, const QString &name, const QByteArray &bytes)
{
    // ZIP keeps local times, so this one gives the same bytes in every time zone.
    const QDateTime fixedTime(QDate(2024, 1, 1), QTime(12, 0));
    // The final 0 leaves the bytes with the caller: libzip neither copies nor frees them, and
    // reads them only in zip_close. They must stay alive and unchanged until then.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.toUtf8(), source, ZIP_FL_ENC_UTF_8);
    require(index >= 0 && zip_file_set_mtime(archive, index, fixedTime.toSecsSinceEpoch(), 0) == 0);
}

QByteArray readAll(zip_source_t *source)
{
    zip_stat_t status;
    require(zip_source_stat(source, &status) == 0 && zip_source_open(source) == 0);
    QByteArray bytes(int(status.size), Qt::Uninitialized);
    // The array starts uninitialised, so a short read counts as a failure.
    require(zip_source_read(source, bytes.data(), bytes.size()) == bytes.size());
    zip_source_close(source);
    return bytes;
}

} // namespace

QByteArray makeDocument(DocumentKind kind, const QString &title)
{
    return packParts(documentParts(kind, title));
}

PackageParts documentParts(DocumentKind kind, const QString &title)
{
    const std::vector<Part> parts = allParts(kind);
    PackageParts package = relationshipParts(parts);
    package.insert("[Content_Types].xml", contentTypesXml(parts));
    for (const Part &part : parts) {
        // Resources are found by file name alone, so parts in different folders must not share one
        // unless they share the text. The title is escaped to remain text in the XML: "A & B"
        // becomes "A &amp; B".
        QByteArray text = readPartText(part.name.section('/', -1));
        package.insert(part.name,
                       kDeclaration + text.replace("{title}", title.toHtmlEscaped().toUtf8()));
    }
    return package;
}

QByteArray packParts(const PackageParts &parts)
{
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    zip_t *archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, nullptr);
    require(archive);
    // zip_close gives up the archive's reference to the source. This extra one keeps the buffer
    // alive for readAll, and the unique_ptr releases it at the end.
    zip_source_keep(buffer.get());
    // The map runs in key order, so the order of insertion does not affect the bytes.
    for (auto it = parts.begin(); it != parts.end(); ++it)
        addEntry(archive, it.key(), it.value());
    require(zip_close(archive) == 0);
    return readAll(buffer.get());
}

} // namespace sample
