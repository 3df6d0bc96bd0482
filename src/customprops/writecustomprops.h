#pragma once

#include "tolmar/filestamp.h"

#include <QHash>
#include <QMetaType>
#include <QString>

namespace kbexil {

/// Property names and their texts.
using CustomProps = QHash<QString, QString>;

struct KModifyCustomPropsErrorInfo
{
    enum Code {
        Unset = -1,
        Ok = 0,
        FileNotFound = 1,
        CopyFailed = 2,
        FormatError = 3,
        ZipError = 4,
        TimeOut = 5
    };

    static KModifyCustomPropsErrorInfo fileNotFound(const QString &path);

    int code = Unset;
    QString desc;
};

/// Writes a copy of an Office Open XML package that has these custom properties besides its own.
/// The copy appears whole or not at all, and its folder has to exist. A package that is damaged or
/// ambiguous where the edit depends on it is not copied. Safe on any thread; gives up when the
/// thread is asked to interrupt. The copy replaces only what was judged to lie at its path; by
/// default, nothing.
KModifyCustomPropsErrorInfo writeCustomProps(const QString &sourcePath, const QString &copyPath,
                                             const CustomProps &properties,
                                             const tolmar::JudgedTarget &judged = {});

} // namespace kbexil

Q_DECLARE_METATYPE(kbexil::KModifyCustomPropsErrorInfo)
