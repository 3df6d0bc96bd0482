#pragma once

#include "khalixdocumentrecords.h"
#include "khalixplugincollectinfomgr.h"
#include "mrvlite/app/kcoreapplication.h"

class KCloudSvrProxy;
class KHalixAppRunner;
class KHalixCloudFilesMgr;
class KHalixMainWindow;
class KHalixProcessHost;

/// The application object of the shell. It owns the main windows.
class KHalixApplication : public KCoreApplication
{
    Q_OBJECT

public:
    KHalixApplication(int &argc, char **argv);
    ~KHalixApplication() override;

    /// Null when the process has no such application object.
    static KHalixApplication *instance();

    /// The main window that holds the object, through its Qt parents; null when none does.
    static KHalixMainWindow *findRelativeHalixMainWindow(QObject *object);

    /// Null once the application has shut down.
    static KHalixProcessHost *processHost();
    /// Null when the app manager has no runner.
    KHalixAppRunner *halixAppRunner();

    KHalixMainWindow *createMainWindow();
    QList<KHalixMainWindow *> mainWindows() const;
    /// The active one, or else the first; null when there is none.
    KHalixMainWindow *currentMainWindow() const;
    /// The one that holds the object, which may be null, or else the current one.
    KHalixMainWindow *mainWindowFor(QObject *object) const;

    KHalixDocumentRecords *documentRecords() { return &m_documentRecords; }
    KHalixPluginCollectInfoMgr *getPluginCollectInfoMgr() { return &m_pluginCollectInfoMgr; }
    /// Each null once the application has shut down.
    KCloudSvrProxy *cloudSvrProxy();
    KHalixCloudFilesMgr *cloudFilesMgr();

    /// While an add-on runs a modal dialog, the tabs are greyed out. Calls nest.
    void setModal(bool modal);

    /// Deletes the windows first, with their pages and without any prompt.
    void shutDown() override;

private:
    QList<QPointer<QWidget>> m_mainWindows;
    KHalixDocumentRecords m_documentRecords;
    KHalixPluginCollectInfoMgr m_pluginCollectInfoMgr;
    int m_modalDepth = 0;
};
