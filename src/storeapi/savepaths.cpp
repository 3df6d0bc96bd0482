#include "savepaths.h"

#include "tolmar/files.h"

#include <QDir>
#include <QRegularExpression>

namespace {

QString fileNameOfUrl(const QString &url)
{
    const int queryStart = url.indexOf('?');
    QString path = queryStart > 0 ? url.left(queryStart) : url;
    path.replace('\\', '/');
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace

QString withoutForbiddenCharacters(QString name)
{
    for (const QChar forbidden : QString(R"(\/:*?"<>|)"))
        name.remove(forbidden);
    return name;
}

QString percentDecoded(QString text)
{
    // Qt would make a byte of whatever two characters follow.
    text.replace(QRegularExpression("%(?![[:xdigit:]]{2})"), "%25");
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()).constData());
}

QString templateSavePath(const QString &folder, const QString &url, const QString &fileName)
{
    if (!tolmar::isSinglePathElement(fileName))
        return {};
    // The base name holds neither a separator nor a point, so it cannot climb.
    const QString urlFileName = fileNameOfUrl(url);
    const QString extension = fileExtension(urlFileName);
    const QString fullName = fileName.endsWith(extension) ? fileName : fileName + extension;
    return QDir::cleanPath(QDir(folder).absolutePath() + '/' + fileBaseName(urlFileName) + '/'
                           + fullName);
}
