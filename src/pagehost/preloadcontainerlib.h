#pragma once

#include <QLibrary>
#include <QPointer>

class KxWebViewContainer;

/// The preloaded-browser add-on. Without it, no container is available and none is taken back.
class PreloadContainerLib
{
public:
    PreloadContainerLib();

    KxWebViewContainer *GetAvailablePreloadHalixContainer(const QString &key) const;
    bool RecoveryContainer(const QString &key, KxWebViewContainer *container) const;

private:
    template<typename Function>
    Function resolve(const char *name) const;

    QPointer<QLibrary> m_library;
};

/// Loads the add-on on first use. A failed load is not tried again.
const PreloadContainerLib &cefPreloadLib();
