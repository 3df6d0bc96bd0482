/*
 * Compares adding a custom property to a presentation of about 100 MiB with copying the same file
 * by cp. The package is built once. Both contenders then write to the same target path in turn,
 * and the target is removed after each, so that neither finds a file left by the other.
 */
#include "customprops/writecustomprops.h"
#include "measure.h"
#include "sample/documents.h"
#include "support/profile.h"
#include "tolmar/filestamp.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

using namespace bench;
using namespace test;

namespace {

constexpr int kRounds = 9;
constexpr int kPictureCount = 100;
constexpr double kLimit = 10;

// Random bytes do not shrink when compressed, so a hundred of these keep the package near 100 MiB
// however it is packed.
QByteArray mebibyteOfNoise()
{
    // 262,144 words of four bytes.
    QVector<quint32> words((1 << 20) / sizeof(quint32));
    QRandomGenerator::global()->fillRange(words.data(), words.size());
    // This constructor copies the bytes, so the words may go out of scope.
    return {reinterpret_cast<const char *>(words.constData()), 1 << 20};
}

QString writeLargePackage()
{
    sample::PackageParts parts = sample::documentParts(sample::DocumentKind::Pptx);
    for (int index = 0; index < kPictureCount; ++index)
        parts.insert(QString("ppt/media/picture%1.bin").arg(index), mebibyteOfNoise());
    return writeFile(sandboxPath("large.pptx"), sample::packParts(parts));
}

} // namespace

TEST(PackageEditSpeed, AgainstAPlainCopy)
{
    const QString source = writeLargePackage();
    const QString copy = sandboxPath("copy.pptx");
    // The time includes taking the target's stamp.
    const auto edit = [&] {
        // The copy of the round before is the benchmark's own.
        EXPECT_EQ(
            kbexil::writeCustomProps(source, copy, {{"a", "1"}}, {tolmar::fileStampOf(copy)}).code,
            0);
    };
    // Without the option, some file systems would share the blocks and copy nothing.
    const auto plainCopy = [&] {
        EXPECT_EQ(QProcess::execute("cp", {"--reflink=never", source, copy}), 0);
    };

    std::vector<double> edits;
    std::vector<double> copies;
    for (int round = 0; round < kRounds; ++round) {
        edits.push_back(millisecondsOf(edit));
        QFile::remove(copy);
        copies.push_back(millisecondsOf(plainCopy));
        QFile::remove(copy);
    }
    reportRatio("editing a 100 MiB package / cp", median(edits), median(copies), kLimit);
}
