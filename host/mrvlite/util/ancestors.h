#pragma once

#include <QObject>

namespace mrvlite {

/// The object itself or the nearest of its Qt parents that is a T; null when there is none.
template<typename T>
T *findAncestor(QObject *object)
{
    while (object && !qobject_cast<T *>(object))
        object = object->parent();
    return static_cast<T *>(object);
}

} // namespace mrvlite
