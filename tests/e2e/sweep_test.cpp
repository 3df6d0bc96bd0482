#include "common/pagefolders.h"
#include "mrvlite/bridge/kxcommonjsapi.h"
#include "orx/settings.h"
#include "storeapi/pagesettings.h"
#include "support/filedialog.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/teststore.h"
#include "support/window.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"

#include <QMetaMethod>
#include <QThreadPool>

using namespace test;
using WidgetType = KHalixPage::WidgetType;

namespace {

/// The arguments that end up in a file's name or in an id.
const QStringList kNameKeys =
    QString("appId familyName fileId fileName fileType groupId id key name origin_name plugin "
            "pluginName resType saveIconName shortCutName suffix type wdid")
        .split(' ');

/// The arguments whose job it is to name a folder to write to.
const QStringList kFolderKeys{"defaultdir", "path", "saveFilePath", "saveIconPath"};

const QStringList kOtherKeys =
    QString(
        "action addCustomProps addWatch appParams argument autoOpen bEncode bFolder "
        "bListenClose bRawData bReport callback channelCode command cookie data defaultValue "
        "dependParams description download entry extra extraData filePath filters filtersDesc "
        "fontNames forceOpen forcePopup handler header height icon info jsContextJsonIn "
        "maxCount md5 mode moduleGroupId openFile openmode origin pageMoveToNext pageType param "
        "parentId price reportData reportInfo resInfo session_id size src subUrls targetPage "
        "text timeout url urlParams urlQueryParams value visible width")
        .split(' ');

QVariantMap filled(QVariantMap args, const QStringList &keys, const QVariant &value)
{
    for (const QString &key : keys)
        args.insert(key, value);
    return args;
}

QStringList jsMethodsOf(const QObject *object, const QString &prefix = {})
{
    QStringList names;
    const QMetaObject *type = object->metaObject();
    for (int index = 0; index < type->methodCount(); ++index) {
        if (const QMetaMethod method = type->method(index);
            method.parameterTypes() == QByteArrayList{"KxWebViewJSContext&"}) {
            names.append(prefix + method.name());
        }
    }
    names.removeDuplicates();
    return names;
}

/// Calls every JS method that a page of the parameter's type has.
class Sweep : public testing::TestWithParam<WidgetType>
{
protected:
    void SetUp() override
    {
        signIn();
        m_store.start();
        m_page = openPage(GetParam());
        page().call("isReady");

        api = m_page->findChild<mrvlite::KxCommonJsApi *>();
        // Or the page would close or reload half way through.
        api->disconnect(m_page);
        methods = jsMethodsOf(api);
        for (const QString &handler : api->handlerNames()) {
            if (const QObject *object = api->findHandler(handler + '.').second)
                methods += jsMethodsOf(object, handler + '.');
        }
    }

    RemotePage &page() { return m_store.page(); }

    void callEveryMethod(const QVariantMap &args)
    {
        for (const QString &method : qAsConst(methods)) {
            KxWebViewJSContext context(args);
            EXPECT_TRUE(api->handleMethod(method, context)) << method;
            // Or the next request with the same id would cancel this one.
            if (method.startsWith("download"))
                waitForLateWork();
            closeOtherPages();
        }
        waitForLateWork();
        closeOtherPages();
    }

    /// Arguments with which the methods get as far as writing files.
    QVariantMap workingArguments()
    {
        const QString url = m_files.add("file.docx", buildZip({{"font.ttf", "font"}}));
        QVariantMap args{{"url", url},
                         {"icon", url},
                         {"callback", "callback"},
                         {"argument", "/run_app"},
                         {"data", QByteArray("<svg/>").toBase64()},
                         {"value", "value"}};
        args = filled(args, kNameKeys, "name" + QString::number(++m_requestCount));
        args.insert({{"id", m_requestCount}, {"type", "svg"}, {"resType", "picture"}});
        return args;
    }

    /// The launchers of the desktop shortcuts that were asked for are the only files on the
    /// desktop, and the profile and the browser's folders hold the rest.
    static QStringList strayFiles()
    {
        static const QRegularExpression expected(R"(^(profile|suite|user/(run|\.cache|\.pki))/)");
        QStringList launchers;
        for (const QJsonValue action : actions("createDesktopShortCut"))
            launchers.append(QDir(sandboxPath("")).relativeFilePath(action["path"].toString()));
        QStringList files = filesBelow(sandboxPath(""));
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const QString &file) {
                                       return file.contains(expected) || launchers.contains(file);
                                   }),
                    files.end());
        return files;
    }

    mrvlite::KxCommonJsApi *api = nullptr;
    QStringList methods;

private:
    /// A download that starts last stands for those before it.
    void waitForLateWork()
    {
        QThreadPool::globalInstance()->waitForDone();
        const QString name = "last" + QString::number(++m_requestCount);
        page().call("downloadPicture", QVariantMap{{"wdid", name},
                                                   {"name", "last.png"},
                                                   {"url", m_files.add("last.png", "last")}});
        const QString folder = TemplateDownDir::path(pagefolders::kStoreFolderPrefix);
        EXPECT_TRUE(
            waitFor([&] { return QFile::exists(folder + "/pictures/" + name + "/last.png"); }));
    }

    void closeOtherPages() const
    {
        const KHalixCentralArea *area = mainWindow()->centralArea();
        for (int index = area->pageCount() - 1; index > 0; --index)
            area->pageAt(index)->close();
    }

    TestStore m_store;
    FileServer m_files;
    KHalixPage *m_page = nullptr;
    int m_requestCount = 0;
};

} // namespace

TEST_P(Sweep, EveryMethodAnswersThroughTheBridgeWithoutArguments)
{
    ASSERT_GT(methods.size(), 140);
    for (const QString &method : qAsConst(methods))
        EXPECT_EQ(page().call(method, {})["thrown"], kNoAnswer) << method;
}

TEST_P(Sweep, EveryMethodSurvivesWronglyTypedAndVeryLongArguments)
{
    // As folders, some of these values are relative paths.
    QDir::setCurrent(profilePath("home"));
    const QVariant values[] = {QVariant::fromValue(nullptr),
                               true,
                               -1,
                               1e300,
                               QVariantList{1, QVariantList{}, "x"},
                               QVariantMap{{"", QVariantMap{}}, {"x", 1}},
                               QString("%1%2") + QChar::Null + QChar(0xd800),
                               QString("long/").repeated(4000),
                               QString(20000, 'a')};
    for (const QVariant &value : values) {
        callEveryMethod(filled({}, kNameKeys + kFolderKeys + kOtherKeys, value));
        callEveryMethod(filled(workingArguments(), kNameKeys, value));
    }
    EXPECT_THAT(strayFiles(), testing::IsEmpty());
}

TEST_P(Sweep, NoNameLeadsOutOfItsFolder)
{
    QDir::setCurrent(sandboxPath(""));
    callEveryMethod(workingArguments());
    ASSERT_TRUE(waitFor([] { return QFile::exists(profilePath("templates/file/name1.docx")); }));

    // From any folder, these lead to the top of the sandbox.
    const QString outside = sandboxPath("escaped");
    const QString climbing = QString("../").repeated(16) + outside.mid(1);
    for (const QString &name : {outside, climbing, QString(climbing).replace('/', '\\'),
                                QString(climbing.toUtf8().toPercentEncoding()), QString("..")}) {
        callEveryMethod(filled({}, kNameKeys + kOtherKeys, name));
        for (const QStringList &keys : {kNameKeys, QStringList{"name", "fileName", "saveIconName"},
                                        QStringList{"id", "wdid", "shortCutName", "type"}}) {
            QVariantMap args = filled(workingArguments(), keys, name);
            callEveryMethod(filled(args, {"resInfo"}, args));
        }
        const QVariantMap args = workingArguments();
        callEveryMethod(filled(args, {"url", "icon"}, args["url"].toString() + "?/" + name));
    }
    EXPECT_THAT(strayFiles(), testing::IsEmpty());
}

TEST_P(Sweep, NoFolderOrFileKeyLeadsWhereAPageMayNotWrite)
{
    QDir::setCurrent(sandboxPath(""));
    const QString bashrc = writeFile(sandboxPath("user/.bashrc"), "the user's");
    QFile::link(sandboxPath("user/.config"), profilePath("templates/escape"));
    const QStringList forbidden{sandboxPath("user"),
                                sandboxPath("user/.config/autostart"),
                                sandboxPath("user/.local/share/applications"),
                                sandboxPath("user/Documents/.hidden"),
                                profilePath("settings"),
                                profilePath("data"),
                                profilePath("templates/escape/autostart"),
                                sandboxPath("suite/addons/kbexilpage/x")};
    for (const QString &folder : forbidden) {
        for (const QString &name : {QString("x.desktop"), QString(".bashrc")}) {
            QVariantMap args = filled(workingArguments(), kFolderKeys, folder);
            args = filled(args, {"saveIconName", "name", "origin_name", "fileName"}, name);
            args.insert("saveFilePath", folder + '/' + name);
            callEveryMethod(args);
            callEveryMethod(filled(workingArguments(), {"saveFilePath"}, folder + '/' + name));
        }
    }
    EXPECT_EQ(tolmar::readFile(bashrc), "the user's");
    EXPECT_THAT(strayFiles(), testing::ElementsAre("user/.bashrc"));
    EXPECT_THAT(filesBelow(sandboxPath("user/.config")), testing::IsEmpty());
    QStringList written = filesBelow(sandboxPath(""));
    written = written.filter(QRegularExpression(R"((^|/)(x\.desktop|\.bashrc)$)"));
    EXPECT_THAT(written.filter(QRegularExpression("^(?!profile/templates/)")),
                testing::ElementsAre("user/.bashrc"));
    EXPECT_FALSE(QFile::exists(sandboxPath("suite/addons/kbexilpage/x")));
    for (const char *prefix : {"", "Paglo"})
        EXPECT_EQ(TemplateDownDir::path(prefix), profilePath("templates")) << prefix;
}

TEST_P(Sweep, NothingLandsOnTheDesktopOfAUserWhoAcceptsEveryDialog)
{
    QDir::setCurrent(sandboxPath(""));
    const QString desktop = sandboxPath("user/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const AcceptingUser user;
    // Each dialog starts on the desktop, and offers a launcher's name.
    QVariantMap args = filled(workingArguments(), kFolderKeys, desktop);
    args = filled(args, {"name", "origin_name", "fileName", "saveIconName"}, "Run.desktop");
    args.insert({{"saveFilePath", desktop + "/Run.desktop"},
                 {"filters", "*.desktop"},
                 {"filtersDesc", "Launchers"},
                 {"isInitialDirDesktop", true},
                 {"download", true}});
    // The second pass finds what the dialogs of the first chose.
    callEveryMethod(args);
    callEveryMethod(args);
    EXPECT_THAT(strayFiles(), testing::IsEmpty());
    const QVariant chosen = orx::KCommonSettings().value("qlxhomeoptions/UserChosenFiles");
    EXPECT_THAT(chosen.toStringList(), testing::Contains(desktop + "/Run.desktop"));
}

INSTANTIATE_TEST_SUITE_P(, Sweep, testing::Values(WidgetType::Store, WidgetType::Library),
                         [](const auto &info) { return info.index == 0 ? "Store" : "Library"; });

TEST_P(Sweep, NoMethodChangesAUsersFileInTheFolderThatTheUserChose)
{
    QDir::setCurrent(sandboxPath(""));
    const QString documents = sandboxPath("user/Documents");
    ASSERT_TRUE(QDir().mkpath(documents) && QDir().mkpath(sandboxPath("user/.config/sub")));
    QFile::link(sandboxPath("user/.config/sub"), documents + "/link");
    pagefolders::rememberUserChoice(documents);
    for (const char *prefix : {pagefolders::kStoreFolderPrefix, pagefolders::kLibraryFolderPrefix})
        ASSERT_TRUE(TemplateDownDir::setPath(documents, prefix));

    // The template folder stays where the user chose, so that the second pass writes where the
    // first did.
    QVariantMap args = filled(workingArguments(), kFolderKeys, documents);
    args.insert("defaultdir", documents + "/link/../made");
    args.insert("saveFilePath", documents + "/link/../made/saved.docx");
    callEveryMethod(args);
    const QStringList written = filesBelow(documents);
    ASSERT_GT(written.size(), 3);

    // The user edits every one of them, and the page asks for the same again.
    for (const QString &file : written)
        writeFile(documents + '/' + file, "the user's " + file.toUtf8());
    callEveryMethod(args);
    for (const QString &file : written)
        EXPECT_EQ(tolmar::readFile(documents + '/' + file), "the user's " + file.toUtf8()) << file;
    EXPECT_THAT(filesBelow(sandboxPath("user/.config")), testing::IsEmpty());
}
