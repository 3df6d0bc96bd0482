#pragma once

#include <QString>

namespace tolmar {

/// Whether two hexadecimal digests are the same, whatever the case of their letters. An empty one
/// matches nothing, since it stands for a file that could not be read or a digest that is unknown.
bool sameDigest(const QString &first, const QString &second);

} // namespace tolmar
