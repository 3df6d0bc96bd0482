#include "khalixbexilpagecreate.h"

#include "mrvlite/app/kcoreapplication.h"

#include <QResource>

KHalixBexilPageCreate &KHalixBexilPageCreate::instance()
{
    static KHalixBexilPageCreate instance;
    return instance;
}

void KHalixBexilPageCreate::init(const QString &addOnDir)
{
    if (!m_resourceFile.isEmpty())
        return;
    m_resourceFile = addOnDir + "/mui/default/icons.data";
    KCoreApplication::instance()->translator()->installTranslation(addOnDir + "/mui/",
                                                                   {"kbexilpage"});
    QResource::registerResource(m_resourceFile);
}

KHalixBexilPageCreate::~KHalixBexilPageCreate()
{
    if (!m_resourceFile.isEmpty())
        QResource::unregisterResource(m_resourceFile);
}
