#pragma once

#include "mrvlite/app/kappmgr.h"

class KHalixPage;

/// Starts an app in a new tab: as a page of the app's "widgetType", or else as a plain tab.
/// An app's "closeAfterOpen" has its page make way for the first plug-in page that it opens.
class KHalixAppRunner : public QObject, public KAppRunner
{
    Q_OBJECT

public:
    bool run(const QString &appId, const QSharedPointer<KAppContext> &context) override;

    /// The first half of run(): the page has its parameters but is not loaded. Null on failure.
    static KHalixPage *addAppPage(const QString &appId, const KAppContext &context);

public slots:
    /// Runs the app from that entry, with parameters from KAppContext::switchMapToString.
    void on_processHost_halixRunApp(const QString &appId, const QString &entry,
                                    const QString &params);
};
