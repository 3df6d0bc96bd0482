#pragma once

#include "kxopeningallowance.h"

#include <QObject>
#include <QPointer>

#include <memory>

class KxWebViewAsynJSObject;
class QWidget;

/// Runs a page's script for a JS object: what the JS object sees of its browser container.
class KxWebViewJsApiRunner : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The widget that shows the page; null once it is gone.
    virtual QWidget *webView() const = 0;

    /// The object that answers the page's calls, or null.
    KxWebViewAsynJSObject *jsObject() const;
    void setJsObject(KxWebViewAsynJSObject *object);

    /// Counts a new tab or dialog that the page opens; false when its allowance is spent for now,
    /// and then nothing is to open.
    bool takeOpening();
    /// From now on the page counts against the allowance of the page that opened it, so that the
    /// dialogs of a page cannot multiply what it may open.
    void shareOpenings(const KxWebViewJsApiRunner &opener);

signals:
    /// The page's function of this name is to be called with `text`; when `raw`, with the JSON
    /// value that the text holds, if it holds one.
    void pageFunctionCalled(const QString &name, const QString &text, bool raw);
    /// The document that the page showed is gone: a new one has started, a failed load has taken
    /// its place, or its renderer has ended. What that document asked of the host ends with it.
    void documentReplaced();

private:
    QPointer<QObject> m_jsObject;
    std::shared_ptr<KxOpeningAllowance> m_openings = std::make_shared<KxOpeningAllowance>();
};
