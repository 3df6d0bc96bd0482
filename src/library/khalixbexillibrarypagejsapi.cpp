/*
 * Sets up the JS object of a library page, keeps it in the shared helper's registry for as long as
 * it lives, and answers the page's general calls. An action from the host is held until the page
 * reports that it is ready, and then goes out as JSON. Web dialogs opened from the page get an
 * object of the same class in dialog mode, which joins the registry too.
 */
#include "khalixbexillibrarypagejsapi.h"

#include "common/kbexilutils.h"
#include "common/replies.h"
#include "khalixlibraryjsapihelper.h"
#include "mrvlite/crypto/krsaencrypt.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/web/kxcommonwebdialog.h"
#include "mrvlite/web/kxwebviewcontainer.h"
#include "orx/deployment.h"

KHalixBexilLibraryPageJSAPI::KHalixBexilLibraryPageJSAPI(KxWebViewJsApiRunner *container,
                                                         bool dialogMode)
    : KHalixBexilAPI(container, dialogMode)
{
    setHistoryLocation(KHalixLibraryJSAPIHelper::historyLocation());
    setDeleteTasksOnDestroy(false);
    // Named with its class, because this class's own init() is final and does nothing.
    KHalixBexilAPI::init();
    KHalixLibraryJSAPIHelper::instance().addApi(this);
}

KHalixBexilLibraryPageJSAPI::~KHalixBexilLibraryPageJSAPI()
{
    // Pairs with addApi in the constructor, so that broadcasts to this page end with the object.
    KHalixLibraryJSAPIHelper::instance().removeApi(this);
}

mrvlite::KxCommonJsApi *KHalixBexilLibraryPageJSAPI::createDialogApi(KxWebViewContainer *container)
{
    return new KHalixBexilLibraryPageJSAPI(container, true);
}

QWidget *KHalixBexilLibraryPageJSAPI::getParentWidget()
{
    // The main window, which outlives a web dialog, and not the store interface's nearest window.
    return KBexilCommonJsApi::getParentWidget(); // NOLINT(bugprone-parent-virtual-call)
}

mrvlite::KxCommonWebDialog *KHalixBexilLibraryPageJSAPI::createWebDialog(QWidget *parent, int width,
                                                                         int height, bool modal,
                                                                         bool resizable)
{
    return new mrvlite::KxCommonWebDialog(createDialogApi, parent, width, height, modal, resizable);
}

QString KHalixBexilLibraryPageJSAPI::getLocalStoragePath()
{
    return KBexilUtils::getLocalStorageDbPath(isDialogMode() ? "" : "halixbexillibrary");
}

void KHalixBexilLibraryPageJSAPI::isReady(KxWebViewJSContext & /*context*/)
{
    // Has to be set before the call below, which would otherwise store the action again and send
    // nothing.
    m_ready = true;
    onAppObjectClick(m_pendingAction, m_pendingParams);
}

void KHalixBexilLibraryPageJSAPI::onAppObjectClick(const QString &action, const QVariantMap &params)
{
    // An empty action is never sent, but it replaces the held one and so clears it. An action that
    // is sent at once leaves the held one as it was.
    if (!m_ready || action.isEmpty()) {
        m_pendingAction = action;
        m_pendingParams = params;
        return;
    }
    callbackToJS(pushHandlerName(),
                 JsonHelper::variantMapSerialize({{"action", action}, {"params", params}}));
}

void KHalixBexilLibraryPageJSAPI::pushUIEvent(const QString &action, const QVariantMap &param)
{
    // The key is "param" here but "params" in onAppObjectClick, and this push does not wait for
    // isReady.
    callbackToJS("onQlxPushUIEvent",
                 JsonHelper::variantMapSerialize({{"action", action}, {"param", param}}));
}

QStringList KHalixBexilLibraryPageJSAPI::supportedInterfaces()
{
    // The query and the push both send this list, so a new entry reaches the page either way.
    return {"downloadPreviewFile",    "navigateOnNewWidget", "libraryPage",    "fileDownloadList",
            "downloadCompleteNotify", "libraryapppage",      "localstoragedb", "canQuickDownload"};
}

void KHalixBexilLibraryPageJSAPI::querySupportInterface(KxWebViewJSContext &context)
{
    setResult(context, supportedInterfaces());
}

void KHalixBexilLibraryPageJSAPI::notifySupportInterface()
{
    callbackToJS("supportInterface",
                 JsonHelper::variantMapSerialize({{"support", supportedInterfaces()}}));
}

void KHalixBexilLibraryPageJSAPI::notAllowQuickAccessAndShortCut(KxWebViewJSContext & /*context*/)
{
    emit setIsAllowQuickAccessAndShortCut(false);
}

void KHalixBexilLibraryPageJSAPI::rsaEncrypt(KxWebViewJSContext &context)
{
    const QVariantMap data = parseContextArgs(context).value("data").toMap();
    const QString key = orx::deployment::key(orx::deployment::Key::RsaPublicKey);
    QString encrypted;
    // toMap() gives an empty map for missing data and for data that is no object, so both end
    // here. Otherwise the whole object is encrypted as one JSON text in UTF-8.
    if (data.isEmpty())
        setResult(context, errorReply("input json invalid"));
    else if (!KRsaEncrypt::rsaEncrypt(key, JsonHelper::variantMapSerialize(data).toUtf8(),
                                      encrypted))
        setResult(context, errorReply("rsaEncrypt error"));
    else
        setResult(context, QVariantMap{{"encrypted", encrypted}});
}
