/*
 * Serves a list of sample fonts as JSON and, for each font, its plain file and a zip package.
 * addFontRoutes() registers the handlers, and describe() builds its links with the same
 * fontAddress() that names the routes, so the two agree. Nothing is cached: a font's file is read
 * again whenever a request needs it. The list also asks for the server's origin at request time,
 * as the routes are added before the server starts.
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

/// One of the machine's fonts under a name of the store's, so that it is not installed at first.
struct SampleFont
{
    int id;
    const char *familyName;
    const char *weightName;
    const char *file;
};

// The download handlers keep references to these entries, so the array needs static storage. An id
// is part of the addresses and must be unique.
constexpr SampleFont kFonts[] = {
    {501, "Almanac Serif", "Regular", "DejaVuSerif.ttf"},
    {502, "Headline Sans", "Bold", "DejaVuSans-Bold.ttf"},
    {503, "Ledger Mono", "Regular", "DejaVuSansMono.ttf"},
};

QByteArray fontFile(const SampleFont &font)
{
    return tolmar::readFile(QString(HALIX_SAMPLE_FONTS_DIR "/") + font.file);
}

// Font 501 with the suffix "zip" gives "/fonts/501.zip".
QString fontAddress(const SampleFont &font, const char *suffix)
{
    return QString("/fonts/%1.%2").arg(QString::number(font.id), suffix);
}

QJsonObject describe(const SampleFont &font, const QString &origin)
{
    // The checksum is that of the font file itself, not of the package behind "url", so it matches
    // what comes out of the zip.
    const QByteArray md5 = QCryptographicHash::hash(fontFile(font), QCryptographicHash::Md5);
    return {
        {"id", font.id},
        {"name", font.familyName},
        {"familyName", font.familyName},
        {"weightName", font.weightName},
        {"md5", QString(md5.toHex())},
        {"url", origin + fontAddress(font, "zip")},
        {"previewUrl", origin + fontAddress(font, "ttf")},
    };
}

} // namespace

void addFontRoutes(LoopbackServer &server)
{
    using httplib::Request;
    using httplib::Response;

    server.http().Get("/api/fonts", [&server](const Request &, Response &response) {
        QJsonArray fonts;
        for (const SampleFont &font : kFonts)
            fonts.append(describe(font, server.origin().toString()));
        response.set_content(QJsonDocument(fonts).toJson().toStdString(), "application/json");
    });
    for (const SampleFont &font : kFonts) {
        server.http().Get(fontAddress(font, "ttf").toStdString(),
                          [&font](const Request &, Response &response) {
                              response.set_content(fontFile(font).toStdString(), "font/ttf");
                          });
        server.http().Get(
            fontAddress(font, "zip").toStdString(), [&font](const Request &, Response &response) {
                const QByteArray package = sample::packParts({{font.file, fontFile(font)}});
                response.set_content(package.toStdString(), "application/zip");
            });
    }
}
