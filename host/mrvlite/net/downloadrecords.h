#pragma once

#include "tolmar/filestamp.h"

#include <QMetaType>
#include <QStringList>

namespace kbexilresnetwork {

constexpr int kDefaultTimeoutMs = 60000;

enum class DownloadMode {
    Plain = 1,
    /// An archive whose `md5` belongs to the unpacked file, and so is not checked.
    Package = 2,
    /// The only mode in which `md5` is checked.
    Verified = 5,
};

struct DownloadArgs
{
    QString category;
    /// The longest silence of a server, in milliseconds; below 1 it is kDefaultTimeoutMs.
    int timeout = -1;
    QString moduleName;
    QString moduleVersion;
    QString resourceId;
    /// The caller's own; they tell requests for one resource apart.
    QString reservedText1;
    QString reservedText2;
    /// Hexadecimal, in either case; empty when unknown.
    QString md5;
    QString downloadKey;
    /// 0 when unknown.
    qint64 fileSize = 0;
    /// Tried in this order; only http and https are served.
    QStringList urls;
    /// Absolute.
    QString savePath;
    /// What the caller found at `savePath` when it chose it: the file goes there only while that
    /// still lies there, whatever addresses, retries and waits come between. By default the path
    /// was free.
    tolmar::JudgedTarget judged;
    /// What the caller calls the file; `savePath` alone says where it goes.
    QString fileName;
    /// Together with an MD5 and a size: a file at `savePath` is not to be taken for the download.
    bool checkFlag = false;
    DownloadMode mode = DownloadMode::Plain;
};

struct DownloadSuccessInfo
{
    QString savePath;
    /// The file's, in lower-case hexadecimal.
    QString md5;
};

/// The values of DownloadFailInfo::errorCode. Pages see the numbers.
enum DownloadError {
    UnsupportedUrl = 1,
    NetworkFailure = 2,
    ServerSilent = 3,
    HttpFailure = 4,
    ConnectionCut = 5,
    WrongSize = 6,
    WrongMd5 = 7,
    WriteFailure = 8,
    CompressedBody = 9,
};

struct DownloadFailInfo
{
    int errorCode = -1;
    /// 0 when no server answered.
    int httpStatusCode = 0;
    /// The address that was tried last.
    QString url;
    /// What went wrong, as a sentence for the user.
    QString description;
    /// The same, followed by the details.
    QString errorMsg;
    /// The beginning of the server's error page.
    QByteArray content;
    /// Whether the same request may well succeed later.
    bool retryable = false;
    bool bMd5Err = false;
    bool bUnzipErr = false;
    /// The whole file's MD5, in lower-case hexadecimal, when all that failed was putting it in
    /// place, since another file lay at the save path by then; empty otherwise.
    QString unplacedMd5;
    qint64 unplacedSize = 0;

    // `errorCode` and `description` as download lists show them.
    int errCode = 0;
    QString errDescription;
};

/// The record as one line for the log.
QString toDownloadFailText(const DownloadFailInfo &info);

} // namespace kbexilresnetwork

Q_DECLARE_METATYPE(kbexilresnetwork::DownloadFailInfo)
