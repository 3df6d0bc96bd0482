#pragma once

#include "companions/kbexilbase/interfaces.h"
#include "companions/kbexilcorelite/interfaces.h"

#include <optional>

// The companion libraries are loaded on first use and may be absent: every getter here may answer
// null. A failed load is reported and tried again at the next call. Safe on any thread.

struct LoadFailure
{
    /// Empty when the file is missing.
    QString code;
    QString description;
};

/// Loads a companion's file for good. A failure is posted as an event, logged and returned.
std::optional<LoadFailure> loadCompanion(const QString &name, const QString &path,
                                         const QString &logTag);
/// Has the host load the plug-in; false when it does not list one of this name.
bool loadListedPlugin(const QString &name);

/// The file of a module that is loaded already, or else where the plug-in configuration expects it.
QString GetModulePath(const QString &moduleName);

IKBexilCoreLite *getBexilCoreLite();
IKBexilAccountService *getBexilAccountService();

/// Sets `target` to an export of the base-services library, unless it is set, and returns it.
QFunctionPointer resolveBaseLibFunction(const char *exportName, QFunctionPointer &target);

IBexilUserInfo *getBexilUserInfo();
IBexilBatchDownload *getBexilBatchDownload();
IBexilNetWork *getBexilNetWork();
IBexilBase *getBexilBase();
