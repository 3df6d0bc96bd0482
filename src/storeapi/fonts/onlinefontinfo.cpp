/*
 * Turns a page's arguments into a font description and names the places where packages wait for
 * their installation.
 */
#include "onlinefontinfo.h"

#include "common/onlinefontfolder.h"
#include "storeapi/downloadrequest.h"

#include <QUuid>

OnlineFontInfo onlineFontFromArgs(const QVariantMap &args)
{
    OnlineFontInfo font;
    font.id = args.value("id").toLongLong();
    font.size = readFileSize(args);
    font.price = float(args.value("price").toInt());
    font.viplevel = args.value("viplevel").toInt();
    font.vipFont = args.value("vipFont").toBool();
    font.businessFont = args.value("businessFont").toBool();
    font.name = args.value("name").toString();
    font.md5 = args.value("md5").toString();
    font.weightName = args.value("weightName").toString();
    font.familyName = args.value("familyName").toString();
    font.downloadKey = args.value("downloadKey").toString();
    return font;
}

QString onlineFontCacheFolder()
{
    return onlineFontFolder() + "/cache";
}

// The name "Foo" gives "~{Foo}-" and 32 hexadecimal digits, which fits the pattern by which
// sweepInstallLeftovers finds packages. All three values go in with one arg call, so that a "%1"
// inside a name stays as it is.
QString newOnlineFontPackagePath(const QString &name)
{
    return QString("%1/~{%2}-%3")
        .arg(onlineFontCacheFolder(), name, QUuid::createUuid().toString(QUuid::Id128));
}
