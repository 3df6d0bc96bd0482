/*
 * Keeps two lists of installed store fonts: a semicolon-separated string in the common settings
 * and an encrypted JSON array in the font cache folder. Recording a font takes a named mutex, adds
 * the name to the first list, then decrypts, parses, extends and rewrites the second. Reading
 * keeps whatever records can still be parsed, while a failed write is logged and reported to the
 * caller.
 */
#include "fontregistry.h"

#include "mrvlite/util/kxloggerlite.h"
#include "orx/deployment.h"
#include "orx/kcodec.h"
#include "orx/settings.h"
#include "os/namedmutex.h"
#include "tolmar/files.h"

#include <QDir>

#include <json/reader.h>
#include <json/writer.h>

namespace {

constexpr char kLogTag[] = "updateOnlineFontRegistry";
constexpr char kMutexName[] = R"(Global\mrv{9D728491-E537-872D-3A57-61A7A8EB90A6})";
constexpr int kHighestLevelWithoutMembership = 10;

// A name that is listed already counts as success and is not written again. The list and the name
// are both wrapped in semicolons, so that only a whole name matches: in "A;Bold" the search for
// ";Bo;" finds nothing.
bool addToNewFonts(const QString &name)
{
    constexpr char kKey[] = "Online Fonts/NewFonts";
    orx::KCommonSettings settings;
    const QString names = settings.value(kKey).toString();
    return QString(';' + names + ';').contains(';' + name + ';')
           || settings.store(kKey, names + ';' + name);
}

/// Whatever the reader has built when it stops, so that damage loses only what follows it.
Json::Value readLeniently(const char *text)
{
    Json::Value root;
    try {
        Json::Reader().parse(text, root);
    } catch (const Json::Exception &) {
        // Nested too deeply.
    }
    return root;
}

// A missing member reads as null, which converts to 0, false or an empty string, so an incomplete
// object still gives a record. A member whose type does not convert throws, and only this element
// is lost.
std::optional<OnlineFontInfo> recordFromJson(const Json::Value &element)
{
    if (!element.isObject())
        return std::nullopt;
    try {
        OnlineFontInfo font;
        font.name = QString::fromStdString(element["fontname"].asString());
        font.id = element["fontId"].asInt64();
        font.price = element["price"].asFloat();
        font.businessFont = element["businessFont"].asBool();
        font.viplevel = element["viplevel"].asInt();
        // Either member is enough: a level of 11 sets vipFont even when the JSON says false, a
        // level of 10 does not.
        font.vipFont =
            element["vipFont"].asBool() || font.viplevel > kHighestLevelWithoutMembership;
        font.familyName = QString::fromStdString(element["familyName"].asString());
        font.weightName = QString::fromStdString(element["weightName"].asString());
        return font;
    } catch (const Json::Exception &) {
        return std::nullopt;
    }
}

/// Indented, with the members sorted, as Qt's JSON writer has it, but with every 64-bit id exact.
QByteArray serialize(const OnlineFontRecords &records)
{
    Json::Value array(Json::arrayValue);
    for (const OnlineFontInfo &font : records) {
        Json::Value &object = array.append(Json::objectValue);
        object["businessFont"] = font.businessFont;
        object["familyName"] = font.familyName.toStdString();
        object["fontId"] = Json::Int64(font.id);
        object["fontname"] = font.name.toStdString();
        object["price"] = double(font.price);
        object["vipFont"] = font.vipFont;
        object["viplevel"] = font.viplevel;
        object["weightName"] = font.weightName.toStdString();
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "    ";
    builder["emitUTF8"] = true;
    return QByteArray::fromStdString(Json::writeString(builder, array) + '\n');
}

QByteArray fontCacheKey()
{
    return orx::deployment::key(orx::deployment::Key::FontCacheKey);
}

QByteArray decryptFontCache(const QByteArray &cipher)
{
    return orx::kcodec::Aes256EcbPkcs5paddingDecrypt(fontCacheKey(), cipher).value_or(QByteArray());
}

std::optional<QByteArray> encryptFontCache(const QByteArray &text)
{
    return orx::kcodec::Aes256EcbPkcs5paddingEncrypt(fontCacheKey(), text);
}

bool mergeIntoFontCache(const OnlineFontInfo &font)
{
    const QString folder = onlineFontCacheFolder() + "/jsonCache";
    const QString path = folder + "/fontsdata";
    // Text that does not decrypt counts as empty and gives no records, so the file then starts
    // anew with this font alone.
    OnlineFontRecords records = parseOnlineFontCache(decryptFontCache(tolmar::readFile(path)));
    records.insert(font.name, font);
    const std::optional<QByteArray> cipher = encryptFontCache(serialize(records));
    return cipher && QDir().mkpath(folder) && tolmar::replaceFile(path, *cipher);
}

} // namespace

bool updateOnlineFontRegistry(const OnlineFontInfo &font)
{
    // Both lists are read, extended and written back, so one hold covers all of it.
    const os::NamedMutexLocker locker(kMutexName);
    // The name goes first, and if it cannot be stored, the encrypted file is left as it was. If
    // only the second step fails, the name stays listed, and a later call finds it there and just
    // retries the record.
    if (addToNewFonts(font.name) && mergeIntoFontCache(font))
        return true;
    KxLoggerLite::writeWarning(kLogTag, QString("cannot record the font %1").arg(font.name));
    return false;
}

OnlineFontRecords parseOnlineFontCache(const QByteArray &text)
{
    const Json::Value root = readLeniently(text.constData());
    if (!root.isArray())
        return {};
    OnlineFontRecords records;
    for (const Json::Value &element : root) {
        // Of two elements with one name, the later wins.
        if (const std::optional<OnlineFontInfo> font = recordFromJson(element))
            records.insert(font->name, *font);
    }
    return records;
}
