#include "exports.h"

#include "khalixium/khalixpage.h"
#include "khalixium/khalixpluginwidgetfactory.h"
#include "mrvlite/app/kcoreapplication.h"
#include "mrvlite/web/kxcommonwebwidget.h"
#include "orx/journal.h"

namespace {

class PreloadPool : public QObject
{
public:
    ~PreloadPool() override
    {
        delete m_warmingPage;
        qDeleteAll(m_slots);
    }

    void reserve(const QString &key, const QString &cachePath)
    {
        if (m_slots.contains(key))
            return;
        auto *container = new KxWebViewContainer;
        container->createBrowser({}, cachePath);
        m_slots.insert(key, container);
    }

    void warm(const QString &key, KHalixPage::WidgetType type)
    {
        KHalixPluginWidgetFactory::Item *item = KHalixPluginWidgetFactory::item(type);
        if (!m_slots.value(key) || m_warmingPage || !item)
            return;
        KHalixPage *page = m_warmingPage = item->create(nullptr);
        if (!page)
            return;
        page->load();

        // The page gives the browser back when it dies, whether or not its script came up.
        QTimer::singleShot(mrvlite::KxCommonWebWidget::configuredLoadTimeout(), page,
                           &QObject::deleteLater);
        if (const auto *webWidget = page->findChild<mrvlite::KxCommonWebWidget *>())
            connect(webWidget, SIGNAL(loadFinished(bool)), page, SLOT(deleteLater()));
    }

    KxWebViewContainer *take(const QString &key)
    {
        return m_slots.contains(key) ? std::exchange(m_slots[key], nullptr) : nullptr;
    }

    bool recover(const QString &key, KxWebViewContainer *container)
    {
        if (!m_slots.contains(key) || m_slots.value(key))
            return false;
        container->setWebViewParent(nullptr);
        m_slots.insert(key, container);
        orx::journal::action("RecoveryContainer", {{"key", key}});
        return true;
    }

private:
    /// Null while a page has the key's browser.
    QHash<QString, KxWebViewContainer *> m_slots;
    QPointer<KHalixPage> m_warmingPage;
};

} // namespace

extern "C" Q_DECL_EXPORT void ReservePreloadContainer(const QString &key, const QString &cachePath)
{
    if (auto *pool = applicationService<PreloadPool>())
        pool->reserve(key, cachePath);
}

extern "C" Q_DECL_EXPORT void WarmPreloadContainer(const QString &key, int widgetType)
{
    if (auto *pool = applicationService<PreloadPool>())
        pool->warm(key, KHalixPage::WidgetType(widgetType));
}

extern "C" Q_DECL_EXPORT KxWebViewContainer *GetAvailablePreloadHalixContainer(const QString &key)
{
    auto *pool = applicationService<PreloadPool>();
    return pool ? pool->take(key) : nullptr;
}

extern "C" Q_DECL_EXPORT bool RecoveryContainer(const QString &key, KxWebViewContainer *container)
{
    auto *pool = applicationService<PreloadPool>();
    return pool && pool->recover(key, container);
}
