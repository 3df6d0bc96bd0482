/*
 * Serves three folders of the program's embedded resources as web pages. serveFolder() registers
 * one pattern for each folder, which captures the rest of the path, takes index.html when that
 * rest is empty, and answers 404 when there is no such file. contentType() picks the header from
 * the file's suffix.
 */
#include "routes.h"

#include "loopbackserver.h"
#include "tolmar/files.h"

#include <QFileInfo>
#include <QHash>

#include <httplib.h>

namespace {

const char *contentType(const QString &path)
{
    // Built once and only read afterwards, as handlers may run on several threads.
    static const QHash<QString, const char *> types{{"css", "text/css; charset=utf-8"},
                                                    {"html", "text/html; charset=utf-8"},
                                                    {"js", "text/javascript; charset=utf-8"},
                                                    {"png", "image/png"},
                                                    {"svg", "image/svg+xml"}};
    return types.value(QFileInfo(path).suffix(), "application/octet-stream");
}

void serveFolder(LoopbackServer &server, const std::string &address, const QString &folder)
{
    // The pattern takes folders of word characters and hyphens, then a name with exactly one dot:
    // "js/app.js" matches, "../app.js" and "app.min.js" do not. The folder must end in a slash,
    // since the name is appended to it as it is.
    server.http().Get(address + R"(((?:[\w-]+/)*[\w-]+\.\w+)?)",
                      [folder](const httplib::Request &request, httplib::Response &response) {
                          const QString name = QString::fromStdString(request.matches[1]);
                          const QString path = folder + (name.isEmpty() ? "index.html" : name);
                          if (QFileInfo::exists(path))
                              response.set_content(tolmar::readFile(path).toStdString(),
                                                   contentType(path));
                          else
                              response.status = 404;
                      });
}

} // namespace

void addWebRoutes(LoopbackServer &server)
{
    // Registers embedded files that a static library would otherwise leave out. The macro does not
    // work inside a namespace.
    Q_INIT_RESOURCE(web);
    serveFolder(server, "/shared/", ":/sample/shared/");
    serveFolder(server, "/bexil-client-mall/2024/", ":/sample/store/");
    serveFolder(server, "/bexil-library-app/2023/", ":/sample/library/");
}
