#include "kxresourceshopcontroller.h"

#include "khalixium/khalixapplication.h"
#include "khalixium/khalixcentralarea.h"
#include "khalixium/khalixmainwindow.h"
#include "khalixium/khalixprocesshost.h"
#include "khalixium/khalixservicescobclient.h"
#include "khalixium/khalixtabbar.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"

namespace {

using ServicesClient = KxResourceShopController::ServicesClient;

ServicesClient clientOf(KHalixPage::WidgetType type)
{
    KHalixProcessHost *processes = KHalixApplication::processHost();
    return processes ? processes->cobClient(type) : nullptr;
}

/// The current tab when that is an editor's, or else the tab bar's choice; may be null.
const KHalixTab *editorTab(const KHalixTabBar *tabBar)
{
    const KHalixTab *current = tabBar->currentTab();
    return current && current->showsEditor() ? current : tabBar->lastEditorTab();
}

} // namespace

ServicesClient KxResourceShopController::currentServicesClient()
{
    const KHalixMainWindow *window = KHalixApplication::instance()->currentMainWindow();
    if (!window || window->headerbarType() != KHalixMainWindow::HeaderBarType::SeparateDocuments)
        return {};
    const KHalixPage *page = window->centralArea()->currentPage();
    return page && KHalixPage::isEditorType(page->type()) ? clientOf(page->type()) : nullptr;
}

ServicesClient KxResourceShopController::anyServicesClient()
{
    QList<KHalixMainWindow *> windows = KHalixApplication::instance()->mainWindows();
    if (KHalixMainWindow *current = KHalixApplication::instance()->currentMainWindow()) {
        windows.removeOne(current);
        windows.prepend(current);
    }
    for (const KHalixMainWindow *window : qAsConst(windows)) {
        if (const KHalixTab *tab = editorTab(window->tabBar()))
            return clientOf(tab->subPage()->pageType());
    }
    return {};
}

bool KxResourceShopController::openBexilResourceTaskpane(const QVariantMap &request)
{
    ServicesClient client = currentServicesClient();
    if (!client)
        client = anyServicesClient();
    const QByteArray data = JsonHelper::variantMapSerialize(request).toUtf8().toBase64();
    return client
           && applyBexilResource(client, recv_applyBexilResource, "openBexilResourceTaskpane",
                                 data.toStdString());
}

bool KxResourceShopController::applyBexilResource(const ServicesClient &client,
                                                  const Completion &completion,
                                                  const std::string &method,
                                                  const std::string &data)
{
    if (const auto *direct = client->directInterface()) {
        direct->applyBexilResource([&](const auto &reply) { client->replyMap() = reply; }, method,
                                   data);
        completion(client.get());
        return true;
    }
    auto *generated = client->generatedClient();
    if (!generated)
        return false;
    // The client holds this function, which therefore must not hold the client.
    const auto onReply = [guard = std::weak_ptr(client), completion](auto * /*generated*/) {
        if (const ServicesClient alive = guard.lock())
            completion(alive.get());
    };
    generated->applyBexilResource(onReply, method, data);
    return true;
}

void KxResourceShopController::recv_applyBexilResource(KHalixServicesCobClient *client)
{
    try {
        KHalixServicesCobClient::ReplyMap reply;
        if (client->directInterface())
            reply = client->replyMap();
        else if (auto *generated = client->generatedClient())
            generated->recv_applyBexilResource(reply);
    } catch (const std::exception &error) {
        KxLoggerLite::writeError("KxResourceShopController::recv_applyBexilResource", error.what());
    }
}
