/*
 * Runs a loopback HTTP server whose answers can be whole, partial, slow, compressed or redirected,
 * so that tests can try a downloader against each. add() stores the bytes under a name, and the
 * first path element of a request picks the manner of delivery. Handlers run on the server's
 * threads, so the file map is used under the mutex, while the release flag and the request count
 * are atomic.
 */
#include "fileserver.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <httplib.h>

using namespace std::chrono_literals;

namespace test {

namespace {

constexpr size_t kSlowPieceCount = 30;

} // namespace

FileServer::FileServer()
{
    addRoutes();
    EXPECT_FALSE(m_server.start().isEmpty());
}

QString FileServer::add(const QString &name, const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    m_files[name.toStdString()] = bytes.toStdString();
    return url("/files/" + name);
}

void FileServer::addRoutes()
{
    httplib::Server &http = m_server.http();
    // The server tries routes in the order of their registration, so these special ones must stand
    // before the general pattern below, which would match their paths too.
    http.Get("/moved/(.*)", [](const httplib::Request &request, httplib::Response &response) {
        response.set_redirect("/files/" + request.matches[1].str());
        response.set_content("Moved", "text/plain");
    });
    http.Get("/local/.*", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("file:///etc/passwd");
    });
    http.Get("/astray/.*", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("http://127.0.0.1:1/");
    });
    http.Get("/busy/.*",
             [](const httplib::Request &, httplib::Response &response) { response.status = 503; });

    http.Get("/(\\w+)/(.*)", [this](const httplib::Request &request, httplib::Response &response) {
        // Counts only what reaches this route. A client that follows /moved/ is counted once, for
        // the target.
        ++m_requestCount;
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.find(request.matches[2]);
        if (file == m_files.end()) {
            response.status = 404;
            response.set_content("No such file", "text/plain");
            return;
        }
        std::string manner = request.matches[1];
        // A copy, because the provider below runs after this handler has returned and released the
        // lock.
        std::string bytes = file->second;
        const bool allowsDeflate =
            request.get_header_value("Accept-Encoding").find("deflate") != std::string::npos;
        if (manner == "packed" || (manner == "zipped" && allowsDeflate)) {
            // HTTP's "deflate" is a zlib stream. qCompress() puts a length of four bytes before
            // it, which has to go.
            response.set_header("Content-Encoding", "deflate");
            bytes = qCompress(QByteArray::fromStdString(bytes)).mid(4).toStdString();
        }
        // Called again with the next offset until all bytes are sent. It may write less than the
        // length asked for, and returning false breaks the connection off.
        const auto sendPiece = [this, manner, bytes](size_t offset, size_t length,
                                                     httplib::DataSink &sink) {
            if (manner == "slow") {
                std::this_thread::sleep_for(50ms);
                // For 3000 bytes a piece is 3000 / 30 + 1 = 101 bytes, so 29 full pieces and one
                // of 71. The added 1 keeps pieces of tiny files from being empty.
                length = std::min(length, bytes.size() / kSlowPieceCount + 1);
            } else if (manner != "files" && offset == 0) {
                // Rounded up, so 5 bytes begin with 3, and a single byte is still sent.
                length = (length + 1) / 2;
            } else if (manner == "cut" || manner == "zipped") {
                return false;
            }
            // Also ends when the server stops, so that a test which never releases the file does
            // not leave this thread waiting.
            while (manner == "held" && offset > 0 && !m_released && !m_server.isStopping())
                std::this_thread::sleep_for(5ms);
            return !m_server.isStopping() && sink.write(bytes.data() + offset, length);
        };
        response.set_content_provider(bytes.size(), "application/octet-stream", sendPiece);
    });
}

QString md5Of(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QStringList filesBelow(const QString &folder)
{
    QStringList paths;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        paths.append(QDir(folder).relativeFilePath(files.next()));
    // The iterator promises no order, and tests compare the list as a whole.
    paths.sort();
    return paths;
}

} // namespace test
