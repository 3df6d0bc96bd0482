/*
 * Checks how a page opens documents and folders on disk through openDocument and openDiskFile. The
 * outcome is read twice, once from the answer to the page and once from the actions passed on to
 * the host.
 */
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"

using namespace test;

TEST(Documents, OnlyAnExistingDocumentOpens)
{
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    // The suffix is judged before the existence: missing.zip does not exist either, yet it is
    // refused as no document.
    const std::pair<QVariantMap, const char *> refusals[] = {
        {{}, "param is empty"},
        {{{"other", 1}}, "param name is empty"},
        {{{"name", sandboxPath("missing.zip")}}, "file is not document"},
        {{{"name", sandboxPath("missing.docx")}}, "file is not exists"},
    };
    for (const auto &[args, message] : refusals) {
        EXPECT_EQ(page.call("openDocument", args),
                  (QJsonObject{{"callstatus", "error"}, {"errormsg", message}}));
    }

    // The suffix counts in upper case too, and an empty file will do, so the content plays no part
    // here.
    const QString path = writeFile(sandboxPath("LOUD.DOCX"), "");
    EXPECT_EQ(page.call("openDocument", {{"name", path}}), kNoAnswer);
    EXPECT_EQ(actions("notifyOpenFiles"), (QJsonArray{QJsonObject{{"files", QJsonArray{path}}}}));
}

TEST(Documents, OpenDiskFileAnswersWhetherThePathExists)
{
    ApiPage page;
    page.serve<KHalixBexilAPI>(false);
    const QString document = writeFile(sandboxPath("files/a.docx"), "");

    EXPECT_EQ(page.call("openDiskFile"), "0");
    EXPECT_EQ(page.call("openDiskFile", {{"name", sandboxPath("missing.docx")}}), "0");
    // An archive is none of what a page may open.
    EXPECT_EQ(page.call("openDiskFile", {{"name", writeFile(sandboxPath("a.zip"), "")}}), "0");
    EXPECT_EQ(page.call("openDiskFile", {{"name", document}}), "1");
    EXPECT_EQ(actions("notifyNewFiles"),
              (QJsonArray{QJsonObject{{"files", QJsonArray{document}}}}));

    // With bFolder the parent is explored: templates/a/ leads to templates, so the trailing slash
    // is not a level of its own.
    const QString folder = QFileInfo(writeFile(profilePath("templates/a/b.docx"), "")).path();
    EXPECT_EQ(page.call("openDiskFile", {{"name", folder + '/'}, {"bFolder", true}}), "1");
    EXPECT_EQ(actions("exploreTo").at(0)["path"], profilePath("templates"));
}
