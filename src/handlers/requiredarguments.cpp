#include "requiredarguments.h"

#include "common/replies.h"
#include "mrvlite/bridge/kxwebviewjsapihandler.h"

bool requireArguments(KxWebViewJSContext &context,
                      std::initializer_list<RequiredArgument> arguments)
{
    for (const auto &[key, error] : arguments) {
        if (context.getValue(key).toString().isEmpty()) {
            KxWebViewJSApiHandler::setResult(context, errorReply(error));
            return false;
        }
    }
    return true;
}
