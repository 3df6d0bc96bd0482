#pragma once

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

/// Bytes in memory that are read and written in Thrift's binary protocol.
class ThriftBuffer
{
public:
    explicit ThriftBuffer(const std::string &bytes = {})
    {
        const auto size = static_cast<uint32_t>(bytes.size());
        m_memory->write(reinterpret_cast<const uint8_t *>(bytes.data()), size);
        if (size > 0) {
            // A damaged length must not make the reader allocate more than the bytes can hold.
            m_protocol->setStringSizeLimit(static_cast<int32_t>(size));
            m_protocol->setContainerSizeLimit(static_cast<int32_t>(size));
        }
    }

    std::shared_ptr<apache::thrift::protocol::TProtocol> protocol() const { return m_protocol; }
    /// What has not been read yet.
    std::string bytes() const { return m_memory->getBufferAsString(); }

private:
    using Memory = apache::thrift::transport::TMemoryBuffer;
    using Protocol = apache::thrift::protocol::TBinaryProtocol;

    std::shared_ptr<Memory> m_memory = std::make_shared<Memory>();
    std::shared_ptr<Protocol> m_protocol = std::make_shared<Protocol>(m_memory);
};
