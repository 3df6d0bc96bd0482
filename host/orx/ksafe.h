#pragma once

#include <QString>

namespace orx::ksafe {

/// Shows the folder in the desktop's file manager.
void exploreTo(const QString &folder);

class KProcess
{
public:
    /// Whether the text is an http or https address with a host.
    static bool checkUrl(const QString &url);
};

} // namespace orx::ksafe
