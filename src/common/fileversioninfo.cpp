/*
 * Collects the version strings of a module file and turns its file version into dotted numbers.
 * Load finds the translation that the file lists first and passes it to LoadStringFileInfo, which
 * looks up the names in kValueNames through QueryStringValue. The results stay in m_values, from
 * which GetFileVersion takes the raw text and has dottedVersion normalise it at each call.
 */
#include "fileversioninfo.h"

#include "os/modules.h"
#include "os/versiontable.h"

#include <QRegularExpression>
#include <QStringList>

namespace bexil::base {
namespace {

constexpr const char *kValueNames[] = {"Comments",        "CompanyName",      "FileDescription",
                                       "FileVersion",     "InternalName",     "LegalCopyright",
                                       "LegalTrademarks", "OriginalFilename", "PrivateBuild",
                                       "ProductName",     "ProductVersion",   "SpecialBuild"};

QByteArray readTable(const QString &path)
{
    // Only a null path selects the running program; an empty but non-null one is handed on as it
    // is.
    return os::readVersionTable(path.isNull() ? os::executablePath() : path);
}

} // namespace

CFileVersionInfo::CFileVersionInfo(const QString &path)
{
    // The status is dropped here, so after a failed load GetFileVersion just returns an empty
    // text.
    Load(path);
}

CFileVersionInfo::Status CFileVersionInfo::Load(const QString &path)
{
    const QByteArray table = readTable(path);
    if (table.isEmpty())
        return Status::NoTable;
    const QString list = os::queryVersionTable(table, R"(\VarFileInfo\Translation)").value_or("");
    bool hasTranslation = false;
    // A missing entry arrives as an empty text, which does not convert, so it ends in Failed just
    // as a text that is not hexadecimal does.
    const uint first = list.section(' ', 0, 0).toUInt(&hasTranslation, 16);
    if (!hasTranslation)
        return Status::Failed;
    // The high half is the language, the low half the code page: "040904b0" gives 0x0409 and
    // 0x04b0.
    return LoadStringFileInfo(path, {quint16(first >> 16), quint16(first)});
}

CFileVersionInfo::Status CFileVersionInfo::LoadStringFileInfo(const QString &path,
                                                              Translation translation)
{
    const QByteArray table = readTable(path);
    if (table.isEmpty())
        return Status::NoTable;
    // A failed lookup still overwrites its entry with a null text, so nothing of an earlier load
    // survives; the result is Ok even then.
    for (const char *name : kValueNames)
        QueryStringValue(table, translation, name, m_values[name]);
    return Status::Ok;
}

CFileVersionInfo::Status CFileVersionInfo::QueryStringValue(const QByteArray &table,
                                                            Translation translation,
                                                            const QString &name, QString &value)
{
    // The zero padding matters because the folder is part of the key: 0x409 and 0x4b0 have to give
    // "040904b0".
    const QString folder = QString::asprintf(R"(\StringFileInfo\%04x%04x\)", translation.language,
                                             translation.codePage);
    const std::optional<QString> found = os::queryVersionTable(table, folder + name);
    value = found.value_or(QString());
    return found ? Status::Ok : Status::Failed;
}

QString CFileVersionInfo::GetFileVersion() const
{
    return dottedVersion(m_values.value("FileVersion"));
}

QString dottedVersion(const QString &version)
{
    if (!version.contains(','))
        return version;
    // Read as "%d,%d,%d,%d" reads: blanks may precede a number, a comma must follow it directly,
    // and the first mismatch ends the reading. What is not read counts as 0.
    static const QRegularExpression number(R"(\s*([+-]?[0-9]+))");
    QStringList numbers{"0", "0", "0", "0"};
    int position = 0;
    for (QString &value : numbers) {
        const QRegularExpressionMatch match =
            number.match(version, position, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchoredMatchOption);
        if (!match.hasMatch())
            break;
        value = QString::number(match.captured(1).toInt());
        position = match.capturedEnd();
        if (version.mid(position, 1) != ",")
            break;
        ++position;
    }
    return numbers.join('.');
}

} // namespace bexil::base
