/*
 * Builds a dialog around one browser container, wires the JS interface from the factory to the
 * dialog's close and reload, and starts the browser only in showPage().
 */
#include "kxcommonwebdialog.h"

#include "kxwebviewcontainer.h"
#include "mrvlite/bridge/kxcommonjsapi.h"

#include <QScreen>
#include <QVBoxLayout>

namespace mrvlite {

KxCommonWebDialog::KxCommonWebDialog(ApiFactory factory, QWidget *parent, int width, int height,
                                     bool modal, bool resizable)
    : QDialog(parent)
    , m_container(new KxWebViewContainer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(modal);
    // The screen is applied last and so wins over the minimum: on a screen with 1920x1040
    // available, 3000x50 becomes 1920x120.
    const QSize size =
        QSize(width, height).expandedTo({160, 120}).boundedTo(screen()->availableSize());
    if (resizable)
        resize(size);
    else
        setFixedSize(size);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_container->webView());
    connect(m_container, &KxWebViewContainer::titleChanged, this, &QWidget::setWindowTitle);

    KxCommonJsApi *api = factory(m_container);
    api->init();
    m_container->setJsObject(api);
    connect(api, &KxCommonJsApi::closeRequested, this, &QWidget::close);
    connect(api, &KxCommonJsApi::reloadRequested, this, [this] { m_container->reload(true); });
}

void KxCommonWebDialog::showPage(const QString &url, KxWebViewJsApiRunner &opener)
{
    // The allowance is shared before the page can run and open anything.
    m_container->shareOpenings(opener);
    const auto *browser = qobject_cast<KxWebViewContainer *>(&opener);
    // An opener that is no container has no cache path to give; the empty one selects the default
    // profile.
    m_container->createBrowser(url, browser ? browser->cachePath() : QString());
    show();
}

} // namespace mrvlite
