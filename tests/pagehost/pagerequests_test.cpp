#include "common/pageutils.h"
#include "mrvlite/app/kappcontext.h"
#include "pagehost/pagerequests.h"
#include "support/testing.h"

#include <QUrlQuery>

using namespace test;

TEST(PageCommand, BecomesRequests)
{
    const std::pair<const char *, const char *> cases[] = {
        {"messagecenter=YWN0aW9uPW9wZW5UZW1wbGF0ZSZpZD0xMj8_",
         R"([["openTemplate", {"id": "12??"}]])"},
        {"action=search;text=616263", R"([["search", {"text": "abc"}]])"},
        {"action=s;text=3631;textEncoding=hex", R"([["s", {"text": "a", "textEncoding": "hex"}]])"},
        {"action=x&k=a=b", R"([["x", {}]])"},
        {"action=a&x=1;action=b;y=2", R"([["a", {}], ["b", {"text": "", "y": "2"}]])"},
        {"homepage=1&order=3", R"([["homepage", {"client_entrance": "bubble",
            "client_entrance_order": "3", "client_entrance_text": ""}]])"},
        {"client_entrance=public_rclickmenu&action=x&text=41&textEncoding=hex",
         R"([["homepage", {"client_entrance": "public_rclickmenu", "client_entrance_order": "",
            "client_entrance_text": "A"}]])"},
        {"previewid=1&collection_mb_id=2&from=f&app=a", R"([["collection_mb_id",
            {"id": "2", "from": "f", "appName": "a", "client_entrance": "bubble"}]])"},
        {"previewid=1&from=f&app=a&client_entrance=e", R"([["previewid",
            {"id": "1", "from": "f", "appName": "a", "client_entrance": "e"}]])"},
        {"linknomodifyurl=2f61&homepage=1", R"([["linknomodifyurl",
            {"content": "/a", "client_entrance": "bubble", "halixbrowser": "true"}]])"},
        {"collection_mb_id=2&from=f", "[]"},
        {"action=alone", "[]"},
    };
    for (const auto &[command, expected] : cases) {
        QJsonArray requests;
        for (const RequestMap &map : parseCommand(command)) {
            if (const auto request = pageRequestFor(map))
                requests.append(QJsonArray{request->action, request->params});
        }
        EXPECT_EQ(requests, json(expected).toArray()) << command;
    }
}

TEST(PageAddress, CarriesOnlyACompleteRequest)
{
    const QString store = "http://s/?v=1";
    EXPECT_EQ(urlWithRequest(store, "go", R"({"b": "x&y", "a": 5})"),
              store + "&action=go&a=&b=x%26y#/go");
    EXPECT_EQ(urlWithRequest(store, "go", ""), store);

    // Each value is read back as it was, by URL and by form decoders alike.
    const QString address = urlWithRequest(store, "go+1%", R"({"t": "50%41+1", "a+%": "x"})");
    EXPECT_EQ(address, store + "&action=go%2B1%25&a%2B%25=x&t=50%2541%2B1#/go+1%");
    EXPECT_EQ(QUrlQuery(QUrl(address)).queryItemValue("t", QUrl::FullyDecoded), "50%41+1");
    EXPECT_EQ(urlWithRequest(store, "", "{}"), store);
}

TEST(PageAddress, KeepsACommandsValuesExact)
{
    // A command is read without decoding, so its escapes, its "+" and a byte order mark inside a
    // value all reach the address, which must give each back as the command had it.
    const QString command = QString::fromUtf8("action=go+1%25&t=50%41+1&a+%=x&k=\xef\xbb\xbfv");
    const QList<RequestMap> maps = parseCommand(command);
    ASSERT_EQ(maps.size(), 1);
    const std::optional<PageRequest> request = pageRequestFor(maps.first());
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->action, "go+1%25");
    EXPECT_EQ(request->params, json(R"({"t": "50%41+1", "a+%": "x", "k": "\ufeffv"})").toObject());

    const QUrl url(urlWithRequest("https://store.test/page?v=1", request->action,
                                  jsonObjectToString(request->params)));
    ASSERT_TRUE(url.isValid());
    // Bytes, because reading UTF-8 into a string drops a byte order mark at its start.
    QHash<QByteArray, QByteArray> byUrl;
    QHash<QByteArray, QByteArray> byForm;
    const auto formDecoded = [](QString text) {
        return QByteArray::fromPercentEncoding(text.replace('+', ' ').toUtf8());
    };
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        byUrl.insert(key.toUtf8(), value.toUtf8());
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyEncoded))
        byForm.insert(formDecoded(key), formDecoded(value));
    for (const auto *items : {&byUrl, &byForm}) {
        EXPECT_EQ(items->value("action"), request->action.toUtf8());
        for (auto it = request->params.begin(); it != request->params.end(); ++it)
            EXPECT_EQ(items->value(it.key().toUtf8(), "(none)"), it.value().toString().toUtf8())
                << it.key();
    }
}

TEST(ClientEntrance, FollowsTheSourceAndTheApp)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"public_navgation", "startupmenu", "startuppz"},
        {"public_appcenter", "appcenter", "applic_pz"},
        {"home_appcenter_bexillibrary", "home_appcenter_bexillibrary", "applic_pz"},
        {"home_appcenter_store", "appcenter", "home_appcenter_store"},
        {"my_workspace", "feats", "feats"},
        {"homepage_box_category", "homepage_box_category", "market"},
        {"writer_PrivilegeTab_KListCommand_KxAppcenter_1",
         "writer_PrivilegeTab_KListCommand_KxAppcenter_1", "qlx_pz"},
    };
    for (const auto &[source, forStore, forLibrary] : cases) {
        KAppContext context;
        context.source = source;
        context.appId = "store";
        EXPECT_EQ(clientEntranceName(context), forStore);
        context.appId = "bexillibrary";
        EXPECT_EQ(clientEntranceName(context), forLibrary);
    }
}
