#pragma once

#include "orx/dirs.h"

class KxWebViewContainer;

/// The preloaded-browser add-on: a pool with room for one browser under each reserved key.
namespace khalixcefpreload {

inline constexpr char kPluginName[] = "khalixcefpreload";
inline constexpr char kFileName[] = "kvarnis";
inline constexpr char kFolder[] = "./addons/kvarnis";
inline constexpr char kStorePoolKey[] = "bexilPagePreCreateBrowser";

/// The cache folder of the store's browsers. A preloaded one must share their cookies and storage.
inline QString storeCachePath()
{
    return orx::dirs::addonData() + "/bexils";
}

/// "ReservePreloadContainer": from now on the pool keeps a browser for the key.
using ReserveFunction = void (*)(const QString &key, const QString &cachePath);

/// "WarmPreloadContainer": unless a page has taken the key's browser, lets a hidden page of this
/// widget type load in it, so that the next page finds its web application running.
using WarmFunction = void (*)(const QString &key, int widgetType);

/// "GetAvailablePreloadHalixContainer": the caller owns the answer, which may be null.
using TakeFunction = KxWebViewContainer *(*)(const QString &key);

/// "RecoveryContainer": true when the pool has taken the container over.
using RecoverFunction = bool (*)(const QString &key, KxWebViewContainer *container);

} // namespace khalixcefpreload
