/*
 * Tests the web bridge's HTTP and event stream calls against two loopback servers, one playing the
 * store and one a stranger that it must not reach. Most tests serve an interface object to a
 * simulated page, ask it for a URL and compare the answer; the later ones use a real page, in this
 * process or in a separate shell whose memory is measured. PageHttp gives both servers the same
 * routes, and a URL's query chooses the status, encoding or size. Server threads report through
 * atomic counters, which the tests wait on before they go to the next step. The inflate functions
 * are also tested directly, without a server.
 */
#include "common/companions.h"
#include "mrvlite/net/knetworkaccessmanager.h"
#include "support/apipage.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/window.h"
#include "support/zipbuilder.h"
#include "tolmar/files.h"
#include "webbridge/inflate.h"
#include "webbridge/kbexilcommonhttpaccess.h"
#include "webbridge/kbexilcommonjsapi.h"
#include "webbridge/kbexilsafecommonjsapi.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <zlib.h>

#include <httplib.h>

using namespace test;
using httplib::Request;
using httplib::Response;

namespace {

// qCompress() puts a four-byte length before the zlib stream, which is no part of the format that
// a server sends.
QByteArray zlibStream(const QByteArray &plain)
{
    return qCompress(plain).mid(4);
}

// Takes the two-byte header and the four-byte check value off a zlib stream, which leaves bare
// deflate data. Some servers send that under the name "deflate".
QByteArray rawStream(const QByteArray &plain)
{
    return zlibStream(plain).mid(2).chopped(4);
}

QByteArray gzipStream(const QByteArray &plain)
{
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    return deflated(plain, MAX_WBITS + 16, Z_FINISH);
}

// An unfinished JSON text, so that what arrived can't be parsed and has to reach the page as a
// string. The half's size leaves out the terminating null.
constexpr char kCutBodyText[] = "[\"only half of it";
constexpr size_t kCutBodyHalf = sizeof(kCutBodyText) - 1;

const QByteArray kGzipOfOneArray =
    QByteArray::fromHex("1f8b08000000000002038b368c0500b8322f4c03000000");

// Answers with what the server saw of the request, so a test can compare the method, the body and
// the credentials that really went over the wire. A header that wasn't sent shows as an empty
// string.
void echo(const Request &request, Response &response)
{
    const auto text = QString::fromStdString;
    const QJsonObject seen{{"method", text(request.method)},
                           {"target", text(request.target)},
                           {"body", text(request.body)},
                           {"cookie", text(request.get_header_value("Cookie"))},
                           {"auth", text(request.get_header_value("Authorization"))},
                           {"with", text(request.get_header_value("X-Requested-With"))}};
    response.set_content(QJsonDocument(seen).toJson().toStdString(), "application/octet-stream");
}

/// Without "to", to itself.
void redirect(const Request &request, Response &response)
{
    // Without "to" the target is the path alone, which loops until the client gives up. With
    // "keep" the status is 307, which preserves the method and the body; after a 302 a POST goes
    // on as a GET without its body.
    const std::string to = request.get_param_value("to");
    response.set_redirect(to.empty() ? request.path : to, request.has_param("keep") ? 307 : 302);
}

/// A store and a second server that is a stranger to it, both with the same routes.
struct PageHttp : testing::Test
{
    void SetUp() override
    {
        // Routes and the counting handler are in place before either server starts, so no request
        // can arrive ahead of them.
        addRoutes(store.server());
        addRoutes(stranger);
        // Runs before a route is looked up, so requests for unknown paths count too. Unhandled
        // lets the usual routing go on, which the tests that do reach the stranger need.
        stranger.http().set_pre_routing_handler([this](const Request &, Response &) {
            ++strangerRequests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        store.start();
        stranger.start();
    }

    // Gives one server all the routes. The endless handlers hold a reference to that server and
    // ask it whether it is stopping, since a provider that went on returning true would keep its
    // connection's thread busy.
    void addRoutes(LoopbackServer &server)
    {
        httplib::Server &http = server.http();
        http.Get("/echo.*", echo).Post("/echo.*", echo).Delete("/echo.*", echo);
        http.Get("/redirect", redirect).Post("/redirect", redirect).Delete("/redirect", redirect);
        // The bodies that a test has named, each with its encoding.
        const auto named = [this](const Request &request, Response &response) {
            // An unknown name makes at() throw, so a test has to fill "bodies" before it asks for
            // one of them.
            const auto &[encoding, body] = bodies.at(request.get_param_value("name"));
            if (!encoding.empty())
                response.set_header("Content-Encoding", encoding);
            response.set_content(body.toStdString(), "application/octet-stream");
        };
        http.Get("/named", named).Post("/named", named).Delete("/named", named);
        // Past the largest body, without saying so before it ends.
        const auto large = [](const Request &request, Response &response) {
            // One byte past the limit, or exactly the limit with "at", so that both sides of the
            // boundary can be tested.
            const size_t size = kLargestBody + (request.has_param("at") ? 0 : 1);
            response.set_chunked_content_provider(
                "text/plain", [size](size_t offset, httplib::DataSink &sink) {
                    // The last piece is cut to what remains, so the body has exactly "size" bytes
                    // and done() is reached.
                    const std::string piece(std::min<size_t>(65536, size - offset), 'y');
                    sink.write(piece.data(), piece.size());
                    if (offset + piece.size() == size)
                        sink.done();
                    return true;
                });
        };
        http.Get("/large", large).Post("/large", large).Delete("/large", large);
        // Not a type that the server compresses.
        const auto endless = [&server](const Request &, Response &response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [&server](size_t, httplib::DataSink &sink) {
                    // The offset is ignored: the pieces go on until the server stops or the client
                    // hangs up, so the client's own limit has to end the transfer.
                    const std::string piece(65536, 'y');
                    sink.write(piece.data(), piece.size());
                    return !server.isStopping() && sink.is_writable();
                });
        };
        http.Get("/endless", endless).Post("/endless", endless).Delete("/endless", endless);
        // Says that it sends twice what it does, and hangs up after the first half.
        const auto cut = [](const Request &, Response &response) {
            // The promised length is what lets the client notice the loss. Returning false after
            // the first write drops the connection with half of the bytes still owed.
            response.set_content_provider(2 * kCutBodyHalf, "text/plain",
                                          [](size_t, size_t, httplib::DataSink &sink) {
                                              sink.write(kCutBodyText, kCutBodyHalf);
                                              return false;
                                          });
        };
        http.Get("/cut", cut).Post("/cut", cut);
        // Events of "size" bytes in all, or one line of them with "line"; then it stays open.
        http.Post("/flood", [this, &server](const Request &request, Response &response) {
            // Whole pieces are sent while the offset is below "size", so the total is rounded up
            // to the next piece. Without "line" each piece is one complete event; with it no line
            // break ever comes, and the client has to hold a single growing line.
            const size_t size = std::stoul(request.get_param_value("size"));
            const std::string piece = request.has_param("line")
                                          ? std::string(65536, 'z')
                                          : "data: " + std::string(65526, 'z') + "\n\n";
            response.set_chunked_content_provider(
                "text/event-stream",
                [&server, size, piece](size_t offset, httplib::DataSink &sink) {
                    // At most 64 MB/s, a fast network's pace.
                    if (offset < size)
                        sink.write(piece.data(), piece.size());
                    // Once everything is sent the provider still gets called, and the longer sleep
                    // keeps it from spinning while the connection stays open.
                    std::this_thread::sleep_for(std::chrono::milliseconds(offset < size ? 1 : 5));
                    return !server.isStopping() && sink.is_writable();
                },
                [this](bool) { ++endedStreams; });
        });
        http.Get("/say", [](const Request &request, Response &response) {
            response.status = std::stoi(request.get_param_value("status"));
            if (const std::string encoding = request.get_param_value("enc"); !encoding.empty())
                response.set_header("Content-Encoding", encoding);
            // The body travels in the query as hexadecimal digits, so a test can ask for any
            // bytes, compressed data and nulls included.
            const auto hex = QByteArray::fromStdString(request.get_param_value("body"));
            response.set_content(QByteArray::fromHex(hex).toStdString(),
                                 "application/octet-stream");
        });
        // Sends one whole event, made of the request's body and its cookies, and then the start of
        // a second: "data: late". That one stays incomplete until a test sets finishEvent, which
        // adds "r" and the blank line, so the reader gets "later".
        const auto stream = [this, &server](const Request &request, Response &response) {
            const std::string first = "data: " + request.body + ' '
                                      + request.get_header_value("Cookie") + "\n\ndata: late";
            response.set_header("Set-Cookie", "fromStream=1; Path=/");
            response.set_chunked_content_provider(
                "application/octet-stream",
                [this, &server, first](size_t offset, httplib::DataSink &sink) {
                    // The offset is zero only before the first write, so the opening text goes out
                    // once and the stream is counted once.
                    if (offset == 0) {
                        sink.write(first.data(), first.size());
                        ++openStreams;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    // Reading and clearing the flag in one step means that a single stream
                    // finishes its event, and does so once, however many are open.
                    if (finishEvent.exchange(false))
                        sink.write("r\n\n", 3);
                    return !server.isStopping() && sink.is_writable();
                },
                [this](bool) { ++endedStreams; });
        };
        http.Get("/stream|/proxy/.*", stream).Post("/stream", stream);
    }

    // Builds the URL of an answer with just this body, encoding and status. The encoding is only
    // announced, so the caller has to pass a body that is already compressed, or one that isn't
    // when it wants a false claim.
    QString say(const QByteArray &body, const QString &encoding = {}, int status = 200) const
    {
        return store.url(QString("/say?status=%1&enc=%2&body=%3")
                             .arg(QString::number(status), encoding, body.toHex()));
    }

    // Takes the arguments by value, since it adds the URL to them. It returns the "result" object,
    // so it suits answers of the JSON type but not a successful "text" answer, which is the bare
    // body.
    static QJsonObject get(ApiPage &page, const QString &url, QVariantMap args = {})
    {
        args.insert("url", url);
        return page.ask("httpGet", args)["result"].toObject();
    }

    // Asks for an echo and picks out the cookies. The fallback text keeps a failed request apart
    // from one that arrived without cookies, which gives an empty string.
    static QString cookiesSent(ApiPage &page, const QString &url, const QVariantMap &args = {})
    {
        return get(page, url, args).value("data")["cookie"].toString("no answer");
    }

    // Name to encoding and body, for "/named"; an empty encoding sends no header. Server threads
    // read the map without a lock, so fill it before the first request. The servers are declared
    // after the map and the counters, and so are destroyed before what their handlers use.
    std::map<std::string, std::pair<std::string, QByteArray>> bodies;
    // Counts the streams that have been opened and isn't lowered when one ends, so a test compares
    // it with the total it has started so far.
    std::atomic<int> openStreams = 0;
    // Raised when the server lets go of a stream, whichever side ended it. That is how a test sees
    // that a client has really hung up. A test that needs a second count resets it.
    std::atomic<int> endedStreams = 0;
    std::atomic<bool> finishEvent = false;
    // Stays at zero when a refusal came before any connection, which an error code alone wouldn't
    // prove.
    std::atomic<int> strangerRequests = 0;
    TestStore store;
    LoopbackServer stranger;
};

} // namespace

TEST(Inflate, ReadsWrappedAndRawStreamsThatAreWholeWithinItsLimit)
{
    const QByteArray plain = QByteArray("0123456789").repeated(20000);
    const QByteArray zlib = zlibStream(plain);
    EXPECT_TRUE(inflateDeflateBody(zlib) == plain);
    // Bytes behind a complete stream are ignored.
    EXPECT_TRUE(inflateDeflateBody(zlib + "after") == plain);
    EXPECT_TRUE(inflateDeflateBody(rawStream(plain)) == plain);
    // The check value may be left out or cut, but what there is of it must agree.
    EXPECT_TRUE(inflateDeflateBody(zlib.chopped(4), plain.size()) == plain);
    EXPECT_TRUE(inflateDeflateBody(zlib.chopped(1)) == plain);
    // Empty input is a success with an empty result, not a failure like those below.
    EXPECT_TRUE(inflateDeflateBody(QByteArray()) == QByteArray());

    // The limit is inclusive: 200,000 bytes pass when it is 200,000 and fail when it is 199,999.
    EXPECT_FALSE(inflateDeflateBody(zlib, plain.size() - 1));
    // Four bytes that disagree with the check value are refused, and so is a single one. A missing
    // check value is tolerated, a wrong one isn't.
    EXPECT_FALSE(inflateDeflateBody(zlib.chopped(4) + "sum?"));
    EXPECT_FALSE(inflateDeflateBody(zlib.chopped(4) + "s"));
    // Eight bytes take away the check value and also the last four of the compressed data, so the
    // stream never reaches its end.
    EXPECT_FALSE(inflateDeflateBody(zlib.chopped(8)));
    EXPECT_FALSE(inflateDeflateBody(rawStream(plain).chopped(1)));
    EXPECT_FALSE(inflateDeflateBody(kGzipOfOneArray));
}

TEST(Inflate, ReadsEveryMemberOfAGzipBodyAndOnlyWholeOnes)
{
    const QByteArray first = QByteArray("first ").repeated(10000);
    const QByteArray gzip = gzipStream(first);
    // A gzip body may hold several members one after the other, whose contents are joined.
    // Stopping at the first would silently lose "and second".
    const QByteArray both = gzip + gzipStream("and second");
    EXPECT_TRUE(inflateGzipBody(gzip) == first);
    EXPECT_TRUE(inflateGzipBody(both) == first + "and second");
    // Zero bytes after the last member count as padding, not as the start of another one.
    EXPECT_TRUE(inflateGzipBody(both + QByteArray(3, '\0')) == first + "and second");
    EXPECT_TRUE(inflateGzipBody(gzip, first.size()) == first);
    EXPECT_TRUE(inflateGzipBody(QByteArray()) == QByteArray());

    EXPECT_FALSE(inflateGzipBody(gzip.left(gzip.size() / 2)));
    // Here the trailer has to be complete, unlike the check value of a deflate body, which may be
    // cut.
    EXPECT_FALSE(inflateGzipBody(gzip.chopped(1)));
    EXPECT_FALSE(inflateGzipBody(both.chopped(1)));
    // A gzip header takes at least ten bytes, so twelve bytes of the second member hold hardly
    // more than that. The whole first member doesn't save the body.
    EXPECT_FALSE(inflateGzipBody(gzip + gzip.left(12)));
    // The limit applies to all members together: the first fits exactly, and the ten characters of
    // the second go past it.
    EXPECT_FALSE(inflateGzipBody(both, first.size()));
}

TEST_F(PageHttp, AnswersEachKindOfBodyOnce)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QString localFile = "file://" + writeFile(sandboxPath("secret"), "[1]");
    // What the page should get for each URL. Parsed JSON arrives as a value and other text as a
    // string under "invalid json", where an empty object also lands. An error status still
    // delivers its body, as the 404 shows, while a forbidden scheme delivers nothing. The last
    // column holds Qt's error numbers, so the 301 there isn't an HTTP status.
    const struct
    {
        QString url;
        QJsonValue data;
        const char *outcome;
        int networkError;
    } cases[] = {
        {say("[1]"), json("[1]"), "success", 0},
        {say("{}"), "{}", "invalid json", 0},
        {say(zlibStream("[2]"), "DeFlate"), json("[2]"), "success", 0},
        {say(rawStream("[3]"), "deflate"), json("[3]"), "success", 0},
        {say(kGzipOfOneArray, "gzip"), json("[1]"), "success", 0},
        {say("not deflated", "deflate"), "", "network error", QNetworkReply::UnknownContentError},
        {say(QByteArray("a\0b", 3)), QString::fromUtf8("a\0b", 3), "invalid json", 0},
        {say(R"({"why": 1})", {}, 404), json(R"({"why": 1})"), "network error", 203},
        {localFile, "", "network error", QNetworkReply::ProtocolUnknownError},
        {"data:,[1]", "", "network error", QNetworkReply::ProtocolUnknownError},
        {store.url("/redirect?to=" + localFile), "", "network error", 301},
        {store.url("/redirect"), "", "network error", QNetworkReply::TooManyRedirectsError},
    };
    for (const auto &expected : cases) {
        SCOPED_TRACE(expected.url);
        const QJsonObject result = get(page, expected.url);
        EXPECT_EQ(result["data"], expected.data);
        EXPECT_EQ(result["error_code"], expected.outcome);
        EXPECT_EQ(result["network_error_code"], expected.networkError);
    }
    // The page numbers its callbacks in the order of the calls, so "callback0" belongs to the
    // first case. This holds as long as nothing else is asked before the loop. Hearing each one
    // once shows that no request is answered twice.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(page.heard(QString("callback%1").arg(i)).size(), 1);

    // About three million characters, sent as they are because of "bRawData", come back unchanged
    // in the echo.
    const QByteArray large = "[\"" + QByteArray(3000000, 'x') + "\"]";
    const QVariantMap upload{{"url", store.url("/echo")},
                             {"data", large},
                             {"bRawData", true},
                             {"header", QVariantMap{{"Content-Type", "text/plain"}}}};
    EXPECT_TRUE(page.ask("httpPost", upload)["result"]["data"]["body"] == QString(large));

    // With the type "text" a success hands over the body itself, without the object around it. A
    // failure still comes as that object, as the 500 below shows, and its data stays unparsed
    // text.
    EXPECT_EQ(page.ask("httpGet", {{"url", say("{}")}, {"type", "text"}}), json("{}"));
    const QByteArray withNull("a\0b", 3);
    EXPECT_EQ(page.ask("httpGet", {{"url", say(withNull)}, {"type", "text"}}),
              QString::fromUtf8(withNull.constData(), withNull.size()));
    EXPECT_EQ(get(page, say("[1]", {}, 500), {{"type", "text"}})["data"], "[1]");
    EXPECT_EQ(get(page, say(withNull, {}, 500), {{"type", "text"}})["data"],
              QString::fromUtf8(withNull.constData(), withNull.size()));
}

TEST_F(PageHttp, ABodyTooLargeOrDamagedIsAFailureOfEveryMethodAndType)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    // One byte more than is allowed, but since it is one letter repeated it compresses to very
    // little. The limit therefore has to count inflated bytes, not received ones.
    const QByteArray past(kLargestBody + 1, 'x');
    QByteArray text;
    // Gives 0, 7919, 5831 and so on without repeating, since 10007 is prime. Such text compresses
    // poorly, so the first 2000 bytes of its stream are far from the whole.
    for (int number = 0; number < 10000; ++number)
        text += QByteArray::number(number * 7919 % 10007) + ' ';
    bodies = {
        {"gzip bomb", {"gzip", gzipStream(past)}},
        {"deflate bomb", {"deflate", zlibStream(past)}},
        {"cut gzip", {"gzip", gzipStream(text).left(2000)}},
        {"cut deflate", {"deflate", zlibStream(text).left(2000)}},
        {"gzip and a cut member", {"gzip", gzipStream(text) + "\x1f\x8b"}},
    };
    // Two bodies that are too long as sent, the second without any end, join the compressed ones
    // below. The timeout of 20 seconds makes a missing limit show as a different error code
    // instead of a hang.
    QStringList refused{store.url("/large"), store.url("/endless")};
    for (const auto &body : bodies)
        refused.append(store.url("/named?name=" + QString::fromStdString(body.first)));
    for (const QString &url : refused) {
        for (const char *method : {"httpGet", "httpPost", "httpDelete"}) {
            for (const char *type : {"json", "text"}) {
                SCOPED_TRACE(url.left(80) + ' ' + method + ' ' + type);
                const QJsonValue answer =
                    page.ask(method, {{"url", url}, {"type", type}, {"timeout", 20000}})["result"];
                EXPECT_EQ(answer["error_code"], "network error");
                EXPECT_EQ(answer["network_error_code"], QNetworkReply::UnknownContentError);
                EXPECT_EQ(answer["data"], "");
            }
        }
    }
    // An error status keeps its own code.
    EXPECT_EQ(get(page, say(gzipStream(text).left(2000), "gzip", 404))["network_error_code"],
              QNetworkReply::ContentNotFoundError);

    const QByteArray atTheLimit(kLargestBody, 'y');
    // Exactly the limit is still accepted. Comparing sizes keeps a failure from printing the whole
    // body.
    EXPECT_EQ(page.ask("httpGet", {{"url", store.url("/large?at=limit")}, {"type", "text"}})
                  .toString()
                  .size(),
              atTheLimit.size());
    // Neither member is valid JSON alone, so the answer is right only if they are joined before
    // parsing.
    const QByteArray members = gzipStream("[1,") + gzipStream("2]");
    EXPECT_EQ(get(page, say(members, "gzip"))["data"], json("[1,2]"));

    // The restricted interface's requests have the same limits; Qt inflates none of its bodies.
    auto *safe = page.serve<KBexilSafeCommonJSAPI>(nullptr, 0);
    for (const QString &url : refused) {
        for (const char *method : {"httpGet", "httpPost"}) {
            SCOPED_TRACE(url.left(80) + ' ' + method);
            EXPECT_EQ(page.ask(method, {{"url", url}}), json(R"({"callstatus": "error",
                          "errormsg": "The body is too large or damaged"})"));
        }
    }
    EXPECT_EQ(page.ask("httpGet", {{"url", say(gzipStream("[1]"), "gzip")}})["result"], "[1]");
    // Replies are children of the interface object. None may remain once the refused bodies have
    // been answered, or aborted downloads would pile up for as long as the page lives.
    EXPECT_TRUE(waitFor([safe] { return !safe->findChild<QNetworkReply *>(); }));
}

TEST_F(PageHttp, APlainBodyCutShortIsAFailureWithWhatArrived)
{
    ApiPage page;
    auto *full = page.serve<KBexilCommonJsApi>();
    for (const char *type : {"json", "text"}) {
        const QJsonValue answer = page.ask("httpGet", {{"url", store.url("/cut")}, {"type", type}});
        EXPECT_EQ(answer["result"]["error_code"], "network error") << type;
        // What arrived is handed over together with the error, unlike a body that is too large or
        // damaged, whose data is empty.
        EXPECT_EQ(answer["result"]["data"], kCutBodyText) << type;
    }
    page.serve<KBexilSafeCommonJSAPI>(full, 0);
    EXPECT_EQ(page.ask("httpPost", {{"url", store.url("/cut")}})["callstatus"], "error");
}

TEST_F(PageHttp, ATimeOutIsAnsweredOnceAndAbortsTheRequest)
{
    ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    // The stream doesn't end by itself, so the timer is what ends this request.
    const QJsonObject result = get(page, store.url("/stream"), {{"timeout", 100}});
    EXPECT_EQ(result["error_code"], "timeout");
    EXPECT_EQ(result["network_error_code"], 4);
    // Empty although the server sends its first event at once: a timeout delivers no partial body.
    EXPECT_EQ(result["data"], "");
    // The times are milliseconds written as strings, so they are converted before the comparison.
    EXPECT_GE(result["network_end_time"].toString().toLongLong(),
              result["network_start_time"].toString().toLongLong() + 100);

    // Aborting finishes the reply, which could set off a second answer. The count is therefore
    // taken after the reply is gone.
    EXPECT_TRUE(waitFor([&] { return !api->findChild<QNetworkReply *>(); }));
    EXPECT_EQ(page.heard("callback0").size(), 1);
}

TEST(PageHttps, RefusesACertificateThatNobodyVouchesFor)
{
    // A certificate signed with its own key, so no authority stands behind it. It is valid from
    // now for an hour, which leaves the missing trust as the fault rather than the dates.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    // Returns the size of the signature, or zero when signing failed.
    ASSERT_GT(X509_sign(certificate.get(), key.get(), EVP_sha256()), 0);

    httplib::SSLServer server(certificate.get(), key.get());
    server.Get("/", echo);
    // Binding before the thread starts makes the port known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&server] { server.listen_after_bind(); });
    // Expected rather than asserted: an assertion would leave the test while the thread is still
    // joinable, and its destructor would end the whole process.
    EXPECT_TRUE(waitFor([&server] { return server.is_running(); }));

    // A partner, so that the request is made.
    setDeployment(R"({"partnerHosts": ["127.0.0.1"]})");
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QJsonValue answer =
        page.ask("httpGet", {{"url", QString("https://127.0.0.1:%1/").arg(port)}});
    EXPECT_EQ(answer["result"]["network_error_code"], QNetworkReply::SslHandshakeFailedError);
    EXPECT_EQ(page.heard("callback0").size(), 1);
    // Makes listen_after_bind() return, without which the join would wait forever.
    server.stop();
    thread.join();
}

TEST_F(PageHttp, ShapesTheRequestAsThePageAsks)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QString url = store.url("/echo");
    // Without encoding, the URL is taken as already escaped. The "é" still becomes %C3%A9, as the
    // wire needs, but %2F stays as it is and isn't escaped again to %252F.
    EXPECT_EQ(get(page, url + "?q=é%2F", {{"bEncode", false}})["data"].toObject()["target"],
              "/echo?q=%C3%A9%2F");
    // A bare space isn't legal in a URL that claims to be encoded, so the request fails.
    EXPECT_EQ(get(page, url + "?q=a b", {{"bEncode", false}})["error_code"], "network error");

    const auto header = [](const char *name, const char *value) {
        return QVariantMap{{"header", QVariantMap{{name, value}}}};
    };
    // The page's own value replaces the default one, although the name is written in lower case.
    EXPECT_EQ(get(page, url, header("x-requested-with", "me")).value("data")["with"], "me");
    // A value with a line break could start another header. The stranger's cookie must not appear
    // in what the server saw.
    EXPECT_EQ(cookiesSent(page, url, header("A", "1\r\nCookie: smuggled=1")), "");

    const auto cookie = [](const char *name, int value, bool erase) {
        return QVariantMap{{"cookie", QVariantMap{{name, value}}}, {"eraseHisCookie", erase}};
    };
    // These calls build on each other and must stay in this order. A cookie given once is kept for
    // later requests, and a new value for the same name replaces the old one.
    EXPECT_EQ(cookiesSent(page, url, cookie("a", 1, false)), "a=1");
    EXPECT_EQ(cookiesSent(page, url, cookie("a", 2, false)), "a=2");
    EXPECT_EQ(cookiesSent(page, url, cookie("b", 3, false)), "a=2; b=3");
    // Erasing takes effect only along with new cookies: without any, "a" and "b" stay, while the
    // next line drops both for "c".
    EXPECT_EQ(cookiesSent(page, url, {{"eraseHisCookie", true}}), "a=2; b=3");
    EXPECT_EQ(cookiesSent(page, url, cookie("c", 4, true)), "c=4");
    // A Cookie header is added to the kept cookies instead of replacing them.
    EXPECT_EQ(cookiesSent(page, url, header("Cookie", "d=5")), "c=4; d=5");
}

TEST_F(PageHttp, TheAccountsCookiesReachOnlyTheStoreAndOnlyWhileSignedIn)
{
    signIn("u1", "token=s3cret");
    ApiPage page;
    page.serve<KBexilCommonJsApi>();

    // The account's cookie comes first, then the page's own, which is kept and goes along again
    // through the redirect below.
    EXPECT_EQ(cookiesSent(page, store.url("/echo"), {{"cookie", QVariantMap{{"p", 1}}}}),
              "token=s3cret; p=1");
    EXPECT_EQ(cookiesSent(page, store.url("/redirect?to=/echo")), "token=s3cret; p=1");

    // Signing out takes away the account's cookie at once, while the page's own "p" stays. The
    // journal must not have recorded the secret either.
    page.call("logout");
    EXPECT_EQ(cookiesSent(page, store.url("/echo")), "p=1");
    EXPECT_FALSE(tolmar::readFile(profilePath("journal.jsonl")).contains("s3cret"));
}

TEST_F(PageHttp, ReachesOnlyTheStoresOriginAndHttpsOnPartnersAtEveryRedirect)
{
    signIn("u1", "token=s3cret");
    setDeployment(R"({"partnerHosts": ["partner.test"], "partnerDomains": ["design.test"]})");
    ApiPage page;
    auto *full = page.serve<KBexilCommonJsApi>();
    const QString port = QString::number(stranger.origin().port());
    const QString storePort = QString::number(store.server().origin().port());
    // Many spellings of the loopback host are here, since a comparison of texts would miss some:
    // 2130706433 is 127 * 2^24 + 1, 0177 is 127 in octal and 0x7f is 127 in hexadecimal. Partners
    // are refused over plain HTTP, and the store's host is refused under another scheme or port.
    // The last entries start at the store and are caught at the redirect.
    const QString refused[] = {
        stranger.origin().toString() + "/echo",
        "http://localhost:" + port + "/echo",
        "http://0.0.0.0:" + port + "/echo",
        "http://[::1]:" + port + "/echo",
        "http://[::ffff:127.0.0.1]:" + port + "/echo",
        "http://2130706433:" + port + "/echo",
        "http://0177.0.0.1:" + port + "/echo",
        "http://0x7f.1:" + port + "/echo",
        "http://169.254.169.254/latest",
        "http://192.168.1.1/",
        "https://127.0.0.1:" + port + "/echo",
        "https://127.0.0.1:" + storePort + "/echo",
        "http://partner.test/",
        "http://a.design.test/",
        store.url("/redirect?to=" + stranger.origin().toString() + "/echo"),
        store.url("/redirect?keep=1&to=http://localhost:" + port + "/echo"),
        store.url("/redirect?to=http://" + QString::number(0x7f000001) + ':' + port + "/echo"),
    };
    for (const QString &url : refused) {
        for (const char *method : {"httpGet", "httpPost", "httpDelete"}) {
            SCOPED_TRACE(url + ' ' + method);
            const QJsonValue answer = page.ask(method, {{"url", url}, {"data", "a=1"}})["result"];
            EXPECT_EQ(answer["error_code"], "network error");
            EXPECT_EQ(answer["network_error_code"], QNetworkReply::ContentAccessDenied);
            EXPECT_EQ(answer["data"], "");
        }
        SCOPED_TRACE(url);
        // A refused address still yields a session, and the refusal arrives as its first event.
        // Closing the session keeps the loop from using up the number of sessions that a page may
        // hold.
        const QJsonValue session = page.call("ssePost", {{"url", url}});
        const QJsonValue event = page.ask("sseRead", session.toObject().toVariantMap());
        EXPECT_EQ(event["event"], "error");
        EXPECT_EQ(event["network_error_code"], QNetworkReply::ContentAccessDenied);
        page.call("sseClose", session.toObject().toVariantMap());
    }

    // The restricted interface goes through the same rule.
    page.serve<KBexilSafeCommonJSAPI>(full, 0);
    for (const QString &url : refused) {
        for (const char *method : {"httpGet", "httpPost"}) {
            SCOPED_TRACE(url + ' ' + method);
            EXPECT_EQ(page.ask(method, {{"url", url}})["callstatus"], "error");
        }
    }
    // Checked after both interfaces have tried every address: the refusals came before a
    // connection was made, not after the answer.
    EXPECT_EQ(strangerRequests, 0);
    // An allowed address still works, so the refusals above don't come from an interface that
    // refuses everything.
    EXPECT_EQ(page.ask("httpGet", {{"url", store.url("/echo")}})["callstatus"], "ok");
}

TEST_F(PageHttp, AManagerForAnyAddressTakesCredentialsOnlyWithinTheirOrigin)
{
    mrvlite::KNetworkAccessManager network;
    const QString elsewhere = stranger.origin().toString() + "/echo";
    // Both kinds of redirect are tried, since 307 repeats the original request and would be the
    // likelier one to carry its headers along.
    for (const QString &query : {"to=" + elsewhere, "keep=1&to=" + elsewhere}) {
        QNetworkRequest request(store.url("/redirect?" + query));
        request.setRawHeader("Cookie", "own=1");
        request.setRawHeader("Authorization", "key");
        QNetworkReply *reply = network.post(request, "a=1");
        ASSERT_TRUE(waitFor([reply] { return reply->isFinished(); }));
        const QJsonValue seen = json(reply->readAll());
        // An empty string proves that the stranger answered and saw no cookie. Had the request
        // failed, the field would be missing and the comparison would fail.
        EXPECT_EQ(seen["cookie"], "") << query;
        EXPECT_EQ(seen["auth"], "") << query;
        delete reply;
    }
}

TEST_F(PageHttp, ARedirectTakesThePagesCredentialsWithinTheirOrigin)
{
    signIn("u1", "token=s3cret");
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    // Each expectation reads method, body, cookies and authorization. The 302 turns the POST into
    // a GET and drops the body, the 307 keeps both, and the credentials stay in either case
    // because the origin doesn't change.
    const std::pair<QString, const char *> cases[] = {
        {"to=/echo", "GET||token=s3cret; own=1|key"},
        {"keep=1&to=/echo", "POST|a=1|token=s3cret; own=1|key"},
    };
    for (const auto &[query, expected] : cases) {
        const QVariantMap args{
            {"url", store.url("/redirect?" + query)},
            {"data", QVariantMap{{"a", 1}}},
            {"header", QVariantMap{{"cookie", "own=1"}, {"Authorization", "key"}}}};
        const QJsonValue seen = page.ask("httpPost", args)["result"]["data"];
        QStringList fields;
        for (const char *name : {"method", "body", "cookie", "auth"})
            fields.append(seen[name].toString());
        EXPECT_EQ(fields.join('|'), expected) << query;
    }
}

TEST_F(PageHttp, WorksWithoutTheCompanionsExceptForTheAccountAndSessions)
{
    // Both add-ons are hidden before signIn() and before the page exists, so the interface never
    // sees them. Plain requests keep working without the account's cookies; opening a session
    // gives an empty object, and the other session calls give no answer.
    hideAddOn("kbexilcorelite");
    hideAddOn("kbexilbase");
    signIn();
    ApiPage page;
    page.serve<KBexilCommonJsApi>();

    EXPECT_EQ(cookiesSent(page, store.url("/echo")), "");
    EXPECT_EQ(page.call("ssePost", {{"url", store.url("/stream")}}), json("{}"));
    EXPECT_EQ(page.call("sseRead", {{"session_id", "x"}}), kNoAnswer);
    EXPECT_EQ(page.call("sseClose", {{"session_id", "x"}}), kNoAnswer);
}

TEST_F(PageHttp, AClosingPageEndsItsRequestsAndSessions)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const QVariantMap args{{"url", store.url("/stream")}, {"callback", "late"}};
    page.call("httpGet", args);
    page.call("ssePost", args);
    // Both streams have to be open before the page closes, or the test would pass without anything
    // to end.
    ASSERT_TRUE(waitFor([this] { return openStreams == 2; }));

    page.close();
    // The server's side is watched, so the connections themselves must be gone, not just the
    // callbacks.
    EXPECT_TRUE(waitFor([this] { return endedStreams == 2; }));
    EXPECT_TRUE(page.heard("late").isEmpty());
}

TEST_F(PageHttp, AFailedSessionSaysSoEvenToALateReader)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    // An address that isn't allowed in form opens no session at all. A missing page on the store
    // does open one, which keeps its failure until somebody reads it.
    EXPECT_EQ(page.call("ssePost", {{"url", "file:///etc/passwd"}}), json("{}"));

    const QJsonValue session = page.call("ssePost", {{"url", store.url("/missing")}});
    const QJsonValue event = page.ask("sseRead", session.toObject().toVariantMap());
    EXPECT_EQ(event["event"], "error");
    EXPECT_EQ(event["network_error_code"], QNetworkReply::ContentNotFoundError);
}

TEST_F(PageHttp, APageHoldsAFewSessionsThroughItsOwnNetworkManager)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    QVariantList sessions;
    for (int count = 0; count < IBexilNetWork::kSessionsPerOwner; ++count)
        sessions.append(page.call("ssePost", {{"url", store.url("/stream")}}).toVariant());
    ASSERT_TRUE(waitFor([this] { return openStreams == IBexilNetWork::kSessionsPerOwner; }));
    // One more than the limit is refused with an empty object, while the sessions already open go
    // on.
    EXPECT_EQ(page.call("ssePost", {{"url", store.url("/stream")}}), json("{}"));
    // The page's own cookies, which a session's answer has set.
    EXPECT_EQ(cookiesSent(page, store.url("/echo")), "fromStream=1");

    // Closing one session frees its place at once for the next.
    page.call("sseClose", sessions.takeFirst().toMap());
    EXPECT_TRUE(page.call("ssePost", {{"url", store.url("/stream")}})["session_id"].isString());
}

TEST_F(PageHttp, ASessionEndsWhenItsUnreadEventsOrOneEventPassTheLimit)
{
    ApiPage page;
    page.serve<KBexilCommonJsApi>();
    const std::pair<const char *, bool> cases[] = {{"many events", false}, {"one line", true}};
    for (const auto &[name, line] : cases) {
        SCOPED_TRACE(name);
        // Twice the limit, so the session must end by itself before the server has sent
        // everything.
        const QString url = store.url(QString("/flood?size=%1").arg(2 * kLargestBody));
        QVariantMap session =
            page.call("ssePost", {{"url", line ? url + "&line=1" : url}}).toObject().toVariantMap();
        // The stream ends once the session holds too much, while the page reads nothing.
        ASSERT_TRUE(waitFor([this] { return endedStreams == 1; }));
        // Set back for the second case, which waits for the same count.
        endedStreams = 0;

        session.insert("callback", name);
        page.call("sseRead", session);
        // Reading starts only after the stream has ended: the events that were kept come first and
        // the error last.
        EXPECT_TRUE(waitFor([&page, name = name] {
            const QJsonArray events = page.heard(name);
            return !events.isEmpty() && events.last()["event"] == "error";
        }));
        const QJsonArray events = page.heard(name);
        EXPECT_EQ(events.last()["network_error_code"], QNetworkReply::UnknownContentError);
        qint64 unread = 0;
        for (const QJsonValue &event : events)
            unread += event["data"].toString().size();
        EXPECT_LE(unread, kLargestBody);
        // Whole events are kept up to the limit and delivered ahead of the error. The endless line
        // never became an event, so there the error stands alone.
        EXPECT_EQ(events.size() > 1, !line);
    }
}

TEST_F(PageHttp, EventLinesArePickedOutOfAReply)
{
    QNetworkAccessManager network;
    // Covers the forms that a line can take: ended with a carriage return and without a space
    // after the colon. The last line has no line break, so it isn't complete and isn't reported.
    QNetworkReply *reply =
        network.get(QNetworkRequest(say("id: 1\ndata: a\r\n\ndata:b\ndata: cut")));
    ASSERT_TRUE(waitFor([reply] { return reply->isFinished(); }));

    KHttpAccessSSEventsAccess access;
    const QSignalSpy spy(&access, &KHttpAccessSSEventsAccess::ssEvent);
    QObject::connect(reply, &QIODevice::readyRead, &access, &KHttpAccessSSEventsAccess::onSSEEvent);
    // The reply has already finished, so its own signals are past. Emitting this one makes the
    // slot read what is buffered.
    emit reply->readyRead();
    EXPECT_EQ(spy.value(0).value(0), QStringList({"a", "b"}));
}

TEST_F(PageHttp, TheSafeInterfacePassesOnlyCheckedCalls)
{
    signIn();
    ApiPage page;
    auto *full = page.serve<KBexilCommonJsApi>();
    // With the gate at 1, the account methods and httpDelete answer as if they didn't exist.
    // Setting it to 0 below brings back the account's data on the same object.
    auto *safe = page.serve<KBexilSafeCommonJSAPI>(full, 1);
    const QSignalSpy opened(safe, &KBexilSafeCommonJSAPI::openHalixBrowser);
    const QSignalSpy initialised(safe, &KBexilSafeCommonJSAPI::webPageInitialed);

    for (const char *method :
         {"httpDelete", "checkUserLogin", "getUserInfoCookie", "getUserLoginInfo"})
        EXPECT_EQ(page.call(method)["errormsg"], "empty interface") << method;
    safe->setAccountGate(0);
    EXPECT_EQ(page.call("getUserLoginInfo")["result"]["userId"], "u1");

    const QVariantMap illegal{{"url", "file:///etc/passwd"}};
    EXPECT_EQ(page.call("httpPost", illegal)["errormsg"],
              "parameter of 'url' is empty or is not legal");
    EXPECT_EQ(page.ask("httpGet", {{"url", say("hello")}})["result"], "hello");
    // Each method is called once with an illegal address and once with the store's. Just the
    // second calls may send the signal, which makes two in all.
    for (const char *method : {"navigateOnNewWidget", "openBexilUnifyPayDlg"}) {
        EXPECT_EQ(page.call(method, illegal), kNoAnswer);
        page.call(method, {{"url", store.url()}});
    }
    EXPECT_EQ(opened.size(), 2);
    page.call("webLoadFinish");
    EXPECT_EQ(initialised.size(), 1);

    // The handler is registered through the restricted interface and the event comes from the full
    // one, so the first must pass it on, exactly once.
    page.call("registPushUIEventHandler", {{"handler", "push"}});
    full->notifyPushUIEvent("a", "{}");
    EXPECT_EQ(page.heard("push").size(), 1);
}

TEST_F(PageHttp, ARealPageGetsPostsAndDeletes)
{
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    const auto send = [&](const char *method, QVariantMap args) {
        args.insert("url", store.url("/echo"));
        const QJsonValue seen = page.ask(method, args)["result"]["data"];
        // Filling all three places in one call matters: the body contains sequences such as %20
        // and %26, which a chain of single arg() calls could take for places to fill.
        return QString("%1 %2 %3")
            .arg(seen["method"].toString(), seen["with"].toString(), seen["body"].toString());
    };
    EXPECT_EQ(send("httpGet", {}), "GET XMLHttpRequest ");
    // Keys and values are escaped one by one, so the "&" inside a value can't be taken for a
    // separator. The map is sorted by key, which puts "a b" before "n".
    EXPECT_EQ(send("httpPost", {{"data", QVariantMap{{"a b", "1&é"}, {"n", 2}}}}),
              "POST XMLHttpRequest a%20b=1%26%C3%A9&n=2");
    EXPECT_EQ(send("httpPost", {{"data", "{é}"}, {"bRawData", true}}), "POST XMLHttpRequest {é}");
    EXPECT_EQ(send("httpDelete", {}), "DELETE XMLHttpRequest ");

    // The body is a script on purpose. It must reach the page as text, and the check below shows
    // that it was not run on the way.
    EXPECT_EQ(page.ask("httpGet", {{"url", say("window.ran = 1")}, {"type", "text"}}),
              "window.ran = 1");
    EXPECT_EQ(page.eval("'ran' in window"), false);
}

TEST_F(PageHttp, APageThatGoesWhileItsLargeBodiesArriveLeavesNothingBehind)
{
    // Each sends 3 MiB and then nothing more until the page is gone, so that the page's budget is
    // full, and the later requests wait their turn, when it goes.
    constexpr size_t kSent = 3 << 20;
    std::atomic<int> sent = 0;
    std::atomic<bool> pageGone = false;
    store.server().http().Get("/stalls", [&](const Request &, Response &response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [&](size_t offset, httplib::DataSink &sink) {
                if (offset < kSent) {
                    const std::string piece(65536, 'y');
                    sink.write(piece.data(), piece.size());
                    // 3 MiB is exactly 48 pieces of 65,536 bytes, so the comparison is true once
                    // for each request, when its last piece has been written.
                    sent += offset + piece.size() == kSent;
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return !pageGone && sink.is_writable();
            });
    });
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    page.eval("void (window.got = () => {})");
    constexpr int kRequests = 6;
    for (int request = 0; request < kRequests; ++request)
        page.call("httpGet", QVariantMap{{"url", store.url("/stalls")}, {"callback", "got"}});
    // Three of them fill the budget.
    ASSERT_TRUE(waitFor([&sent] { return sent >= 3; }));
    // Closes the page while some requests hold the budget and others wait for it, which are two
    // different states to clean up.
    mainWindow()->tabBar()->closeTab(0);
    ASSERT_TRUE(waitFor([] { return tabTitles().isEmpty(); }));
    pageGone = true;

    // A new page must get its answer. That would fail if the closed page's requests still held up
    // the ones after them.
    openPage(KHalixPage::WidgetType::Store);
    EXPECT_EQ(store.page(1).ask("httpGet", {{"url", say("[1]")}})["result"]["data"], json("[1]"));
}

TEST_F(PageHttp, TheLimitCountsWhatARealPageReceives)
{
    // Each of these characters takes six in the answer's text.
    constexpr int kFits = kLargestBody / 6 - 100;
    bodies = {{"fits", {"", QByteArray(kFits, '\x01')}},
              {"too much", {"", QByteArray(kLargestBody / 6 + 1, '\x01')}}};
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    page.eval("void (window.got = (text) => { const {result} = JSON.parse(text); "
              "window.answer = [result.data.length, result.network_error_code]; })");
    const std::pair<const char *, QJsonArray> cases[] = {
        {"fits", {kFits, 0}},
        {"too much", {0, QNetworkReply::UnknownContentError}},
    };
    for (const auto &[name, expected] : cases) {
        // Cleared before each request, or the wait below would end at once with the previous
        // answer.
        page.eval("void (window.answer = null)");
        page.call("httpGet",
                  QVariantMap{{"url", store.url("/named?name=") + name}, {"callback", "got"}});
        EXPECT_TRUE(waitFor([&page] { return page.eval("window.answer") != QJsonValue::Null; }));
        EXPECT_EQ(page.eval("window.answer"), expected) << name;
    }
}

TEST_F(PageHttp, ALongTextReachesThePageWhole)
{
    // Each part of the text in which it travels ends inside a pair of surrogates.
    constexpr int kFaces = 300000;
    // The single "a" shifts every pair to an odd position: the first takes units 1 and 2, the next
    // 3 and 4. A cut after any even number of units therefore splits a pair, unless it falls at
    // the very start.
    QByteArray text = "a";
    for (int face = 0; face < kFaces; ++face)
        text += "\xF0\x9F\x98\x80";
    bodies = {{"faces", {"", text}}};
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    // The page builds the expected text by itself from this short expression, so the comparison
    // doesn't depend on the channel that is being tested.
    const QString expected = QString("'a' + '\\u{1F600}'.repeat(%1)").arg(kFaces);
    page.eval("void (window.answer = null, window.got = (text) => { window.answer = text === "
              + expected + "; })");
    page.call("httpGet", QVariantMap{{"url", store.url("/named?name=faces")},
                                     {"callback", "got"},
                                     {"type", "text"}});
    EXPECT_TRUE(waitFor([&page] { return page.eval("window.answer") != QJsonValue::Null; }));
    EXPECT_EQ(page.eval("window.answer"), true);

    // A call's own answer.
    EXPECT_EQ(page.eval("halix.call('localstorageAdd', {key: 'k', value: " + expected
                        + "}).then(() => halix.call('localstorageGet', {key: 'k'}))"
                          ".then((answer) => answer.result === "
                        + expected + ")"),
              true);
}

TEST_F(PageHttp, ARealPageReadsASessionFromItsStartUntilItClosesIt)
{
    signIn("u1", "a=1");
    openPage(KHalixPage::WidgetType::Store);
    RemotePage &page = store.page();
    const QString url = store.url("/redirect?keep=1&to=/stream");
    // Of the page's cookies, "p" is sent; "a" loses to the account's value of 1, and "x" is
    // dropped for its line break. The 307 keeps the body, so the first event reads "q=1 a=1; p=2".
    QVariantMap session =
        page.call("ssePost", QVariantMap{{"url", url},
                                         {"data", QVariantMap{{"q", 1}}},
                                         {"cookie", QVariantMap{{"a", 9}, {"p", 2}, {"x", "\n"}}}})
            .toObject()
            .toVariantMap();
    ASSERT_TRUE(waitFor([this] { return openStreams == 1; }));

    page.listen("onEvent");
    session.insert("callback", "onEvent");
    // The stream has been running before anyone reads, and its first event must not be lost.
    page.call("sseRead", session);
    EXPECT_EQ(page.waitToHear("onEvent")["data"], "q=1 a=1; p=2");
    // Completes the event whose beginning was sent earlier, so its two parts have to be joined
    // across separate arrivals.
    finishEvent = true;
    EXPECT_EQ(page.waitToHear("onEvent", 1)["data"], "later");

    page.call("sseClose", session);
    EXPECT_TRUE(waitFor([this] { return endedStreams == 1; }));
    EXPECT_EQ(page.heard("onEvent").size(), 2);
}

TEST_F(PageHttp, TheShellUnloadsTheAddOnWhileEveryKindOfRequestIsRunning)
{
    ShellProcess shell({"--store", store.url()});
    const QVariantMap args{{"url", store.url("/stream")}, {"id", 1}, {"callback", "late"}};
    for (const char *method : {"httpGet", "getUserAccountInfoState", "getUserProfessionNew"})
        store.page().call(method, args);
    // The inner call runs first and returns the session that the outer one reads. The read waits
    // on that stream and opens none of its own.
    store.page().call("sseRead", store.page().call("ssePost", args).toVariant());
    store.page().call("insertOnlineResource",
                      QVariantMap{{"resType", "picture"}, {"resInfo", args}});
    // Three plain calls, one session and one download make five. All must be running when the
    // shell is told to end.
    ASSERT_TRUE(waitFor([this] { return openStreams == 5; }));

    EXPECT_EQ(shell.terminate(), 0) << shell.standardError();
    EXPECT_EQ(actions("unloadAddOn").at(0)["unregistered"], true);
}

TEST_F(PageHttp, TheShellStaysSmallWhileAPageAsksForEndlessBodiesAndStreams)
{
    constexpr double kGrowthLimitMiB = 64;
    // 256 MiB of one letter, which gzip shrinks to a small fraction. Inflating it whole would
    // exceed the growth limit four times over.
    bodies = {{"gzip bomb", {"gzip", gzipStream(QByteArray(256 << 20, 'x'))}}};
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();
    // One ordinary request runs first, so that what the shell loads for its first use of the
    // network is part of the baseline.
    ASSERT_EQ(page.ask("httpGet", {{"url", say("[1]")}})["result"]["data"], json("[1]"));
    // The highest resident memory so far. It doesn't fall again, so the difference at the end also
    // shows a peak that lasted only a moment.
    const double idle = memoryMiB(shell.processId(), "VmHWM");

    for (const char *path : {"/endless", "/named?name=gzip%20bomb"}) {
        const QJsonValue answer =
            page.ask("httpPost", {{"url", store.url(path)}, {"timeout", 20000}})["result"];
        EXPECT_EQ(answer["network_error_code"], QNetworkReply::UnknownContentError) << path;
    }

    int sessions = 0;
    for (int count = 0; count < 100; ++count) {
        const QString url = store.url(QString("/flood?size=%1").arg(64 << 20));
        // Adds one for each call that returned a session. Of the hundred attempts, just as many as
        // the limit allows may succeed.
        sessions +=
            page.call("ssePost", QVariantMap{{"url", url}}).toObject().contains("session_id");
    }
    EXPECT_EQ(sessions, IBexilNetWork::kSessionsPerOwner);
    // Each ends once it holds too much, and nobody has read it.
    EXPECT_TRUE(waitFor([this] { return endedStreams == IBexilNetWork::kSessionsPerOwner; }));
    if (kPeakMemoryCounts) {
        EXPECT_LT(memoryMiB(shell.processId(), "VmHWM") - idle, kGrowthLimitMiB);
    }
}

TEST_F(PageHttp, TheShellStaysSmallWhileAPageAsksForManyLargeBodiesAtOnce)
{
    constexpr double kGrowthLimitMiB = 64;
    // Each ",0" is one more value for two bytes, so 6 MiB of text hold 3,145,728 numbers.
    QByteArray numbers = "[0";
    while (numbers.size() < 6 << 20)
        numbers += ",0";
    // Control characters take six characters each in an answer's text, and each of these JSON
    // values would take many times its text as a tree of values.
    bodies = {{"controls", {"", QByteArray(kLargestBody - kLargestBody / 64, '\x01')}},
              {"numbers", {"", numbers + ']'}},
              {"text", {"", QByteArray(kLargestBody - 1024, 'y')}}};
    // The shell reads one of the page's large bodies after the other, and their server waits.
    store.server().http().set_write_timeout(kPatience);
    ShellProcess shell({"--store", store.url()});
    RemotePage &page = store.page();
    ASSERT_EQ(page.ask("httpGet", {{"url", say("[1]")}})["result"]["data"], json("[1]"));
    const double idle = memoryMiB(shell.processId(), "VmHWM");

    // What each callback was given: its error code, or the length of a text.
    const auto times = [](int count, const QJsonValue &value) {
        QJsonArray values;
        while (values.size() < count)
            values.append(value);
        return values;
    };
    // Where the peak tells nothing, fewer, since the sanitizers slow the shell down many times.
    const int many = kPeakMemoryCounts ? 20 : 3;
    // The control characters are within the limit as bytes but about six times past it as text, so
    // each of those requests fails. The plain text leaves 1024 bytes of room and arrives at its
    // full length.
    const std::pair<QString, QJsonArray> cases[] = {
        {"controls", times(many / 2, "network error")},
        {"numbers", times(many, "success")},
        {"text", times(many, kLargestBody - 1024)},
    };
    for (const auto &[name, expected] : cases) {
        // Starts all requests at once and waits for every answer. Each one gets a callback with a
        // random name, since a shared name would leave just the last promise able to resolve. For
        // the two JSON cases the page returns the error code, not the body.
        const QJsonValue answers = page.eval(QString(R"(Promise.all(Array(%1).fill(0)
          .map(() => new Promise((resolve) => {
            const callback = 'got' + Math.random().toString(36).slice(2);
            window[callback] = (answer) => resolve('%2' === 'text'
              ? answer.length : JSON.parse(answer).result.error_code);
            halix.call('httpGet', { url: location.origin + '/named?name=%2', callback,
                                    type: '%2' === 'text' ? 'text' : 'json' });
          }))))")
                                                 .arg(expected.size())
                                                 .arg(name));
        EXPECT_EQ(answers, expected) << name.toStdString();
    }
    if (kPeakMemoryCounts) {
        EXPECT_LT(memoryMiB(shell.processId(), "VmHWM") - idle, kGrowthLimitMiB);
    }
}
