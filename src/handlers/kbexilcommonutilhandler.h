#pragma once

#include "mrvlite/bridge/kxjsapiutilhandler.h"

#include <QSharedPointer>

class KAppContext;

/// The handler "common.util": the apps of the app centre, files and links.
class KBexilCommonUtilHandler : public KxJSApiUtilHandler
{
    Q_OBJECT

public:
    using KxJSApiUtilHandler::KxJSApiUtilHandler;

public slots:
    void canOpenApp(KxWebViewJSContext &context);
    /// Answers that the app was handed to the runner, whatever that makes of it.
    void openApp(KxWebViewJSContext &context);
    /// Looks for a bare file name on the desktop.
    void isFileExist(KxWebViewJSContext &context);
    /// Ignores anything but a web address.
    void innerOpenUrl(KxWebViewJSContext &context) override;

private:
    QSharedPointer<KAppContext> buildAppContext(const QVariantMap &args);
};
