#pragma once

#include "orx/settings.h"

/// The plug-ins' values in the configuration centre, a group each.
class KCCPluginsSettings : public orx::kcc::KCCBaseSettings
{};
