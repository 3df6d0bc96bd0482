#include "pageutils.h"

#include "kbexilutils.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kbxinfoc.h"
#include "mrvlite/util/kccpluginssettings.h"
#include "mrvlite/web/kxwebviewhost.h"
#include "orx/product.h"
#include "tolmar/json.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace {

struct FileFamily
{
    const char *name;
    const char *suffixes;
    bool isDocument;
};

// The first family that lists a suffix has it.
constexpr FileFamily kFamilies[] = {
    {"qlx", "qlx;qxt;doc;docx;dot;rtf;txt;htm;html;mht;mhtml;uof;xml;docm;qlxs;dotx", true},
    {"pvx", "zvd;zvt;pptx;ppt;pptm;ppsx;pps;ppsm;potx;pot;potm;wpd;uof;zvds", true},
    {"sq",
     "sq;sqt;xls;xlsx;xlsm;xlsb;xlam;xltx;xltm;xlt;xla;xlw;odc;uxdc;txt;xml;htm;html;mht;mhtml;dbf;"
     "uof;prn;csv;sqs",
     true},
    {"pdf", "pdf", true},
    {"collection", "zip;7z;rar", false},
};

const FileFamily *familyOf(const QString &suffix)
{
    for (const FileFamily &family : kFamilies) {
        if (QString(family.suffixes).split(';').contains(suffix, Qt::CaseInsensitive))
            return &family;
    }
    return nullptr;
}

QString productName()
{
    constexpr int kEducationEdition = 4;
    const bool isEducation = orx::kcmc::support("WebDebugErrorPage")
                             && orx::product::subVersionID() == kEducationEdition;
    return isEducation ? "education" : "personal";
}

} // namespace

QString storePageUrl()
{
    static QString debugUrl;
    if (debugUrl.isEmpty())
        debugUrl = debugPageUrl("kbexilpage");
    if (!debugUrl.isEmpty() && KWebViewDebugFlag::IsEnableWebDebug())
        return addCommonQuery(debugUrl);

    const QString domain = KBexilUtils::getServiceUrl("bexilclientweb");
    return domain.isEmpty() ? QString() : addCommonQuery(domain + "/bexil-client-mall/2024/");
}

QString debugPageUrl(const QString &group)
{
    if (!KWebViewDebugFlag::IsEnableWebDebug())
        return {};
    return KCCPluginsSettings().value(group + "/url").toString();
}

QString addCommonQuery(const QString &url)
{
    if (url.isEmpty())
        return url;
    QUrl address(url);
    QUrlQuery query(address);
    const std::pair<QString, QString> items[] = {{"version", orx::info::version()},
                                                 {"channel", KBxInfoCDetail::getMC()},
                                                 {"hdid", KBxInfoCDetail::getHdid()},
                                                 {"product", productName()}};
    for (const auto &[name, value] : items) {
        if (!query.hasQueryItem(name))
            query.addQueryItem(name, value);
    }
    address.setQuery(query);
    return address.toString();
}

QString appTypeForSuffix(const QString &suffix)
{
    const FileFamily *family = familyOf(suffix);
    return family ? family->name : "qlx";
}

bool isSupportedDocument(const QString &path)
{
    const FileFamily *family = familyOf(QFileInfo(path).suffix());
    return family && family->isDocument;
}

bool isSupportCtrlAltAKey()
{
    static const bool supported = readSupportCtrlAltAKey();
    return supported;
}

bool readSupportCtrlAltAKey()
{
    return orx::kcc::flushRead("qlxoffice/common/khalixium/isSupportCtrlAltAKey", false).toBool();
}

QString jsonObjectToString(const QJsonObject &object)
{
    // Qt's reader drops a U+FEFF that opens a string. Escaped, it stays, and the text means the
    // same to every other reader.
    return JsonHelper::convertQJsonToString(object).replace(QChar(0xfeff), "\\ufeff");
}

QJsonArray jsonArrayFromString(const QByteArray &bytes)
{
    return tolmar::parseJson(bytes).array();
}

QHash<QString, QString> valuesAsText(const QVariantMap &map)
{
    QHash<QString, QString> texts;
    for (auto it = map.begin(); it != map.end(); ++it)
        texts.insert(it.key(), it->toString());
    return texts;
}

QHash<QString, QString> variantMapToStringHash(const QVariantMap &map)
{
    QHash<QString, QString> texts = valuesAsText(map);
    for (auto it = texts.begin(); it != texts.end();)
        it = it->isEmpty() ? texts.erase(it) : std::next(it);
    return texts;
}

QString textFromHex(const QString &digits)
{
    return QString::fromUtf8(QByteArray::fromHex(digits.toLatin1()));
}

QString hexFromText(const QString &text)
{
    return text.toUtf8().toHex();
}
