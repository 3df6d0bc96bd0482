#pragma once

#include <QString>

/// Knows which of the suite's editors takes which files.
class KFileFilter
{
public:
    enum class Kind { Writer = 1, Presentation = 2, Spreadsheet = 3, Pdf = 4 };

    static const KFileFilter *instance();

    /// The suffix has no point; its case does not matter.
    bool isSupportExt(Kind kind, const QString &suffix) const;
};
