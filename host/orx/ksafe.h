#pragma once

#include <QString>

namespace orx::ksafe {

class KProcess
{
public:
    /// Whether the text is an http or https address with a host.
    static bool checkUrl(const QString &url);
};

} // namespace orx::ksafe
