/*
 * Builds the payload maps that go with the download events; the failure with a URL extends the
 * plain one.
 */
#include "downloadevents.h"

namespace downloadevents {

QVariantMap progress(const QString &id, int percent)
{
    // Without the cast, integer division would give 0 below 100; with it, 45 becomes 0.45.
    return {{"id", id}, {"progress", float(percent) / kWholePercent}};
}

QVariantMap failure(const QString &id, const kbexilresnetwork::DownloadFailInfo &info)
{
    return {{"id", id},
            {"errorCode", int(info.errorCode)},
            {"httpStatusCode", info.httpStatusCode},
            {"description", info.description}};
}

QVariantMap failureWithUrl(const QString &id, const kbexilresnetwork::DownloadFailInfo &info)
{
    QVariantMap payload = failure(id, info);
    payload.insert("url", info.url);
    return payload;
}

} // namespace downloadevents
