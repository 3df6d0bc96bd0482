#pragma once

#include "support/testing.h"

namespace test {

/// The folder of the cloud templates, as the start of a file id.
inline const QString kCloudTemplates = "我的资源/模板/";

/// Puts a file with this creation time into the profile's cloud storage and returns its path.
QString addCloudFile(const QString &fileId, qint64 ctime = 1000);

/// The "name" of each entry of a listing.
QStringList namesOf(const QJsonArray &entries);

} // namespace test
