#pragma once

#include "writecustomprops.h"

#include <functional>

namespace kbexil {

class KCustomPropsHelper
{
public:
    using SuccessCallback = std::function<void(const QString &source, const QString &copy)>;
    using ErrorCallback =
        std::function<void(const QString &source, const KModifyCustomPropsErrorInfo &error)>;

    KCustomPropsHelper() = delete;

    /// Makes a copy of the package with these properties, on a thread of its own, in the sub-folder
    /// of this name beside it. A copy that is already there is taken as it is when it was made
    /// from the source as it is now and with the same properties; otherwise it is made again.
    ///
    /// Call it on the GUI thread. Exactly one of the callbacks runs there, perhaps before this
    /// returns, unless the application shuts down while the edit runs: once it has shut down, the
    /// error callback comes at once. They may outlive the caller, and have to guard what they
    /// capture. An edit that has timed out goes on, and may still leave its copy.
    static void modifyCustomProps(const QString &filePath, const QString &subFolder,
                                  const CustomProps &properties, const SuccessCallback &onSuccess,
                                  const ErrorCallback &onError, int timeoutMs);

private:
    class KModifyCustomPropsHost;
    class KModifyCustomPropsWorker;

    static void startModify(const QString &sourcePath, const QString &subFolder,
                            const CustomProps &properties, const SuccessCallback &onSuccess,
                            const ErrorCallback &onError, int timeoutMs);
    /// Edits the copy on a thread of its own, and calls back through a host on this thread.
    static void startWorker(const QString &sourcePath, const QString &copyPath,
                            const CustomProps &properties, const SuccessCallback &onSuccess,
                            const ErrorCallback &onError, int timeoutMs);
};

} // namespace kbexil
