#include "common/kbexilutils.h"
#include "khalixium/khalixapplication.h"
#include "library/kbexilcommonhalixsubpage.h"
#include "mrvlite/ui/klitetoastwidget.h"
#include "orx/dirs.h"
#include "orx/settings.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "tolmar/files.h"

#include <QDateTime>
#include <QFile>

using namespace test;
using testing::Contains;
using testing::ElementsAre;

namespace {

/// Closes the sub-page's tab and answers its prompt by clicking these texts; then dismisses the
/// prompt if it is still open. Returns what the prompt showed, which is nothing when there was
/// none.
QStringList closeAndClick(KHalixSubPage *subPage, const QStringList &clicks = {})
{
    KHalixApplication::instance()->setDismissesDialogs(false);
    QStringList shown;
    QTimer user;
    user.callOnTimeout([&] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            shown = visibleTexts(dialog);
            for (const QString &text : clicks)
                clickButton(dialog, text);
            if (dialog->isVisible())
                dialog->close();
        }
    });
    user.start(0);
    subPage->close();
    return shown;
}

QStringList waitForToast()
{
    const auto toast = [] { return mainWindow()->findChild<KLiteToastWidget *>(); };
    return waitFor([&] { return toast() && toast()->isVisible(); }) ? visibleTexts(toast())
                                                                    : QStringList();
}

bool isOnDesktop(const QString &name)
{
    return QFile::exists(sandboxPath("user/Desktop/" + name + ".desktop"));
}

void setLastPrompt(const QString &key, int daysAgo)
{
    EXPECT_TRUE(orx::KPluginsSettings().store("kbexilcommon/" + key,
                                              QDateTime::currentDateTime().addDays(-daysAgo)));
}

struct LibraryTab : testing::Test
{
    void SetUp() override { store.start(); }

    static KHalixSubPage *open()
    {
        return openPage(KHalixPage::WidgetType::Library, "appName=bexillibrary")->initialSubPage();
    }

    static QJsonValue lastClick() { return events("bexil_paglo_click").last(); }

    TestStore store;
};

/// Gives a plain page the common sub-page of an app.
KBexilCommonHalixSubpage *commonSubPage(const QString &appId)
{
    KHalixPage *page = openPage(KHalixPage::WidgetType::App);
    auto *subPage = new KBexilCommonHalixSubpage(page->subPages(), nullptr, appId, {}, {});
    DesktopShortcutInfo info;
    info.name = "Reader";
    info.arguments = "/run_app " + appId;
    info.iconPath = writeFile(sandboxPath("a.ico"), "icon");
    subPage->setShortcutInfo(info);
    return subPage;
}

} // namespace

TEST_F(LibraryTab, AddingPutsAShortcutOnTheDesktopAndEndsThePrompts)
{
    KHalixSubPage *subPage = open();
    QMetaObject::invokeMethod(
        subPage, "onSetRecordBaseData",
        Q_ARG(QVariantMap, QVariantMap({{"page_name", "home"}, {"func", 1}})));
    EXPECT_THAT(closeAndClick(subPage, {"Sure to add?"}), Contains("Add app to desktop"));
    EXPECT_EQ(tabTitles().size(), 0);
    EXPECT_TRUE(isOnDesktop("Bexil Library"));
    EXPECT_THAT(waitForToast(), ElementsAre("Add shortcut success"));

    EXPECT_EQ(events("bexil_paglo_display").at(0)["klm"],
              "bexil_paglo.home.adddeskvisit.0[module]");
    QJsonObject click = lastClick().toObject();
    click.remove("event_time");
    EXPECT_EQ(click, json(R"({"addresult": "true", "component": "halix", "element_name": "add",
        "element_type": "button", "func": "bexil_paglo", "is_login": "false", "no_remind": "NO",
        "klm": "bexil_paglo.home.adddeskvisit.add[button]", "module_name": "adddeskvisit",
        "page_name": "home"})")
                         .toObject());
    EXPECT_FALSE(orx::KPluginsSettings().contains("kbexilcommon/timestamp_bexillibrary"));
    EXPECT_EQ(closeAndClick(open()), QStringList());
}

TEST_F(LibraryTab, ALauncherOfTheLibraryCountsWhateverItsNameAndSource)
{
    // As the store makes them; only the first starts the library.
    const auto writeLauncher = [](const QString &name, const QString &appId) {
        DesktopShortcutInfo info;
        info.name = name;
        info.arguments =
            QString(R"(/qlxcloudlaunch /run_app "/app_id=%1" "/app_params=" /src=sample_store)")
                .arg(appId);
        info.iconPath = writeFile(sandboxPath("a.ico"), "icon");
        QString error;
        EXPECT_TRUE(KBexilUtils::createDesktopShortCutFromIcon(info, error)) << error;
    };
    writeLauncher("Reader", "bexilreader");
    EXPECT_THAT(closeAndClick(open()), Contains("Add app to desktop"));

    // The library's launcher of another profile, then of this one as written before launchers
    // named their profile.
    setLastPrompt("timestamp_bexillibrary", 100);
    writeLauncher("Document Library", "bexillibrary");
    const QString launcher = sandboxPath("user/Desktop/Document Library.desktop");
    const QByteArray ours = tolmar::readFile(launcher);
    const QByteArray profile = orx::dirs::profile().toUtf8();
    writeFile(launcher, QByteArray(ours).replace(profile, profile + "-other"));
    EXPECT_THAT(closeAndClick(open()), Contains("Add app to desktop"));

    setLastPrompt("timestamp_bexillibrary", 100);
    writeFile(launcher, ours.left(ours.indexOf("X-Halix-Profile=")));
    EXPECT_EQ(closeAndClick(open()), QStringList());
    EXPECT_EQ(tabTitles().size(), 2);
    EXPECT_FALSE(isOnDesktop("Bexil Library"));
}

TEST_F(LibraryTab, AShortcutThatCannotBeWrittenIsToldAndTheTabStillCloses)
{
    const ReadOnlyFile desktop(sandboxPath("user/Desktop"));
    if (!desktop.isReadOnly())
        GTEST_SKIP() << "the desktop folder cannot be made read-only here";
    closeAndClick(open(), {"Sure to add?"});
    EXPECT_EQ(tabTitles().size(), 0);
    EXPECT_EQ(lastClick()["addresult"], "false");
    EXPECT_THAT(waitForToast(), ElementsAre("Add shortcut failed"));
}

TEST_F(LibraryTab, DismissingKeepsTheTabAndDecliningSilencesThePromptForAWhile)
{
    KHalixSubPage *subPage = open();
    closeAndClick(subPage);
    EXPECT_EQ(lastClick()["element_name"], "close");
    EXPECT_EQ(tabTitles().size(), 1);
    EXPECT_EQ(closeAndClick(subPage), QStringList());
    EXPECT_EQ(tabTitles().size(), 0);

    for (const auto &[daysAgo, isDue] : {std::pair(7, false), {8, true}, {-8, true}}) {
        setLastPrompt("timestamp_bexillibrary", daysAgo);
        EXPECT_EQ(closeAndClick(open(), {"Leave now"}).isEmpty(), !isDue) << daysAgo;
    }
    EXPECT_EQ(lastClick()["element_name"], "leave");

    setLastPrompt("timestamp_bexillibrary", 100);
    closeAndClick(open(), {"No more reminders", "Leave now"});
    EXPECT_EQ(lastClick()["no_remind"], "YES");
    setLastPrompt("timestamp_bexillibrary", 100);
    EXPECT_EQ(closeAndClick(open()), QStringList());
    EXPECT_EQ(tabTitles().size(), 0);
    EXPECT_FALSE(isOnDesktop("Bexil Library"));
}

TEST_F(LibraryTab, ThePageMayForbidThePromptOrVanishUnderIt)
{
    KHalixSubPage *subPage = open();
    store.page().call("notAllowQuickAccessAndShortCut");
    EXPECT_EQ(closeAndClick(subPage), QStringList());

    subPage = open();
    KHalixPage *page = subPage->page();
    QTimer::singleShot(0, [page] {
        page->close();
        delete page;
        QApplication::activeModalWidget()->close();
    });
    subPage->close();
    EXPECT_EQ(events("bexil_paglo_click").size(), 0);
}

TEST(WebAppTab, OffersQuickAccessWithOrWithoutTheAppStore)
{
    setApps(R"({"a": {"name": "Reader"}, "b": {}, "vossel": {}})");
    EXPECT_THAT(closeAndClick(commonSubPage("a"), {"Sure to add?"}),
                Contains("Add [Reader] to [QLX Home - My Applications] and desktop shortcut, easy "
                         "to open again"));
    EXPECT_THAT(waitForToast(), ElementsAre("Added to \"Home - My Applications\""));
    EXPECT_TRUE(isOnDesktop("Reader"));
    EXPECT_EQ(events("bexil_public_click").at(0)["addfast"], "S");
    EXPECT_EQ(closeAndClick(commonSubPage("a")), QStringList());
    EXPECT_EQ(closeAndClick(commonSubPage("vossel")), QStringList());

    KAppMgr::getInstance()->setAppStoreProxy(nullptr);
    closeAndClick(commonSubPage("a"), {"Sure to add?"});
    closeAndClick(commonSubPage("b"), {"Sure to add?"});
    EXPECT_EQ(
        orx::KPluginsSettings().value("kstartpage/officenav_new_v1/seqEntry/AppcenterEntrys/b"), 1);
    EXPECT_EQ(closeAndClick(commonSubPage("b")), QStringList());
}

TEST(WebAppTab, OffersTheDesktopToAPinnedAppAndNeverHoldsTheClose)
{
    setApps(
        R"({"a": {"shortcut_desktop": "true", "shortcut_group": "g", "shortcut_interval": "0"}})");
    EXPECT_TRUE(orx::KCommonSettings().store("quickaccess/apps", QStringList{"a"}));
    EXPECT_THAT(closeAndClick(commonSubPage("a")), Contains("Add to desktop"));
    EXPECT_EQ(events("bexil_public_click").at(0)["klm"],
              "bexil_public.adddeskvisit.adddeskvisit.close[button]");
    EXPECT_EQ(closeAndClick(commonSubPage("a")), QStringList());

    setLastPrompt("timestamp_g", 1);
    closeAndClick(commonSubPage("a"), {"Sure to add?"});
    EXPECT_EQ(events("bexil_public_click").at(1)["addresult"], "S");
    EXPECT_EQ(closeAndClick(commonSubPage("a")), QStringList());
    EXPECT_EQ(tabTitles().size(), 0);
}
