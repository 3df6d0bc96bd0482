/*
 * Renders a failed download's record as one line of text for the log.
 */
#include "downloadrecords.h"

namespace kbexilresnetwork {

QString toDownloadFailText(const DownloadFailInfo &info)
{
    // All eight values go through one arg() call, so a "%20" or "%3" inside the address is not
    // taken for a placeholder.
    return QString("errorCode: %1, httpStatusCode: %2, description: %3, url : %4, bMd5Err %5, "
                   "bUnzipErr %6, errorMsg: %7, content: %8")
        .arg(QString::number(info.errorCode), QString::number(info.httpStatusCode),
             info.description, info.url, QString::number(info.bMd5Err),
             QString::number(info.bUnzipErr), info.errorMsg, QString::fromUtf8(info.content));
}

} // namespace kbexilresnetwork
