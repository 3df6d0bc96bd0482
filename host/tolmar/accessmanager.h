#pragma once

#include <QString>

class KAccessManager
{
public:
    /// A path is trusted when it is absolute and the user can read it or could create it.
    bool authorize(const QString &path) const;
};

const KAccessManager *GetAccessManager();
