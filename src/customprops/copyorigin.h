#pragma once

#include "writecustomprops.h"

namespace kbexil {

/// What an edited copy was made from: the source as it was then, and the properties it was given.
/// A record of it lies beside the copy, so that a copy is taken again only for a source that has
/// not changed since and for the very same properties, in this process or a later one.
struct CopyOrigin
{
    qint64 sourceSize = -1;
    qint64 sourceModifiedMs = -1;
    CustomProps properties;
};

/// The origin that a copy made from the source now, with these properties, would have.
CopyOrigin originOf(const QString &sourcePath, const CustomProps &properties);

/// Whether the copy is there and has that origin. A copy without a record has none.
bool hasOrigin(const QString &copyPath, const CopyOrigin &origin);

/// Both are safe on any thread. A record that cannot be written only costs a later edit. The record
/// holds for the copy as it is when it is written, and for no later one.
void recordOrigin(const QString &copyPath, const CopyOrigin &origin);
void forgetOrigin(const QString &copyPath);

} // namespace kbexil
