#include "khalixprocesshost.h"

#include "khalixqlxpage.h"
#include "khalixservicescobclient.h"
#include "mrvlite/cloud/thriftbuffer.h"
#include "mrvlite/util/jsonhelper.h"
#include "orx/journal.h"
#include "orx/settings.h"

namespace {

using WidgetType = KHalixPluginWidget::WidgetType;

/// The editor's side of the calls.
class EditorService : public qlx::khalix::khalixservicesIf
{
public:
    explicit EditorService(WidgetType type)
        : m_type(type)
    {}

    void applyBexilResource(KHalixServicesCobClient::ReplyMap &reply, const std::string &method,
                            const std::string &data) override
    {
        const QJsonObject request = JsonHelper::convertStringToQJson(
            QByteArray::fromBase64(QByteArray::fromStdString(data)));
        orx::journal::action("applyBexilResource", {{"type", int(m_type)},
                                                    {"method", QString::fromStdString(method)},
                                                    {"request", request}});

        KHalixQlxPage *page = KHalixQlxPage::first(m_type);
        const bool isShown = page && method == "openBexilResourceTaskpane";
        if (isShown)
            page->showResourceTaskpane(request.value("appId").toString());
        reply["result"] = isShown ? "ok" : "ignored";
    }

private:
    WidgetType m_type;
};

std::shared_ptr<KHalixServicesCobClient> makeClient(WidgetType type)
{
    const auto service = std::make_shared<EditorService>(type);
    if (orx::kcc::flushRead("services/direct").toBool())
        return std::make_shared<KHalixServicesCobClient>(service);

    return std::make_shared<KHalixServicesCobClient>([service](const std::string &call) {
        const ThriftBuffer reply;
        qlx::khalix::khalixservicesProcessor(service).process(ThriftBuffer(call).protocol(),
                                                              reply.protocol(), nullptr);
        return reply.bytes();
    });
}

} // namespace

std::shared_ptr<KHalixServicesCobClient> KHalixProcessHost::cobClient(WidgetType type)
{
    if (KHalixPluginWidget::isEditorType(type) && !m_clients.contains(type))
        m_clients.insert(type, makeClient(type));
    return m_clients.value(type);
}
