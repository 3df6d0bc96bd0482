#include "storeapi/fonts/systemfontcache.h"
#include "support/profile.h"
#include "tolmar/files.h"

using namespace test;
using os::Charset;

namespace {

os::FontFace trueType(const QString &name, Charset charset = Charset::Ansi, quint32 codePages = 0)
{
    return {name, charset, {codePages, 0}, os::FontType::TrueType};
}

const FontRecord *findRecord(const SystemFontCache &cache, const QString &name)
{
    int index = 0;
    while (cache.record(index) && cache.record(index)->face.name != name)
        ++index;
    return cache.record(index);
}

/// A real font whose family, "Stored Serif", no machine has.
QByteArray unknownFont()
{
    const auto utf16 = [](const QByteArray &text) {
        QByteArray bytes;
        for (const char character : text)
            bytes.append('\0').append(character);
        return bytes;
    };
    return tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSerif.ttf")
        .replace("DejaVu", "Stored")
        .replace(utf16("DejaVu"), utf16("Stored"));
}

} // namespace

TEST(SystemFontCache, HoldsTheMachinesFontsAndTheUsersFontFiles)
{
    const QString legacy = profilePath("appdata/Orvane/studio6/fonts");
    writeFile(legacy + "/a.ttf", unknownFont());
    writeFile(legacy + "/b.otf", tolmar::readFile(HALIX_SAMPLE_FONTS_DIR "/DejaVuSansMono.ttf"));
    writeFile(legacy + "/broken.ttf", "no font");
    writeFile(legacy + "/more/.licence", "text");

    SystemFontCache cache;
    const int count = cache.enumerateSystemFonts();
    EXPECT_TRUE(QFile::exists(profilePath("appdata/Orvane/studio6/bexilFonts/more/.licence")));
    for (const char *name : {"Stored Serif", "DejaVu Sans Mono", "DejaVu Serif"})
        ASSERT_TRUE(cache.hasFace(name)) << name;
    EXPECT_FALSE(cache.hasFace("dejavu serif"));
    EXPECT_TRUE(findRecord(cache, "Stored Serif")->isStoreFont);
    EXPECT_TRUE(findRecord(cache, "DejaVu Sans Mono")->isStoreFont);

    EXPECT_EQ(cache.storeFontIndex().value("Stored Serif").filePath,
              profilePath("appdata/Orvane/studio6/bexilFonts/a.ttf"));
    EXPECT_FALSE(cache.storeFontIndex().contains("DejaVu Serif"));

    const FontRecord *system = findRecord(cache, "DejaVu Serif");
    EXPECT_FALSE(system->isStoreFont);
    EXPECT_EQ(system->face.charset, Charset::Ansi);
    EXPECT_TRUE(system->face.codePages[0] & os::CodePage::Cyrillic);
    EXPECT_EQ(cache.enumerateSystemFonts(), count);
    EXPECT_EQ(cache.record(count), nullptr);
}

TEST(SystemFontCache, SortsTheUsableFacesWithChineseNamesFirst)
{
    const os::FontFace faces[] = {
        trueType("xb"),
        trueType("XC", Charset::Symbol),
        trueType("XB"),
        trueType("@Xv", Charset::Gb2312),
        trueType("Xy", Charset::Big5),
        trueType("Xz体", Charset::Ansi, os::CodePage::KoreanJohab),
        trueType("龍X", Charset::Gb2312),
        trueType("一X"),
        {"Xa", Charset::Ansi, {}, os::FontType::Device, os::MetricsFlag::PostScriptOpenType},
        {"Xtype1", Charset::Ansi, {}, os::FontType::Device},
        {"Xraster", Charset::Ansi, {}, os::FontType::Raster},
    };
    SystemFontCache cache;
    QStringList offered;
    for (const os::FontFace &face : faces) {
        cache.addFontRecord(face);
        offered.append(face.name);
    }

    QStringList kept;
    for (int index = 0; index < cache.enumerateSystemFonts(); ++index) {
        if (offered.contains(cache.record(index)->face.name))
            kept.append(cache.record(index)->face.name);
    }
    EXPECT_EQ(kept.join(' '), "龍X Xz体 Xy Xa xb XC 一X");
    EXPECT_EQ(findRecord(cache, "Xy")->face.codePages[0], 0x00100000U);
    EXPECT_EQ(findRecord(cache, "XC")->face.codePages[0], 0x80000000U);
}
