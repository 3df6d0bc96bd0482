#pragma once

#include "mrvlite/app/kappmgr.h"

class KHalixPage;

/// Starts an app in a new tab: as a page of the app's "widgetType", or else as a plain tab.
class KHalixAppRunner : public KAppRunner
{
public:
    bool run(const QString &appId, const QSharedPointer<KAppContext> &context) override;

    /// The first half of run(): the page has its parameters but is not loaded. Null on failure.
    static KHalixPage *addAppPage(const QString &appId, const KAppContext &context);
};
