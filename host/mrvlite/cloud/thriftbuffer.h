#pragma once

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

/// Bytes in memory that are read and written in Thrift's binary protocol.
///
/// A damaged count must not make the reader allocate far more than the bytes can hold. The
/// generated readers make room for every element that a list announces before they read the first
/// one, and they take each element for the type that the definition gives, whatever type the list
/// announces. So a long list is refused unless what is left could hold that many of the smallest
/// record that comes in lists.
class ThriftBuffer
{
public:
    /// The fewest bytes that a record in a list takes: the records that the cloud service sends in
    /// lists, GroupInfo and CloudItem, hold nine required fields or more.
    static constexpr uint32_t kSmallestListedRecord = 72;
    /// A list this long is read whatever its elements, so that short lists of short texts pass.
    static constexpr uint32_t kAlwaysReadableList = 1024;

    explicit ThriftBuffer(const std::string &bytes = {})
    {
        const auto size = static_cast<uint32_t>(bytes.size());
        m_memory->write(reinterpret_cast<const uint8_t *>(bytes.data()), size);
        if (size > 0) {
            m_protocol->setStringSizeLimit(static_cast<int32_t>(size));
            m_protocol->setContainerSizeLimit(static_cast<int32_t>(size));
        }
    }

    std::shared_ptr<apache::thrift::protocol::TProtocol> protocol() const { return m_protocol; }
    /// What has not been read yet.
    std::string bytes() const { return m_memory->getBufferAsString(); }

private:
    using Memory = apache::thrift::transport::TMemoryBuffer;

    class Protocol : public apache::thrift::protocol::TBinaryProtocol
    {
    public:
        explicit Protocol(const std::shared_ptr<Memory> &memory)
            : apache::thrift::protocol::TBinaryProtocol(memory)
            , m_memory(memory.get())
        {}

        void checkReadBytesAvailable(apache::thrift::protocol::TList &list) override
        {
            const auto count = static_cast<uint64_t>(list.size_);
            if (count > kAlwaysReadableList
                && count * kSmallestListedRecord > m_memory->available_read()) {
                throw apache::thrift::protocol::TProtocolException(
                    apache::thrift::protocol::TProtocolException::SIZE_LIMIT);
            }
        }

    private:
        const Memory *m_memory;
    };

    std::shared_ptr<Memory> m_memory = std::make_shared<Memory>();
    std::shared_ptr<Protocol> m_protocol = std::make_shared<Protocol>(m_memory);
};
