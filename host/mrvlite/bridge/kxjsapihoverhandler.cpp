#include "kxjsapihoverhandler.h"

#include "kxwebviewasynjsobject.h"

#include <QLabel>

namespace {

constexpr int kLongestText = 1000;
constexpr int kMargin = 8;
constexpr QPoint kOffsetFromPointer(16, 16);

QLabel *showPreview(const QString &text, QWidget *page)
{
    auto *preview = new QLabel(page, Qt::ToolTip);
    preview->setTextFormat(Qt::PlainText);
    preview->setText(text.left(kLongestText));
    preview->setWordWrap(true);
    preview->setMargin(kMargin);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->move(QCursor::pos() + kOffsetFromPointer);
    preview->show();
    return preview;
}

} // namespace

KxJSApiHoverHandler::~KxJSApiHoverHandler()
{
    delete m_preview;
}

void KxJSApiHoverHandler::showHoverPreview(KxWebViewJSContext &context)
{
    delete m_preview;
    const QString text = context.getValue("text").toString();
    if (const KxWebViewJsApiRunner *container = jsObject()->container();
        container && !text.isEmpty())
        m_preview = showPreview(text, container->webView());
    getHoverPreviewStatus(context);
}

void KxJSApiHoverHandler::hideHoverPreview(KxWebViewJSContext &context)
{
    delete m_preview;
    getHoverPreviewStatus(context);
}

void KxJSApiHoverHandler::getHoverPreviewStatus(KxWebViewJSContext &context)
{
    setResult(context, {{g_str_callstatus, g_str_ok}, {"result", !m_preview.isNull()}});
}
