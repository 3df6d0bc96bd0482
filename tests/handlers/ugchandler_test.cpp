/*
 * Checks that a handler's hook runs while the hook is set and its owner lives, and that the call
 * answers "failed" otherwise.
 */
#include "handlers/kbexilugcresourcehandler.h"
#include "support/apipage.h"
#include "webbridge/kbexilcommonjsapi.h"

TEST(UgcHandler, RunsAHookOnlyWhileItHasAnOwner)
{
    test::ApiPage page;
    auto *api = page.serve<KBexilCommonJsApi>();
    api->setObjectName("the interface");
    auto *handler = new KBexilUgcResourceHandler(api);
    api->setHandler("ugc", handler);

    KBexilUgcResourceHandler::Hooks hooks;
    hooks.owner = new QObject;
    // The reply carries the name of the object that the hook receives, which proves that it is the
    // page's interface.
    hooks.uploadUgcResource = [](KxWebViewAsynJSObject *object, KxWebViewJSContext &context) {
        context.result()["result"] = object->objectName().toStdString();
    };
    handler->setHooks(hooks);
    EXPECT_EQ(page.call("ugc.uploadUgcResource")["result"], "the interface");
    // No cancelUgcTask hook was set, so a living owner alone is not enough.
    EXPECT_EQ(page.call("ugc.cancelUgcTask")["result"], "failed");

    // The handler is not given new hooks after this, so it has to notice the deletion itself.
    delete hooks.owner;
    EXPECT_EQ(page.call("ugc.uploadUgcResource")["result"], "failed");
}
