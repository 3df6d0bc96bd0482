/*
 * Offers a small fixed set of documents: a JSON list at /api/library and one download address for
 * each document. fileAddress() makes both the link in the list and the route, so the two cannot
 * drift apart. A download builds its document anew on each request and passes it to sendSlowly(),
 * whose provider hands out the bytes in delayed pieces.
 */
#include "routes.h"

#include "documents.h"
#include "loopbackserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

namespace {

using sample::DocumentKind;

struct LibraryDocument
{
    const char *id;
    const char *name;
    const char *summary;
    DocumentKind kind;
    const char *suffix;
};

// The download handlers capture references to these entries, so they must outlive the server's
// routes.
constexpr LibraryDocument kDocuments[] = {
    {"handbook", "Team handbook", "How a small team plans, decides and hands work over.",
     DocumentKind::Docx, "docx"},
    {"survey", "Reading habits survey", "What two hundred people read in a year, month by month.",
     DocumentKind::Xlsx, "xlsx"},
    {"tides", "Lecture on tides", "Why the sea rises twice a day, for a first-year class.",
     DocumentKind::Pptx, "pptx"},
};

// The id "survey" with the suffix "xlsx" gives "/library/survey.xlsx", so id and suffix together
// must be unique.
QString fileAddress(const LibraryDocument &document)
{
    return QString("/library/%1.%2").arg(document.id, document.suffix);
}

/// Sends the bytes in ten pieces over half a second, so that there is some progress to see.
void sendSlowly(httplib::Response &response, const QByteArray &bytes)
{
    const size_t size = bytes.size();
    // The provider still runs after the route's handler has returned, so it captures the bytes by
    // value.
    response.set_content_provider(
        size, "application/octet-stream",
        [bytes, size](size_t offset, size_t length, httplib::DataSink &sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Adding one rounds the piece up: 1005 bytes go out as nine pieces of 101 and one of
            // 96, where pieces of 100 would need an eleventh. It also keeps the piece above zero
            // for fewer than ten bytes.
            return sink.write(bytes.constData() + offset, std::min(length, size / 10 + 1));
        });
}

} // namespace

void addLibraryRoutes(LoopbackServer &server)
{
    using httplib::Request;
    using httplib::Response;

    server.http().Get("/api/library", [&server](const Request &, Response &response) {
        QJsonArray documents;
        for (const LibraryDocument &document : kDocuments) {
            documents.append(
                QJsonObject{{"id", document.id},
                            {"name", document.name},
                            {"summary", document.summary},
                            {"suffix", document.suffix},
                            {"url", server.origin().toString() + fileAddress(document)}});
        }
        response.set_content(QJsonDocument(documents).toJson().toStdString(), "application/json");
    });
    for (const LibraryDocument &document : kDocuments) {
        server.http().Get(
            fileAddress(document).toStdString(), [&document](const Request &, Response &response) {
                sendSlowly(response, sample::makeDocument(document.kind, document.name));
            });
    }
}
