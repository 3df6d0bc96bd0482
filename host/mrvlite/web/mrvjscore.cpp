#include "mrvjscore.h"

#include "kxwebviewhost.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/ksafe.h"
#include "tolmar/files.h"

#include <QUrl>

void MRVScriptInjector::addScript(const QString &name, const QString &assignment,
                                  const QString &target)
{
    if (!orx::ksafe::KProcess::checkUrl(target))
        return;
    const QString page = QUrl(target).toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QJsonObject value{
        {"target", page}, {"name", name}, {"json", assignment.mid(name.size() + 1)}};

    for (QJsonValueRef existing : m_values) {
        if (existing.toObject().value("target") == page
            && existing.toObject().value("name") == name) {
            existing = value;
            return;
        }
    }
    m_values.append(value);
}

void MRVScriptInjector::release()
{
    KxWebViewHost::instance()->setStartupScript(
        QString("(%1)(%2);")
            .arg(tolmar::readFile(":/mrvlite/inject.js"),
                 JsonHelper::convertQJsonToString(m_values)));
}

MRVJSCore *GetMRVJSCore()
{
    static MRVJSCore core;
    return &core;
}
