#pragma once

#include <QString>

namespace orx {

namespace info {
QString version();
} // namespace info

namespace product {

/// The edition: "product/subVersionID" in the configuration centre, 0 by default.
int subVersionID();

/// Without a shell on screen nobody sees a window, and no outside program is started.
bool isHalixShelllessMode();
void setHalixShelllessMode(bool shellless);

} // namespace product
} // namespace orx
