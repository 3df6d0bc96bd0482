#pragma once

#include "support/testing.h"

#include <vector>

namespace bench {

double millisecondsOf(const std::function<void()> &work);
double median(std::vector<double> samples);

/// Page script statements that define `call(method, args)`, which calls the bridge and keeps the
/// longest wait of any call in `longestCall`.
extern const char *const kMeasuredCall;

/// A page script that starts a download with `method` and `request`, then polls getDownloadList
/// as a store page does until the task `taskId` has a status. It gives that task's item, with the
/// longest wait of any call meanwhile ("longestCall") and the time until then ("elapsed"), in ms.
QString downloadMeasuringScript(const QString &method, const QJsonObject &request,
                                const QString &taskId);

/// Prints the figure, and fails when it is over the limit.
void reportFigure(const char *what, double value, double limit, const char *unit);
/// Prints both figures and their ratio, and fails when that is over the limit.
void reportRatio(const char *what, double ours, double baseline, double limit,
                 const char *unit = "ms");

} // namespace bench
