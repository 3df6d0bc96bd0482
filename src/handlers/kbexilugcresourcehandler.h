#pragma once

#include "mrvlite/bridge/kxwebviewjsapihandler.h"

/// The JS methods for resources that users upload. Whoever manages those resources installs the
/// hooks that do the work; a method without a hook answers {"result": "failed"}.
class KBexilUgcResourceHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using Hook = void (*)(KxWebViewAsynJSObject *jsObject, KxWebViewJSContext &context);

    struct Hooks
    {
        /// No hook runs without it.
        QPointer<QObject> owner;
        Hook uploadUgcResource = nullptr;
        Hook insertUgcResource = nullptr;
        Hook deleteUgcResource = nullptr;
        Hook cancelUgcTask = nullptr;
        Hook cancelAllUploadTasks = nullptr;
        Hook getCloudSpaceInfo = nullptr;
        Hook isPersonalWorkspaceForbid = nullptr;
    };

    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;

    void setHooks(const Hooks &hooks) { m_hooks = hooks; }

public slots:
    void uploadUgcResource(KxWebViewJSContext &context);
    void insertUgcResource(KxWebViewJSContext &context);
    void deleteUgcResource(KxWebViewJSContext &context);
    void cancelUgcTask(KxWebViewJSContext &context);
    void cancelAllUploadTasks(KxWebViewJSContext &context);
    void getCloudSpaceInfo(KxWebViewJSContext &context);
    void isPersonalWorkspaceForbid(KxWebViewJSContext &context);

private:
    void run(Hook hook, KxWebViewJSContext &context);

    Hooks m_hooks;
};
