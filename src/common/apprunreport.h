#pragma once

#include <QVariantMap>

/// The codes of the app runner that the add-on names itself.
enum AppRunCode { AppObjectIsNull = 0, AppManagerIsNull = 2 };

/// The text of an app-runner code; "failed" for an unknown one.
QString appRunResultText(int code);

/// Posts "vas_apprun_monitor" for one step of a run. The reports that share a `state` chain: they
/// have one session id, and each names the step before it and the time since.
void reportAppRun(QVariantMap &state, const QString &appId, const QString &operation,
                  const QString &result, const QString &source);

/// Posts it for a step that belongs to no run.
void reportAppRunOnce(const QString &appId, const QString &operation, const QString &result,
                      const QString &source);

bool isAppRunReportEnabled();
/// As first read in this process. The reports ask this.
bool isAppRunReportEnabledCached();
