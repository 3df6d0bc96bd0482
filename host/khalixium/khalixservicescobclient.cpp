#include "khalixservicescobclient.h"

#include "mrvlite/util/kxloggerlite.h"

#include <QTimer>

#include <thrift/async/TAsyncChannel.h>
#include <thrift/protocol/TBinaryProtocol.h>

using apache::thrift::transport::TMemoryBuffer;

namespace {

/// A damaged length in a reply must not make the reader allocate without bounds.
constexpr int32_t kLargestReplyValue = 1 << 20;

class EventLoopChannel : public apache::thrift::async::TAsyncChannel
{
public:
    explicit EventLoopChannel(KHalixServicesCobClient::Transport transport)
        : m_transport(std::move(transport))
    {}

    bool good() const override { return true; }
    bool error() const override { return false; }
    bool timedOut() const override { return false; }

    void sendMessage(const VoidCallback &onSent, TMemoryBuffer *message) override
    {
        m_call = message->readAsString(message->available_read());
        onSent();
    }

    void recvMessage(const VoidCallback &onReceived, TMemoryBuffer *message) override
    {
        QTimer::singleShot(0, &m_lifetime, [this, call = m_call, onReceived, message] {
            const std::string reply = exchange(call);
            message->resetBuffer();
            message->write(reinterpret_cast<const uint8_t *>(reply.data()),
                           static_cast<uint32_t>(reply.size()));
            onReceived();
        });
    }

private:
    /// A call that fails on its way gets an empty reply, which its reader reports.
    std::string exchange(const std::string &call) const
    {
        try {
            return m_transport(call);
        } catch (const std::exception &error) {
            KxLoggerLite::writeWarning("KHalixServicesCobClient", error.what());
            return {};
        }
    }

    KHalixServicesCobClient::Transport m_transport;
    std::string m_call;
    QObject m_lifetime;
};

} // namespace

KHalixServicesCobClient::DirectInterface::DirectInterface(
    std::shared_ptr<qlx::khalix::khalixservicesIf> service)
    : m_service(std::move(service))
{}

void KHalixServicesCobClient::DirectInterface::applyBexilResource(
    const std::function<void(const ReplyMap &)> &onResult, const std::string &method,
    const std::string &data) const
{
    ReplyMap reply;
    m_service->applyBexilResource(reply, method, data);
    onResult(reply);
}

KHalixServicesCobClient::KHalixServicesCobClient(
    std::shared_ptr<qlx::khalix::khalixservicesIf> service)
    : m_direct(std::make_unique<DirectInterface>(std::move(service)))
{}

KHalixServicesCobClient::KHalixServicesCobClient(Transport transport)
{
    apache::thrift::protocol::TBinaryProtocolFactory protocols;
    protocols.setStringSizeLimit(kLargestReplyValue);
    protocols.setContainerSizeLimit(kLargestReplyValue);
    m_generated = std::make_unique<qlx::khalix::khalixservicesCobClient>(
        std::make_shared<EventLoopChannel>(std::move(transport)), &protocols);
}
