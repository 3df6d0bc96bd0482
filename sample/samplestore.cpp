/*
 * Registers the routes first and starts the server last, so that no early request misses one.
 */
#include "samplestore.h"

#include "routes.h"

QUrl SampleStore::start()
{
    addAccountRoutes(m_server);
    addFontRoutes(m_server);
    addLibraryRoutes(m_server);
    // Must come before addTemplateRoutes(), which reads its picture from the resources registered
    // here.
    addWebRoutes(m_server);
    addTemplateRoutes(m_server);
    return m_server.start();
}
