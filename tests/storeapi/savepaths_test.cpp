#include "storeapi/savepaths.h"
#include "support/profile.h"

using namespace test;

TEST(TemplateSavePath, IsNamedAfterTheAddressAndStaysInsideTheFolder)
{
    const struct
    {
        const char *url;
        const char *name;
        const char *path;
    } cases[] = {
        {"http://h/x/abc.docx?v=2/3.zip", "Report", "/t/abc/Report.docx"},
        {"http://h/x/abc.docx", "Report.docx", "/t/abc/Report.docx"},
        {"http://h/x/abc.docx", "Report.DOCX", "/t/abc/Report.DOCX.docx"},
        {"http://h/abc.v2.xlsx", "Report", "/t/abc/Report.xlsx"},
        {"http://h/abc", "Report.pdf", "/t/abc/Report.pdf"},
        {"http://h/%E6%A8%A1%20100%.pptx", "Report", "/t/模 100%/Report.pptx"},
        {"http://h/a%2F..%2F..", "Report.docx", "/t/Report/Report.docx"},
        {"http://h/x/.docx", "Run", "/t/Run/Run.docx"},
        {"http://h/x/", "Run.docx", "/t/Run/Run.docx"},
        {"http://h/x/.desktop", "Run", ""},
        {"http://h/bin/ls", "ls", ""},
        {"http://h/abc", "Report", ""},
        {"http://h/.npmrc", "x", ""},
        {"http://h/x.docx", ".npmrc", ""},
        {"http://h/..%5C..%5Cx.docx", "Report", "/t/x/Report.docx"},
        {"http://h/a.docx%00.sh", "Report", "/t/a/Report.docx"},
        {"http://h/abc", "..", ""},
        {"http://h/abc", "../x", ""},
    };
    for (const auto &[url, name, path] : cases)
        EXPECT_EQ(templateSavePath("/t/", percentDecoded(url), name), QString(path)) << url;
}

TEST(NumberedPaths, CountFromTheFirstPointToTheFirstGap)
{
    const QString folder = sandboxPath("numbered/");
    for (const char *name : {"a.docx", "a(1).docx", "a(3).docx", "bare"})
        writeFile(folder + name, "");

    const auto numbered = [&](const char *name) {
        const NumberedPaths paths = findNumberedPaths(folder + name);
        return QString(paths.newestExisting + '>' + paths.nextFree).remove(folder);
    };
    EXPECT_EQ(numbered("a.docx"), "a(1).docx>a(2).docx");
    EXPECT_EQ(numbered("a.b.docx"), "a(1).docx>a(2).docx");
    EXPECT_EQ(numbered("c.d.docx"), ">c.docx");
    EXPECT_EQ(numbered("bare"), "bare>bare(1)");
}
