/*
 * Answers the account requests with fixed sample data, and streams a line of advice word by word
 * as server-sent events. The name in the request's cookie is the one input: it decides between
 * guest and user in both the user information and the greeting. The JSON replies share one
 * envelope, while the stream runs on after its handler has returned.
 */
#include "routes.h"

#include "loopbackserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <httplib.h>

namespace {

using httplib::Request;
using httplib::Response;

constexpr std::chrono::milliseconds kPauseBetweenWords(60);

/// The name that the host's sign-in keeps in a cookie, percent-encoded; empty for a guest. The
/// server has decoded the header already, so the name may hold "; ", and ends only where the next
/// cookie's name and "=" follow.
QString userName(const Request &request)
{
    // The name "Ann; Lee" survives in "uid=Ann; Lee; lang=en", because no "=" follows "Lee".
    static const QRegularExpression uid(R"((?:^|;\s*)uid=(.*?)(?=;\s*[\w!#$&'*+.^`|~-]+=|$))");
    return uid.match(QString::fromStdString(request.get_header_value("Cookie"))).captured(1);
}

void answer(Response &response, const QJsonObject &data)
{
    const QJsonDocument body(QJsonObject{{"result", "ok"}, {"data", data}});
    response.set_content(body.toJson().toStdString(), "application/json");
}

void answerUserInfo(const Request &request, Response &response)
{
    const QString name = userName(request);
    answer(response, name.isEmpty()
                         ? QJsonObject()
                         : QJsonObject{{"name", name}, {"vip", QJsonObject{{"plan", "Studio"}}}});
}

void answerProfession(const Request & /*request*/, Response &response)
{
    answer(response, {{"tag", "designer"}, {"group", QJsonArray{"print", "slides"}}});
}

/// A "word" event for each word, and then "done".
void streamWords(const QString &text, const LoopbackServer &server, Response &response)
{
    // httplib calls the provider again and again after this function has returned, one event a
    // call. The words are therefore held by value, and the server must outlive the stream.
    response.set_chunked_content_provider(
        "text/event-stream",
        [&server, words = text.simplified().split(' ')](size_t, httplib::DataSink &sink) mutable {
            const bool isLast = words.isEmpty();
            // A blank line ends each event. The bare "data:" is needed, as a browser's EventSource
            // drops an event without a data field.
            const QByteArray event =
                isLast ? "event: done\ndata:\n\n"
                       : "event: word\ndata: " + words.takeFirst().toUtf8() + "\n\n";
            std::this_thread::sleep_for(kPauseBetweenWords);
            sink.write(event.constData(), event.size());
            if (isLast)
                sink.done();
            // False breaks off the stream, so stop() waits about one pause for it, not for the
            // remaining words.
            return !server.isStopping();
        });
}

} // namespace

void addAccountRoutes(LoopbackServer &server)
{
    // The path is a regular expression; the optional group serves it with and without the prefix.
    server.http().Get("(/proxy/client)?/user/v1/all_info_v6", answerUserInfo);
    server.http().Get("/proxy/bexil/partner.php/api/startup/v2/pro_recommend/profession_v2",
                      answerProfession);
    server.http().Post("/api/advice", [&server](const Request &request, Response &response) {
        const QString name = userName(request);
        streamWords(QString("Hello %1. Give each slide one idea, and leave room around it.")
                        .arg(name.isEmpty() ? "guest" : name),
                    server, response);
    });
}
