#pragma once

#include <QString>

/// Where the store's fonts are installed. Every process of the suite shares it; it need not exist.
QString onlineFontFolder();

/// The file of the store font of this name, whatever the format of the font.
QString onlineFontFilePath(const QString &name);

/// Whether that file exists. False for a name that would lead out of the folder.
bool hasOnlineFontFile(const QString &name);
