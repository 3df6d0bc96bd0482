/*
 * Checks that placeAsJudged moves a new file onto a target unless something else has come to lie
 * there since the target was stamped. Each case prepares the target, takes the stamp, changes the
 * target and then tries the move.
 */
#include "support/profile.h"
#include "tolmar/files.h"
#include "tolmar/filestamp.h"

#include <QFile>

#include <functional>

using namespace test;

namespace {

/// What lies at the target between the judgement and the rename.
struct Meanwhile
{
    const char *what;
    /// The target as it is judged, and then as it is changed, if at all.
    std::function<void(const QString &target)> before;
    // Runs after the stamp is taken, so what it does is unknown to the judgement.
    std::function<void(const QString &target)> after;
    tolmar::Placing expected;
};

} // namespace

TEST(PlaceAsJudged, ReplacesOnlyWhatWasJudgedToLieAtTheTarget)
{
    const auto nothing = [](const QString &) {};
    const auto file = [](const QString &target) { writeFile(target, "judged"); };
    const auto saved = [](const QString &target) { writeFile(target, "the user's save"); };
    // The old file goes first, because QFile::link does not replace an existing name.
    const auto link = [](const QString &target) {
        QFile::remove(target);
        QFile::link(sandboxPath("user/elsewhere"), target);
    };
    // A target that vanished after the judgement still gives Done: there is nothing left to
    // overwrite by mistake.
    const Meanwhile cases[] = {
        {"free", nothing, nothing, tolmar::Placing::Done},
        {"free, then a file saved", nothing, saved, tolmar::Placing::TargetChanged},
        {"free, then a link", nothing, link, tolmar::Placing::TargetChanged},
        {"a file", file, nothing, tolmar::Placing::Done},
        {"a file, then saved over", file, saved, tolmar::Placing::TargetChanged},
        {"a file, then a link", file, link, tolmar::Placing::TargetChanged},
        {"a file, then removed", file, [](const QString &target) { QFile::remove(target); },
         tolmar::Placing::Done},
    };
    for (const Meanwhile &meanwhile : cases) {
        // A folder of its own keeps one case's files out of the next.
        const QString folder = sandboxPath(QString("case/") + meanwhile.what);
        const QString target = folder + "/a.docx";
        const QString bytes = writeFile(folder + "/.new", "new");
        meanwhile.before(target);
        const tolmar::JudgedTarget judged{tolmar::fileStampOf(target)};
        meanwhile.after(target);
        // A link counts as empty bytes here and below, so it is not followed. Were it replaced by
        // the new file, the later read would give "new" and differ.
        const QByteArray left =
            QFileInfo(target).isSymLink() ? QByteArray() : tolmar::readFile(target);

        EXPECT_EQ(tolmar::placeAsJudged(bytes, target, judged), meanwhile.expected)
            << meanwhile.what;
        if (meanwhile.expected == tolmar::Placing::Done) {
            EXPECT_EQ(tolmar::readFile(target), "new") << meanwhile.what;
        } else {
            // After a refusal the new file must still be there, for the caller to place elsewhere.
            EXPECT_TRUE(QFile::exists(bytes)) << meanwhile.what;
            EXPECT_EQ(QFileInfo(target).isSymLink() ? QByteArray() : tolmar::readFile(target), left)
                << meanwhile.what;
        }
    }
}
