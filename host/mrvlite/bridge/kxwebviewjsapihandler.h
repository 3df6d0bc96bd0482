#pragma once

#include "kxwebviewjscontext.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <utility>

class KxWebViewAsynJSObject;

inline constexpr char g_str_callstatus[] = "callstatus";
inline constexpr char g_str_ok[] = "ok";
inline constexpr char g_str_error[] = "error";
inline constexpr char g_str_errormsg[] = "errormsg";

/// An object whose slots that take one KxWebViewJSContext& are JS methods, whatever their access.
class KxWebViewJSApiHandler : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// The JS object that this handler serves: itself or its nearest such ancestor.
    KxWebViewAsynJSObject *jsObject();

    /// Calls named "NAME.method" reach this handler from now on. It may be null.
    void setHandler(const QString &name, QObject *handler);
    QStringList handlerNames() const { return m_handlers.keys(); }
    /// Splits a name at its last point: the text after it, and the handler named before it or null.
    std::pair<QString, QObject *> findHandler(const QString &dottedName) const;

    /// Runs the JS method of this name, the most derived class's; false when there is none.
    static bool invokeJsMethod(QObject *target, const QString &name, KxWebViewJSContext &context);

    static QVariantMap parseContextArgs(const KxWebViewJSContext &context);
    /// Merges the map's keys into the call's result.
    static void setResult(KxWebViewJSContext &context, const QVariantMap &map);
    /// As above for a map; any other value becomes the call's result.
    static void setResult(KxWebViewJSContext &context, const QVariant &value);

private:
    /// The index of the slot, or -1 when the name is not a JS method of the class.
    static int indexOfJsMethod(const QMetaObject *metaObject, const QString &name);

    QHash<QString, QPointer<QObject>> m_handlers;
    /// The slot indexes of the JS methods called so far.
    QHash<QString, int> m_jsMethods;
};
