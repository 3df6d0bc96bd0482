#pragma once

#include <QHash>
#include <QString>

namespace bexil::base {

/// Reads the version table of a module file.
class CFileVersionInfo
{
public:
    enum class Status : quint32 { Ok = 0, Failed = 0x80004005, NoTable = 0x8007000E };

    struct Translation
    {
        quint16 language = 0;
        quint16 codePage = 0;
    };

    CFileVersionInfo() = default;
    explicit CFileVersionInfo(const QString &path);

    /// Reads the values of the first translation. A null path means the process's program.
    Status Load(const QString &path);
    Status LoadStringFileInfo(const QString &path, Translation translation);
    static Status QueryStringValue(const QByteArray &table, Translation translation,
                                   const QString &name, QString &value);

    /// "FileVersion" in dotted form.
    QString GetFileVersion() const;

private:
    QHash<QString, QString> m_values;
};

/// "1, 2,3" becomes "1.2.3.0"; a text without a comma stays as it is.
QString dottedVersion(const QString &version);

} // namespace bexil::base
