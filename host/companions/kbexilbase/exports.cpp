#include "userinfo.h"

#include "mrvlite/app/kcoreapplication.h"

extern "C" Q_DECL_EXPORT IBexilUserInfo *GetBexilUserInfo()
{
    return applicationService<UserInfo>();
}
