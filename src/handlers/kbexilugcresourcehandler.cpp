#include "kbexilugcresourcehandler.h"

void KBexilUgcResourceHandler::uploadUgcResource(KxWebViewJSContext &context)
{
    run(m_hooks.uploadUgcResource, context);
}

void KBexilUgcResourceHandler::insertUgcResource(KxWebViewJSContext &context)
{
    run(m_hooks.insertUgcResource, context);
}

void KBexilUgcResourceHandler::deleteUgcResource(KxWebViewJSContext &context)
{
    run(m_hooks.deleteUgcResource, context);
}

void KBexilUgcResourceHandler::cancelUgcTask(KxWebViewJSContext &context)
{
    run(m_hooks.cancelUgcTask, context);
}

void KBexilUgcResourceHandler::cancelAllUploadTasks(KxWebViewJSContext &context)
{
    run(m_hooks.cancelAllUploadTasks, context);
}

void KBexilUgcResourceHandler::getCloudSpaceInfo(KxWebViewJSContext &context)
{
    run(m_hooks.getCloudSpaceInfo, context);
}

void KBexilUgcResourceHandler::isPersonalWorkspaceForbid(KxWebViewJSContext &context)
{
    run(m_hooks.isPersonalWorkspaceForbid, context);
}

void KBexilUgcResourceHandler::run(Hook hook, KxWebViewJSContext &context)
{
    if (m_hooks.owner && hook)
        hook(jsObject(), context);
    else
        context.result()["result"] = "failed";
}
