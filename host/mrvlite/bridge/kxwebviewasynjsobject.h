#pragma once

#include "kxwebviewjsapihandler.h"
#include "kxwebviewjsapirunner.h"

/// The object behind a page's `window.halix`. Besides its JS methods and its handlers', a page may
/// raise the one signal, taking a bool, that a subclass names in Q_CLASSINFO("JsSignal", "name").
class KxWebViewAsynJSObject : public KxWebViewJSApiHandler
{
    Q_OBJECT

public:
    /// The container becomes the object's Qt parent.
    explicit KxWebViewAsynJSObject(KxWebViewJsApiRunner *container);

    /// Null once the container is gone.
    KxWebViewJsApiRunner *container() const { return m_container; }

    /// Registers the host's handler objects.
    virtual void initHandlers();

    /// Performs a call; false when there is no such method.
    virtual bool handleMethod(const QString &name, KxWebViewJSContext &context);

    /// Calls the page's function of this name with the text. An empty name does nothing.
    virtual void callbackToJS(const QString &name, const QString &text);
    /// Calls it with the JSON value that the text holds, or with the text when it holds none.
    void callbackToJSRaw(const QString &name, const QString &json);
    /// Hands the result of a call that has returned to the function that the call named "callback".
    void publishResult(const KxWebViewJSContext &context);

private:
    bool raiseJsSignal(const QString &name, const QVariant &argument);
    void callPageFunction(const QString &name, const QString &text, bool raw);

    QPointer<KxWebViewJsApiRunner> m_container;
};
