#pragma once

#include "onlinefontinfo.h"

// The registry tells the suite's programs which store fonts are installed: their names in the
// common settings, and their records in the encrypted file "fontsdata".

/// By font name. Size, MD5 and download key are not kept.
using OnlineFontRecords = QMap<QString, OnlineFontInfo>;

/// Records a font that has been installed, in place of an older record of its name. Waits while
/// another process does the same. A failure is only logged.
void updateOnlineFontRegistry(const OnlineFontInfo &font);

/// The well-formed records in the file's decrypted text, as far as that can be read.
OnlineFontRecords parseOnlineFontCache(const QByteArray &text);
