#pragma once

#include "idl/khalixservices.h"

#include <functional>

/// The way to the services of one editor (idl/khalixservices.thrift), through either of two back
/// ends. Lives on the GUI thread. Destroying it drops the completions that are pending.
class KHalixServicesCobClient
{
public:
    using ReplyMap = std::map<std::string, std::string>;
    /// Carries a serialised call to the editor and gives its reply.
    using Transport = std::function<std::string(const std::string &call)>;

    /// The back end that needs no protocol.
    class DirectInterface
    {
    public:
        explicit DirectInterface(std::shared_ptr<qlx::khalix::khalixservicesIf> service);

        /// The callback has run when this returns.
        void applyBexilResource(const std::function<void(const ReplyMap &)> &onResult,
                                const std::string &method, const std::string &data) const;

    private:
        std::shared_ptr<qlx::khalix::khalixservicesIf> m_service;
    };

    /// Without a back end.
    KHalixServicesCobClient() = default;
    explicit KHalixServicesCobClient(std::shared_ptr<qlx::khalix::khalixservicesIf> service);
    /// The generated client speaks the binary protocol, and hears each reply from the event loop.
    explicit KHalixServicesCobClient(Transport transport);

    /// Each null when the client has no such back end.
    const DirectInterface *directInterface() const { return m_direct.get(); }
    qlx::khalix::khalixservicesCobClient *generatedClient() const { return m_generated.get(); }

    /// Where the caller of the direct interface keeps the reply until it is read.
    ReplyMap &replyMap() { return m_replyMap; }

private:
    std::unique_ptr<DirectInterface> m_direct;
    std::unique_ptr<qlx::khalix::khalixservicesCobClient> m_generated;
    ReplyMap m_replyMap;
};
