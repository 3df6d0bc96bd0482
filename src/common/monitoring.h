#pragma once

#include "companions/ulvenbox/sremonitorrecord.h"

/// Hands the record to the monitoring library, unless that is absent or the platform monitors by
/// other means.
void postMonitorRecord(const SREMonitorRecord &record);
