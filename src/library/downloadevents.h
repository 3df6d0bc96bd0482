#pragma once

#include "mrvlite/net/downloadrecords.h"

#include <QVariantMap>

/// The events by which a library page learns about downloads, and what their payloads share. An
/// `id` is the store's id of the resource.
namespace downloadevents {

inline constexpr char kStart[] = "downloadStart";
inline constexpr char kProgress[] = "updateDownloadPercent";
inline constexpr char kComplete[] = "downloadComplete";
inline constexpr char kFailed[] = "downloadFailed";
inline constexpr char kCanceled[] = "downloadCanceled";

inline constexpr int kWholePercent = 100;

/// "id", and "progress" from 0 to 1.
QVariantMap progress(const QString &id, int percent);

/// "id", "errorCode", "httpStatusCode" and "description".
QVariantMap failure(const QString &id, const kbexilresnetwork::DownloadFailInfo &info);
QVariantMap failureWithUrl(const QString &id, const kbexilresnetwork::DownloadFailInfo &info);

} // namespace downloadevents
