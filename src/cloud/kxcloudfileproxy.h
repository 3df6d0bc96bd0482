#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class KxSornAsyncReceiver;
struct KCloudArgPackage;

namespace qlx::sorn {
class GetInfoListResult;
class GroupInfo;
} // namespace qlx::sorn

/// Lists the user's cloud storage through the host's cloud service.
///
/// Each callback comes later, on the GUI thread, and at most once; none comes after this object is
/// destroyed. After a failure its other arguments are empty.
class KxCloudFileProxy : public QObject
{
    Q_OBJECT

public:
    using FilesCallback = std::function<void(bool ok, const QJsonArray &files)>;
    using GroupCallback = std::function<void(bool ok, const qlx::sorn::GroupInfo &group)>;
    using FolderCallback = std::function<void(bool ok, const QString &groupId,
                                              const qlx::sorn::GetInfoListResult &content)>;

    explicit KxCloudFileProxy(QObject *parent);

    /// The newest files of the folder that the names lead to, as {"type", "id", "name", "time"}.
    void listFolderFiles(const QStringList &path, int limit, const FilesCallback &callback);
    /// The user's group of the type "special".
    void getGroupInfoList(const GroupCallback &callback);
    void getInfoList(const QString &groupId, const QString &parentId,
                     const FolderCallback &callback);

public slots:
    void onLoginStatusChanged();

private:
    struct Listing
    {
        /// The folders that are still to be entered.
        QStringList path;
        int limit;
        FilesCallback callback;
    };

    void walkFolderPath(const QString &groupId, const QString &parentId, const Listing &listing);
    void onFolderLevelListed(const QString &groupId, const qlx::sorn::GetInfoListResult &content,
                             Listing listing);

    /// The callback gets null unless the call succeeded and the result's state says so too.
    template<typename Result>
    void asyncCall(const QString &method, const KCloudArgPackage &package,
                   const std::function<void(const Result *)> &callback);

    QString m_userId;
    QPointer<KxSornAsyncReceiver> m_receiver;
};
