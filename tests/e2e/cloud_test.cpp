#include "support/cloud.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"

using namespace test;

TEST(CloudInTheShell, APageListsAndOpensTheUsersDocuments)
{
    signIn();
    // The times do not follow the names.
    for (int number = 0; number < 15; ++number)
        addCloudFile(kCloudTemplates + QString("%1.docx").arg(number), 1000 + number * 7 % 15);
    addCloudFile(kCloudTemplates + "newest folder/inner.docx");
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();

    const QJsonValue listing = page.ask("getDownloadListFromCloud");
    EXPECT_EQ(listing["callstatus"], "ok");
    EXPECT_EQ(namesOf(listing["result"].toArray()).join(' ').remove(".docx"),
              "2 4 6 8 10 12 14 1 3 5");

    const QJsonValue newest = listing["result"][0];
    page.call("openCloudFile", QJsonObject{{"fileId", newest["id"]}, {"fileName", newest["name"]}});
    EXPECT_EQ(actions("notifyOpenFiles").at(0)["files"],
              QJsonArray{profilePath("cloud/" + kCloudTemplates + "2.docx")});

    // A share link only for a file that the page was listed; the user, asked for another one,
    // says no (the headless shell cancels every dialog).
    addCloudFile("private/tax-2024.pdf");
    const QJsonValue shared =
        page.ask("openCloudFileShareLink", {{"fileId", newest["id"].toString()}});
    EXPECT_EQ(shared["result"]["success"], true);
    EXPECT_EQ(page.call("openCloudFileShareLink", QVariantMap{{"fileId", "private/tax-2024.pdf"}}),
              json(R"({"success": false, "info": {"errorInfo": "user cancel"}})"));

    const QVariantMap document{{"url", store.url("/doc/7")}, {"fileId", "7"}};
    page.call("openByCloudDocsPage", document);
    page.call("openByCloudDocsPage", document);
    EXPECT_EQ(actions("addPage"),
              json(R"([{"type": 15}, {"type": 3}, {"type": 11}, {"type": 48}])").toArray());

    // Pending calls do not keep the add-on from unloading.
    page.eval("Promise.all([halix.call('getDownloadListFromCloud'),"
              " halix.call('openCloudFileShareLink', {fileId: 'x'})])");
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
    EXPECT_EQ(actions("unloadAddOn").size(), 1);
}
