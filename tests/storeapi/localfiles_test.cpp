#include "common/pagefolders.h"
#include "common/writtenfiles.h"
#include "khalixium/khalixapplication.h"
#include "khalixium/khalixmainwindow.h"
#include "storeapi/khalixbexilapi.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

using namespace test;

namespace {

class OpenApi : public KHalixBexilAPI
{
public:
    using KHalixBexilAPI::KHalixBexilAPI;
    using KHalixBexilAPI::tasks;
};

class LocalFiles : public testing::Test
{
protected:
    /// Calls selectDir while a user acts on each modal dialog that comes up.
    QJsonValue selectDirWith(const QVariantMap &args, const std::function<void(QDialog *)> &user)
    {
        KCoreApplication::instance()->setDismissesDialogs(false);
        QTimer poll;
        poll.callOnTimeout([&user] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                user(dialog);
        });
        poll.start(1);
        return page.call("selectDir", args);
    }

    QStringList recommendedNames(const QVariantMap &args)
    {
        const QJsonArray items =
            json(page.call("getRecommendedFiles", args)["plainRecommendedFiles"].toString())
                .toArray();
        QStringList names;
        for (const QJsonValue &item : items)
            names += item["name"].toString();
        return names;
    }

    ApiPage page;
    OpenApi *api = page.serve<OpenApi>(false);
};

} // namespace

TEST_F(LocalFiles, ATasksFileIsFoundAndOpenedOnlyWhileItExists)
{
    const QString path = profilePath("templates/a/a.pdf");
    kbexilresnetwork::DownloadArgs request;
    request.resourceId = "r1";
    api->tasks().append(new KDownloadInfo(api, path, ResourceType::Template, request));
    page.call("setRegeditValue", {{"key", "templateAutoOpen"}, {"value", "0"}});
    const QVariantMap id{{"id", "r1"}};

    EXPECT_EQ(page.call("isLocalFileExists", id), "0");
    EXPECT_EQ(page.call("isDiskFileExists", {{"name", path}}), "0");
    page.call("openLocalFile", id);

    writeFile(path, "%PDF");
    EXPECT_EQ(page.call("isLocalFileExists", id), "1");
    EXPECT_EQ(page.call("isLocalFileExists", {{"id", "r2"}}), "0");
    EXPECT_EQ(page.call("isDiskFileExists", {{"name", path}}), "1");
    page.call("openLocalFile", {{"id", "r2"}});
    EXPECT_EQ(page.call("openLocalFile", id), kNoAnswer);
    EXPECT_EQ(actions("notifyOpenFiles"), QJsonArray({QJsonObject{{"files", QJsonArray{path}}}}));
}

TEST_F(LocalFiles, ACancelledChoiceTestsTheDefaultFolder)
{
    EXPECT_EQ(page.call("selectDir"), kNoAnswer);
    EXPECT_EQ(page.call("selectDir", {{"download", false}}), "ok");
    EXPECT_EQ(page.call("selectDir", {{"defaultdir", "/proc"}}), "accessDeny");

    const QString probe = writeFile(sandboxPath("a\\b/homepage.template"), "precious");
    EXPECT_EQ(page.call("selectDir", {{"defaultdir", sandboxPath("a\\b")}}), "accessDeny");
    // Only what the user picked in a dialog counts; this test stands in for that choice.
    pagefolders::rememberUserChoice(sandboxPath("a\\b"));
    const QJsonValue answer = page.call("selectDir", {{"defaultdir", sandboxPath("a\\b")}});
    EXPECT_EQ(answer["status"], "ok");
    EXPECT_EQ(answer["directory"], sandboxPath("a\\\\b"));
    EXPECT_GT(answer["size"].toString().toULongLong(), 0U);
    EXPECT_EQ(tolmar::readFile(probe), "precious");
}

TEST_F(LocalFiles, TheDownloadDialogAsksAgainAfterAForbiddenFolder)
{
    QStringList choices{profilePath("settings"), profilePath("templates")};
    int notices = 0;
    const QJsonValue answer = selectDirWith({{"download", true}}, [&](QDialog *dialog) {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog))
            chooser->setDirectory(choices.takeFirst());
        notices += qobject_cast<QMessageBox *>(dialog) ? 1 : 0;
        dialog->accept();
    });
    EXPECT_EQ(answer["directory"], profilePath("templates"));
    EXPECT_EQ(notices, 1);
}

TEST_F(LocalFiles, TheWindowMayGoWhileTheDialogIsOpen)
{
    const auto closeWindow = [](QDialog *) {
        delete KHalixApplication::instance()->currentMainWindow();
    };
    EXPECT_EQ(selectDirWith({{"download", true}}, closeWindow), "ok");
}

TEST_F(LocalFiles, OnlyAnAbsolutePathWhereThePageMayWriteIsTrusted)
{
    EXPECT_EQ(page.call("authorizePath", {{"path", profilePath("templates/new")}}),
              json(R"({"trusted": true})"));
    EXPECT_EQ(page.call("authorizePath", {{"path", sandboxPath("new")}}),
              json(R"({"trusted": false})"));
    EXPECT_EQ(page.call("authorizePath", {{"path", "new"}}), json(R"({"trusted": false})"));
    EXPECT_EQ(page.call("authorizePath", {{"path", ""}}), kNoAnswer);
}

TEST_F(LocalFiles, AnAbsurdlyLongPathIsRefusedWithoutWalkingIt)
{
    const QString path = QString("/a/..").repeated(200000);
    EXPECT_EQ(page.call("authorizePath", {{"path", path}})["trusted"], false);
    EXPECT_EQ(page.call("selectDir", {{"defaultdir", "/proc" + QString("/a").repeated(500000)}}),
              "accessDeny");
}

TEST_F(LocalFiles, RecommendsTheDocumentsMadeFromTheStoresTemplatesThatTheShellOpenedLast)
{
    const qint64 start = QDateTime::currentSecsSinceEpoch();
    QStringList templates;
    for (const QString &name : QStringList{"a.docx", "b.XLSX", "c.pptx", "d.docx", "beach.jpg"}) {
        templates += writeFile(profilePath("templates/t/" + name), name.toUtf8());
        writtenfiles::record(templates.last(), {});
    }
    const QString own = writeFile(sandboxPath("user/Documents/tax-2024.docx"), "the user's");
    KHalixApplication::instance()->currentMainWindow()->notifyOpenFiles(
        {templates[0], templates[1], own, templates[2], templates[4], templates[3], templates[0]});

    EXPECT_EQ(recommendedNames({{"maxCount", 3}}), QStringList({"a.docx", "d.docx", "c.pptx"}));
    EXPECT_EQ(recommendedNames({{"fileType", "xlsx,PPTX"}}), QStringList({"c.pptx", "b.XLSX"}));
    writeFile(templates[0], "edited by the user");
    EXPECT_EQ(recommendedNames({{"maxCount", 2}}), QStringList({"d.docx", "c.pptx"}));
    EXPECT_EQ(page.call("getRecommendedFiles")["plainRecommendedFiles"], "[]");

    const QJsonValue answer = page.call("getRecommendedFiles", {{"maxCount", 1}});
    const qint64 time =
        json(answer["plainRecommendedFiles"].toString())[0]["time"].toVariant().toLongLong();
    EXPECT_THAT(
        time, testing::AllOf(testing::Ge(start), testing::Le(QDateTime::currentSecsSinceEpoch())));
    EXPECT_TRUE(answer["recommendedFiles"].isString());
}
