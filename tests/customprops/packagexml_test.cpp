#include "customprops/packagexml.h"
#include "support/testing.h"

#include <QTextCodec>
#include <QXmlStreamReader>

using namespace kbexil;

namespace {

/// These attributes of each child of the root, then the child's text: "a:b:text c:d:text".
QString summary(const QByteArray &xml, const QStringList &attributes)
{
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    QStringList children;
    while (reader.readNextStartElement()) {
        QStringList fields;
        for (const QString &name : attributes)
            fields += reader.attributes().value(name).toString();
        fields += reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        fields.removeAll("");
        children += fields.join(':');
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    return children.join(' ');
}

} // namespace

TEST(CustomPropsXml, SetsWhatIsAskedAndKeepsTheRest)
{
    const QString fromTemplate = "2:MRVProductBuildVer:2052-11.1.0.9912 3:A:a 4:B:b";
    // Equals signs count only where they make attributes.
    const QByteArray manyEquals = QByteArray("=").repeated(1000);
    const QByteArray notAttributes = "<Properties><!--" + manyEquals + "--><?p " + manyEquals
                                     + "?><p pid='5' name='" + manyEquals + "'>" + manyEquals
                                     + "<![CDATA[" + manyEquals + "]]></p></Properties>";
    const std::pair<QByteArray, QString> cases[] = {
        {R"(<Properties><p pid="5" name="A">old</p></Properties>)", "5:A:a 6:B:b"},
        {R"(<Properties><p pid="9" name="C">c</p><p pid="3" name="A"/><p pid="4" name="A">twin</p></Properties>)",
         "9:C:c 3:A:a 4:A:twin 10:B:b"},
        {QTextCodec::codecForName("UTF-16")->fromUnicode(
             R"(<?xml version="1.0" encoding="UTF-16"?><Properties><p pid="x" name="é"/></Properties>)"),
         "x:é 3:A:a 4:B:b"},
        {"<?xml version='1.0' encoding='ISO-8859-1'?><Properties><p pid='7' "
         "name='\xe9'/></Properties>",
         "7:é 8:A:a 9:B:b"},
        {notAttributes, "5:" + manyEquals + ":" + manyEquals + manyEquals + " 6:A:a 7:B:b"},
        {"", fromTemplate},
        {"<Properties><p>", fromTemplate},
        {"<Other/>", fromTemplate},
        {"<Properties>\xff</Properties>", fromTemplate},
        {R"(<!DOCTYPE Properties [<!ENTITY e "e">]><Properties/>)", fromTemplate},
        {"<Properties><p pid=\"5\" name=\"A\" x\x01y=\"\"/></Properties>", fromTemplate},
        {"<Properties><p pid=\"5\" name=\"A\" x$=\"\"/></Properties>", fromTemplate},
        {"<?p`q?><Properties><p pid=\"5\" name=\"A\"/></Properties>", fromTemplate},
    };
    for (const auto &[oldXml, expected] : cases) {
        const PartEdit edit = buildCustomPropsXml(oldXml, {{"A", "a"}, {"B", "b"}});
        EXPECT_EQ(summary(edit.bytes, {"pid", "name"}), expected) << oldXml.left(80).constData();
        EXPECT_TRUE(
            edit.bytes.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"));
        // Nothing grows when the same is asked again, the layout included.
        EXPECT_EQ(buildCustomPropsXml(edit.bytes, {{"A", "a"}}).bytes, edit.bytes);
    }
}

TEST(CustomPropsXml, RefusesAPartLargerThanAnyDocument)
{
    QByteArray attributes;
    for (int number = 0; number < 300; ++number)
        attributes += " a" + QByteArray::number(number) + "=''";
    // The first character is "<" and a quotation mark in bytes of UTF-16, but not in its text.
    const QByteArray trap = QTextCodec::codecForName("UTF-16")->fromUnicode(
        QString("<Properties><p>\u223C</p><p") + attributes + "/></Properties>");
    const QByteArray cases[] = {
        "<Properties" + attributes + "/>",
        trap,
        "<Properties>" + QByteArray("<p>").repeated(33) + QByteArray("</p>").repeated(33)
            + "</Properties>",
        "<Properties>" + QByteArray("<p a='' b=''/>").repeated(70000) + "</Properties>",
    };
    for (const QByteArray &oldXml : cases) {
        EXPECT_EQ(buildCustomPropsXml(oldXml, {}).outcome, PartEdit::TooLarge)
            << oldXml.left(80).constData();
    }
}

TEST(PackageXml, NamesTheCustomPartOnceUnderAnUnusedId)
{
    const PartEdit rels =
        buildPackageRelsXml(R"(<Relationships><R Id="rId3"/> <R Id="rId4"/></Relationships>)", {});
    EXPECT_EQ(summary(rels.bytes, {"Id", "Target"}), "rId3 rId4 rId5:docProps/custom.xml");

    // Qt reads any character in the name of an attribute; readers of packages do not.
    const PartEdit fallback =
        buildPackageRelsXml(R"(<Relationships><R I~d="rId3"/></Relationships>)", "a");
    EXPECT_EQ(summary(fallback.bytes, {"Id", "Target"}),
              "rId1:a rId3:docProps/core.xml rId2:docProps/app.xml rId4:docProps/custom.xml");

    EXPECT_EQ(buildPackageRelsXml(
                  R"(<Relationships><R Target="/docprops/custom.xml"/></Relationships>)", {})
                  .outcome,
              PartEdit::Unchanged);
    EXPECT_EQ(
        buildContentTypesXml(R"(<Types><O PartName="/docProps/CUSTOM.xml"/></Types>)").outcome,
        PartEdit::Unchanged);
}

TEST(PackageXml, FindsTheMainPartByItsTypeOrElseByItsName)
{
    const auto isPresentation = [](const QString &name) { return name == "ppt/presentation.xml"; };
    EXPECT_EQ(
        findMainPart(R"(<Types><O PartName="/word/d2.xml" ContentType="x.main+xml"/></Types>)",
                     isPresentation),
        "word/d2.xml");
    EXPECT_EQ(findMainPart(R"(<Types><D Extension="xml" ContentType="x.main+xml"/></Types>)",
                           isPresentation),
              "ppt/presentation.xml");
}
