#include "khalixapprunner.h"

#include "khalixapplication.h"
#include "khalixcentralarea.h"
#include "khalixmainwindow.h"
#include "khalixnoticepage.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/journal.h"

namespace {

/// Its text comes with the app's parameters.
KHalixPage *addStandInPage(KHalixCentralArea *area, const QString &name)
{
    auto *page = new KHalixNoticePage(KHalixPage::WidgetType::App, name, {}, area);
    area->adoptPage(page);
    return page;
}

} // namespace

bool KHalixAppRunner::run(const QString &appId, const QSharedPointer<KAppContext> &context)
{
    KHalixPage *page = context ? addAppPage(appId, *context) : nullptr;
    if (page)
        KHalixApplication::findRelativeHalixMainWindow(page)->centralArea()->setCurrentPage(page);
    return page;
}

KHalixPage *KHalixAppRunner::addAppPage(const QString &appId, const KAppContext &context)
{
    orx::journal::action("runApp", {{"appId", appId},
                                    {"source", context.source},
                                    {"entrance", context.entrance},
                                    {"cmdLine", context.cmdLine}});
    const KAppObject *app = KAppMgr::getInstance()->getApp(appId);
    if (!app) {
        KxLoggerLite::writeWarning("KHalixAppRunner", appId + " is not installed");
        return nullptr;
    }
    KHalixMainWindow *window = KHalixApplication::instance()->mainWindowFor(context.owner);
    if (!window)
        return nullptr;

    const QVariant type = app->property("widgetType");
    const QString name = app->property("name").toString();
    KHalixPage *page = type.isValid()
                           ? window->centralArea()->addPage(KHalixPage::WidgetType(type.toInt()))
                           : addStandInPage(window->centralArea(), name.isEmpty() ? appId : name);
    if (!page)
        return nullptr;
    page->setProperty("closeAfterOpen", app->property("closeAfterOpen"));
    page->setNotifyParams(context);
    return page;
}

void KHalixAppRunner::on_processHost_halixRunApp(const QString &appId, const QString &entry,
                                                 const QString &params)
{
    const auto context = QSharedPointer<KAppContext>::create();
    context->appId = appId;
    context->source = entry;
    context->params = KAppContext::switchStringToMap(params);
    run(appId, context);
}
