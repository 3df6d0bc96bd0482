#pragma once

#include "companions/kbexilbase/interfaces.h"
#include "companions/kbexilcorelite/interfaces.h"

// The companion libraries are loaded on first use and may be absent: every getter here may answer
// null. A failed load is reported and tried again at the next call. Safe on any thread.

/// The file of a module that is loaded already, or else where the plug-in configuration expects it.
QString GetModulePath(const QString &moduleName);

IKBexilCoreLite *getBexilCoreLite();
IKBexilAccountService *getBexilAccountService();

/// Sets `target` to an export of the base-services library, unless it is set, and returns it.
QFunctionPointer resolveBaseLibFunction(const char *exportName, QFunctionPointer &target);

IBexilUserInfo *getBexilUserInfo();
IBexilNetWork *getBexilNetWork();
IBexilBase *getBexilBase();
