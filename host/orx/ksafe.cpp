#include "ksafe.h"

#include "documents.h"
#include "journal.h"
#include "product.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>

namespace orx::ksafe {
namespace {

bool isSuiteDocument(const QStringList &suffixes)
{
    return std::any_of(suffixes.begin(), suffixes.end(), [](const QString &suffix) {
        return documents::editorFor(suffix) != documents::Editor::None;
    });
}

/// Text that the desktop shows as it stands. Web pages, launchers, scripts and JSON's parent type
/// derive from text too, so a type is plain text only by its own name.
bool isPlainText(const QMimeType &type)
{
    static const QStringList texts{"text/plain", "text/csv", "text/tab-separated-values",
                                   "application/json"};
    return texts.contains(type.name());
}

/// SVG and EPS pictures are text that a browser or an interpreter runs.
bool isPicture(const QMimeType &type)
{
    return type.name().startsWith("image/") && !type.inherits("text/plain");
}

/// A document that the suite opens, a PDF, a picture or plain text.
bool isOpenableType(const QMimeType &type, const QStringList &suffixes)
{
    return isSuiteDocument(suffixes) || isPicture(type) || isPlainText(type);
}

/// What a document of the suite may be made of when its content says no more: an archive or a
/// compound file (the office formats), or bytes of no known kind (the suite's own formats).
bool isDocumentForm(const QMimeType &type)
{
    static const QStringList forms{"application/zip", "application/x-ole-storage",
                                   "application/octet-stream"};
    return forms.contains(type.name());
}

/// What the content of a text file is taken for often rests on its first characters ("%" makes
/// MATLAB, "\begin" TeX): text of any kind will do, but for a web page or a script.
bool readsAsText(const QMimeType &type)
{
    return type.name().startsWith("text/") && type.name() != "text/html"
           && !type.inherits("application/x-executable");
}

bool contentFits(const QMimeType &byContent, const QStringList &suffix)
{
    return isOpenableType(byContent, byContent.suffixes()) || readsAsText(byContent)
           || (isSuiteDocument(suffix) && isDocumentForm(byContent))
           || byContent.name() == "application/x-zerosize";
}

/// Whatever its type, a file that starts so is run by the system.
bool startsLikeAProgram(const QString &path)
{
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    return start.startsWith("#!")
           || start
                  == "\x7f"
                     "ELF";
}

} // namespace

void exploreTo(const QString &folder)
{
    journal::action("exploreTo", {{"path", folder}});
    // The desktop would open, or even run, anything that is not a folder.
    if (!product::isHalixShelllessMode() && QFileInfo(folder).isDir())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool mayOpen(const QString &path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return true;
    if (!file.isFile() || startsLikeAProgram(path))
        return false;
    const QMimeDatabase types;
    const QStringList suffix{file.suffix()};
    return isOpenableType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension), suffix)
           && contentFits(types.mimeTypeForFile(file, QMimeDatabase::MatchContent), suffix);
}

bool KProcess::checkUrl(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty()
           && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

} // namespace orx::ksafe
