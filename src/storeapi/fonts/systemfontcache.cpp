#include "systemfontcache.h"

#include "storefontfiles.h"

#include <QFontDatabase>

#include <algorithm>

namespace {

using namespace os;

constexpr quint32 kCjkCodePages = CodePage::Japanese | CodePage::SimplifiedChinese
                                  | CodePage::KoreanWansung | CodePage::TraditionalChinese
                                  | CodePage::KoreanJohab;
/// Begins the name of a face's variant for vertical text.
constexpr char kVerticalPrefix = '@';

/// What a face's character set says about it, for faces that name no code page themselves.
quint32 codePagesOf(Charset charset)
{
    switch (charset) {
    case Charset::ShiftJis:
        return CodePage::Japanese;
    case Charset::Hangul:
        return CodePage::KoreanWansung | CodePage::KoreanJohab;
    case Charset::Gb2312:
        return CodePage::SimplifiedChinese;
    case Charset::Big5:
        return CodePage::TraditionalChinese;
    case Charset::Symbol:
        return CodePage::Symbol;
    default:
        return 0;
    }
}

bool isTrueTypeOrOpenType(const FontFace &face)
{
    constexpr quint32 kOpenType = MetricsFlag::PostScriptOpenType | MetricsFlag::TrueTypeOpenType;
    return (face.fontType & FontType::TrueType)
           || ((face.fontType & FontType::Device) && (face.metricsFlags & kOpenType));
}

bool isChineseCharacter(QChar character)
{
    return character >= u'\u4E00' && character <= u'\u9FA5';
}

enum class Rank { ChineseName, PartlyChineseName, CjkCapable, Other };

Rank rankOf(const FontFace &face)
{
    if (!((face.codePages[0] | codePagesOf(face.charset)) & kCjkCodePages))
        return Rank::Other;
    const auto *chinese = std::find_if(face.name.begin(), face.name.end(), isChineseCharacter);
    if (chinese == face.name.end())
        return Rank::CjkCapable;
    return chinese == face.name.begin() ? Rank::ChineseName : Rank::PartlyChineseName;
}

} // namespace

bool compareFontRecords(const FontRecord &a, const FontRecord &b)
{
    const Rank rankA = rankOf(a.face);
    const Rank rankB = rankOf(b.face);
    if (rankA != rankB)
        return rankA < rankB;
    return a.face.name.compare(b.face.name, Qt::CaseInsensitive) < 0;
}

SystemFontCache &SystemFontCache::instance()
{
    static SystemFontCache cache;
    return cache;
}

int SystemFontCache::enumerateSystemFonts()
{
    if (!m_isFilled) {
        // These come first, so that they win over a system face of the same name.
        registerStoreFonts(loadStoreFonts().values());
        for (const FontFace &face : enumerateFontFaces())
            addFontRecord(face, false);
        std::sort(m_records.begin(), m_records.end(), compareFontRecords);
        m_isFilled = true;
    }
    return int(m_records.size());
}

const FontRecord *SystemFontCache::record(int index) const
{
    return index >= 0 && index < int(m_records.size()) ? &m_records[index] : nullptr;
}

bool SystemFontCache::hasFace(const QString &name)
{
    const int count = enumerateSystemFonts();
    for (int index = 0; index < count; ++index) {
        if (record(index)->face.name == name)
            return true;
    }
    return false;
}

void SystemFontCache::addFontRecord(FontFace face, bool isStoreFont)
{
    const QString foldedName = face.name.toCaseFolded();
    if (!isTrueTypeOrOpenType(face) || face.name.startsWith(kVerticalPrefix)
        || m_knownNames.contains(foldedName)) {
        return;
    }
    if (face.codePages[0] == 0 && face.codePages[1] == 0)
        face.codePages[0] = codePagesOf(face.charset);
    m_knownNames.insert(foldedName);
    m_records.push_back({std::move(face), isStoreFont});
}

void SystemFontCache::registerStoreFonts(const QStringList &paths)
{
    // All are added before any is looked up: Qt rebuilds its database on each use after an
    // addition. A file that it refuses has no families.
    QStringList families;
    for (const QString &path : paths)
        families += QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(path));
    for (const QString &family : std::as_const(families)) {
        for (const FontFace &face : enumerateFontFaces(family))
            addFontRecord(face, true);
    }
}
