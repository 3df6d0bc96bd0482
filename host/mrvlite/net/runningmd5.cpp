/*
 * Hashes pieces on a single background thread, with a semaphore bounding how many bytes may wait
 * for it.
 */
#include "runningmd5.h"

namespace {

constexpr int kMaxBacklogBytes = 2 * 1024 * 1024;

} // namespace

RunningMd5::RunningMd5()
    : m_context(EVP_MD_CTX_new(), EVP_MD_CTX_free)
    , m_backlogRoom(kMaxBacklogBytes)
{
    EVP_DigestInit(m_context.get(), EVP_md5());
    // One thread takes the pieces in their order.
    m_thread.setMaxThreadCount(1);
}

void RunningMd5::add(const QByteArray &bytes)
{
    // A piece above 2 MiB takes the whole room and no more; asking for its full size would block
    // forever.
    const int room = std::min(bytes.size(), kMaxBacklogBytes);
    m_backlogRoom.acquire(room);
    m_thread.start([this, bytes, room] {
        EVP_DigestUpdate(m_context.get(), bytes.constData(), bytes.size());
        m_backlogRoom.release(room);
    });
}

QString RunningMd5::finish()
{
    // The context belongs to the worker until the last piece is hashed.
    m_thread.waitForDone();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal(m_context.get(), digest, &size);
    return QByteArray(reinterpret_cast<const char *>(digest), int(size)).toHex();
}
