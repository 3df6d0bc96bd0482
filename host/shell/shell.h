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
    /// Opens what a later start on the same profile was asked for, in this shell's window.
    void takeArguments(const QStringList &arguments);

private:
    void createWindow();
    /// Empty, or one line that says what could not be opened.
    QString open(const Options &options);
    KHalixPage *addPage(PageName name);
    bool openPage(PageName name, const QString &command = {});

    QLibrary m_addOn;
    KHalixMainWindow *m_window = nullptr;
};
