#pragma once

#include <QString>

namespace os {

/// One hold of a mutex that all threads and processes of the machine share by its name. The hold
/// ends with this object or with its process, however that ends. Not recursive.
class NamedMutexLocker
{
public:
    /// Waits without a time limit.
    explicit NamedMutexLocker(const QString &name);
    ~NamedMutexLocker();
    Q_DISABLE_COPY_MOVE(NamedMutexLocker)

    /// False when the system could not provide the mutex.
    bool isLocked() const { return m_socket >= 0; }

private:
    int m_socket = -1;
};

} // namespace os
