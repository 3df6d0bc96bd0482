/*
 * Maps store font names to files in one shared folder.
 */
#include "onlinefontfolder.h"

#include "orx/dirs.h"
#include "tolmar/files.h"

#include <QFileInfo>

QString onlineFontFolder()
{
    return orx::dirs::officeHome() + "/bexilFonts";
}

QString onlineFontFilePath(const QString &name)
{
    return QString("%1/%2.ttf").arg(onlineFontFolder(), name);
}

bool hasOnlineFontFile(const QString &name)
{
    // The name is tested first, so one with a separator never reaches the disk.
    return tolmar::isSinglePathElement(name) && QFileInfo(onlineFontFilePath(name)).isFile();
}
