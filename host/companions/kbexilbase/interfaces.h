#pragma once

#include "mrvlite/net/downloadrecords.h"

#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace mrvlite {
class KNetworkAccessManager;
}

// The services of the base-services library. Each export takes no argument and returns its service,
// or null once the application has shut down. All calls are made on the GUI thread.

class IUserInfoEvent
{
public:
    virtual void allInfoUpdated(const QVariantMap &info) = 0;

protected:
    ~IUserInfoEvent() = default;
};

struct UserInfoSetup
{
    QString moduleName;
    QString moduleVersion;
    QString infoUrl; ///< where the store tells what it knows about the user
};

struct IUserInfoQueryResult
{
    bool success = false;
    QString state; ///< "loggedIn", "loggedOut" or "failed"
    QVariantMap responseInfo;
};

/// Export "GetBexilUserInfo".
class IBexilUserInfo
{
public:
    using QueryReceiver = std::function<void(const IUserInfoQueryResult &)>;

    virtual bool isSetUp(const QString &moduleName) const = 0;
    virtual void setUp(const UserInfoSetup &setup) = 0;

    /// Adding a listener again has the information delivered again.
    virtual void addListener(const QString &moduleName, IUserInfoEvent *listener) = 0;
    virtual void removeListener(IUserInfoEvent *listener) = 0;

    /// Answers once, later. The store is asked when forced or when its last answer is void.
    virtual void queryAccountState(const QString &moduleName, QueryReceiver receiver,
                                   bool force) = 0;
    /// Asks the store again for the listeners, if any module has asked before.
    virtual void refresh() = 0;

protected:
    ~IBexilUserInfo() = default;
};

using BatchDownloadItem = kbexilresnetwork::DownloadArgs;

struct BatchDownloadRequest
{
    QString taskId;
    QList<BatchDownloadItem> items;
};

/// Export "GetBexilBatchDownload". Every subscriber hears about every task.
class IBexilBatchDownload
{
public:
    /// Does nothing while a task of that id is running. The first item that fails ends the task.
    virtual void start(const BatchDownloadRequest &request) = 0;
    /// Nothing more is reported about the task.
    virtual void cancel(const QString &taskId) = 0;

    // A `slot` is a signature as SLOT() spells it. It takes the task id, followed for a failure by
    // a kbexilresnetwork::DownloadFailInfo and for progress by the percent.
    virtual void subscribeSuccess(QObject *receiver, const char *slot) = 0;
    virtual void subscribeFailure(QObject *receiver, const char *slot) = 0;
    virtual void subscribeProgress(QObject *receiver, const char *slot) = 0;

protected:
    ~IBexilBatchDownload() = default;
};

/// Export "GetBexilNetWork".
class IBexilNetWork
{
public:
    using EventReceiver = std::function<void(const QVariantMap &)>;
    using LoadCompletion = std::function<void(bool loaded)>;
    using LoadProgress = std::function<void(double fraction)>;

    /// The completion is called once, later, after any progress. `progress` may be empty.
    virtual void loadPlugin(const QString &name, LoadCompletion completion,
                            LoadProgress progress) = 0;

    /// The sessions that one owner holds open at once.
    static constexpr int kSessionsPerOwner = 4;

    /// Posts the bytes "data" with the map "header", whose "Cookie" is a map as well, through the
    /// owner's network manager, which holds its cookies, and listens for server-sent events until
    /// the session is closed or its owner destroyed. The session's id; empty unless the address is
    /// http or https, and while the owner holds kSessionsPerOwner open.
    virtual QString openSession(const QUrl &url, const QVariantMap &params,
                                const QString &moduleName, const QString &moduleVersion,
                                QObject *owner, mrvlite::KNetworkAccessManager *network) = 0;
    /// The receiver gets {"session_id", "event", "data", "id"} for each event, first for those that
    /// have arrived already. A failed stream ends with the event "error" and a
    /// "network_error_code", as does one whose unread events, or one event, grow beyond
    /// mrvlite::kLargestPageBody bytes (with QNetworkReply::UnknownContentError).
    virtual void readSession(const QString &sessionId, EventReceiver receiver) = 0;
    virtual void closeSession(const QString &sessionId) = 0;

protected:
    ~IBexilNetWork() = default;
};

/// Export "GetBexilBase".
class IBexilBase
{
public:
    /// The members of a JSON object as the items of a URL query.
    virtual QString queryArgument(const QString &json) const = 0;
    /// Adds "recommendedFiles", the list in encoded form, to the answer.
    virtual void recommendedFiles(const QString &listJson, QVariantMap &answer) const = 0;

    /// A form of the text that is safe in addresses and settings files. It hides nothing.
    virtual QString encode(const QString &text) const = 0;
    virtual QString decode(const QString &encoded) const = 0;

protected:
    ~IBexilBase() = default;
};
