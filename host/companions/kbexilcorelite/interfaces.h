#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

class IBexilResourceApplier;
class QDialog;
class QWidget;

namespace mrvlite {
class KCookieJar;
}

// The services of the store-core library. All calls are made on the GUI thread unless one says
// otherwise. A `slot` is a signature as SLOT() spells it.

class IKBexilRequestAuthHelper
{
public:
    /// Requests that use this jar carry the account's cookies from now on, to the store and its
    /// partners only.
    virtual void authorize(mrvlite::KCookieJar *jar) = 0;

protected:
    ~IKBexilRequestAuthHelper() = default;
};

class IKBexilAccountService
{
public:
    /// These three are safe on any thread.
    virtual bool isLoggedIn() const = 0;
    virtual QString userId() const = 0;
    /// As in a Cookie header: "a=1;b=2".
    virtual QString cookies() const = 0;

    /// The slot takes no argument.
    virtual void connectLoginStatusChange(QObject *receiver, const char *slot) = 0;

    /// A page has had the host sign the user in or out, with these arguments.
    virtual void afterLogin(const QVariantMap &args) = 0;
    virtual void afterLogout(const QVariantMap &args) = 0;

    virtual IKBexilRequestAuthHelper *requestAuthHelper() = 0;

protected:
    ~IKBexilAccountService() = default;
};

/// Its dynamic properties are the properties that all pages share.
class IKBexilShellThemeStyleHelper : public QObject
{
public:
    using QObject::QObject;

    virtual void registerModule(const QString &moduleName, const QString &info) = 0;
};

/// Follows how far each web page has come.
class IKBexilPageStateListener
{
public:
    enum class PageKind { WebApp = 1 };
    enum class State {
        Opened = 0,
        BrowserAttached = 1,
        Loaded = 2,
        LoadFailed = 3,
        ScriptReady = 4,
    };

    virtual void registerPage(QObject *page, PageKind kind) = 0;
    /// Ignored for a page that was not registered.
    virtual void reportState(QObject *page, State state, const QString &appId) = 0;

protected:
    ~IKBexilPageStateListener() = default;
};

/// Export "GetIKBexilCoreLite": takes no argument, is safe on any thread, and returns null once the
/// application has shut down. Its meta-object has BroadcastMessage(QString name, QVariantMap data).
class IKBexilCoreLite : public QObject
{
public:
    /// Empty when the module group has no configuration.
    virtual QJsonObject combinedConfig(qint64 moduleGroupId) const = 0;
    /// Safe on any thread.
    virtual QVariant configValue(qint64 moduleId, const QString &key,
                                 const QVariant &defaultValue) const = 0;
    /// The slot takes (qint64 revision, qint64 moduleGroupId) whenever the group changes.
    virtual void watchModuleGroup(qint64 moduleGroupId, QObject *receiver, const char *slot) = 0;
    virtual bool isCombinedConfigReady() const = 0;

    /// When the window closes, the listener's slot onBexilUnifyPayClosed() is called, if it has
    /// one, from a sender that carries the "jsListenCloseID" of `args` as a property.
    virtual void openUnifyPayWindow(const QString &url, const QString &moduleName, QWidget *parent,
                                    QObject *listener, const QVariantMap &args) = 0;
    /// Not shown yet; deletes itself when it has been closed.
    virtual QDialog *createFontLicenseDialog(QWidget *parent, const QString &resourceType) = 0;

    /// A child of the JS interface, or null when the store core has no handler of that name.
    virtual QObject *createJsHandler(const QString &name, QObject *jsInterface) = 0;

    /// Safe on any thread.
    virtual IKBexilAccountService *accountService() = 0;
    /// Null for a type that the store core cannot apply. The applier belongs to the JS interface,
    /// and reports to its slot onPublishApplyResult(ApplyResultInfo).
    virtual IBexilResourceApplier *resourceApplier(const QString &resType,
                                                   QObject *jsInterface) = 0;
    virtual IKBexilShellThemeStyleHelper *shellThemeStyleHelper() = 0;
    virtual IKBexilPageStateListener *pageStateListener() = 0;
};
