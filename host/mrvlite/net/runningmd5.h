#pragma once

#include <QSemaphore>
#include <QThreadPool>

#include <openssl/evp.h>

#include <memory>

/// The MD5 of bytes that arrive in pieces. Hashing takes about as long as receiving and storing
/// them, so it runs beside that work, on a thread of its own.
class RunningMd5
{
public:
    RunningMd5();

    /// Waits while the thread is too far behind.
    void add(const QByteArray &bytes);
    /// Lower-case hexadecimal. Nothing may be added afterwards.
    QString finish();

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX *)> m_context;
    QSemaphore m_backlogRoom;
    /// Last, because destroying it waits for work that uses the others.
    QThreadPool m_thread;
};
