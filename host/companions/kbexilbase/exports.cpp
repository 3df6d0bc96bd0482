/*
 * Exports one C function per service, each returning the interface of the object that
 * applicationService() supplies for its class; C linkage keeps their names unmangled.
 */
#include "base.h"
#include "batchdownload.h"
#include "network.h"
#include "userinfo.h"

#include "mrvlite/app/kcoreapplication.h"

extern "C" Q_DECL_EXPORT IBexilBase *GetBexilBase()
{
    return applicationService<Base>();
}

extern "C" Q_DECL_EXPORT IBexilBatchDownload *GetBexilBatchDownload()
{
    return applicationService<BatchDownload>();
}

extern "C" Q_DECL_EXPORT IBexilNetWork *GetBexilNetWork()
{
    return applicationService<NetWork>();
}

extern "C" Q_DECL_EXPORT IBexilUserInfo *GetBexilUserInfo()
{
    return applicationService<UserInfo>();
}
