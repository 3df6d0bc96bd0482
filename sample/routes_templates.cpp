/*
 * Offers three generated documents and a picture for download, with a JSON catalogue that gives
 * the path, size and MD5 of each. Everything is prepared while the routes are added: the bytes are
 * made once, hashed and copied into their handler, and the catalogue becomes a finished string.
 * Its paths carry no origin, so the server need not be listening yet. serveSlowly() sends the
 * bytes in delayed pieces and can break off early.
 */
#include "routes.h"

#include "documents.h"
#include "loopbackserver.h"
#include "tolmar/files.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <httplib.h>

namespace {

// The files are tiny, so they are sent slowly enough for a progress bar to be seen and cancelled.
constexpr size_t kPieceCount = 20;
// Twenty pieces at 75 ms each make a download last about 1.5 seconds.
constexpr std::chrono::milliseconds kPieceDelay(75);

struct Offer
{
    QString fileName;
    QString title;
    QString kind;
    QByteArray bytes;
};

Offer templateOffer(const QString &fileName, const QString &title, sample::DocumentKind kind)
{
    return {fileName, title, "template", sample::makeDocument(kind, title)};
}

/// With the query item "cut", the connection closes half way.
void serveSlowly(LoopbackServer &server, const QString &path, const QByteArray &bytes)
{
    const auto size = size_t(bytes.size());
    server.http().Get(path.toStdString(), [&server, bytes, size](const httplib::Request &request,
                                                                 httplib::Response &response) {
        // The response still announces the full size, so a client sees a broken transfer and not a
        // smaller file. The cut falls on a piece's end: of 1000 bytes in pieces of 51, the piece
        // at offset 459 is the last to start before 500, so 510 bytes are sent.
        const size_t end = request.has_param("cut") ? size / 2 : size;
        response.set_content_provider(
            size, "application/octet-stream",
            [&server, bytes, size, end](size_t offset, size_t length, httplib::DataSink &sink) {
                std::this_thread::sleep_for(kPieceDelay);
                // Returning false ends the transfer. The server's state is asked before each
                // piece, so a download under way breaks off at its next piece once the server is
                // stopping.
                return offset < end && !server.isStopping()
                       && sink.write(bytes.constData() + offset,
                                     std::min(length, size / kPieceCount + 1));
            });
    });
}

} // namespace

void addTemplateRoutes(LoopbackServer &server)
{
    using sample::DocumentKind;
    // The picture is read right here and not on request, so its resource must already be
    // registered.
    const Offer offers[] = {
        templateOffer("letter.docx", "Business letter", DocumentKind::Docx),
        templateOffer("budget.xlsx", "Monthly budget", DocumentKind::Xlsx),
        templateOffer("talk.pptx", "Project talk", DocumentKind::Pptx),
        {"hills.svg", "Evening hills", "picture", tolmar::readFile(":/sample/store/hills.svg")},
    };

    QJsonArray catalogue;
    for (const Offer &offer : offers) {
        const QString path = "/downloads/" + offer.fileName;
        const QString md5 = QCryptographicHash::hash(offer.bytes, QCryptographicHash::Md5).toHex();
        serveSlowly(server, path, offer.bytes);
        catalogue.append(QJsonObject{{"id", offer.fileName},
                                     {"title", offer.title},
                                     {"kind", offer.kind},
                                     {"path", path},
                                     {"size", offer.bytes.size()},
                                     {"md5", md5}});
    }
    server.http().Get("/api/templates", [text = QJsonDocument(catalogue).toJson().toStdString()](
                                            const httplib::Request &, httplib::Response &response) {
        response.set_content(text, "application/json");
    });
}
