// The store's font registry: whatever its file holds, recording a font keeps every record that can
// be read, adds the new one, and writes a file that reads back as exactly that.
//
// Input: a byte whose lowest bit says whether the rest is the file as stored (encrypted) or its
// text; then, in pieces that 0xff bytes separate, the file and the new font's name.

#include "storeapi/fonts/fontregistry.h"
#include "orx/deployment.h"
#include "orx/dirs.h"
#include "orx/kcodec.h"
#include "orx/settings.h"
#include "support/fuzzing.h"
#include "tolmar/files.h"

#include <QDir>

namespace {

QString registryPath()
{
    return onlineFontCacheFolder() + "/jsonCache/fontsdata";
}

QByteArray key()
{
    return orx::deployment::key(orx::deployment::Key::FontCacheKey);
}

OnlineFontRecords storedRecords()
{
    const QByteArray cipher = tolmar::readFile(registryPath());
    return parseOnlineFontCache(
        orx::kcodec::Aes256EcbPkcs5paddingDecrypt(key(), cipher).value_or(QByteArray()));
}

bool same(const OnlineFontInfo &one, const OnlineFontInfo &other)
{
    return one.name == other.name && one.id == other.id && one.price == other.price
           && one.viplevel == other.viplevel && one.vipFont == other.vipFont
           && one.businessFont == other.businessFont && one.familyName == other.familyName
           && one.weightName == other.weightName;
}

bool same(const OnlineFontRecords &one, const OnlineFontRecords &other)
{
    return one.keys() == other.keys()
           && std::equal(one.begin(), one.end(), other.begin(),
                         [](const auto &a, const auto &b) { return same(a, b); });
}

OnlineFontInfo newFont(const QString &name)
{
    OnlineFontInfo font;
    font.name = name;
    font.id = std::numeric_limits<qint64>::max() - name.size();
    font.price = 1.5F;
    font.viplevel = 11;
    font.vipFont = true;
    font.familyName = name + " Family";
    font.weightName = "Bold";
    return font;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QString root = fuzz::scratchFolder();
    qputenv("HOME", QFile::encodeName(root + "/user"));
    if (!QDir().mkpath(root + "/user") || !orx::dirs::init(root + "/profile", root + "/suite")
        || !orx::deployment::load())
        fuzz::fail("a profile is set up", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    const bool isStored = (input.takeByte() & 1) != 0;
    const QByteArray file = input.takePiece();
    const QString name = QString::fromUtf8(input.takePiece());

    const std::optional<QByteArray> stored =
        isStored ? file : orx::kcodec::Aes256EcbPkcs5paddingEncrypt(key(), file);
    FUZZ_CHECK(stored && QDir().mkpath(onlineFontCacheFolder() + "/jsonCache")
               && tolmar::replaceFile(registryPath(), *stored));
    OnlineFontRecords expected = storedRecords();

    const OnlineFontInfo font = newFont(name);
    FUZZ_CHECK(updateOnlineFontRegistry(font));
    expected.insert(font.name, font);
    FUZZ_CHECK(same(storedRecords(), expected));

    // The list of new fonts would only grow from run to run.
    FUZZ_CHECK(orx::KCommonSettings().store(QVariantMap{{"Online Fonts", QVariant()}}));
    return 0;
}
