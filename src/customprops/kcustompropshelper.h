#pragma once

#include "common/writtenfiles.h"
#include "writecustomprops.h"

#include <functional>

class QObject;
class QThread;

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
    ///
    /// One edit of a copy runs at a time: a later one begins once the earlier one has ended and
    /// its callback has run, and then takes the copy when it is what it asks for.
    static void modifyCustomProps(const QString &filePath, const QString &subFolder,
                                  const CustomProps &properties, const SuccessCallback &onSuccess,
                                  const ErrorCallback &onError, int timeoutMs);

private:
    class KModifyCustomPropsHost;
    class KModifyCustomPropsWorker;

    static void startModify(const QString &sourcePath, const QString &subFolder,
                            const CustomProps &properties, const SuccessCallback &onSuccess,
                            const ErrorCallback &onError, int timeoutMs);
    /// Takes the copy when it was made from the source as it is with these properties, and
    /// otherwise prepares its edit; returns the edit's thread for the caller to start, or null
    /// when there is none.
    static QThread *takeOrEdit(const QString &sourcePath, const QString &copyPath,
                               const CustomProps &properties, const SuccessCallback &onSuccess,
                               const ErrorCallback &onError, int timeoutMs, QObject *edits);
    /// Edits the copy on a thread of its own, which the caller starts once it follows the thread's
    /// end, and calls back through a host on this thread. Without `edits`, once the application
    /// has shut down, it fails at once.
    static QThread *startWorker(const QString &sourcePath, const writtenfiles::Target &copy,
                                const CustomProps &properties, const SuccessCallback &onSuccess,
                                const ErrorCallback &onError, int timeoutMs, QObject *edits);
};

} // namespace kbexil
