/*
 * Builds the process's list of usable font faces, first from the files in the user's font folder
 * and then from the faces the system enumerates. Each face passes through addFontRecord, which
 * refuses unusable formats, vertical variants and names already taken, so the order of the two
 * sources decides which face keeps a name. The list is sorted once both sources are in.
 */
#include "systemfontcache.h"

#include "storefontfiles.h"

#include <QFontDatabase>

#include <algorithm>
#include <utility>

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

// A face without the TrueType flag passes only as a device face whose metrics flags mark it as
// OpenType.
bool isTrueTypeOrOpenType(const FontFace &face)
{
    constexpr quint32 kOpenType = MetricsFlag::PostScriptOpenType | MetricsFlag::TrueTypeOpenType;
    return (face.fontType & FontType::TrueType)
           || ((face.fontType & FontType::Device) && (face.metricsFlags & kOpenType));
}

// Japanese kanji fall in this range too, but kana and hangul do not, so a CJK face named in kana
// alone ranks as CjkCapable.
bool isChineseCharacter(QChar character)
{
    return character >= u'\u4E00' && character <= u'\u9FA5';
}

// The order of the values is the sort order, because compareFontRecords compares them with <.
enum class Rank { ChineseName, PartlyChineseName, CjkCapable, Other };

Rank rankOf(const FontFace &face)
{
    // The character set counts beside the declared code pages. Without a CJK code page from
    // either, even a face with a Chinese name ranks as Other.
    if (!((face.codePages[0] | codePagesOf(face.charset)) & kCjkCodePages))
        return Rank::Other;
    const auto *chinese = std::find_if(face.name.begin(), face.name.end(), isChineseCharacter);
    if (chinese == face.name.end())
        return Rank::CjkCapable;
    return chinese == face.name.begin() ? Rank::ChineseName : Rank::PartlyChineseName;
}

/// Adds the file to Qt's font database; an entry for each of its families, none when it is refused.
QVector<StoreFontEntry> registerStoreFont(const QString &path)
{
    // A refused file gives the id -1, for which Qt knows no families, so the loop adds nothing.
    const int fontId = QFontDatabase::addApplicationFont(path);
    QVector<StoreFontEntry> entries;
    for (const QString &family : QFontDatabase::applicationFontFamilies(fontId))
        entries.append({family, path, fontId});
    return entries;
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
        registerStoreFonts(std::exchange(storeFontFiles(), {}));
        for (const FontFace &face : enumerateFontFaces())
            addFontRecord(face);
        // addFontRecord appended the system faces in the order of enumeration, so one sort here
        // replaces a search for the place of each.
        std::sort(m_records.begin(), m_records.end(), compareFontRecords);
        m_isFilled = true;
    }
    return int(m_records.size());
}

const FontRecord *SystemFontCache::record(int index) const
{
    return index >= 0 && index < int(m_records.size()) ? &m_records[index] : nullptr;
}

bool SystemFontCache::hasFace(const QString &name) const
{
    for (int index = 0; const FontRecord *candidate = record(index); ++index) {
        if (candidate->face.name == name)
            return true;
    }
    return false;
}

void SystemFontCache::addFontRecord(FontFace face, const std::optional<StoreFontEntry> &storeFont)
{
    // Folding makes "Arial" and "ARIAL" one name here, although hasFace compares exactly.
    const QString foldedName = face.name.toCaseFolded();
    if (!isTrueTypeOrOpenType(face) || face.name.startsWith(kVerticalPrefix)
        || m_knownNames.contains(foldedName)) {
        return;
    }
    // Only when both words are empty does the character set stand in for them: a Gb2312 face is
    // then recorded with SimplifiedChinese.
    if (face.codePages[0] == 0 && face.codePages[1] == 0)
        face.codePages[0] = codePagesOf(face.charset);
    m_knownNames.insert(foldedName);

    FontRecord record{std::move(face), storeFont.has_value()};
    auto place = m_records.end();
    if (storeFont) {
        m_storeFontIndex.insert(record.face.name, *storeFont);
        // The search stops at the first record that does not go before the new one, so inserting
        // there keeps a sorted list sorted.
        place = std::find_if_not(m_records.begin(), m_records.end(), [&](const FontRecord &other) {
            return compareFontRecords(other, record);
        });
    }
    m_records.insert(place, std::move(record));
}

void SystemFontCache::registerStoreFonts(const QMap<QString, QString> &files)
{
    // All are added before any is looked up: Qt rebuilds its database on each use after an
    // addition.
    QVector<StoreFontEntry> entries;
    for (const QString &path : files)
        entries += registerStoreFont(path);
    for (const StoreFontEntry &entry : std::as_const(entries)) {
        for (const FontFace &face : enumerateFontFaces(entry.family))
            addFontRecord(face, entry);
    }
}

const SystemFontCache &getSystemFontCache()
{
    SystemFontCache &cache = SystemFontCache::instance();
    cache.enumerateSystemFonts();
    return cache;
}
