#include "ksafe.h"

#include "journal.h"
#include "product.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace orx::ksafe {

void exploreTo(const QString &folder)
{
    journal::action("exploreTo", {{"path", folder}});
    // The desktop would open, or even run, anything that is not a folder.
    if (!product::isHalixShelllessMode() && QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool KProcess::checkUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty()
           && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

} // namespace orx::ksafe
