#include "kxcommonjsapihelper.h"

#include "kxcommonjsapi.h"
#include "mrvlite/util/jsonhelper.h"

namespace mrvlite {

void KxCommonJsApiHelper::addApi(KxCommonJsApi *api)
{
    m_apis.append(api);
}

void KxCommonJsApiHelper::removeApi(KxCommonJsApi *api)
{
    m_apis.removeAll(api);
}

int KxCommonJsApiHelper::count() const
{
    return m_apis.size();
}

KxCommonJsApi *KxCommonJsApiHelper::item(int index) const
{
    return m_apis.value(index);
}

void KxCommonJsApiHelper::boardcastCustomMessage(KxCommonJsApi *sender,
                                                 const KxWebViewJSContext &context) const
{
    const QVariant param = context.getValue("param", QString());
    sender->onBoardcastCustomMessage(context.getValue("name").toString(),
                                     param.type() == QVariant::String
                                         ? param.toString()
                                         : JsonHelper::convertVariantToString(param));
}

} // namespace mrvlite
