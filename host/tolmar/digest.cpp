#include "digest.h"

namespace tolmar {

bool sameDigest(const QString &first, const QString &second)
{
    return !first.isEmpty() && first.compare(second, Qt::CaseInsensitive) == 0;
}

} // namespace tolmar
