#pragma once

#include "onlinefontinfo.h"

enum class FontInstallResult { Installed = 0, NotUnpacked = 1, Md5Mismatch = 2 };

/// Makes the first entry of the font's downloaded package its font file, unless that exists. The
/// package is deleted whatever the result, and a failure leaves nothing else behind either. The
/// font's name has to be a single path element.
[[nodiscard]] FontInstallResult installOnlineFont(const OnlineFontInfo &font);
