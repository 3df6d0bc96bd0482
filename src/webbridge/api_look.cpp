#include "kbexilcommonjsapi.h"

#include "common/kbexilutils.h"
#include "common/replies.h"
#include "mrvlite/bridge/kxjsapiskinhandler.h"
#include "mrvlite/ui/kdrawhelper.h"

#include <QFileInfo>
#include <QStandardPaths>

void KBexilCommonJsApi::getSkinColorConfig(KxWebViewJSContext &context)
{
    if (auto *skin = qobject_cast<KxJSApiSkinHandler *>(findHandler("common.skin.").second))
        skin->getSkinColorConfig(context);
}

void KBexilCommonJsApi::getCurrentSkinName(KxWebViewJSContext &context)
{
    context.result()["result"] = KDrawHelper::getCurrentSkinNameFromTheme().toStdString();
}

void KBexilCommonJsApi::showHoverPreview(KxWebViewJSContext &context)
{
    forwardToHoverHandler("showHoverPreview", context);
}

void KBexilCommonJsApi::hideHoverPreview(KxWebViewJSContext &context)
{
    forwardToHoverHandler("hideHoverPreview", context);
}

void KBexilCommonJsApi::getHoverPreviewStatus(KxWebViewJSContext &context)
{
    forwardToHoverHandler("getHoverPreviewStatus", context);
}

void KBexilCommonJsApi::forwardToHoverHandler(const QString &method, KxWebViewJSContext &context)
{
    if (QObject *handler = findHandler("common.hoverhandler.").second)
        invokeJsMethod(handler, method, context);
}

void KBexilCommonJsApi::getDropMenuInfo(KxWebViewJSContext &context)
{
    QVariantMap info;
    if (m_hostWidget)
        QMetaObject::invokeMethod(m_hostWidget, "getDropMenuInfo", Q_ARG(QVariantMap &, info));
    setResult(context, info);
}

void KBexilCommonJsApi::setDropMenuHeight(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty()) {
        setResult(context, errorReply("contextArgs is empty"));
    } else if (m_hostWidget) {
        QMetaObject::invokeMethod(m_hostWidget, "setDropMenuHeight",
                                  Q_ARG(bool, args.value("bNormal", true).toBool()));
    }
}

void KBexilCommonJsApi::getScreenResolution(KxWebViewJSContext &context)
{
    setResult(context, KBexilUtils::getScreenInfo(getParentWidget()));
}

void KBexilCommonJsApi::getPopupWidgetStatus(KxWebViewJSContext &context)
{
    setResult(context, okReplyWith({{"embeding", false}}));
}

void KBexilCommonJsApi::getDesktopPath(KxWebViewJSContext &context)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A desktop that does not exist yet would be made on the volume of its nearest parent.
    QFileInfo folder(path);
    while (!folder.exists() && folder.path() != folder.filePath())
        folder.setFile(folder.path());
    const std::optional<quint64> free = KBexilUtils::getVolumeFreeBytes(folder.filePath());
    setResult(context, {{"path", path}, {"free", free ? qint64(*free) : qint64(-1)}});
}

void KBexilCommonJsApi::checkNetworkOnline(KxWebViewJSContext &context)
{
    context.result()["online"] = 1;
}
