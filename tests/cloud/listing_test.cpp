#include "cloud/kxcloudfileproxy.h"
#include "cloud/kxsornasyncreceiver.h"
#include "idl/CloudService.h"
#include "khalixium/khalixapplication.h"
#include "mrvlite/cloud/cloudfolderservice.h"
#include "mrvlite/cloud/kcloudsvrproxy.h"
#include "mrvlite/cloud/thriftbuffer.h"
#include "support/cloud.h"
#include "support/profile.h"

#include <QSignalSpy>

using namespace qlx::sorn;
using namespace test;
using testing::ElementsAre;

namespace {

KCloudSvrProxy *proxy()
{
    return KHalixApplication::instance()->cloudSvrProxy();
}

/// Nothing when the listing failed.
std::optional<QJsonArray> list(KxCloudFileProxy &cloud, const QStringList &path)
{
    bool answered = false;
    std::optional<QJsonArray> files;
    cloud.listFolderFiles(path, 10, [&](bool ok, const QJsonArray &entries) {
        answered = true;
        EXPECT_TRUE(ok || entries.isEmpty());
        if (ok)
            files = entries;
    });
    EXPECT_FALSE(answered) << "the answer must come later";
    EXPECT_TRUE(waitFor([&] { return answered; }));
    return files;
}

CloudItem item(const char *type, const char *name, const char *id)
{
    CloudItem item;
    item.type = type;
    item.name = name;
    item.id = id;
    return item;
}

/// A cloud service that answers what the test has put into it.
struct ScriptedService : CloudServiceIf
{
    void getGroupInfoList(GetGroupInfoListResult &result, const std::string &) override
    {
        result = groups;
    }

    void getInfoList(GetInfoListResult &result, const GetInfoListArg &query) override
    {
        queries.push_back(query);
        result.itemInfos = folders[query.parentId];
    }

    void addGroup(const char *type, const char *id)
    {
        GroupInfo &group = groups.groupInfos.emplace_back();
        group.type = type;
        group.id = id;
    }

    GetGroupInfoListResult groups;
    std::map<std::string, std::vector<CloudItem>> folders;
    std::vector<GetInfoListArg> queries;
};

std::shared_ptr<ScriptedService> useScriptedService()
{
    auto service = std::make_shared<ScriptedService>();
    proxy()->setTransport([service](const std::string &call) {
        const ThriftBuffer reply;
        CloudServiceProcessor(service).process(ThriftBuffer(call).protocol(), reply.protocol(),
                                               nullptr);
        return reply.bytes();
    });
    return service;
}

} // namespace

TEST(CloudListing, WalksOnlyFoldersThatExistAndStayInTheStorage)
{
    signIn();
    addCloudFile("0/0/plan.XLSX", 7);
    addCloudFile("top.docx");
    QDir().mkpath(profilePath("cloud/Empty/sub"));
    QFile::link(profilePath("settings"), profilePath("cloud/out"));
    QFile::link(profilePath("settings/account.json"), profilePath("cloud/Empty/link.docx"));
    KxCloudFileProxy cloud(nullptr);

    EXPECT_EQ(list(cloud, {"0", "0"}),
              json(R"([{"type": "sq", "id": "0/0/plan.XLSX", "name": "plan.XLSX", "time": "7"}])")
                  .toArray());
    EXPECT_EQ(list(cloud, {"Empty"}), QJsonArray());
    for (const char *name : {"empty", "top.docx", "out", ".."})
        EXPECT_FALSE(list(cloud, {name})) << name;
}

TEST(CloudListing, FollowsTheAccount)
{
    addCloudFile("a/one.docx");
    KxCloudFileProxy cloud(nullptr);
    QSignalSpy changes(proxy(), &KCloudSvrProxy::userInfoChange);
    EXPECT_FALSE(list(cloud, {"a"}));

    signIn();
    ASSERT_TRUE(waitFor([&] { return changes.size() == 1; }));
    EXPECT_TRUE(list(cloud, {"a"}));

    QFile::remove(profilePath("settings/account.json"));
    ASSERT_TRUE(waitFor([&] { return changes.size() == 2; }));
    EXPECT_FALSE(list(cloud, {"a"}));
}

TEST(CloudListing, TakesTheFirstExactMatchAtEachStep)
{
    signIn("u7");
    const auto service = useScriptedService();
    service->addGroup("Special", "g1");
    service->addGroup("special", "g2");
    service->addGroup("special", "g3");
    service->folders["0"] = {item("Folder", "a", "f1"), item("folder", "a", "f2"),
                             item("folder", "a", "f3")};
    service->folders["f2"] = {item("File", "no.doc", "i1"), item("file", "yes.doc", "i2")};
    KxCloudFileProxy cloud(nullptr);

    EXPECT_EQ(list(cloud, {"a"}),
              json(R"([{"type": "qlx", "id": "", "name": "yes.doc", "time": "0"}])").toArray());
    GetInfoListArg expected;
    expected.userId = "u7";
    expected.groupId = "g2";
    expected.parentId = "f2";
    expected.needSync = false;
    expected.usedV5 = true;
    EXPECT_EQ(service->queries.back(), expected);

    service->groups.groupInfos[1].state = 3;
    EXPECT_FALSE(list(cloud, {"a"}));
}

TEST(CloudListing, ADamagedAnswerFailsTheListing)
{
    signIn();
    addCloudFile("a/one.docx");
    KxCloudFileProxy cloud(nullptr);
    const auto replacing = [](const char *hex, const char *otherHex) {
        return [=](QByteArray reply) {
            return reply.replace(QByteArray::fromHex(hex), QByteArray::fromHex(otherHex));
        };
    };
    const std::pair<const char *, std::function<QByteArray(QByteArray)>> damages[] = {
        {"empty", [](const QByteArray &) { return QByteArray(); }},
        {"truncated", [](const QByteArray &reply) { return reply.chopped(9); }},
        {"an item without its progress", replacing("08 000f ffffffff", "")},
        {"two billion items", replacing("0f 0003 0c 00000001", "0f 0003 0c 7fffffff")},
    };
    ASSERT_TRUE(list(cloud, {"a"}));
    for (const auto &[name, damage] : damages) {
        proxy()->setTransport([damage = damage](const std::string &call) {
            return damage(QByteArray::fromStdString(serveCloudFolder(call))).toStdString();
        });
        EXPECT_FALSE(list(cloud, {"a"})) << name;
    }
    EXPECT_EQ(logLines("KCloudSvrProxy").size(), std::size(damages));
}

TEST(CloudListing, FailsWithoutACloudService)
{
    KxCloudFileProxy cloud(nullptr);
    ASSERT_NE(proxy(), nullptr);
    KHalixApplication::instance()->shutDown();

    EXPECT_FALSE(list(cloud, {"a"}));
}

TEST(CloudListing, EachRequestIsAnsweredOnce)
{
    KxSornAsyncReceiver receiver;
    QStringList answered;
    for (const char *id : {"1", "2", ""})
        receiver.addCallback(id, [&answered, id](bool, const void *) { answered.append(id); });

    for (const char *id : {"2", "2", "", "3"})
        receiver.onGetInfoListResult(true, id, {});
    // Whatever the slot, as only the id routes.
    receiver.onKRpcResponse(true, "1", {});
    receiver.onRemoveResult(true, "1", {});
    EXPECT_THAT(answered, ElementsAre("2", "1"));
}
