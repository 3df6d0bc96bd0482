// The parameter texts of a library page, and the preview commands that it writes for a new page.
// Whatever the texts say, the page stays on the library's host and on the web, and a preview
// command gives the new page the document's information unchanged.
//
// Input, in pieces that 0xff bytes separate: two parameter texts, then a preview's address and
// its information as JSON.

#include "library/libraryparams.h"
#include "mrvlite/util/jsonhelper.h"
#include "support/fuzzing.h"

#include <QJsonObject>
#include <QUrl>

namespace {

constexpr char kLibrary[] = "https://store.test/lib/";

void checkAddress(const LibraryPageParams &params)
{
    const QUrl url(params.address);
    FUZZ_CHECK(url.isValid() && url.host() == "store.test");
    FUZZ_CHECK(url.scheme() == "http" || url.scheme() == "https");
}

void checkPreview(const QString &url, const QVariantMap &info)
{
    LibraryPageParams params;
    const ParamNews news = parsePageParams(params, previewPageCommand(url, info), kLibrary);
    checkAddress(params);
    FUZZ_CHECK(news.hasInfo && news.hasEndReport);

    QVariantMap withMaterial = info;
    withMaterial["mb"];
    FUZZ_CHECK(QJsonObject::fromVariantMap(params.info)
               == QJsonObject::fromVariantMap(withMaterial));
    FUZZ_CHECK(params.endReport.value("event") == "bexil_bexilstore_stay");
    const QVariantMap stay = params.endReport.value("data").toMap();
    const QVariantMap material = info.value("mb").toMap();
    FUZZ_CHECK(QJsonValue::fromVariant(stay.value("material_id"))
               == QJsonValue::fromVariant(material.value("id")));
    FUZZ_CHECK(params.action.isEmpty() && params.actionParams.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    LibraryPageParams params;
    for (int text = 0; text < 2; ++text) {
        parsePageParams(params, QString::fromUtf8(input.takePiece()), kLibrary);
        checkAddress(params);
    }
    const QString url = QString::fromUtf8(input.takePiece());
    checkPreview(
        url, JsonHelper::convertStringToQJson(QString::fromUtf8(input.takePiece())).toVariantMap());
    return 0;
}
