/*
 * Runs the shell as a process of its own and judges it from outside, by exit codes, standard
 * error, recorded actions, log lines and what its pages see. A store is started before the shell,
 * which takes the address as an argument, and store.page() then gives access to the documents that
 * were loaded. Tests that need real clicks or keys put the shell on a VNC screen through its
 * environment, and a script named xdg-open, found first on PATH, stands in for the desktop. The
 * last test inspects the built add-on instead.
 */
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/vncviewer.h"
#include "tolmar/files.h"

#include <QPoint>
#include <QUrlQuery>

#include <httplib.h>

#include <atomic>
#include <future>
#include <thread>

using namespace test;

TEST(Shell, OpensTheStoreWithACommandAndUnloadsOnSigterm)
{
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url(), "--command", "action=openTemplate&id=12"});
    RemotePage &page = store.page();

    // The command arrives twice. In the address the action becomes the fragment and id a query
    // item; once the bridge is complete both come again as a push, with the id still the text
    // "12".
    const QUrl address(page.eval("location.href").toString());
    EXPECT_EQ(QUrlQuery(address).queryItemValue("id"), "12");
    EXPECT_EQ(address.fragment(), "/openTemplate");
    const QJsonValue atStart = page.eval("atStart");
    EXPECT_EQ(atStart["halix"], "object");
    EXPECT_EQ(atStart["data"]["getAppInfo"]["appName"], "halix");
    EXPECT_EQ(atStart["data"]["querySupportInterface"], page.call("querySupportInterface"));

    page.completeBridge();
    EXPECT_EQ(page.waitToHear("onPush"),
              json(R"({"action": "openTemplate", "param": {"id": "12"}})"));

    // A page that holds its tab must not hold up the end of the process.
    page.call("closeDetainStatusChange", true);
    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
    EXPECT_EQ(actions("unloadAddOn").at(0)["unregistered"], true);
    EXPECT_FALSE(QFile::exists(sandboxPath("user/.local")));
}

TEST(Shell, ALaterStartOnTheProfileHandsItsRequestToTheRunningShell)
{
    TestStore store;
    store.start();
    ShellProcess running({"--store", store.url()});
    // Waits for the first page, so that the running shell has taken the profile before another one
    // starts.
    store.page();

    // A desktop shortcut's command, and then the shell's own options.
    ShellProcess shortcut({"--store", store.url(), "/qlxcloudlaunch", "/run_app",
                           "/app_id=bexillibrary", "/app_params=", "/src=desktop"});
    EXPECT_EQ(shortcut.waitForExit(), 0) << shortcut.standardError();
    // Names no store, yet its page reaches this one, because the running shell opens it.
    ShellProcess options({"--open", "template", "--command", "action=openTemplate&id=7"});
    EXPECT_EQ(options.waitForExit(), 0) << options.standardError();

    // Pages are counted in the order they arrive; each later start was awaited to its end, so the
    // shortcut's page is 1 and the other's is 2.
    EXPECT_TRUE(QUrl(store.page(1).eval("location.href").toString()).path().contains("library"));
    EXPECT_EQ(QUrlQuery(QUrl(store.page(2).eval("location.href").toString())).queryItemValue("id"),
              "7");
    EXPECT_EQ(actions("runApp").at(0)["source"], "desktop");
    EXPECT_EQ(running.terminate(), 0) << running.standardError();
}

TEST(Shell, TheFirstRequestOfAPageCarriesTheAccountsCookies)
{
    // Declared before the server, whose handler refers to it. A promise takes a single value, so
    // what is checked is the first request.
    std::promise<std::string> cookies;
    LoopbackServer store;
    store.http().Get("/bexil-client-mall/2024/",
                     [&](const httplib::Request &request, httplib::Response &response) {
                         cookies.set_value(request.get_header_value("Cookie"));
                         response.set_content("Store", "text/html");
                     });
    signIn("u1", "session=secret");
    ShellProcess shell({"--store", store.start().toString()});

    std::future<std::string> sent = cookies.get_future();
    // A wait with a limit, so that a request that never comes fails the test instead of blocking
    // it.
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(sent.get(), "session=secret");
    EXPECT_FALSE(tolmar::readFile(profilePath("journal.jsonl")).contains("secret"));
}

TEST(Shell, WorksWithoutAnyCompanion)
{
    // The page's own add-on, kbexilpage, is not in this list: without it the shell does not start,
    // as RefusesBadInputInOneLine shows.
    for (const char *name : {"kbexilbase", "kbexilcorelite", "kvarnis", "ulvenbox"})
        hideAddOn(name);
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url(), "--preload", "--open", "template"});
    store.page().completeBridge();

    EXPECT_EQ(actions("addPage").at(0)["type"], 37);
    EXPECT_EQ(events("bexil_common_webpage_perf").at(0)["load_type"], "webloadsuc");
}

namespace {

/// Makes the document one element over all of it, which counts the clicks that reach it.
QString coverWith(const QString &html)
{
    // The markup is put into a template literal, so it must hold no backtick. A click on the
    // covering element bubbles up to the document and is counted there; void keeps the script from
    // returning a value.
    return QString(R"(void (document.body.innerHTML = `%1`,
        document.body.firstElementChild.style.cssText =
            'position: fixed; left: 0; top: 0; width: 100%; height: 100%; margin: 0; border: 0',
        window.clicks = 0, document.onclick = () => ++clicks))")
        .arg(html);
}

} // namespace

TEST(Shell, AClickStartsNoOtherProgram)
{
    // Stands in for the desktop's handler of addresses, and notes what it was asked to open.
    const QString opened = sandboxPath("opened.txt");
    const QString handler =
        writeFile(sandboxPath("desktop/xdg-open"),
                  QString("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(opened).toUtf8());
    QFile::setPermissions(handler, QFile::ReadOwner | QFile::ExeOwner);
    QFile::remove(opened);
    QProcessEnvironment environment;
    // The sandbox folder goes first, so that the script is found before a real xdg-open.
    environment.insert("PATH", sandboxPath("desktop") + ':' + qEnvironmentVariable("PATH"));
    VncViewer viewer;
    // Before the shell starts, since the shell gets its screen from this environment.
    viewer.prepare(environment);

    TestStore store;
    TestStore stranger;
    store.start();
    stranger.start(false);
    ShellProcess shell({"--store", store.url()}, ShellProcess::Dialogs::StayOpen, environment);
    RemotePage &page = store.page();
    page.completeBridge();
    ASSERT_TRUE(viewer.connectToShell());
    const QPoint middle(viewer.screenSize().width() / 2, viewer.screenSize().height() / 2);
    const auto clickAndWait = [&](RemotePage &document) {
        viewer.click(middle);
        // Proves that the click arrived; one that missed would also have opened nothing.
        EXPECT_TRUE(waitFor([&] { return document.eval("clicks") == 1; }));
    };

    page.eval(coverWith("<a href='ssh://example.com/run'>a link</a>"));
    clickAndWait(page);
    page.eval(coverWith("<form action='halix-test-app:run'>"
                        "<button style='width: 100%; height: 100%'>a form</button></form>"));
    clickAndWait(page);
    const QString foreign = stranger.url("/bexil-client-mall/2024/");
    page.eval(coverWith(QString("<iframe src='%1'></iframe>").arg(foreign)));
    RemotePage &frame = stranger.page(0);
    frame.eval(coverWith("<a href='mailto:someone@example.com'>a frame's link</a>"));
    clickAndWait(frame);

    // What a page may still have the desktop open: a folder of its own.
    const QString folder = profilePath("templates");
    QDir().mkpath(folder);
    EXPECT_EQ(page.call("openLocalPath", QVariantMap{{"path", folder}}), json(R"({"open": true})"));
    // The handler's line is whole once it ends.
    ASSERT_TRUE(waitFor([&] { return tolmar::readFile(opened).endsWith('\n'); }));
    // Compares the whole file: had one of the three clicks reached the handler, its line would
    // stand before the folder's.
    EXPECT_EQ(tolmar::readFile(opened), QUrl::fromLocalFile(folder).toEncoded() + "\n");
}

TEST(Shell, CtrlWClosesATabWhoseHeldDocumentWasReplacedWithoutAWord)
{
    constexpr quint32 kControlKey = 0xffe3;
    VncViewer viewer;
    QProcessEnvironment environment;
    viewer.prepare(environment);
    // The page posts a form to its own address, whose answer lets no script run and never ends.
    TestStore store;
    std::atomic<bool> answering = false;
    store.server().http().Post(
        "/bexil-client-mall/2024/.*",
        [&store, &answering](const httplib::Request &, httplib::Response &response) {
            response.set_header("Content-Security-Policy", "sandbox");
            response.set_chunked_content_provider(
                "text/html", [&store, &answering](size_t offset, httplib::DataSink &sink) {
                    const std::string start = "<p>Loading";
                    // The offset is 0 only until the first bytes are out, so the text is sent
                    // once. Returning true without writing keeps the answer open until the server
                    // stops.
                    if (offset == 0)
                        answering = sink.write(start.data(), start.size());
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    return !store.server().isStopping();
                });
        });
    store.start();
    ShellProcess shell({"--store", store.url()}, ShellProcess::Dialogs::StayOpen, environment);
    RemotePage &page = store.page();
    page.completeBridge();
    ASSERT_TRUE(viewer.connectToShell());
    page.call("closeDetainStatusChange", true);
    page.runDetached("const form = document.createElement('form'); form.method = 'post';"
                     "form.action = location.href; document.body.append(form); form.submit()");
    // From here the held document is being replaced, which is the moment the key press is meant
    // for.
    ASSERT_TRUE(waitFor([&answering] { return answering.load(); }));

    // Whether the browser shows the new document by now or only soon, the tab closes.
    viewer.pressChord({kControlKey, 'w'});
    EXPECT_TRUE(waitFor([] { return actions("closePage").size() == 1; }));
}

TEST(Shell, TellsWhenTheDesktopsOpenerFindsNoApplication)
{
    // The opener has started, and then ends with "no method available".
    const QString opener = writeFile(sandboxPath("desktop/xdg-open"), "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment environment;
    environment.insert("PATH", sandboxPath("desktop") + ':' + qEnvironmentVariable("PATH"));
    VncViewer screen;
    screen.prepare(environment);

    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url()}, ShellProcess::Dialogs::StayOpen, environment);
    const QString folder = profilePath("templates");
    QDir().mkpath(folder);
    store.page().call("openLocalPath", QVariantMap{{"path", folder}});
    const QString words = "No application on this desktop shows the folder " + folder + ".";
    // The list is searched for a whole line, so the wording and the path must match exactly.
    EXPECT_TRUE(waitFor([&] { return logLines("ksafe").contains(words); }))
        << logLines("ksafe").join('\n');
}

TEST(Shell, RefusesBadInputInOneLine)
{
    // A plain file, so no profile folder can be created below it.
    const QString file = writeFile(sandboxPath("file"), "");
    // Hidden for every case, so the first four also show that bad arguments are reported before
    // the missing add-on, which only the empty command line gets to see.
    hideAddOn("kbexilpage");
    const std::pair<QStringList, QString> cases[] = {
        {{"--nonsense"}, "nonsense"},      {{"--open", "attic"}, "attic"},
        {{"--store", "file:///"}, "http"}, {{"--profile", file + "/below"}, "cannot be written"},
        {{}, "add-on is missing"},
    };
    for (const auto &[arguments, words] : cases) {
        ShellProcess shell(arguments);
        EXPECT_GT(shell.waitForExit(), 0) << words;
        EXPECT_EQ(shell.standardError().count('\n'), 1) << shell.standardError();
        EXPECT_TRUE(shell.standardError().contains(words)) << shell.standardError();
    }
}

TEST(AddOn, ExportsNoSymbol)
{
    QProcess nm;
    nm.start("nm", {"--dynamic", "--defined-only", buildPath("addons/kbexilpage/kbexilpage.so")});
    ASSERT_TRUE(nm.waitForFinished());
    // A missing library would also leave the output empty; the exit code tells the two apart.
    EXPECT_EQ(nm.exitCode(), 0);
    EXPECT_EQ(nm.readAllStandardOutput(), "");
}
