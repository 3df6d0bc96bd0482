#pragma once

#include "kxwebviewjsapihandler.h"

class QLabel;

/// The handler "common.hoverhandler": a preview beside the pointer, which may reach beyond the
/// page. Each method's "result" says whether the preview is showing.
class KxJSApiHoverHandler : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    using KxWebViewJSApiHandler::KxWebViewJSApiHandler;
    ~KxJSApiHoverHandler() override;

private slots:
    /// "text", shown as plain text.
    void showHoverPreview(KxWebViewJSContext &context);
    void hideHoverPreview(KxWebViewJSContext &context);
    void getHoverPreviewStatus(KxWebViewJSContext &context);

private:
    QPointer<QLabel> m_preview;
};
