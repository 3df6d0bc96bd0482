/*
 * Measures the record of written files once it holds 10,000 entries: first the cost of adding and
 * looking up a single file in this process, then how long page calls wait in a shell process while
 * 200 small downloads end. Both tests fill the record through recordManyFiles() before they time
 * anything.
 */
#include "common/writtenfiles.h"
#include "measure.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace bench;
using namespace test;

namespace {

constexpr int kEntries = 10000;
constexpr int kRounds = 50;
constexpr int kDownloads = 200;

/// Files that the add-on wrote, each in the record.
void recordManyFiles(const QString &folder)
{
    for (int index = 0; index < kEntries; ++index)
        writtenfiles::record(writeFile(QString("%1/%2.docx").arg(folder).arg(index), "own"), {});
    // One flush after the loop, so that no pending write of these entries falls into a
    // measurement.
    writtenfiles::flush();
}

/// Starts the downloads, then polls getDownloadList as a store page does until each has a
/// status. Gives the longest wait of a call that started one ("longestStart"), of any call after
/// them ("longestCall"), and how many succeeded ("ended").
QString manyDownloadsScript(const QJsonArray &requests)
{
    // The longest wait is saved and set back to zero once the last download has started, which
    // keeps the two phases apart. Polling ends when the list is at least as long as the requests
    // and no status is zero or absent, so a failed download ends it too.
    constexpr char kScript[] = R"((async () => {
    const requests = %1;%2
    for (const request of requests) await call('downloadPicture', request);
    const longestStart = longestCall;
    longestCall = 0;
    for (;;) {
      const tasks = await call('getDownloadList');
      if (tasks.length >= requests.length && tasks.every(({ status }) => status))
        return { longestStart, longestCall,
                 ended: tasks.filter(({ status }) => status === 5).length };
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  })())";
    return QString(kScript).arg(QString(QJsonDocument(requests).toJson()), kMeasuredCall);
}

} // namespace

TEST(WrittenFilesSpeed, RecordAndLookUpAmongTenThousandEntries)
{
    recordManyFiles(sandboxPath("user/many"));
    std::vector<double> records;
    std::vector<double> lookUps;
    for (int round = 0; round < kRounds; ++round) {
        // Written outside the timed part. Each round has a new path, so the record grows from
        // 10,000 to 10,050 entries.
        const QString path = writeFile(sandboxPath("user/new/%1.docx").arg(round), "new");
        records.push_back(millisecondsOf([&] { writtenfiles::record(path, {}); }));
        // Looks up the file just recorded, which must be found, so a quick miss cannot pass for a
        // fast look-up.
        lookUps.push_back(
            millisecondsOf([&] { EXPECT_TRUE(writtenfiles::unchanged(path).has_value()); }));
    }
    // Kept out of the timings: the figure for record() is that of the call alone.
    writtenfiles::flush();
    reportFigure("record(): one file among 10,000 entries", median(records), 5, "ms");
    reportFigure("unchanged(): one look-up among 10,000 entries", median(lookUps), 1, "ms");
}

TEST(WrittenFilesSpeed, TheLongestWaitOfACallWhile200DownloadsEnd)
{
    recordManyFiles(sandboxPath("user/many"));
    FileServer files;
    const QString url = files.add("picture.png", QByteArray(64 * 1024, 'p'));
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url()});
    store.page().completeBridge();

    QJsonArray requests;
    // The ids p0 to p199 make 200 separate tasks, though all share one name and one URL.
    for (int index = 0; index < kDownloads; ++index)
        requests.append(QJsonObject{
            {"wdid", QString("p%1").arg(index)}, {"name", "picture.png"}, {"url", url}});
    const QJsonValue result = store.page().eval("await " + manyDownloadsScript(requests));
    // Counts the tasks that ended with status 5, so a single failed download shows here.
    EXPECT_EQ(result["ended"], kDownloads);
    // Printed for information, with no limit to fail.
    std::printf("longest wait of a call that started one of them: %.2f ms\n",
                result["longestStart"].toDouble());
    reportFigure("longest wait of a call while 200 downloads end", result["longestCall"].toDouble(),
                 50, "ms");
}
