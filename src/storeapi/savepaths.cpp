#include "savepaths.h"

#include "common/pagefolders.h"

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
    const QString urlFileName = fileNameOfUrl(url);
    const QString extension = fileExtension(urlFileName);
    const QString fullName = fileName.endsWith(extension) ? fileName : fileName + extension;
    if (!pagefolders::isNameOfKind(fullName, pagefolders::FileKind::Template))
        return {};
    // A base name holds neither a separator nor a point, so it can neither climb nor hide; the
    // name's is not empty, since the name does not begin with a point.
    QString subfolder = fileBaseName(urlFileName);
    if (subfolder.isEmpty())
        subfolder = fileBaseName(fullName);
    return QDir::cleanPath(QDir(folder).absolutePath() + '/' + subfolder + '/' + fullName);
}
