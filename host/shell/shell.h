#pragma once

#include "options.h"

#include <QCoreApplication>
#include <QLibrary>

class KHalixMainWindow;
class KHalixPage;

/// Loads the add-on, opens the window with its pages, and unloads the add-on again when it dies.
class Shell
{
    Q_DECLARE_TR_FUNCTIONS(Shell)

public:
    Shell();
    ~Shell();
    Q_DISABLE_COPY_MOVE(Shell)

    /// Empty, or one line that says why the shell cannot run.
    QString start(const Options &options);

private:
    void createWindow();
    KHalixPage *addPage(PageName name);
    bool openPage(PageName name, const QString &command = {});

    QLibrary m_addOn;
    KHalixMainWindow *m_window = nullptr;
};
