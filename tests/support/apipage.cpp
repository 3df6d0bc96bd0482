#include "apipage.h"

#include "mrvlite/util/jsonhelper.h"
#include "window.h"

#include <QCoreApplication>

namespace test {

ApiPage::ApiPage()
    : m_page(openPage(KHalixPage::WidgetType::App))
    , m_container(new KxWebViewContainer(m_page))
{
    QObject::connect(m_container, &KxWebViewContainer::pageFunctionCalled, m_container,
                     [this](const QString &name, const QString &text) {
                         m_heard[name].append(JsonHelper::parseValue(text).value_or(text));
                     });
}

ApiPage::~ApiPage()
{
    close();
}

KHalixPage *ApiPage::page() const
{
    return qobject_cast<KHalixPage *>(m_page);
}

void ApiPage::close()
{
    if (m_page)
        m_page->close();
    delete m_page;
}

QJsonValue ApiPage::call(const QString &method, const QVariantMap &args)
{
    // Through JSON, so that the arguments have the types that a real page's would have.
    KxWebViewJSContext context(
        JsonHelper::convertStringToQJson(JsonHelper::variantMapSerialize(args)).toVariantMap());
    EXPECT_TRUE(m_container->jsObject()->handleMethod(method, context)) << "no method " << method;
    return context.hasResult() ? json(context.resultText()) : kNoAnswer;
}

QJsonValue ApiPage::ask(const QString &method, QVariantMap args)
{
    const QString callback = QString("callback%1").arg(m_callbackCount++);
    args.insert("callback", callback);
    call(method, args);
    const QJsonValue answer = waitToHear(callback);
    // A page that awaits an answer calls again in a later turn of the loop, once what the turn of
    // the answer posted has been delivered.
    QCoreApplication::sendPostedEvents();
    return answer;
}

QJsonValue ApiPage::waitToHear(const QString &name, int index) const
{
    EXPECT_TRUE(waitFor([&] { return heard(name).size() > index; })) << name << " was not called";
    return heard(name).at(index);
}

} // namespace test
