#pragma once

#include "onlinefontinfo.h"

// The registry tells the suite's programs which store fonts are installed: their names in the
// common settings, and their records in the encrypted file "fontsdata".

/// By font name. Size, MD5 and download key are not kept.
using OnlineFontRecords = QMap<QString, OnlineFontInfo>;

/// Records a font that is being installed, in place of an older record of its name, before its
/// file is put in place. Waits while another thread or process does the same. False, and logged,
/// when either list could not be written. Any thread.
[[nodiscard]] bool updateOnlineFontRegistry(const OnlineFontInfo &font);

/// The well-formed records in the file's decrypted text, as far as that can be read.
OnlineFontRecords parseOnlineFontCache(const QByteArray &text);
