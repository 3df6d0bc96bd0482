// The way from a host's command or an app's launch context to the store page: the command forms,
// the request rules, the page message and the page address. Whatever a request carries reaches the
// page unchanged, both in the message and in the address.
//
// Input, in pieces that 0xff bytes separate: the command, the launch's source, its app id and its
// "notifyParams".

#include "common/pageutils.h"
#include "mrvlite/app/kappcontext.h"
#include "pagehost/pagerequests.h"
#include "support/fuzzing.h"
#include "tolmar/json.h"

#include <QUrlQuery>

namespace {

constexpr char kStoreUrl[] = "https://store.test/page?v=1";

/// The items that a page reads from its address, as both URL and form decoders read them.
QHash<QString, QString> decodedItems(const QUrl &url)
{
    QHash<QString, QString> items;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        items.insert(key, value);
    return items;
}

void checkRequest(const PageRequest &request)
{
    const QString message = jsonObjectToString(request.params);
    FUZZ_CHECK(tolmar::parseJson(message.toUtf8()).object() == request.params);

    const QString address = urlWithRequest(kStoreUrl, request.action, message);
    if (request.action.isEmpty()) {
        FUZZ_CHECK(address == kStoreUrl);
        return;
    }
    const QUrl url(address);
    FUZZ_CHECK(url.isValid() && url.host() == "store.test");
    const QHash<QString, QString> items = decodedItems(url);
    FUZZ_CHECK(items.value("action") == request.action || request.params.contains("action"));
    for (auto it = request.params.begin(); it != request.params.end(); ++it) {
        if (it.key() != "v")
            FUZZ_CHECK(items.value(it.key(), "(none)") == it.value().toString());
    }
}

void checkCommand(const QString &command)
{
    const QList<RequestMap> maps = parseCommand(command);
    FUZZ_CHECK(maps.size() <= 2);
    for (const RequestMap &map : maps) {
        if (const std::optional<PageRequest> request = pageRequestFor(map))
            checkRequest(*request);
    }
}

using QueryItems = QList<QPair<QString, QString>>;

/// The items as written, but the pairs that are empty.
QueryItems itemsOf(const QUrlQuery &query)
{
    QueryItems items = query.queryItems(QUrl::FullyEncoded);
    items.removeAll({});
    return items;
}

/// The launch's own entrance comes last, and the other items stay. An entrance is a name; one that
/// holds escapes or separators is not held to it, since the command is read without decoding.
void checkLaunch(const QString &source, const QString &appId, const QString &notifyParams)
{
    KAppContext context;
    context.source = source;
    context.appId = appId;
    const QString entrance = clientEntranceName(context);
    const QString command = withClientEntrance(notifyParams, entrance);
    const QUrlQuery before(notifyParams);
    const QUrlQuery after(command);
    if (QUrl::toPercentEncoding(entrance) == entrance.toUtf8()) {
        const QStringList entrances =
            after.allQueryItemValues("client_entrance", QUrl::FullyDecoded);
        FUZZ_CHECK(!entrances.isEmpty() && entrances.last() == entrance);
    }
    QueryItems expected = itemsOf(before);
    const auto replaced = std::find_if(expected.begin(), expected.end(), [](const auto &item) {
        return item.first == "client_entrance";
    });
    if (replaced != expected.end())
        expected.erase(replaced);
    QueryItems items = itemsOf(after);
    FUZZ_CHECK(!items.isEmpty() && items.takeLast().first == "client_entrance");
    FUZZ_CHECK(items == expected);
    checkCommand(command);
}

const char *knownAppId(quint8 choice)
{
    constexpr const char *kAppIds[] = {"store", "bexillibrary", ""};
    return kAppIds[choice % std::size(kAppIds)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    checkCommand(QString::fromUtf8(input.takePiece()));
    const QString source = QString::fromUtf8(input.takePiece());
    const QByteArray appId = input.takePiece();
    const QString notifyParams = QString::fromUtf8(input.takePiece());
    checkLaunch(source, appId.size() == 1 ? knownAppId(appId[0]) : QString::fromUtf8(appId),
                notifyParams);
    return 0;
}
