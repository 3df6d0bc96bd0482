#include "khalixium/khalixapplication.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"

#include <httplib.h>

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// The arguments with which a desktop starts the launcher's program, as GLib reads them.
QStringList argumentsOfLauncher(const QString &launcher)
{
    const QString output = sandboxPath("arguments");
    const QString recorder = sandboxPath("suite/bin/halix");
    QFile::rename(recorder, recorder + ".real");
    writeFile(recorder, R"(#!/bin/sh
                           printf '%s\n' "$@" > ../../part && mv ../../part ../../arguments)");
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::ExeOwner);

    QFile::remove(output);
    EXPECT_EQ(QProcess::execute("gio", {"launch", launcher}), 0);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(output); }));
    QFile::remove(recorder);
    QFile::rename(recorder + ".real", recorder);
    return QString(tolmar::readFile(output)).split('\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Launch, AShortcutStartsItsAppOnTheSameProfileAndStore)
{
    setApps(R"({"my app": {"widgetType": 37}})");
    TestStore store;
    store.server().http().Get("/a.ico", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("icon", "image/x-icon");
    });
    store.start();
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();
    const QString argument =
        R"(/qlxcloudlaunch /run_app "/app_id=my app" "/app_params=" /src=$HOME`id`%u\ --store=http://evil.test)";
    QVariantMap shortcut{
        {"shortCutName", "My app"}, {"argument", argument}, {"icon", store.url("/a.ico")}};

    EXPECT_EQ(page.ask("bexil.util.creatDesktopShortCut", shortcut),
              json(R"({"callstatus": "ok", "errormsg": "", "success": true})"));
    const QString launcher = sandboxPath("user/Desktop/My app.desktop");
    const QStringList arguments = argumentsOfLauncher(launcher);
    EXPECT_EQ(arguments.mid(0, 4),
              QStringList({"--profile", sandboxPath("profile"), "--store", store.url()}));
    const ShellProcess started(arguments);
    store.page(1).completeBridge();
    EXPECT_EQ(actions("runApp").at(0)["appId"], "my app");
    EXPECT_EQ(actions("runApp").at(0)["source"], R"($HOME`id`%u\)");
    EXPECT_EQ(actions("addPage"), json(R"([{"type": 15}, {"type": 37}])").toArray());

    EXPECT_EQ(page.call("bexil.util.resolveDesktopShortCut", shortcut)["success"], true);
    shortcut.insert("argument", "other");
    const QJsonValue resolved = page.call("bexil.util.resolveDesktopShortCut", shortcut);
    EXPECT_EQ(resolved["success"], false);
    EXPECT_EQ(json(resolved["targetInfo"].toString()),
              QJsonObject({{"target", sandboxPath("suite/bin/halix")},
                           {"targetArgument", argument},
                           {"iconPath", profilePath("data/bexilcommon/icon/a.ico")},
                           {"iconIndex", 0}}));

    EXPECT_EQ(page.call("bexil.util.deleteDesktopShortCut", shortcut)["success"], true);
    EXPECT_FALSE(QFile::exists(launcher));
}

TEST(Launch, APluginPageOpensBehindItsCallerAfterItsProgress)
{
    setPlugins(R"({"plug": {"path": "plug"}})");
    writeFile(profilePath("plug/a"), "");
    writeFile(profilePath("plug/b"), "");
    TestStore store;
    store.start();
    openPage(WidgetType::Store);
    RemotePage &page = store.page();
    page.listen("pluginloadProgress");
    page.listen("pluginloadComplete");
    openPage(WidgetType::Home);

    page.call("openHalixPluginPage", QVariantMap{{"pluginName", "plug"},
                                                 {"pageType", "pageChuangKit"},
                                                 {"pageMoveToNext", true}});
    EXPECT_EQ(page.waitToHear("pluginloadComplete"), json(R"({"name": "plug"})"));
    EXPECT_EQ(
        page.heard("pluginloadProgress"),
        json(R"([{"name": "plug", "progress": 50}, {"name": "plug", "progress": 100}])").toArray());
    EXPECT_EQ(tabTitles().mid(1), QStringList({"ChuangKit", "Home"}));
    EXPECT_TRUE(visibleTexts(mainWindow()->centralArea())
                    .join(' ')
                    .endsWith("pageMoveToNext=true&pageType=pageChuangKit&pluginName=plug"));
}

TEST(Launch, ThePageHearsThePayWindowClose)
{
    KHalixApplication::instance()->setDismissesDialogs(false);
    TestStore store;
    store.start();
    openPage(WidgetType::Store);
    RemotePage &page = store.page();
    page.listen("bexilUnifyPayClosed");

    page.call(
        "openBexilUnifyPayDlg",
        QVariantMap{{"url", "https://pay.test"}, {"bListenClose", true}, {"jsListenCloseID", 7}});
    ASSERT_TRUE(QApplication::activeModalWidget());
    EXPECT_EQ(page.heard("bexilUnifyPayClosed"), QJsonArray());
    clickButton(QApplication::activeModalWidget(), "Close");
    EXPECT_EQ(page.waitToHear("bexilUnifyPayClosed")["result"],
              json(R"({"jsListenCloseID": "7"})"));
}
