#pragma once

#include "fendral/kdownloadtask.h"

#include <QJsonObject>

/// The partner service's answer to whether the user belongs to some groups.
struct GroupMatchCacheEntry
{
    QString argInclude;
    QStringList result;
    bool bMatch = false;
    qint64 tsLast = 0;

    static GroupMatchCacheEntry fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
};

/// The user's profession as the partner service classifies it, kept for a week in the plug-in
/// settings.
class KUserProfessionHelper : public QObject
{
    Q_OBJECT

public:
    KUserProfessionHelper();

    /// "TAG_GROUP". Without a valid stored answer this starts a query and does not wait for it.
    QString getProfession();

private slots:
    // Each finds its KDownloadTask as the sender, and releases it.
    void onQueryInfoSuccess(TASKID id, const QString &url);
    void onQueryInfoError(TASKID id, const KDownloadErrorInfo &error);
    /// The task names the queried argument in its property "argInclude".
    void onQueryGroupMatchSuccess(TASKID id, const QString &url);
    void onQueryGroupMatchError(TASKID id, const KDownloadErrorInfo &error);

private:
    bool readStoredProfession();
    void storeProfession() const;
    void query();
    /// Null unless the sender is a task.
    const KDownloadTask *releaseSender();

    void loadGroupMatches();
    void storeGroupMatches() const;

    QString m_tag;
    QString m_group;
    QMap<QString, GroupMatchCacheEntry> m_groupMatches;
};
