#include "fontfaces.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace os {
namespace {

struct Coverage
{
    const char *language;
    Charset charset;
    quint32 codePage;
};

// Fontconfig has cached the languages of every font, so that no font file needs to be opened.
constexpr Coverage kCoverages[] = {
    {"en", Charset::Ansi, CodePage::Latin1},
    {"pl", Charset::EastEurope, CodePage::Latin2},
    {"ru", Charset::Russian, CodePage::Cyrillic},
    {"el", Charset::Greek, CodePage::Greek},
    {"tr", Charset::Turkish, CodePage::Turkish},
    {"he", Charset::Hebrew, CodePage::Hebrew},
    {"ar", Charset::Arabic, CodePage::Arabic},
    {"lt", Charset::Baltic, CodePage::Baltic},
    {"vi", Charset::Vietnamese, CodePage::Vietnamese},
    {"th", Charset::Thai, CodePage::Thai},
    {"ja", Charset::ShiftJis, CodePage::Japanese},
    {"zh-cn", Charset::Gb2312, CodePage::SimplifiedChinese},
    {"ko", Charset::Hangul, CodePage::KoreanWansung},
    {"zh-tw", Charset::Big5, CodePage::TraditionalChinese},
};

template<typename T>
using Owned = std::unique_ptr<T, void (*)(T *)>;

const FcChar8 *fcText(const char *text)
{
    return reinterpret_cast<const FcChar8 *>(text);
}

/// Null when the font has no such value.
QString textOf(const FcPattern *font, const char *property, int index = 0)
{
    FcChar8 *text = nullptr;
    FcPatternGetString(font, property, index, &text);
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

bool flagOf(const FcPattern *font, const char *property)
{
    FcBool flag = FcFalse;
    FcPatternGetBool(font, property, 0, &flag);
    return flag == FcTrue;
}

void describeCoverage(const FcPattern *font, FontFace &face)
{
    if (flagOf(font, FC_SYMBOL)) {
        face.charset = Charset::Symbol;
        return;
    }
    FcLangSet *languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
        return;
    for (const Coverage &coverage : kCoverages) {
        if (FcLangSetHasLang(languages, fcText(coverage.language)) != FcLangEqual)
            continue;
        if (face.charset == Charset::Default)
            face.charset = coverage.charset;
        face.codePages[0] |= coverage.codePage;
    }
}

void describeFormat(const FcPattern *font, FontFace &face)
{
    const QString format = textOf(font, FC_FONTFORMAT);
    if (format == "TrueType")
        face.fontType = FontType::TrueType;
    else
        face.fontType = flagOf(font, FC_OUTLINE) ? FontType::Device : FontType::Raster;
    if (format == "CFF")
        face.metricsFlags = MetricsFlag::PostScriptOpenType;
}

/// A font has a family name for each language, and often one that includes its width or weight.
void appendFaces(const FcPattern *font, const QString &family, QVector<FontFace> &faces)
{
    FontFace face;
    describeCoverage(font, face);
    describeFormat(font, face);
    for (int index = 0; !(face.name = textOf(font, FC_FAMILY, index)).isNull(); ++index) {
        if (family.isEmpty() || family.compare(face.name, Qt::CaseInsensitive) == 0)
            faces.append(face);
    }
}

Owned<FcFontSet> listFonts(const QString &family)
{
    const Owned<FcPattern> pattern(FcPatternCreate(), FcPatternDestroy);
    if (!family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY, fcText(family.toUtf8().constData()));
    const Owned<FcObjectSet> properties(
        FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_LANG, FC_OUTLINE, FC_SYMBOL, nullptr),
        FcObjectSetDestroy);
    return {FcFontList(nullptr, pattern.get(), properties.get()), FcFontSetDestroy};
}

} // namespace

QVector<FontFace> enumerateFontFaces(const QString &family)
{
    // After a font was added, Qt hands the application's fonts to fontconfig only on its next use.
    const QFontDatabase upToDate;

    QVector<FontFace> faces;
    const Owned<FcFontSet> fonts = listFonts(family);
    for (int index = 0; fonts && index < fonts->nfont; ++index)
        appendFaces(fonts->fonts[index], family, faces);
    return faces;
}

bool isReadableFontFile(const QString &path)
{
    int faceCount = 0;
    const Owned<FcPattern> face(
        FcFreeTypeQuery(fcText(QFile::encodeName(path).constData()), 0, nullptr, &faceCount),
        FcPatternDestroy);
    return face != nullptr;
}

} // namespace os
