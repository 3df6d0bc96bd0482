#pragma once

#include "interfaces.h"

#include <QObject>

/// One request to load a plug-in. It starts from the event loop, and deletes itself when it has
/// reported its end. Deleting it earlier drops the callbacks unused.
class PluginLoad : public QObject
{
public:
    using Completion = IBexilNetWork::LoadCompletion;
    using Progress = IBexilNetWork::LoadProgress;

    PluginLoad(const QString &name, Completion completion, Progress progress, QObject *parent);

private:
    void start(const QString &name);
    void finish(bool loaded);

    Completion m_completion;
    Progress m_progress;
};
