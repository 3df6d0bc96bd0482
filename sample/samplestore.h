#pragma once

#include "loopbackserver.h"

/// A small store that stands in for the real service.
class SampleStore
{
public:
    /// The store's origin; empty when it cannot listen.
    QUrl start();

private:
    LoopbackServer m_server;
};
