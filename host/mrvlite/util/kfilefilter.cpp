#include "kfilefilter.h"

#include <QStringList>

namespace {

QString suffixesOf(KFileFilter::Kind kind)
{
    switch (kind) {
    case KFileFilter::Kind::Writer:
        return "doc docm docx dot dotx qlx qlxs qxt rtf txt";
    case KFileFilter::Kind::Presentation:
        return "pot potm potx pps ppsm ppsx ppt pptm pptx zvd zvds zvt";
    case KFileFilter::Kind::Spreadsheet:
        return "csv sq sqs sqt xls xlsb xlsm xlsx xlt xltm xltx";
    case KFileFilter::Kind::Pdf:
        return "pdf";
    }
    return {};
}

} // namespace

const KFileFilter *KFileFilter::instance()
{
    static const KFileFilter filter;
    return &filter;
}

bool KFileFilter::isSupportExt(Kind kind, const QString &suffix) const
{
    return suffixesOf(kind).split(' ').contains(suffix, Qt::CaseInsensitive);
}
