#include "product.h"

#include "settings.h"

namespace orx {
namespace {

bool shelllessMode = false;

} // namespace

QString info::version()
{
    return HALIX_VERSION;
}

int product::subVersionID()
{
    return kcc::flushRead("product/subVersionID").toInt();
}

bool product::isHalixShelllessMode()
{
    return shelllessMode;
}

void product::setHalixShelllessMode(bool shellless)
{
    shelllessMode = shellless;
}

} // namespace orx
