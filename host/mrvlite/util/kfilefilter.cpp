/*
 * Compares the number of the editor chosen for a suffix with the kind's, so both enumerations must
 * number the editors alike.
 */
#include "kfilefilter.h"

#include "orx/documents.h"

const KFileFilter *KFileFilter::instance()
{
    static const KFileFilter filter;
    return &filter;
}

bool KFileFilter::isSupportExt(Kind kind, const QString &suffix) const
{
    return int(orx::documents::editorFor(suffix)) == int(kind);
}
