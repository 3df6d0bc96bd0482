#include "ksafe.h"

#include <QUrl>

namespace orx::ksafe {

bool KProcess::checkUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty()
           && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

} // namespace orx::ksafe
