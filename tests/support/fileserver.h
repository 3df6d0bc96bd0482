#pragma once

#include "sample/loopbackserver.h"
#include "support/testing.h"

#include <map>
#include <mutex>

namespace test {

/// Serves files to download, well or badly. The first element of a path says how:
///
///     /files/NAME     whole; status 404 when there is no such file
///     /cut/NAME       the first half, and then the connection closes
///     /held/NAME      the first half, and the rest after release()
///     /slow/NAME      in 30 pieces, 50 ms apart
///     /moved/NAME     a redirect to /files/NAME
///     /local/NAME     a redirect to a file: address
///     /astray/NAME    a redirect to a closed port
///     /zipped/NAME    as /cut/, but compressed when the client allows that
///     /packed/NAME    whole, and compressed whatever the client allows
///     /busy/NAME      status 503
class FileServer
{
public:
    FileServer();

    /// Returns the file's address below "/files/".
    QString add(const QString &name, const QByteArray &bytes);
    QString url(const QString &path) const { return m_server.origin().toString() + path; }

    void release() { m_released = true; }
    int requestCount() const { return m_requestCount; }

private:
    void addRoutes();

    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::atomic<bool> m_released = false;
    std::atomic<int> m_requestCount = 0;
    LoopbackServer m_server;
};

QString md5Of(const QByteArray &bytes);

/// Every file below the folder, hidden ones too, as sorted relative paths.
QStringList filesBelow(const QString &folder);

} // namespace test
