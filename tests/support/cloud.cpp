/*
 * Puts dated files into the profile's cloud folder and picks the names out of listings.
 */
#include "cloud.h"

#include "profile.h"

#include <QDateTime>

namespace test {

QString addCloudFile(const QString &fileId, qint64 ctime)
{
    QFile file(writeFile(profilePath("cloud/" + fileId), "content"));
    // Append mode leaves the content in place, where a plain write mode would truncate it.
    EXPECT_TRUE(
        file.open(QIODevice::Append)
        && file.setFileTime(QDateTime::fromSecsSinceEpoch(ctime), QFile::FileModificationTime));
    return file.fileName();
}

QStringList namesOf(const QJsonArray &entries)
{
    QStringList names;
    for (const QJsonValue &entry : entries)
        names.append(entry["name"].toString());
    return names;
}

} // namespace test
