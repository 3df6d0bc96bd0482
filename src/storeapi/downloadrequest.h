#pragma once

#include "kdownloadinfo.h"

// What the download methods of the store and of the library read from a call.

inline constexpr char kStoreModuleName[] = "kbexilpage";

/// "url", followed by "subUrls"; never an empty list.
QStringList readDownloadUrls(const QVariantMap &args);

/// What the record of written files knows the request by (writtenfiles::requestKey).
QString recordedRequest(const kbexilresnetwork::DownloadArgs &args);

/// The call's "size"; 0, the size of a file that is not known, for any number below 1.
qint64 readFileSize(const QVariantMap &args);

/// A request with the call's addresses, "wdid", "md5", "size" and "downloadKey".
kbexilresnetwork::DownloadArgs readDownloadArgs(const QVariantMap &args, const QString &category,
                                                const QString &moduleName);

/// The task id as a page is told it: "-1" when no task was started.
QString taskIdAnswer(const QString &taskId);

struct TemplateRequest
{
    /// Without the forbidden characters.
    QString fileName;
    kbexilresnetwork::DownloadArgs args;
    TemplateOpenOptions options;

    /// The first address, percent-decoded.
    QString decodedUrl() const;
    /// Whether it has an address, and a name that a file may have.
    bool hasAddressAndFileName() const;
};

/// Whether the two ask for the same file in the same way: what a page reads from its call, with
/// the MD5 in either letter case and a size of 0 for an unknown one.
bool areAlike(const TemplateRequest &first, const TemplateRequest &second);

/// The three flags of the options keep their defaults: each kind of page reads its own.
TemplateRequest readTemplateRequest(const QVariantMap &args, const QString &moduleName);
