#pragma once

#include <QString>

namespace orx::ksafe {

/// Shows the folder in the desktop's file manager.
void exploreTo(const QString &folder);

/// Whether the desktop or the suite may be handed the local path on a page's word: a folder, or a
/// file that is no launcher, script or program, neither by its name nor by its content, and that
/// nobody may execute. False for a path that does not exist.
bool mayOpen(const QString &path);

class KProcess
{
public:
    /// Whether the text is an http or https address with a host.
    static bool checkUrl(const QString &url);
};

} // namespace orx::ksafe
