/*
 * Times work, takes medians, builds the page script that measures a download, and checks figures
 * against limits.
 */
#include "measure.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include <algorithm>

namespace bench {

double millisecondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes its own copy to sort. An even count gives the upper of the two middle values: 1, 2, 3, 4
// gives 3. An empty vector makes at() throw.
double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

// The maximum covers each call made through `call`, the polling ones included.
const char *const kMeasuredCall = R"(
    let longestCall = 0;
    const call = async (method, args) => {
      const before = performance.now();
      const answer = await halix.call(method, args);
      longestCall = Math.max(longestCall, performance.now() - before);
      return answer;
    };)";

QString downloadMeasuringScript(const QString &method, const QJsonObject &request,
                                const QString &taskId)
{
    constexpr char kScript[] = R"((async () => {
    const { method, request, taskId } = %1;
    const start = performance.now();%2
    await call(method, request);
    for (;;) {
      const task = (await call('getDownloadList')).find(({ id }) => id === taskId);
      if (task?.status) return { ...task, longestCall, elapsed: performance.now() - start };
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  })())";
    // JSON is also a valid JavaScript literal, so quotes in a name or URL need no escaping by
    // hand.
    const QJsonObject parameters{{"method", method}, {"request", request}, {"taskId", taskId}};
    // Passing both texts to one arg() fills them in a single pass, so a "%2" within the request
    // stays as it is.
    return QString(kScript).arg(QString(QJsonDocument(parameters).toJson()), kMeasuredCall);
}

void reportFigure(const char *what, double value, double limit, const char *unit)
{
    // Printed before the check, so that a failing run shows its figure too. A value equal to the
    // limit passes.
    std::printf("%-52s %6.2f %s (limit %g)\n", what, value, unit, limit);
    EXPECT_LE(value, limit) << what;
}

void reportRatio(const char *what, double ours, double baseline, double limit, const char *unit)
{
    // With 90 against 100 the ratio is 0.90, which a limit of 0.9 still allows.
    std::printf("%-52s %6.2f x (limit %g): %.4g against %.4g %s\n", what, ours / baseline, limit,
                ours, baseline, unit);
    EXPECT_LE(ours / baseline, limit) << what;
}

} // namespace bench
