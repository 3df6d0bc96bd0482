/*
 * Checks that the shell keeps answering page calls while it refuses font packages that unpack to a
 * great many zeros. Each round has the page request a package and poll until its task has a
 * status. The longest call of all rounds is the figure, taken for two unpacked sizes.
 */
#include "measure.h"
#include "storeapi/fonts/fontinstaller.h"
#include "support/fileserver.h"
#include "support/profile.h"
#include "support/shellprocess.h"
#include "support/teststore.h"
#include "support/zipbuilder.h"

using namespace bench;
using namespace test;

namespace {

constexpr int kRounds = 5;

/// While the page has packages of these zeros refused, each for a font of its own.
double longestWaitWhileRefusing(RemotePage &page, FileServer &files, qint64 unpackedSize)
{
    const QString url = files.add(QString::number(unpackedSize), buildZeroBomb(unpackedSize));
    // Static, so that ids go on from one call of this function to the next: 1 to 5, then 6 to 10.
    // A repeated id could match a task that has already ended.
    static int lastId = 0;
    double longestCall = 0;
    for (int round = 0; round < kRounds; ++round) {
        const QString id = QString::number(++lastId);
        const QJsonObject request{{"id", lastId}, {"name", "Zeros " + id}, {"url", url}};
        const QJsonValue task =
            page.eval("await " + downloadMeasuringScript("downloadOnlineFont", request, id));
        EXPECT_EQ(task["status"], 7);
        longestCall = std::max(longestCall, task["longestCall"].toDouble());
    }
    // A refused package must leave no file behind in the font folder.
    EXPECT_EQ(filesBelow(profilePath("home/bexilFonts")), QStringList());
    return longestCall;
}

} // namespace

TEST(FontPackage, RefusedWhileThePageCalls)
{
    FileServer files;
    TestStore store;
    store.start();
    ShellProcess shell({"--store", store.url()});
    store.page().completeBridge();

    reportFigure("longest wait of a call while 1 GiB of zeros is refused",
                 longestWaitWhileRefusing(store.page(), files, qint64(1) << 30), 50, "ms");
    // These are unpacked before the font database refuses them.
    reportFigure("longest wait of a call while 256 MiB of them are",
                 longestWaitWhileRefusing(store.page(), files, kMaxFontFileSize), 50, "ms");
}
