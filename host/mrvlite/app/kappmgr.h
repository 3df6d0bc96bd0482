#pragma once

#include "kappcontext.h"
#include "kappstoreproxy.h"

#include <QHash>
#include <QSharedPointer>

#include <memory>

/// One app of the app centre.
class KAppObject
{
public:
    explicit KAppObject(QVariantMap properties);

    QVariant property(const QString &key) const;
    /// False when the app's entry says "loaded": false.
    bool isLoaded() const;

private:
    QVariantMap m_properties;
};

class KAppRunner
{
public:
    virtual ~KAppRunner() = default;

    /// Whether the run was accepted.
    virtual bool run(const QString &appId, const QSharedPointer<KAppContext> &context) = 0;
};

/// The apps of "settings/apps.json" ({"ID": {properties}}) and the built-in "bexillibrary", whose
/// properties an entry of that name extends.
class KAppMgr
{
public:
    static constexpr char kLibraryAppId[] = "bexillibrary";

    /// Null without a host application.
    static KAppMgr *getInstance();

    void loadList();

    /// Null for an unknown app.
    const KAppObject *getApp(const QString &appId) const;

    KAppRunner *getAppRunner() const;
    void setAppRunner(std::unique_ptr<KAppRunner> runner);

    void notify(AppMgr::KAppNotify &notification) const;
    void setAppStoreProxy(std::unique_ptr<AppMgr::IKAppStoreProxy> proxy);

private:
    QHash<QString, std::shared_ptr<KAppObject>> m_apps;
    std::unique_ptr<KAppRunner> m_runner;
    std::unique_ptr<AppMgr::IKAppStoreProxy> m_appStoreProxy;
};
