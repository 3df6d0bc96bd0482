#pragma once

#include "mrvlite/bridge/kxcommonjsapi.h"
#include "mrvlite/web/kxwebviewcontainer.h"
#include "support/testing.h"

class KHalixPage;

namespace test {

/// Plays a page's script without starting a browser: it calls a JS interface through its dispatch
/// and records the page functions that the interface calls.
class ApiPage
{
public:
    /// Opens a tab in the main window whose page holds a browser container.
    ApiPage();
    /// Closes it.
    ~ApiPage();
    Q_DISABLE_COPY_MOVE(ApiPage)

    /// Constructs an interface for the container, with these further arguments, and initialises it.
    template<typename Api, typename... Args>
    Api *serve(Args... args)
    {
        auto *api = new Api(m_container, args...);
        api->init();
        m_container->setJsObject(api);
        return api;
    }

    KHalixPage *page() const;
    KxWebViewContainer *container() const { return m_container; }
    /// Destroys the page with its interface now.
    void close();

    /// The immediate answer, or kNoAnswer. Fails the test when there is no such method.
    QJsonValue call(const QString &method, const QVariantMap &args = {});
    /// Calls with a fresh "callback" and waits for what it receives, and for the end of the turn
    /// that gave it. Calls without waiting come in one turn, as a page's calls of one turn do.
    QJsonValue ask(const QString &method, QVariantMap args = {});

    /// What the page function has received so far: JSON is parsed, any other text is kept.
    QJsonArray heard(const QString &name) const { return m_heard.value(name); }
    /// Waits for that call of the page function.
    QJsonValue waitToHear(const QString &name, int index = 0) const;

private:
    QPointer<QWidget> m_page;
    QPointer<KxWebViewContainer> m_container;
    QHash<QString, QJsonArray> m_heard;
    int m_callbackCount = 0;
};

} // namespace test
