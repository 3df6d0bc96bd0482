#include "samplestore.h"

#include "routes.h"

QUrl SampleStore::start()
{
    addWebRoutes(m_server);
    return m_server.start();
}
