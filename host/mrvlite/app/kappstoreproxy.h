#pragma once

#include <QVariantMap>

class KAppContext;
class KAppObject;

namespace AppMgr {

/// A question to the app manager, which answers in `result`.
struct KAppNotify
{
    /// QueryServices answers "appstore_proxy", when the host has one.
    enum Id { QueryServices = 10000 };

    Id id;
    QVariantMap result;
};

/// The app store's side of the user's quick-access list ("Home - My Applications").
class IKAppStoreProxy
{
public:
    enum class Operation {
        /// Answers the list of app ids.
        ListQuickAccess = 2,
        /// Appends the app, under the context's parameter "entryId".
        AddToQuickAccess = 3,
    };

    virtual ~IKAppStoreProxy() = default;

    virtual bool execute(Operation operation, QVariant &answer, const KAppContext &context,
                         const KAppObject *app) = 0;
};

/// Keeps the list as "quickaccess/apps" in the common settings.
class KAppStoreProxy : public IKAppStoreProxy
{
public:
    bool execute(Operation operation, QVariant &answer, const KAppContext &context,
                 const KAppObject *app) override;
};

} // namespace AppMgr

Q_DECLARE_METATYPE(AppMgr::IKAppStoreProxy *)
